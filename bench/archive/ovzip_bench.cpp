// ovzip against zip itself: 1,000 files of 200 to 2,000 bytes on a temporary drive, packed by
// "ovzip -a OUT @LIST" and by "zip -j -nw OUT2.zip -- NAMES", seven rounds each, taking turns
// at going first, output to /dev/null. Prints each time, the median ratio of the direct run's
// time to the front end's (wanted at least 0.9), and whether both archives hold the same names
// and bytes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int ROUNDS = 7;
constexpr int FILES = 1000;

// Runs the program (found on PATH) in `directory` with its output sent to /dev/null; the time
// it took, or -1 when it failed.
double time_run(const std::vector<std::string>& argv, const fs::path& directory) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? spent : -1;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "ovzip-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path root = pattern;
    std::vector<std::string> names;
    std::string list;
    unsigned seed = 12345;
    for (int i = 0; i < FILES; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.TXT", i);
        names.push_back(name);
        list += std::string(name) + "\r\n";
        seed = seed * 1103515245u + 12345u;
        size_t size = 200 + (seed >> 8) % 1801;
        std::string text;
        while (text.size() < size) {
            seed = seed * 1103515245u + 12345u;
            text += "line " + std::to_string(seed >> 12) + " of file " + name + "\n";
        }
        text.resize(size);
        std::ofstream(root / name, std::ios::binary) << text;
    }
    std::ofstream(root / "LIST", std::ios::binary) << list;

    const std::vector<std::string> front_end = {OVZIP_PATH, "--drive", "D:=" + root.string(),
                                                "-a",       "D:\\OUT", "@D:\\LIST"};
    std::vector<std::string> direct = {"zip", "-j", "-nw", "OUT2.zip", "--"};
    direct.insert(direct.end(), names.begin(), names.end());

    std::vector<double> ratios;
    for (int round = 1; round <= ROUNDS; ++round) {
        fs::remove(root / "OUT.ZIP");
        fs::remove(root / "OUT2.zip");
        double by_front_end = 0, by_zip = 0;
        if (round % 2 == 1) {
            by_front_end = time_run(front_end, root);
            by_zip = time_run(direct, root);
        } else {
            by_zip = time_run(direct, root);
            by_front_end = time_run(front_end, root);
        }
        if (by_front_end <= 0 || by_zip <= 0) {
            std::printf("round %d: a run failed\n", round);
            fs::remove_all(root);
            return 1;
        }
        ratios.push_back(by_zip / by_front_end);
        std::printf("round %d: ovzip %.1f ms, zip %.1f ms, ratio %.3f\n", round,
                    by_front_end * 1000, by_zip * 1000, by_zip / by_front_end);
    }
    std::printf("median ratio direct / front end: %.3f (wanted at least 0.90)\n", median(ratios));
    bool same = slurp(root / "OUT.ZIP") == slurp(root / "OUT2.zip");
    std::printf("the two archives are %s\n",
                same ? "byte for byte the same (same names and bytes)" : "DIFFERENT");
    fs::remove_all(root);
    return same ? 0 : 1;
}
