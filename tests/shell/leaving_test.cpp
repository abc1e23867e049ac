// Leaving the shell: the reload batch deleted, text mode, the hooks out, and DOS back in the
// start directory on EXIT or left where the shell was on QUIT_HERE; making a path current;
// and the allocation failure's message on the text screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos.h"
#include "dos/hooks.h"
#include "files/settings.h"
#include "gfx/palette.h"
#include "platform/video.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

constexpr int D = 3;

class Leaving : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_ / "c" / "WORK" / "SUB");
        fs::create_directories(root_ / "c" / "OV");
        fs::create_directories(root_ / "d" / "GAMES");
        ASSERT_TRUE(drive_.map('C', "c"));
        ASSERT_TRUE(drive_.map('D', "d"));
        reset_shell_state();
        copy_setting(program_files.batch, SETTING_TEXT_SIZE, "C:\\OV\\OV_TMP.BAT");
        std::ofstream(root_ / "c" / "OV" / "OV_TMP.BAT") << "@echo off\r\n";
        copy_setting(shell_state.start_directory, SETTING_TEXT_SIZE, "C:\\WORK");
        hook_keyboard();
        hook_critical_errors();
        set_video_mode(GRAPHICS_MODE);
        // The shell browsed to another drive and directory.
        dos_select_disk(D);
        ASSERT_EQ(dos_set_current_directory("\\GAMES"), DOS_OK);
    }
    void TearDown() override {
        unhook_keyboard();
        unhook_critical_errors();
    }
    static std::string current() {
        char directory[DOS_PATH_MAX + 1];
        EXPECT_EQ(dos_get_current_directory(0, directory), DOS_OK);
        return std::string(1, static_cast<char>('A' + dos_current_disk())) + ":\\" + directory;
    }
    void expect_left() const {
        EXPECT_TRUE(shell_run.quit);
        EXPECT_EQ(shell_run.exit_code, 0);
        EXPECT_FALSE(fs::exists(root_ / "c" / "OV" / "OV_TMP.BAT"));
        EXPECT_EQ(set_video_mode(0), TEXT_MODE);
        EXPECT_FALSE(dos_hooks.keyboard_hooked);
        EXPECT_FALSE(dos_hooks.critical_hooked);
    }
    test_support::TempDrive drive_;
    const fs::path root_ = drive_.root();
};

TEST_F(Leaving, ExitReturnsToTheStartDirectory) {
    quit_shell(LEAVE_TO_START);
    expect_left();
    EXPECT_EQ(current(), "C:\\WORK");
}

TEST_F(Leaving, QuitHereStaysInTheBrowsedDirectory) {
    quit_shell(STAY_HERE);
    expect_left();
    EXPECT_EQ(current(), "D:\\GAMES");
}

TEST_F(Leaving, AMissingBatchIsNoError) {
    fs::remove(root_ / "c" / "OV" / "OV_TMP.BAT");
    quit_shell(LEAVE_TO_START);
    expect_left();
    EXPECT_EQ(current(), "C:\\WORK");
}

TEST_F(Leaving, MakingAPathCurrent) {
    struct PathCase {
        const char* path;
        const char* want;
    };
    const PathCase cases[] = {
        {"c:\\work\\sub", "C:\\WORK\\SUB"},  // the drive letter in any case
        {"C:", "C:\\WORK\\SUB"},             // a drive alone keeps its directory
        {"D:", "D:\\GAMES"},
        {"\\", "D:\\"},  // a directory alone, on the current drive
        {"", "D:\\"},    // nothing
        {"C:\\WORK", "C:\\WORK"},
        {"SUB", "C:\\WORK\\SUB"},  // relative to the current directory
        {"D:\\MISSING", "D:\\"},   // the drive changes, the directory cannot
    };
    for (const PathCase& c : cases) {
        make_path_current(c.path);
        EXPECT_EQ(current(), c.want) << c.path;
    }
}

TEST_F(Leaving, AllocationFailureWritesOnTheTextScreen) {
    fatal_allocation();
    EXPECT_TRUE(shell_run.quit);
    EXPECT_EQ(shell_run.exit_code, 0);
    EXPECT_EQ(set_video_mode(0), TEXT_MODE);
    EXPECT_FALSE(dos_hooks.keyboard_hooked);
    EXPECT_FALSE(dos_hooks.critical_hooked);
    std::string row;
    for (int col = 0; col < 14; ++col)
        row += static_cast<char>(pc::video().text.cells[col] & 0xFF);
    EXPECT_EQ(row, "Alloc error...");
    EXPECT_EQ(pc::video().text.cursor_row, 1) << "the line ends with CR LF";
    EXPECT_EQ(pc::video().text.cursor_col, 0);
}

}  // namespace
