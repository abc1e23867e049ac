// A shell on a temporary drive C: with three icons and a small panel, for the tests of the
// command language and the icon bar; prompts and boxes are answered by scripted keys.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/settings.h"
#include "platform/dos_host.h"
#include "platform/machine.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "tests/support/temp_drive.h"
#include "tests/ui/ui_support.h"

namespace command_test {

namespace fs = std::filesystem;
using namespace ui_test;

// DOS counts drives from zero: A: is 0, B: is 1, so C: is 2.
constexpr int DRIVE_C = 2;

inline std::string error_box;
// The hook takes a plain function, which can hold no state, so the text goes into the namespace
// variable; a second box overwrites the first.
inline void record_error_box(const char* text) {
    error_box = text;
}

// A shell with icons 1 to 3, the drive C:, the directory WORK and the files A.TXT and B.TXT
// in the panel, on a temporary C: whose current directory is C:\WORK.
class Commands : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        root_ = drive_.root();
        fs::create_directories(root_ / "c" / "WORK" / "SUB");
        fs::create_directories(root_ / "c" / "GAMES");
        fs::create_directories(root_ / "c" / "CFG");
        fs::create_directories(root_ / "d" / "DATA");
        ASSERT_TRUE(drive_.map('C', "c"));
        ASSERT_TRUE(drive_.map('D', "d"));
        pc::dos_select_disk(DRIVE_C);
        // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no test runs
        // with the host's own current directory.
        ASSERT_EQ(pc::dos_set_current_directory("C:\\WORK"), pc::DOS_OK);

        reset_shell_state();
        set_default_settings();
        reset_command_state();
        shell_run = ShellRun{};
        std::memset(&entries, 0, sizeof entries);
        // Has to come before the add_icon calls, which append at icon_bar.count.
        reset_icon_bar();
        add_icon("Copy", "COPY () ()");
        add_icon("Edit", "EDIT.COM");
        add_icon("Reader", "READ (\"Text file to read:\")");
        const char* names[] = {"C:", "work", "a.txt", "b.txt"};
        const uint8_t kinds[] = {KIND_DRIVE, KIND_DIRECTORY, KIND_OTHER, KIND_OTHER};
        for (int i = 0; i < 4; ++i) {
            // Slots 4 to 7 follow the icons in 1 to 3: C: in 4, work in 5, a.txt in 6, b.txt in 7.
            // The bounds below restate this layout, with entry_count one past the last slot, so a
            // changed list needs them changed too.
            std::strcpy(entries.name[4 + i], names[i]);
            entries.kind[4 + i] = kinds[i];
        }
        entries.first_dir = 5;
        entries.first_file = 6;
        entries.entry_count = 8;
        entries.first_shown = entries.top_index = 1;
        entries.last_shown = 7;
        read_current_path();
        copy_setting(program_files.ini, SETTING_TEXT_SIZE, "C:\\OV\\OV.INI");
        copy_setting(program_files.applications, SETTING_TEXT_SIZE, "C:\\OV\\OV.APP");
        copy_setting(program_files.library, SETTING_TEXT_SIZE, "C:\\OV\\OV.DAT");
        // Nothing is loaded here: SetUp makes no OV directory, so the three paths are just names
        // and the flags are set by hand.
        shell_state.ini_loaded = shell_state.library_loaded = true;
        error_box.clear();
        set_file_error_box(record_error_box);
    }
    void TearDown() override {
        set_file_error_box(nullptr);
        pc::take_warm_boot();
        UiTest::TearDown();
    }
    void add_icon(const char* title, const char* program) {
        IconRecord& icon = icon_bar.slot[icon_bar.count++];
        icon = IconRecord{};
        copy_setting(icon.title, ICON_TITLE_SIZE, title);
        copy_setting(icon.program, ICON_PROGRAM_SIZE, program);
        icon.cycles = 1;
        restore_icon_bar();
    }
    // Drops the entry of the given slot on the one under the cursor, so a test sets
    // entries.current_entry first. With current_entry 2, drop(6) puts a.txt on the icon Edit.
    void drop(int slot) {
        shell_state.drag_source = static_cast<int16_t>(slot);
        shell_state.drop_target = static_cast<int16_t>(entries.current_entry);
    }
    static std::string line() { return shell_state.command_line; }
    static std::string current() { return shell_state.current_path; }
    test_support::TempDrive drive_;
    fs::path root_;
};

}  // namespace command_test
