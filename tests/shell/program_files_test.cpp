// The shell's own files end to end: a deep program directory held whole (never cut to a DOS
// buffer), one too long to hold refused with the reason, the reload batch deleted only in the
// program directory, and a damaged configuration whose table F2 keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell_support.h"

namespace {

using namespace shell_test;

const fs::path FIXTURES = fs::path(OV_SOURCE_DIR) / "tests" / "fixtures" / "shell";

std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// levels directories in a row below the drive, each "LEVEL" and its number in width
// characters (LEVEL01 or LEVEL001): the host path and the DOS path ("C:\LEVEL01\LEVEL02").
struct Deep {
    fs::path host;
    std::string dos;
};
Deep make_deep(const ShellDirectory& dir, int levels, int width) {
    Deep deep{dir.drive(), "C:"};
    for (int i = 1; i <= levels; ++i) {
        const std::string number = std::to_string(i);
        const std::string name = "LEVEL" + std::string(width - 5 - number.size(), '0') + number;
        deep.host /= name;
        deep.dos += "\\" + name;
    }
    fs::create_directories(deep.host);
    return deep;
}

// A copy of the shell's files in a program directory of its own, ov a link to the real one.
void install(const ShellDirectory& dir, const fs::path& where, const std::string& ini) {
    fs::copy_file(dir.program() / "OV.DAT", where / "OV.DAT");
    dir.write(where / "OV.INI", ini);
    fs::create_symlink(dir.program() / "ov", where / "ov");
}

std::string json_text(const std::string& dos) {
    std::string out = "\"";
    for (char c : dos)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

struct DeepCase {
    const char* name;
    int levels, width;  // a DOS directory part of 1 + levels x (width + 1) characters
};

class DeepProgramDirectory : public testing::TestWithParam<DeepCase> {};

// Cut to 65 characters, the directory was the parent (whose OV.INI was read and written by
// F2, and whose OV_TMP.BAT was deleted on leaving) or no directory at all (the start failed).
TEST_P(DeepProgramDirectory, IsHeldWhole) {
    const DeepCase& c = GetParam();
    ShellDirectory dir(std::string("deep_") + c.name);
    const Deep deep = make_deep(dir, c.levels, c.width);
    install(dir, deep.host, read_file(FIXTURES / "custom.ini"));
    const std::string parent_ini = " \r\n[Desktop]\r\nArchiver = the parent's\r\n";
    dir.write(deep.host.parent_path() / "OV.INI", parent_ini);
    dir.write(deep.host.parent_path() / "OV_TMP.BAT", "@echo the parent's\r\n");
    dir.write(deep.host / "OV_TMP.BAT", "@echo off\r\n");

    ASSERT_EQ(
        dir.run_as("/", (deep.host / "ov").string(), "key Q\nstate s.json\nkey F2\nkey Alt-X\n"), 0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string json = dir.state("s.json");
    EXPECT_EQ(json_member(json, "program_directory"), json_text(deep.dos));
    EXPECT_EQ(json_member(json, "ini"), json_text(deep.dos + "\\OV.INI"));
    EXPECT_EQ(json_member(json, "error_box"), "\"\"");
    EXPECT_EQ(json_member(json, "archiver"), "\"zip -r\"");
    EXPECT_NE(json_member(json, "picture_count"), "0");
    EXPECT_EQ(dir.read(deep.host / "OV.INI"),
              with_crlf(read_file(FIXTURES / "custom_written.ini")));
    EXPECT_EQ(dir.read(deep.host.parent_path() / "OV.INI"), parent_ini);
    EXPECT_FALSE(fs::exists(deep.host / "OV_TMP.BAT"));
    EXPECT_TRUE(fs::exists(deep.host.parent_path() / "OV_TMP.BAT"));
}

INSTANTIATE_TEST_SUITE_P(Cuts, DeepProgramDirectory,
                         // 73 characters, cut to the parent \LEVEL01\...\LEVEL08\; and 73 cut to
                         // \LEVEL001\...\LEVEL007\L.
                         testing::Values(DeepCase{"cut_on_a_separator", 9, 7},
                                         DeepCase{"cut_inside_a_name", 8, 8}),
                         [](const testing::TestParamInfo<DeepCase>& info) {
                             return std::string(info.param.name);
                         });

// Deeper than the shell's paths can hold: the red box names the reason, and the shell leaves
// without touching a file; a batch in the directory it was started from is the user's.
TEST(ProgramFiles, AProgramDirectoryTooLongToHoldStopsTheStart) {
    ShellDirectory dir("too_deep");
    const Deep deep = make_deep(dir, 120, 8);  // some 1,080 characters
    fs::create_symlink(dir.program() / "ov", deep.host / "ov");
    fs::create_directories(dir.drive() / "WORK");
    dir.write(dir.drive() / "WORK" / "OV_TMP.BAT", "@echo mine\r\n");
    ASSERT_EQ(dir.run_as((dir.drive() / "WORK").string(), (deep.host / "ov").string(),
                         "shot box.png\nstate box.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string box = json_member(dir.state("box.json"), "error_box");
    EXPECT_EQ(box.rfind("\"File name too long, /", 0), 0u) << box;
    EXPECT_EQ(json_member(dir.state("box.json"), "program_directory"), "\"\"");
    Shot shot;
    ASSERT_TRUE(dir.shot("box.png", shot));
    EXPECT_GT(shot.count(shown(42, 0, 0)), 20000) << "the red box";
    EXPECT_TRUE(fs::exists(dir.drive() / "WORK" / "OV_TMP.BAT"));
}

// Started from outside every drive, the shell has no program directory: the current directory
// stands in for its files, but an OV_TMP.BAT there is the user's, and leaving keeps it.
TEST(ProgramFiles, LeavingAfterAFailedStartKeepsTheBatchInTheCurrentDirectory) {
    ShellDirectory dir("not_on_a_drive");
    fs::create_directories(dir.root() / "elsewhere");
    fs::create_symlink(dir.program() / "ov", dir.root() / "elsewhere" / "ov");
    fs::create_directories(dir.drive() / "WORK");
    dir.write(dir.drive() / "WORK" / "OV_TMP.BAT", "@echo mine\r\n");
    ASSERT_EQ(dir.run_as((dir.drive() / "WORK").string(),
                         (dir.root() / "elsewhere" / "ov").string(), "state box.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string json = dir.state("box.json");
    EXPECT_EQ(json_member(json, "error_box"),
              "\"No such file or directory, C:\\\\WORK\\\\OV.INI\"");
    EXPECT_EQ(json_member(json, "batch"), "\"\"");
    EXPECT_EQ(dir.read(dir.drive() / "WORK" / "OV_TMP.BAT"), "@echo mine\r\n");
}

// One line missing from OV.INI costs that line's value only: the rest is read, and F2 writes
// it all back (it used to stop the reading there, and F2 then wrote defaults and an empty
// [Extensions] table over the user's file).
TEST(ProgramFiles, ADamagedConfigurationLosesOnlyItsMissingLine) {
    struct Damage {
        const char* missing;  // the line taken out
        const char* written;  // the line F2 writes in its place
    };
    const Damage damages[] = {
        {"Archiver=zip -r", "Archiver = ovzip"},
        {"[Options]", nullptr},  // its four keys keep their values
    };
    std::string written = with_crlf(read_file(FIXTURES / "custom_written.ini"));
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.missing);
        ShellDirectory dir("damaged");
        std::string ini = read_file(FIXTURES / "custom.ini");
        const size_t at = ini.find(std::string(d.missing) + "\n");
        ASSERT_NE(at, std::string::npos);
        ini.erase(at, std::strlen(d.missing) + 1);
        dir.write(dir.program() / "OV.INI", ini);
        ASSERT_EQ(dir.run("key Q\nstate s.json\nkey F2\nkey Alt-X\n"), 0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string json = dir.state("s.json");
        EXPECT_EQ(json_member(json, "type_descriptions"),
                  "[\"TXT Plain text\",\"ARC Arc archive\"]");
        EXPECT_EQ(json_member(json, "tree_window"), "[1,2,30,10,5,6]");
        std::string expected = written;
        if (d.written != nullptr) {
            const std::string line = "Archiver = zip -r\r\n";
            expected.replace(expected.find(line), line.size(), std::string(d.written) + "\r\n");
            EXPECT_EQ(json_member(json, "unarchiver"), "\"unzip -o\"");
        } else {
            EXPECT_EQ(json_member(json, "mask"), "[1,1,1,1,0,1]");
            const std::pair<std::string, std::string> kept[] = {
                {"Mask = 1 0 1 0 1 1", "Mask = 1 1 1 1 0 1"},
                {"Indicators = 1 1 0 0 1", "Indicators = 1 0 0 1 1"},
                {"Setup = 1 18 0 1 0 0", "Setup = 0 18 1 0 1 1"},
                {"Font1 = 1", "Font1 = 0"},
            };
            for (const auto& [from, to] : kept)
                expected.replace(expected.find(from), from.size(), to);
        }
        EXPECT_EQ(dir.read(dir.program() / "OV.INI"), expected);
    }
}

}  // namespace
