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

constexpr int C = 2, D = 3;

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_ / "c" / "WORK" / "SUB");
        fs::create_directories(root_ / "d" / "GAMES");
        ASSERT_TRUE(drive_.map('C', "c"));
        ASSERT_TRUE(drive_.map('D', "d"));
        pc::dos_select_disk(D);
        ASSERT_EQ(pc::dos_set_current_directory("\\GAMES"), pc::DOS_OK);
        pc::dos_select_disk(C);
        ASSERT_EQ(pc::dos_set_current_directory("\\WORK"), pc::DOS_OK);
        reset_shell_state();
    }
    test_support::TempDrive drive_;
    const fs::path root_ = drive_.root();
};

struct DirectoryCase {
    const char* argument0;
    const char* directory;
};

class ProgramDirectory : public StartUp, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(ProgramDirectory, ComesFromArgumentZero) {
    set_program_directory(GetParam().argument0);
    EXPECT_STREQ(shell_state.program_directory, GetParam().directory);
}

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
    EXPECT_EQ(find_program_directory((root_ / "c" / "OV" / "ov").c_str()), pc::DOS_OK);
    EXPECT_STREQ(shell_state.program_directory, "C:\\OV");

    // A program outside every drive: the current directory stands in.
    fs::path outside = fs::temp_directory_path() /
                       ("ov_settings_outside_" + std::to_string(std::random_device{}()));
    fs::create_directories(outside);
    { std::ofstream((outside / "ov").string()) << "program"; }
    EXPECT_NE(find_program_directory((outside / "ov").c_str()), pc::DOS_OK);
    EXPECT_STREQ(shell_state.program_directory, "C:\\WORK");
    fs::remove_all(outside);
}

TEST_F(StartUp, ALongProgramDirectoryIsCut) {
    std::string argument = "C:\\" + std::string(120, 'D') + "\\OV.EXE";
    set_program_directory(argument.c_str());
    EXPECT_LE(std::strlen(shell_state.program_directory), size_t{SETTING_TEXT_SIZE - 1});
    EXPECT_EQ(std::string(shell_state.program_directory, 3), "C:\\");
}

TEST_F(StartUp, TheStartDirectoryIsTheCurrentOne) {
    read_start_directory();
    EXPECT_STREQ(shell_state.start_directory, "C:\\WORK");
    EXPECT_EQ(shell_state.start_drive, 'C');

    pc::dos_select_disk(D);
    ASSERT_EQ(pc::dos_set_current_directory("\\"), pc::DOS_OK);
    read_start_directory();
    EXPECT_STREQ(shell_state.start_directory, "D:\\");
    EXPECT_EQ(shell_state.start_drive, 'D');
}

TEST_F(StartUp, TheFilesLieInTheProgramDirectory) {
    set_program_directory("C:\\OV\\OV.EXE");
    build_program_files();
    EXPECT_STREQ(program_files.ini, "C:\\OV\\OV.INI");
    EXPECT_STREQ(program_files.applications, "C:\\OV\\OV.APP");
    EXPECT_STREQ(program_files.library, "C:\\OV\\OV.DAT");
    EXPECT_STREQ(program_files.help, "C:\\OV\\OV.DOC");
    EXPECT_STREQ(program_files.list, "C:\\OV\\ov-list$.tmp");
    EXPECT_STREQ(program_files.batch, "C:\\OV\\OV_TMP.BAT");

    set_program_directory("C:\\OV.EXE");
    build_program_files();
    EXPECT_STREQ(program_files.ini, "C:\\OV.INI");
}

struct CommandLineCase {
    std::vector<const char*> arguments;
    bool reload;
    const char* ini;
    const char* library;
};

class CommandLine : public StartUp, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, ReloadAndTheTwoFiles) {
    set_program_directory("C:\\OV\\OV.EXE");
    build_program_files();
    const CommandLineCase& c = GetParam();
    read_command_line(static_cast<int>(c.arguments.size()), c.arguments.data());
    EXPECT_EQ(shell_state.reload_mode, c.reload);
    EXPECT_STREQ(program_files.ini, c.ini);
    EXPECT_STREQ(program_files.library, c.library);
}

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

TEST_F(StartUp, ALongFileArgumentIsCut) {
    std::string long_path = "C:\\" + std::string(200, 'x');
    const char* arguments[] = {"ov", "/RELOAD", long_path.c_str()};
    read_command_line(3, arguments);
    EXPECT_EQ(std::strlen(program_files.ini), size_t{SETTING_TEXT_SIZE - 1});
}

TEST_F(StartUp, TheStateDumpNamesSettingsStateAndFiles) {
    set_default_settings();
    reset_directory_model();
    set_program_directory("C:\\OV\\OV.EXE");
    build_program_files();
    const char* arguments[] = {"ov", "/reload"};
    read_command_line(2, arguments);
    copy_setting(settings.archiver, SETTING_TEXT_SIZE, "zip \"-r\"");
    shell_state.drop_count = 2;
    shell_state.drop_list[0] = 40;
    shell_state.drop_list[1] = 41;

    std::string json;
    dump_shell_state(json);
    const char* expected[] = {
        "{\"settings\":{\"self_reloading\":0,\"graphics_mode\":18,",
        "\"archiver\":\"zip \\\"-r\\\"\"",
        "\"colours\":[4,7,0,2,0,2,0,2,0,2,0,15,0,7,3,2,2,0]",
        "\"desktop_rgb\":[0,42,0]",
        "\"mask\":[1,1,1,1,0,1]",
        "\"icon_window\":[15,7,50,19,6,7]",
        "\"type_descriptions\":[]},\"state\":{\"reload_mode\":true,",
        "\"program_directory\":\"C:\\\\OV\"",
        "\"drop_list\":[40,41]",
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
