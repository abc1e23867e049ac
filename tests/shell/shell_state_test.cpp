// Where the shell finds its files: the program directory from argument 0, the start
// directory, the paths of its files and the command line.
#include "shell/shell_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "filemgr/directory_model.h"
#include "platform/dos_host.h"
#include "shell/state_dump.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// Drive numbers as DOS counts them for selecting a disk, from A as 0.
constexpr int C = 2, D = 3;

// Gives each test two mapped drives with a current directory on each, C:\WORK and D:\GAMES, with
// C: selected. The expected paths below rest on these.
class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_ / "c" / "WORK" / "SUB");
        fs::create_directories(root_ / "d" / "GAMES");
        ASSERT_TRUE(drive_.map('C', "c"));
        ASSERT_TRUE(drive_.map('D', "d"));
        // The directory is set on the selected drive, so each drive is selected first. C: comes
        // last because it has to stay the current one.
        pc::dos_select_disk(D);
        ASSERT_EQ(pc::dos_set_current_directory("\\GAMES"), pc::DOS_OK);
        pc::dos_select_disk(C);
        ASSERT_EQ(pc::dos_set_current_directory("\\WORK"), pc::DOS_OK);
        // The shell's state is global, so it is cleared to keep a test from seeing what an earlier
        // one left.
        reset_shell_state();
    }
    test_support::TempDrive drive_;
    // Must stay below drive_: members are initialised in the order of their declaration, and this
    // one reads the drive's root.
    const fs::path root_ = drive_.root();
};

struct DirectoryCase {
    const char* argument0;
    const char* directory;
};

// StartUp is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ProgramDirectory : public StartUp, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(ProgramDirectory, ComesFromArgumentZero) {
    EXPECT_TRUE(set_program_directory(GetParam().argument0));
    EXPECT_STREQ(shell_state.program_directory, GetParam().directory);
}

// The name after the last separator is dropped, and a slash counts as one too. C:\OV.EXE keeps the
// backslash of the root. D:OV.EXE takes the current directory of D: though C: is selected. A drive
// letter is put in upper case while the rest keeps its case. A/B/OV becomes C:A/B: the drive is
// added, but the path stays relative and \WORK is not put in front.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramDirectory,
                         ::testing::Values(DirectoryCase{"C:\\OV\\OV.EXE", "C:\\OV"},
                                           DirectoryCase{"C:\\OV.EXE", "C:\\"},
                                           DirectoryCase{"\\TOOLS\\OV.EXE", "C:\\TOOLS"},
                                           // No directory: the current one of the drive.
                                           DirectoryCase{"OV.EXE", "C:\\WORK"},
                                           DirectoryCase{"C:OV", "C:\\WORK"},
                                           DirectoryCase{"D:OV.EXE", "D:\\GAMES"},
                                           DirectoryCase{"d:\\shell\\ov.exe", "D:\\shell"},
                                           DirectoryCase{"A/B/OV", "C:A/B"}));

TEST_F(StartUp, TheRunningExecutableIsFoundThroughTheDriveMap) {
    fs::create_directories(root_ / "c" / "OV");
    { std::ofstream((root_ / "c" / "OV" / "ov").string()) << "program"; }
    // The argument is a path of the host, which is turned into its DOS form through the mapping of
    // c to C:.
    EXPECT_EQ(find_program_directory((root_ / "c" / "OV" / "ov").c_str()), PROGRAM_DIRECTORY_FOUND);
    EXPECT_STREQ(shell_state.program_directory, "C:\\OV");

    // A program outside every drive: the current directory stands in.
    fs::path outside = fs::temp_directory_path() /
                       ("ov_settings_outside_" + std::to_string(std::random_device{}()));
    // The random number in the name keeps runs at the same time apart. The directory lies outside
    // the fixture's drives, so the test removes it itself at the end.
    fs::create_directories(outside);
    { std::ofstream((outside / "ov").string()) << "program"; }
    EXPECT_EQ(find_program_directory((outside / "ov").c_str()), PROGRAM_DIRECTORY_STAND_IN);
    EXPECT_STREQ(shell_state.program_directory, "C:\\WORK");
    fs::remove_all(outside);
}

// The shell's own paths are never cut to a DOS buffer: a cut directory is another directory.
// Held whole up to what the file paths built on it can hold; beyond that the start is refused.
TEST_F(StartUp, AProgramDirectoryIsHeldWholeOrRefused) {
    // 3 + 120 + 1 + 70 makes 194 characters, which must come back unshortened.
    const std::string deep = "C:\\" + std::string(120, 'D') + "\\" + std::string(70, 'E');
    EXPECT_TRUE(set_program_directory((deep + "\\OV.EXE").c_str()));
    EXPECT_EQ(shell_state.program_directory, deep);
    build_program_files(PROGRAM_DIRECTORY_FOUND);
    EXPECT_EQ(std::string(program_files.list), deep + "\\ov-list$.tmp");

    // "C:" and the directory, a backslash and "ov-list$.tmp" with its NUL: exactly full.
    const std::string fits = "C:\\" + std::string(SHELL_PATH_SIZE - 17, 'F');
    EXPECT_TRUE(set_program_directory((fits + "\\OV").c_str()));
    EXPECT_EQ(shell_state.program_directory, fits);
    // One character more is refused. The directory held from the call before is cleared as well,
    // so no stale path remains.
    EXPECT_FALSE(set_program_directory((fits + "F\\OV").c_str()));
    EXPECT_STREQ(shell_state.program_directory, "");
}

TEST_F(StartUp, TheStartDirectoryIsTheCurrentOne) {
    read_start_directory();
    EXPECT_STREQ(shell_state.start_directory, "C:\\WORK");
    EXPECT_EQ(shell_state.start_drive, 'C');

    // A second reading must replace both values. The root keeps its backslash, and the drive is
    // held as a letter, not as the number used to select it.
    pc::dos_select_disk(D);
    ASSERT_EQ(pc::dos_set_current_directory("\\"), pc::DOS_OK);
    read_start_directory();
    EXPECT_STREQ(shell_state.start_directory, "D:\\");
    EXPECT_EQ(shell_state.start_drive, 'D');
}

TEST_F(StartUp, TheFilesLieInTheProgramDirectory) {
    // The directory has to be set before the paths are built, as build_program_files puts them
    // together from it.
    set_program_directory("C:\\OV\\OV.EXE");
    build_program_files(PROGRAM_DIRECTORY_FOUND);
    EXPECT_STREQ(program_files.ini, "C:\\OV\\OV.INI");
    EXPECT_STREQ(program_files.applications, "C:\\OV\\OV.APP");
    EXPECT_STREQ(program_files.library, "C:\\OV\\OV.DAT");
    EXPECT_STREQ(program_files.help, "C:\\OV\\OV.DOC");
    EXPECT_STREQ(program_files.list, "C:\\OV\\ov-list$.tmp");
    EXPECT_STREQ(program_files.batch, "C:\\OV\\OV_TMP.BAT");

    // The root already ends in a backslash, so no second one may be added.
    set_program_directory("C:\\OV.EXE");
    build_program_files(PROGRAM_DIRECTORY_FOUND);
    EXPECT_STREQ(program_files.ini, "C:\\OV.INI");

    // The current directory standing in is not the shell's: no reload batch of its lies there.
    set_program_directory("");
    build_program_files(PROGRAM_DIRECTORY_STAND_IN);
    EXPECT_STREQ(program_files.ini, "C:\\WORK\\OV.INI");
    EXPECT_STREQ(program_files.batch, "");
}

// The arguments include the program's own name at index 0. No null pointer follows the last one,
// so the reader has to go by the count.
struct CommandLineCase {
    std::vector<const char*> arguments;
    bool reload;
    const char* ini;
    const char* library;
};

class CommandLine : public StartUp, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, ReloadAndTheTwoFiles) {
    set_program_directory("C:\\OV\\OV.EXE");
    // The default paths are built first because the command line replaces them one by one; built
    // afterwards, they would overwrite the named files.
    build_program_files(PROGRAM_DIRECTORY_FOUND);
    const CommandLineCase& c = GetParam();
    EXPECT_EQ(read_command_line(static_cast<int>(c.arguments.size()), c.arguments.data()), 0);
    EXPECT_EQ(shell_state.reload_mode, c.reload);
    EXPECT_STREQ(program_files.ini, c.ini);
    EXPECT_STREQ(program_files.library, c.library);
}

// The position decides: index 1 is the reload switch, 2 the configuration and 3 the library. An
// empty argument keeps the default and still holds its place, so B.DAT after it is the library.
// Names are taken as given: A.INI gets no directory in front.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandLineCase{{"ov"}, false, "C:\\OV\\OV.INI", "C:\\OV\\OV.DAT"},
        CommandLineCase{{"ov", "/RELOAD"}, true, "C:\\OV\\OV.INI", "C:\\OV\\OV.DAT"},
        CommandLineCase{{"ov", "/reload"}, true, "C:\\OV\\OV.INI", "C:\\OV\\OV.DAT"},
        CommandLineCase{{"ov", "/ReLoAd"}, true, "C:\\OV\\OV.INI", "C:\\OV\\OV.DAT"},
        CommandLineCase{{"ov", "/RELOADED"}, false, "C:\\OV\\OV.INI", "C:\\OV\\OV.DAT"},
        CommandLineCase{{"ov", "RELOAD"}, false, "C:\\OV\\OV.INI", "C:\\OV\\OV.DAT"},
        CommandLineCase{
            {"ov", "/RELOAD", "D:\\CFG\\MY.INI"}, true, "D:\\CFG\\MY.INI", "C:\\OV\\OV.DAT"},
        CommandLineCase{{"ov", "/RELOAD", "A.INI", "B.DAT"}, true, "A.INI", "B.DAT"},
        CommandLineCase{{"ov", "/RELOAD", "", "B.DAT"}, true, "C:\\OV\\OV.INI", "B.DAT"}));

// A file named on the command line is held whole; one too long to hold is refused, not cut.
TEST_F(StartUp, AFileArgumentIsHeldWholeOrRefused) {
    set_program_directory("C:\\OV\\OV.EXE");
    build_program_files(PROGRAM_DIRECTORY_FOUND);
    const std::string long_path = "C:\\" + std::string(200, 'x');
    const std::string too_long = "C:\\" + std::string(SHELL_PATH_SIZE, 'y');
    const char* arguments[] = {"ov", "/RELOAD", long_path.c_str(), too_long.c_str()};
    // The count of 3 hides the last argument, so the path of 203 characters is tested by itself
    // first.
    EXPECT_EQ(read_command_line(3, arguments), 0);
    EXPECT_EQ(program_files.ini, long_path);
    // The result is the index of the refused argument, here 3, while 0 means that all were taken.
    // The library keeps its default path and not a part of the long one.
    EXPECT_EQ(read_command_line(4, arguments), 3);
    EXPECT_STREQ(program_files.library, "C:\\OV\\OV.DAT");
}

TEST_F(StartUp, TheStateDumpNamesSettingsStateAndFiles) {
    // The defaults come first, as they would otherwise undo the values set below.
    set_default_settings();
    reset_directory_model();
    set_program_directory("C:\\OV\\OV.EXE");
    build_program_files(PROGRAM_DIRECTORY_FOUND);
    const char* arguments[] = {"ov", "/reload"};
    read_command_line(2, arguments);
    // The quotes within the text check that the dump escapes them; unescaped, they would end the
    // JSON string early.
    copy_setting(settings.archiver, SETTING_TEXT_SIZE, "zip \"-r\"");
    // The count is set by hand along with the two entries.
    shell_state.drop_count = 2;
    copy_setting(shell_state.drop_list[0].text, SETTING_TEXT_SIZE, "C:\\WORK\\A.TXT");
    copy_setting(shell_state.drop_list[1].text, SETTING_TEXT_SIZE, "UTILS");

    std::string json;
    dump_shell_state(json);
    // Pieces of the dump as raw JSON. Those that run across a closing brace also fix what follows
    // it: the state comes right after the settings, and an empty list is written as a pair of
    // brackets.
    const char* expected[] = {
        "{\"settings\":{\"self_reloading\":0,\"graphics_mode\":18,",
        "\"archiver\":\"zip \\\"-r\\\"\"",
        "\"colours\":[4,7,0,2,0,2,0,2,0,2,0,15,0,7,3,2,2,0]",
        "\"desktop_rgb\":[0,42,0]",
        "\"mask\":[1,1,1,1,0,1]",
        "\"icon_window\":[15,7,50,19,6,7]",
        "\"type_descriptions\":[]},\"state\":{\"reload_mode\":true,",
        "\"program_directory\":\"C:\\\\OV\"",
        "\"drop_list\":[\"C:\\\\WORK\\\\A.TXT\",\"UTILS\"]",
        "\"files\":{\"ini\":\"C:\\\\OV\\\\OV.INI\",",
        "\"batch\":\"C:\\\\OV\\\\OV_TMP.BAT\"},\"picture_count\":",
    };
    for (const char* part : expected)
        EXPECT_NE(json.find(part), std::string::npos) << part;
    // Members separate with single commas.
    EXPECT_EQ(json.find(",,"), std::string::npos);
    EXPECT_EQ(json.find("{,"), std::string::npos);
}

}  // namespace
