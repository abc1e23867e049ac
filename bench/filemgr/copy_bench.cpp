// The copy engine against the host's cp: a 100 MB file copied by each in turn, five times,
// within one host file system and from it to /dev/shm. Prints each time, the median ratio of
// the engine's throughput to cp's, and the same for a copy with verify.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos_host.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int ROUNDS = 5;
constexpr size_t FILE_SIZE = 100 * 1000 * 1000;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// cp started with its arguments as they are, no shell between.
double time_cp(const std::string& from, const std::string& to) {
    std::string program = "cp";
    std::vector<char*> argv = {program.data(), const_cast<char*>(from.c_str()),
                               const_cast<char*>(to.c_str()), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double spent = seconds_since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? spent : -1;
}

double time_engine(const char* from, const char* to, bool verify) {
    pc::DosCopyOptions options;
    options.verify = verify;
    auto start = std::chrono::steady_clock::now();
    int result = pc::dos_copy_file(from, to, options);
    double spent = seconds_since(start);
    return result == pc::DOS_OK ? spent : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void compare(const char* label, const fs::path& source, const fs::path& destination, bool verify) {
    std::vector<double> ratios;
    std::printf("%s%s:\n", label, verify ? ", engine with verify" : "");
    for (int round = 1; round <= ROUNDS; ++round) {
        fs::path by_cp = destination / "by-cp.bin";
        double cp = time_cp(source.string(), by_cp.string());
        fs::remove(by_cp);
        double engine = time_engine("D:\\SOURCE.BIN", "E:\\ENGINE.BIN", verify);
        fs::remove(destination / "ENGINE.BIN");
        if (cp <= 0 || engine <= 0) {
            std::printf("  round %d: a copy failed\n", round);
            return;
        }
        // Throughput is bytes over time: the ratio of the engine's to cp's is cp's time over
        // the engine's.
        ratios.push_back(cp / engine);
        std::printf("  round %d: cp %.1f ms, engine %.1f ms, ratio %.2f\n", round, cp * 1000,
                    engine * 1000, cp / engine);
    }
    std::printf(
        "  median ratio of throughput: %.2f%s\n", median(ratios),
        verify ? " (the copy synced to the disk and read back)" : " (wanted at least 0.80)");
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "ovcopy-bench-XXXXXX").string();
    fs::path root = mkdtemp(pattern.data());
    fs::path source = root / "source.bin";
    {
        std::ofstream out(source, std::ios::binary);
        std::vector<char> block(1 << 20);
        for (size_t done = 0; done < FILE_SIZE; done += block.size()) {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<char>((done + i) * 2654435761u >> 13);
            out.write(block.data(),
                      static_cast<std::streamsize>(std::min(block.size(), FILE_SIZE - done)));
        }
    }
    fs::create_directories(root / "out");
    pc::drive_map_clear();
    pc::drive_map_set(3, root.string());
    pc::drive_map_set(4, (root / "out").string());
    compare("100 MB within one file system", source, root / "out", false);
    compare("100 MB within one file system", source, root / "out", true);

    char shm[] = "/dev/shm/ovcopy-bench-XXXXXX";
    if (mkdtemp(shm) != nullptr) {
        pc::drive_map_set(4, shm);
        compare("100 MB to /dev/shm", source, shm, false);
        fs::remove_all(shm);
    }
    pc::drive_map_clear();
    fs::remove_all(root);
    return 0;
}
