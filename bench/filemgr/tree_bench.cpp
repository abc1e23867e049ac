// The time the tree window takes to read a drive's tree: 5,000 directories in one directory,
// and 5,000 as 50 x 10 x 10 (with the 550 above them), each read right after the directories
// were made and again once they have settled (a listing changed in the last two seconds is
// read again); then C: mapped to the host's root, where links, pseudo file systems and
// directories already seen are skipped and the node array fills. Prints seconds per read
// and the nodes the tree holds. A first argument makes the trees in another directory than
// the temporary one.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "dos/memory.h"
#include "filemgr/tree.h"
#include "gfx/gfx.h"
#include "platform/dos_host.h"
#include "platform/video.h"
#include "ui/ui.h"

namespace fs = std::filesystem;

namespace {

void time_read(const char* label, int drive) {
    pc::dos_select_disk(drive);
    const auto begin = std::chrono::steady_clock::now();
    const int read = read_disk_tree(7);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    std::printf("%-40s %.3f s, %4d nodes%s%s\n", label, spent.count(), dir_tree.node_count,
                dir_tree.full ? ", full" : "", read ? "" : ", NOT READ");
    free_disk_tree();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path place = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string pattern = (fs::absolute(place) / "ovtree-XXXXXX").string();
    fs::path root = mkdtemp(pattern.data());
    pc::video_set_mode(pc::MODE_GRAPHICS);
    if (allocate_memory_blocks() != 0) return 1;
    reset_gfx_state();
    reset_ui_state();

    char name[64];
    for (int d = 0; d < 5000; ++d) {
        std::snprintf(name, sizeof name, "flat/directory %04d", d);
        fs::create_directories(root / name);
    }
    for (int a = 0; a < 50; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 10; ++c) {
                std::snprintf(name, sizeof name, "deep/top%02d/mid%d/leaf%d", a, b, c);
                fs::create_directories(root / name);
            }
    pc::drive_map_clear();
    pc::drive_map_set(3, (root / "flat").string());
    pc::drive_map_set(4, (root / "deep").string());
    time_read("5,000 in one directory, fresh, D:", 3);
    time_read("50 x 10 x 10, fresh, E:", 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    time_read("5,000 in one directory, settled, D:", 3);
    time_read("50 x 10 x 10, settled, E:", 4);
    pc::drive_map_set(2, "/");
    time_read("C: = / with the skips", 2);
    time_read("C: = / again", 2);

    pc::drive_map_clear();
    fs::remove_all(root);
    return 0;
}
