// Writing OV.INI byte for byte, reading it back from a drive, and keeping the old file when a
// write fails.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "filemgr/directory_model.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/palette.h"
#include "platform/dos_host.h"

namespace {

namespace fs = std::filesystem;

constexpr int DRIVE_X = 23;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void spit(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string fixture(const char* name) {
    return slurp(fs::path(OV_SOURCE_DIR) / "tests/fixtures/files" / name);
}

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
        dir_ = fs::temp_directory_path() /
               ("ov_ini_" + std::to_string(std::random_device{}()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        pc::drive_map_default();
        ASSERT_TRUE(pc::drive_map_set(DRIVE_X, dir_.string()));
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
        pc::drive_map_default();
        std::error_code ignored;
        fs::permissions(dir_ / "OV.INI", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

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
    EXPECT_STREQ(settings.archiver, "pkzip");
}

TEST_F(IniFile, AFailedWriteLeavesTheOldFile) {
    const std::string old_text = "[Desktop]\r\nArchiver = mine\r\n";
    spit(dir_ / "OV.INI", old_text);
    // The new file cannot be made: its name is taken by a directory.
    fs::create_directory(dir_ / "OV_INI.NEW");
    EXPECT_EQ(write_ini(), -1);
    EXPECT_EQ(slurp(dir_ / "OV.INI"), old_text);
    EXPECT_EQ(boxes_shown, 1);
    EXPECT_NE(std::string(last_file_error).find(", X:\\OV.INI"), std::string::npos);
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
    EXPECT_FALSE(fs::exists(dir_ / "OV_INI.NEW"));
}

TEST_F(IniFile, AStaleOldCopyIsReplaced) {
    spit(dir_ / "OV.INI", "old\r\n");
    spit(dir_ / "OV_INI.OLD", "older\r\n");
    ASSERT_EQ(write_ini(), 1);
    EXPECT_EQ(slurp(dir_ / "OV.INI"), fixture("default.ini"));
    EXPECT_FALSE(fs::exists(dir_ / "OV_INI.OLD"));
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
