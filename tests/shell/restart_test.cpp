// The shell started again and again in one process, as the reload cycle starts it: every start
// begins from the same state, whatever the run before it left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "accessories/reader.h"
#include "archive/archive_list.h"
#include "dos/bios.h"
#include "dos/drives.h"
#include "dos/hooks.h"
#include "filemgr/directory_model.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/top_bar.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/dos_host.h"
#include "platform/headless/script_runner.h"
#include "platform/machine.h"
#include "shell/archive_view.h"
#include "shell/commands.h"
#include "shell/desktop.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/popup_menu.h"
#include "ui/shown.h"
#include "ui/ui.h"

namespace {

namespace fs = std::filesystem;

constexpr int C = 2;

// Every object of the shell's state that a start sets, layer by layer. The memory blocks are
// left out: they are taken once and kept for the life of the process.
// clang-format off
#define RESET_STATE(X)                                                                      \
    /* dos */ X(dos_hooks) X(drive_space) X(speaker)                                         \
    /* gfx */ X(colour_scheme) X(draw_state) X(save_under) X(text_state)                   \
              X(drag_state) X(mouse_state)                                                   \
    /* ui */  X(window_state) X(button_tables) X(scroll_bar) X(menu_state) X(move_size_state) X(key_state)      \
              X(box_state) X(prompt_geometry) X(list_state) X(line_editor_options)           \
              X(shown_texts)                                                                 \
    /* filemgr */ X(entries) X(directory_model) X(panel_view) X(top_bar) X(location)        \
    /* files */ X(settings) X(shell_state) X(program_files) X(picture_library) X(icon_bar)   \
    /* archive */ X(archive_state)                                                           \
    /* accessories */ X(reader_settings) X(reader_state)                                     \
    /* shell */ X(desktop_state) X(shell_run) X(command_state) X(archive_view_state)         \
                X(main_loop_state)
// clang-format on

struct Snapshot {
#define MEMBER(name) decltype(::name) name;
    RESET_STATE(MEMBER)
#undef MEMBER
    char last_file_error[FILE_ERROR_SIZE];
};

Snapshot snapshots[3];
Snapshot* taking = nullptr;

// The state command of the script: the state at the shell's first look for input.
void take_snapshot(std::string& json) {
#define COPY(name) taking->name = ::name;
    RESET_STATE(COPY)
#undef COPY
    std::memcpy(taking->last_file_error, ::last_file_error, sizeof taking->last_file_error);
    json = "{}";
}

// Every byte of every object set to 1: any member a start leaves alone keeps it. (1 is a
// valid value for every flag and every enumeration among them.)
void scribble_over_the_state() {
#define SCRIBBLE(name) std::memset(static_cast<void*>(&::name), 1, sizeof ::name);
    RESET_STATE(SCRIBBLE)
#undef SCRIBBLE
    std::memset(::last_file_error, 1, sizeof ::last_file_error);
}

bool fixed_disk_space(const std::string&, uint64_t& free_bytes, uint64_t& total_bytes) {
    free_bytes = 1u << 30;
    total_bytes = 4ull << 30;
    return true;
}

class Restart : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("ov_restart_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "drive" / "OV");
        fs::create_directories(root_ / "scripts");
        for (const char* file : {"OV.INI", "OV.DAT", "OV.DOC"})
            fs::copy_file(fs::path(OV_BINARY_DIR) / file, root_ / "drive" / "OV" / file);
        pc::drive_map_clear();
        ASSERT_TRUE(pc::drive_map_set(C, (root_ / "drive").string()));
        pc::set_disk_space_source(fixed_disk_space);
    }
    void TearDown() override {
        pc::set_disk_space_source(nullptr);
        pc::drive_map_default();
        std::error_code ignored;
        fs::permissions(root_ / "drive" / "OV" / "OV.INI", fs::perms::owner_write,
                        fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    // One start of the shell, driven by the script, with its first state taken into into.
    int start(const std::string& script, Snapshot& into) {
        const fs::path file = root_ / "scripts" / "script.txt";
        std::ofstream(file) << "state first.json\n" << script;
        pc::ScriptRunner runner;
        EXPECT_TRUE(runner.load(file.string()));
        taking = &into;
        pc::set_front_end(&runner);
        pc::set_state_dumper(take_snapshot);
        const std::string program = (root_ / "drive" / "OV" / "ov").string();
        const char* argv[] = {program.c_str()};
        const int status = run_shell(1, argv);
        pc::set_state_dumper(nullptr);
        pc::set_front_end(nullptr);
        return status;
    }

    fs::path root_;
};

TEST_F(Restart, EveryStartBeginsFromTheSameState) {
    // A fresh process: the first start.
    ASSERT_EQ(start("key Alt-X\n", snapshots[0]), 0);

    // A run that leaves much behind: the cursor moved, the bar's other look, a failed save whose
    // box was moved up by the keys (the move/size limit drops to 16), the system menu.
    fs::permissions(fs::path(root_ / "drive" / "OV" / "OV.INI"), fs::perms::owner_write,
                    fs::perm_options::remove);
    ASSERT_EQ(start("key Right\nkey Alt-W\nkey F2\nkey Alt-M\nkey Up\nkey Up\nkey Enter\n"
                    "key Enter\nkey S\nkey Esc\nkey F1\nkey PgDn\nkey Right\nkey t\nkey Esc\n"
                    "key Alt-X\n",
                    snapshots[1]),
              0);
    EXPECT_EQ(move_size_state.window_top_limit, 16) << "the run left its traces";
    EXPECT_EQ(reader_settings.reader_white, 1);
    EXPECT_GT(reader_state.reader_top, 0);
    EXPECT_NE(last_file_error[0], '\0');

    // The second start, after that run.
    ASSERT_EQ(start("key Alt-X\n", snapshots[2]), 0);
    Snapshot after_run = snapshots[2];

    // And one after every byte of the state was overwritten.
    scribble_over_the_state();
    ASSERT_EQ(start("key Alt-X\n", snapshots[2]), 0);

    for (const Snapshot* later : {&snapshots[1], &after_run, &snapshots[2]}) {
        SCOPED_TRACE(later == &snapshots[1] ? "the dirtying run's start"
                     : later == &after_run  ? "the start after it"
                                            : "the start over overwritten state");
#define SAME(name) EXPECT_TRUE(snapshots[0].name == later->name) << #name;
        RESET_STATE(SAME)
#undef SAME
        EXPECT_EQ(std::memcmp(snapshots[0].last_file_error, later->last_file_error,
                              sizeof later->last_file_error),
                  0);
    }

    // The values the toolkit starts from, in the real program too: menus below the close box,
    // windows kept below y 48 while moved, the scroll bar's and the list's defaults.
    const Snapshot& s = snapshots[0];
    EXPECT_EQ(s.menu_state.menu_x, 3);
    EXPECT_EQ(s.menu_state.menu_y, 22);
    EXPECT_FALSE(s.menu_state.menu_on_screen);
    EXPECT_EQ(s.move_size_state.window_top_limit, 48);
    EXPECT_EQ(s.scroll_bar.sb_track_colour, 7);
    EXPECT_TRUE(s.scroll_bar.sb_buttons);
    EXPECT_EQ(s.list_state.list_item_stride, 80);
    EXPECT_FALSE(s.line_editor_options.keep_typeahead);
    EXPECT_TRUE(s.key_state.insert_mode);
    EXPECT_EQ(s.entries.icon_count, 1);
    EXPECT_GT(s.picture_library.picture_count, 0);
    EXPECT_STREQ(s.program_files.ini, "C:\\OV\\OV.INI");
}

}  // namespace
