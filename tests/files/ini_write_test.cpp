// Writing OV.INI byte for byte, reading it back from a drive, keeping the old file when a
// write fails, and a save that a crash at any moment leaves whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filemgr/directory_model.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/palette.h"
#include "platform/dos_host.h"
#include "tests/files/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

using files_test::fixture;
using files_test::slurp;
using files_test::spit;

const char* shown_text;
int boxes_shown;
void count_box(const char* text) {
    shown_text = text;
    ++boxes_shown;
}

// The settings the fixture changed.ini was written from.
void set_changed_settings() {
    copy_setting(settings.archiver, SETTING_TEXT_SIZE, "zip -r -q");
    copy_setting(settings.unarchiver, SETTING_TEXT_SIZE, "unzip -o");
    copy_setting(settings.disk_copier, SETTING_TEXT_SIZE, "dd");
    copy_setting(settings.disk_options, DISK_OPTIONS_SIZE, "bs=512");
    copy_setting(settings.custom_extension, USER_EXTENSION_SIZE, "arj");
    const uint8_t items[COLOUR_ITEM_COUNT] = {1, 255, 10, 9, 15, 1, 14, 8, 15,
                                              9, 14,  14, 1, 3,  5, 11, 1, 14};
    for (int i = 0; i < COLOUR_ITEM_COUNT; ++i)
        colour_scheme.items[i] = items[i];
    colour_scheme.desktop_rgb = {63, 0, 31};
    colour_scheme.font_choice = 1;
    settings.list_title_colour = 12;
    settings.clock_colour = 6;
    settings.kept_colours[0] = 4;
    settings.kept_colours[1] = 7;
    settings.dos_title_colour = 5;
    settings.anim_delay = -3;
    directory_model.filters = ScanFilters{0, 1, 0, 1, 1, 0};
    directory_model.indicators = PanelIndicators{1, 1, 1, 0, 1};
    settings.self_reloading = 1;
    settings.animated_icons = 0;
    settings.sound_on = 1;
    settings.prompt_copy = 0;
    settings.prompt_delete = 0;
    settings.tree_window = WindowPlace{-2, 0, 80, 30, 13, 0};
    settings.icon_window = WindowPlace{4, 9, 64, 25, 1, 8};
    copy_setting(settings.type_descriptions[1], TYPE_DESCRIPTION_SIZE, "TXT Text file");
    copy_setting(settings.type_descriptions[2], TYPE_DESCRIPTION_SIZE, "BAS Basic source");
}

class IniFile : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(drive_.map('X'));
        set_default_settings();
        reset_directory_model();
        copy_setting(program_files.ini, SETTING_TEXT_SIZE, "X:\\OV.INI");
        boxes_shown = 0;
        shown_text = nullptr;
        last_file_error[0] = '\0';
        set_file_error_box(count_box);
    }
    void TearDown() override {
        set_file_error_box(nullptr);
        pc::set_replace_step_hook(nullptr);
    }
    // The names in the directory, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    test_support::TempDrive drive_{test_support::TempDrive::DEFAULT_MAP};
    const fs::path dir_ = drive_.root();
};

const std::vector<std::string> ONLY_THE_FILE = {"OV.INI"};

// What the step hook answers, and the step it answers for.
pc::ReplaceStep hooked_step;
int hooked_answer;
int answer_at_step(pc::ReplaceStep step) {
    return step == hooked_step ? hooked_answer : pc::REPLACE_GO;
}
void hook_step(pc::ReplaceStep step, int answer) {
    hooked_step = step;
    hooked_answer = answer;
    pc::set_replace_step_hook(answer_at_step);
}

constexpr pc::ReplaceStep STEPS[] = {pc::REPLACE_CREATE, pc::REPLACE_WRITE,
                                     pc::REPLACE_FLUSH,  pc::REPLACE_CLOSE,
                                     pc::REPLACE_RENAME, pc::REPLACE_FLUSH_DIRECTORY};

TEST_F(IniFile, TheDefaultsGiveTheDefaultFile) {
    ASSERT_EQ(write_ini(), 1);
    std::string written = slurp(dir_ / "OV.INI");
    std::string expected = fixture("default.ini");
    EXPECT_EQ(written, expected);
    size_t lines = 0;
    for (size_t at = written.find("\r\n"); at != std::string::npos;
         at = written.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, size_t{INI_LINE_COUNT});
    EXPECT_EQ(boxes_shown, 0);
}

TEST_F(IniFile, ChangedSettingsAreWrittenInTheirPlaces) {
    set_changed_settings();
    ASSERT_EQ(write_ini(), 1);
    EXPECT_EQ(slurp(dir_ / "OV.INI"), fixture("changed.ini"));
    // Only the file itself is left in the directory.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(IniFile, ReadingBackGivesEverySetting) {
    spit(dir_ / "OV.INI", fixture("changed.ini"));
    ASSERT_EQ(read_ini(), 1);
    EXPECT_STREQ(settings.archiver, "zip -r -q");
    EXPECT_STREQ(settings.disk_options, "bs=512");
    EXPECT_STREQ(settings.custom_extension, "arj");
    EXPECT_EQ(colour_scheme.items[COLOUR_PANEL_BACKGROUND], 255);
    EXPECT_EQ(colour_scheme.desktop_rgb.b, 31);
    EXPECT_EQ(directory_model.indicators.text_view, 1);
    EXPECT_EQ(settings.prompt_delete, 0);
    EXPECT_EQ(settings.sound_on, 1);
    EXPECT_EQ(settings.tree_window.left, -2);
    EXPECT_EQ(settings.icon_window.height, ICON_DIALOG_HEIGHT);
    EXPECT_STREQ(settings.type_descriptions[2], "BAS Basic source");
    EXPECT_STREQ(settings.type_descriptions[3], "");
    // And writing it again gives the same bytes.
    fs::remove(dir_ / "OV.INI");
    ASSERT_EQ(write_ini(), 1);
    EXPECT_EQ(slurp(dir_ / "OV.INI"), fixture("changed.ini"));
}

TEST_F(IniFile, AMissingFileShowsTheErrorAndThePath) {
    EXPECT_EQ(read_ini(), -1);
    EXPECT_EQ(boxes_shown, 1);
    EXPECT_STREQ(shown_text, "No such file or directory, X:\\OV.INI");
    EXPECT_STREQ(settings.archiver, "ovzip");
}

// The writer stopped before each of its steps, as a crash would stop it: the file is always
// there and whole, the old one until the rename, the new one after; what the stopped writer
// left does not hinder the next save.
TEST_F(IniFile, ASaveStoppedBetweenAnyTwoStepsLeavesAWholeFile) {
    const std::string old_text = "[Desktop]\r\nArchiver = mine\r\n";
    for (pc::ReplaceStep step : STEPS) {
        SCOPED_TRACE(step);
        for (const auto& entry : fs::directory_iterator(dir_))
            fs::remove_all(entry.path());
        spit(dir_ / "OV.INI", old_text);
        hook_step(step, pc::REPLACE_STOP);
        write_ini();
        const bool renamed = step > pc::REPLACE_RENAME;
        EXPECT_EQ(slurp(dir_ / "OV.INI"), renamed ? fixture("default.ini") : old_text);
        const std::vector<std::string> left = listing();
        ASSERT_EQ(left.size(), step == pc::REPLACE_CREATE || renamed ? 1u : 2u);
        if (left.size() == 2) {
            EXPECT_EQ(left[0].rfind(".OV.INI.", 0), 0u) << left[0];
        }

        pc::set_replace_step_hook(nullptr);
        boxes_shown = 0;
        ASSERT_EQ(write_ini(), 1);
        EXPECT_EQ(slurp(dir_ / "OV.INI"), fixture("default.ini"));
        EXPECT_EQ(boxes_shown, 0);
    }
}

// A step that fails shows the box with the host's text, keeps the old file and leaves nothing
// else behind; a directory that cannot be flushed once the file is in place fails nothing.
TEST_F(IniFile, AFailedStepLeavesTheOldFileAndNothingElse) {
    const std::string old_text = "[Desktop]\r\nArchiver = mine\r\n";
    for (pc::ReplaceStep step : STEPS) {
        SCOPED_TRACE(step);
        spit(dir_ / "OV.INI", old_text);
        boxes_shown = 0;
        hook_step(step, EIO);
        if (step == pc::REPLACE_FLUSH_DIRECTORY) {
            EXPECT_EQ(write_ini(), 1);
            EXPECT_EQ(slurp(dir_ / "OV.INI"), fixture("default.ini"));
            EXPECT_EQ(boxes_shown, 0);
        } else {
            EXPECT_EQ(write_ini(), -1);
            EXPECT_EQ(slurp(dir_ / "OV.INI"), old_text);
            EXPECT_EQ(boxes_shown, 1);
            EXPECT_STREQ(last_file_error, "Input/output error, X:\\OV.INI");
        }
        EXPECT_EQ(listing(), ONLY_THE_FILE);
    }
}

TEST_F(IniFile, ALockedFileIsNotReplaced) {
    const std::string old_text = "[Desktop]\r\nArchiver = locked\r\n";
    spit(dir_ / "OV.INI", old_text);
    fs::permissions(dir_ / "OV.INI",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(write_ini(), -1);
    EXPECT_EQ(slurp(dir_ / "OV.INI"), old_text);
    EXPECT_STREQ(shown_text,
                 (std::string(pc::dos_error_text(pc::DOS_ACCESS_DENIED)) + ", X:\\OV.INI").c_str());
    EXPECT_EQ(listing(), ONLY_THE_FILE);
}

// The save uses no fixed names beside the file: a link left under the old new-file name is not
// followed, and a user's file under the old backup name is not deleted.
TEST_F(IniFile, FilesNamedLikeOldSideNamesAreLeftAlone) {
    spit(dir_ / "OV.INI", "old\r\n");
    spit(dir_ / "target.txt", "the link's target\r\n");
    fs::create_symlink(dir_ / "target.txt", dir_ / "OV_INI.NEW");
    spit(dir_ / "OV_INI.OLD", "the user's own\r\n");
    ASSERT_EQ(write_ini(), 1);
    EXPECT_EQ(slurp(dir_ / "OV.INI"), fixture("default.ini"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "OV_INI.NEW"));
    EXPECT_EQ(fs::read_symlink(dir_ / "OV_INI.NEW"), dir_ / "target.txt");
    EXPECT_EQ(slurp(dir_ / "target.txt"), "the link's target\r\n");
    EXPECT_EQ(slurp(dir_ / "OV_INI.OLD"), "the user's own\r\n");
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"OV.INI", "OV_INI.NEW", "OV_INI.OLD", "target.txt"}));
}

TEST_F(IniFile, ADirectoryWhereTheFileWasIsNotReplaced) {
    fs::create_directory(dir_ / "OV.INI");
    spit(dir_ / "OV.INI" / "inside.txt", "kept\r\n");
    EXPECT_EQ(write_ini(), -1);
    EXPECT_EQ(boxes_shown, 1);
    EXPECT_STREQ(last_file_error, "Permission denied, X:\\OV.INI");
    ASSERT_TRUE(fs::is_directory(dir_ / "OV.INI"));
    EXPECT_EQ(slurp(dir_ / "OV.INI" / "inside.txt"), "kept\r\n");
    EXPECT_EQ(listing(), ONLY_THE_FILE);
}

// A full disk says so, whether no data fits (the host's answer to a write) or no new file
// (no file entries left, the answer to the create).
TEST_F(IniFile, AFullDiskSaysSo) {
    const std::string old_text = "[Desktop]\r\nArchiver = mine\r\n";
    struct FullCase {
        pc::ReplaceStep step;
        int error;
    };
    for (const FullCase& c :
         {FullCase{pc::REPLACE_CREATE, ENOSPC}, FullCase{pc::REPLACE_WRITE, ENOSPC},
          FullCase{pc::REPLACE_WRITE, EDQUOT}}) {
        SCOPED_TRACE(c.step);
        spit(dir_ / "OV.INI", old_text);
        hook_step(c.step, c.error);
        EXPECT_EQ(write_ini(), -1);
        EXPECT_STREQ(last_file_error, "No space left on device, X:\\OV.INI");
        EXPECT_EQ(slurp(dir_ / "OV.INI"), old_text);
        EXPECT_EQ(listing(), ONLY_THE_FILE);
    }
}

// A real write that stops short: the file size limit of the process (RLIMIT_FSIZE) makes the
// host refuse the rest of the data, as a disk that has filled up would. Run in a child, which
// alone carries the limit.
TEST_F(IniFile, AWriteThatStopsShortSaysTheDiskIsFull) {
    const std::string old_text = "[Desktop]\r\nArchiver = mine\r\n";
    spit(dir_ / "OV.INI", old_text);
    const fs::path told = dir_.parent_path() / (dir_.filename().string() + ".told");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {300, 300};  // the file written is some 600 bytes
        setrlimit(RLIMIT_FSIZE, &limit);
        const int result = write_ini();
        std::ofstream(told) << result << " " << last_file_error;
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(slurp(told), "-1 No space left on device, X:\\OV.INI");
    fs::remove(told);
    EXPECT_EQ(slurp(dir_ / "OV.INI"), old_text);
    EXPECT_EQ(listing(), ONLY_THE_FILE);
}

TEST_F(IniFile, AMissingDriveShowsTheError) {
    copy_setting(program_files.ini, SETTING_TEXT_SIZE, "Q:\\OV.INI");
    EXPECT_EQ(write_ini(), -1);
    EXPECT_EQ(boxes_shown, 1);
    EXPECT_EQ(read_ini(), -1);
    EXPECT_EQ(boxes_shown, 2);
}

}  // namespace

namespace {

// The shipped file lists every file (the any filter on) and carries descriptions; the rest is
// the defaults.
TEST_F(IniFile, TheShippedFileHoldsTheDefaultsAndDescriptions) {
    std::string shipped = slurp(fs::path(OV_BINARY_DIR) / "OV.INI");
    std::string expected = fixture("default.ini");
    const std::string mask = "Mask = 1 1 1 1 0 1\r\n";
    const size_t at = expected.find(mask);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, mask.size(), "Mask = 1 1 1 1 1 1\r\n");
    size_t table = expected.find("[Extensions]\r\n") + 14;
    ASSERT_GT(shipped.size(), table);
    EXPECT_EQ(shipped.substr(0, table), expected.substr(0, table));

    spit(dir_ / "OV.INI", shipped);
    ASSERT_EQ(read_ini(), 1);
    int described = 0;
    for (int i = 1; i < TYPE_DESCRIPTION_COUNT; ++i) {
        const char* entry = settings.type_descriptions[i];
        if (entry[0] == '\0') continue;
        ++described;
        // Three letters (padded), a blank, the description from the fifth character.
        EXPECT_GT(std::strlen(entry), 4u) << entry;
        EXPECT_EQ(entry[3], ' ') << entry;
        EXPECT_NE(entry[4], ' ') << entry;
    }
    EXPECT_GT(described, 0);
    EXPECT_STREQ(settings.type_descriptions[1], "TXT Text file");
    EXPECT_EQ(directory_model.filters.any, 1);
}

}  // namespace
