// The time a find takes to walk 50,000 entries, in the two shapes that cost the most: 50 x 50
// directories of 19 files, and 1,250 long-named directories of 39 files in one parent. Each
// directory is made current, its full path read, the pattern searched and its subdirectories
// listed and entered in turn, as the find does; links, pseudo file systems and directories
// already seen are skipped. Each tree is walked through a drive mapped to it and through C:
// mapped to the host's root, twice each. Prints seconds per walk. A first argument runs only
// the walks whose label holds it ("C: = /"; "" for all), a second makes the trees in another
// directory than the temporary one: through C: every directory on the way that changed in the
// last two seconds is read again, as a busy /tmp is.
//
// Then the shell's own find (find_files) over each tree through a drive mapped to it, twice:
// the same walk with its status box, the look for a waiting key after each directory and the
// drive and directory made current again. It always starts at a drive's root, so through C: =
// "/" it would search the whole host: the walks above give that part.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "dos/memory.h"
#include "filemgr/find.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "platform/dos_host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "ui/shown.h"
#include "ui/ui.h"

namespace fs = std::filesystem;

namespace {

struct Walk {
    int directories = 0;
    int entries = 0;
    int hits = 0;
    std::set<std::pair<uint64_t, uint64_t>> seen;
};

void walk(Walk& w) {
    char here[pc::DOS_PATH_MAX + 1];
    if (pc::dos_get_current_directory(0, here) != pc::DOS_OK) return;
    std::string full =
        std::string(1, static_cast<char>('A' + pc::dos_current_disk())) + ":\\" + here;
    ++w.directories;
    pc::DosFind find{};
    for (int r = pc::dos_find_first("NOTHERE.*", 0xFF, find); r == pc::DOS_OK;
         r = pc::dos_find_next(find))
        ++w.hits;
    for (int r = pc::dos_find_first("*.*", pc::ATTR_DIRECTORY, find); r == pc::DOS_OK;
         r = pc::dos_find_next(find)) {
        if (find.name[0] == '.') continue;
        ++w.entries;
        if ((find.attribute & pc::ATTR_DIRECTORY) == 0) continue;
        pc::DosWalkInfo info;
        if (pc::dos_walk_info(find.name, info) != pc::DOS_OK || info.link || info.pseudo) continue;
        if (!w.seen.insert({info.device, info.inode}).second) continue;
        if (pc::dos_set_current_directory(find.name) != pc::DOS_OK) continue;
        walk(w);
        pc::dos_set_current_directory(full.c_str());
    }
}

double seconds(const struct timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

const char* only = nullptr;  // a part of the labels of the walks to run; all when null

void time_walk(const char* label, const std::string& start) {
    if (only != nullptr && std::strstr(label, only) == nullptr) return;
    for (int round = 1; round <= 2; ++round) {
        if (pc::dos_set_current_directory(start.c_str()) != pc::DOS_OK) {
            std::printf("%s: cannot enter %s\n", label, start.c_str());
            return;
        }
        int drive = start[0] - 'A';
        pc::dos_select_disk(drive);
        Walk w;
        struct rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        auto begin = std::chrono::steady_clock::now();
        walk(w);
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        getrusage(RUSAGE_SELF, &after);
        std::printf(
            "%-34s walk %d: %5d directories, %6d entries, %.3f s (user %.3f, system %.3f)\n", label,
            round, w.directories, w.entries, spent.count(),
            seconds(after.ru_utime) - seconds(before.ru_utime),
            seconds(after.ru_stime) - seconds(before.ru_stime));
    }
}

// Real time for the status box, and Enter for the closing box "Found: %d".
class BenchFrontEnd : public pc::FrontEnd {
  public:
    void poll_input() override {
        const pc::Keyboard& k = pc::keyboard();
        if (shown_texts.message[0] != '\0' && k.head == k.tail) {
            pc::host_key_event(pc::HostKey::ENTER, true);
            pc::host_key_event(pc::HostKey::ENTER, false);
        }
    }
    uint64_t now_ms() override {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start_)
                                         .count());
    }
    void sleep_ms(uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void beep(int, int) override {}

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void time_find(const char* label, const fs::path& tree) {
    if (only != nullptr && std::strstr(label, only) == nullptr) return;
    pc::drive_map_set(3, tree.string());
    for (int round = 1; round <= 2; ++round) {
        pc::dos_select_disk(2);
        auto begin = std::chrono::steady_clock::now();
        const FindOutcome found = find_files("D:NOTHERE");
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        std::printf("%-34s find %d: %d hits, %.3f s (\"Searching\" drawn %d times)\n", label, round,
                    found.hits, spent.count(), found.status_shown);
    }
}

// A host directory seen through C: = "/", by its host names (which DOS paths also take).
std::string through_root(const fs::path& host) {
    std::string path = "C:" + host.string();
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0] != '\0') only = argv[1];
    fs::path place = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    std::string pattern = (fs::absolute(place) / "ovfind-XXXXXX").string();
    fs::path root = mkdtemp(pattern.data());
    std::printf("making the trees in %s\n", root.c_str());
    char name[64];
    for (int d = 0; d < 50; ++d) {
        for (int s = 0; s < 50; ++s) {
            std::snprintf(name, sizeof name, "grid/dir%02d/sub%02d", d, s);
            fs::create_directories(root / name);
            for (int f = 0; f < 19; ++f) {
                char file[32];
                std::snprintf(file, sizeof file, "/file%02d.txt", f);
                std::ofstream((root / name).string() + file) << f;
            }
        }
    }
    for (int d = 1; d <= 1250; ++d) {
        std::snprintf(name, sizeof name, "long/Long directory name %04d", d);
        fs::create_directories(root / name);
        for (int f = 0; f < 39; ++f) {
            char file[40];
            std::snprintf(file, sizeof file, "/Long file name %02d.txt", f);
            std::ofstream((root / name).string() + file) << f;
        }
    }
    // A tree in use was not changed in the last moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    pc::drive_map_clear();
    pc::drive_map_set(3, root.string());
    time_walk("50 x 50 directories of 19, D:", "D:\\GRID");
    time_walk("1,250 directories of 39, D:", "D:\\LONG");
    pc::drive_map_set(2, "/");
    time_walk("50 x 50 directories of 19, C: = /", through_root(root / "grid"));
    time_walk("1,250 directories of 39, C: = /", through_root(root / "long"));

    BenchFrontEnd front_end;
    pc::set_front_end(&front_end);
    pc::video_set_mode(pc::MODE_GRAPHICS);
    if (allocate_memory_blocks() != 0) return 1;
    reset_gfx_state();
    reset_ui_state();
    use_font(main_font());
    time_find("shell, 50 x 50 directories of 19, D:", root / "grid");
    time_find("shell, 1,250 directories of 39, D:", root / "long");
    pc::set_front_end(nullptr);

    pc::drive_map_clear();
    fs::remove_all(root);
    return 0;
}
