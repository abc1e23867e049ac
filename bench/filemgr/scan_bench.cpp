// The time of scan_directory over a directory of 511 entries (64 subdirectories and 447 files
// of every kind), unsorted and sorted by name. Prints microseconds per scan.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos.h"
#include "filemgr/directory_model.h"
#include "platform/dos_host.h"

namespace fs = std::filesystem;

namespace {

// The mean over all rounds, so rounds must not be 0. The sort setting is read from the shared
// model, which the caller sets before the call.
double time_scans(int rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        scan_directory();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    // atoi gives 0 for text that is no number; at least one round keeps the mean from dividing by
    // zero.
    if (rounds < 1) rounds = 1;
    std::string pattern = (fs::temp_directory_path() / "ov-bench-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs the string's own writable buffer.
    fs::path root = mkdtemp(pattern.data());
    fs::path dir = root / "many";
    fs::create_directories(dir);
    const char* extensions[] = {"EXE", "COM", "BAT", "ZIP", "LZH", "TXT", "DOC", ""};
    for (int i = 0; i < 64; ++i)
        fs::create_directories(dir / ("sub" + std::to_string(i)));
    for (int i = 0; i < 446; ++i) {  // with "..", 511 entries
        // 7919 shares no factor with 100000, so the 446 numbers all differ, and they are not made
        // in rising order: i = 12 gives 95028, i = 13 gives 2947.
        std::string name = "file" + std::to_string(i * 7919 % 100000);
        const char* ext = extensions[i % 8];
        if (*ext) name += std::string(".") + ext;
        std::ofstream(dir / name) << i;
    }

    pc::drive_map_clear();
    // Drives count from A: = 0, so 2 is C:, and C:\MANY below is the host's "many".
    pc::drive_map_set(2, root.string());
    dos_select_disk(2);
    dos_set_current_directory("C:\\MANY");
    reset_directory_model();
    directory_model.filters.any = 1;
    entries.icon_count = 1;

    scan_directory();
    std::printf("entries listed: %d (first_dir %d, first_file %d)\n", entries.entry_count - 1,
                entries.first_dir, entries.first_file);
    std::printf("scan_directory, DOS order: %.1f us\n", time_scans(rounds));
    // Only this flag differs between the two timings, so their difference is the cost of sorting.
    directory_model.indicators.sort_by_name = 1;
    std::printf("scan_directory, sorted:    %.1f us\n", time_scans(rounds));

    pc::drive_map_clear();
    fs::remove_all(root);
    return 0;
}
