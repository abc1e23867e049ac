// JUV and its shell function against temporary directories mapped as drives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/run_program.h"

namespace fs = std::filesystem;

namespace {

// Compared as a whole, final line end included; which stream carries it depends on
// --print-host-dir.
const char* const USAGE =
    "JUV  Change drive & directory\n"
    "Syntax: JUV [DRIVE:]DIRECTORY\n"
    "   Ex.: JUV C:\\DOS\n";

// D: and E: are plain directories, F: has a blank in its host path, G: a name that a shell
// would read specially and a line end at its end.
class JuvTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/juv-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // JUV's output is compared as text with paths built on root, so a link in the temporary
        // path must be resolved first.
        root = fs::canonical(pattern).string();
        for (const char* dir :
             {"d/GAMES/DOOM", "d/GAMES/V1.2", "e/WORK", "drive f/DATA", "g $(echo no) `x`\n/SUB"})
            fs::create_directories(root + "/" + dir);
        // Each path is one element of the argument list and passes through no shell here, so
        // blanks, backquotes and the line end need no quoting.
        drive_options = {
            "--drive", "D:=" + host("d"),       "--drive", "E:=" + host("e"),
            "--drive", "F:=" + host("drive f"), "--drive", "G:=" + host("g $(echo no) `x`\n")};
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string host(const std::string& relative) const { return root + "/" + relative; }

    // The drive options come before the test's own arguments, and cwd is relative to the temporary
    // root. Tests may replace drive_options before a call to give the program another map.
    tools_test::RunResult juv(const std::vector<std::string>& args, const std::string& cwd,
                              bool print_host_dir, const std::string& program = JUV_PATH) {
        std::vector<std::string> argv = {program};
        if (print_host_dir) argv.push_back("--print-host-dir");
        argv.insert(argv.end(), drive_options.begin(), drive_options.end());
        argv.insert(argv.end(), args.begin(), args.end());
        return tools_test::run_program(argv, {"LC_ALL=C"}, host(cwd));
    }

    std::string root;
    std::vector<std::string> drive_options;
};

// One call of JUV and the place it should reach. The label becomes part of the test's name.
struct Change {
    const char* label;
    const char* cwd;  // under the temporary root
    std::vector<std::string> args;
    const char* arrives;  // under the root; nullptr when nothing changes
};

// D: has no current directory when JUV starts in e/WORK, so D: alone leads to its root "d", while
// E: stays at e/WORK. A missing directory on another drive still changes to that drive: D:\NOSUCH
// gives "d". On the drive already in use, NOSUCH changes nothing, and nothing is printed.
const Change CHANGES[] = {
    {"drive_only_goes_to_its_directory", "e/WORK", {"D:"}, "d"},
    {"drive_only_keeps_current_directory", "e/WORK", {"E:"}, "e/WORK"},
    {"lower_case_drive_letter", "e", {"d:\\GAMES"}, "d/GAMES"},
    {"lower_case_drive_only", "e/WORK", {"d:"}, "d"},
    {"missing_directory_still_changes_drive", "e/WORK", {"D:\\NOSUCH"}, "d"},
    {"missing_directory_on_current_drive", "d/GAMES", {"NOSUCH"}, nullptr},
    {"relative_to_current_directory", "d/GAMES", {"DOOM"}, "d/GAMES/DOOM"},
    {"relative_parent", "d/GAMES/DOOM", {".."}, "d/GAMES"},
    {"relative_on_the_named_drive", "e/WORK", {"D:GAMES"}, "d/GAMES"},
    {"absolute_in_any_case", "e", {"D:\\games\\doom"}, "d/GAMES/DOOM"},
    {"dotted_last_component_is_a_directory", "e", {"D:\\GAMES\\V1.2"}, "d/GAMES/V1.2"},
    {"leading_blanks_skipped", "e", {"  D:\\GAMES"}, "d/GAMES"},
    {"further_arguments_ignored", "e", {"D:\\GAMES", "E:\\WORK"}, "d/GAMES"},
    {"unmapped_letter_changes_nothing", "d", {"Q:\\GAMES"}, nullptr},
    {"blank_in_host_path", "d", {"F:\\DATA"}, "drive f/DATA"},
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Change& c) {
    return os << c.label;
}

class JuvChange : public JuvTest, public testing::WithParamInterface<Change> {};

TEST_P(JuvChange, PrintsTheHostDirectoryItArrivedAt) {
    const Change& c = GetParam();
    tools_test::RunResult r = juv(c.args, c.cwd, true);
    EXPECT_EQ(r.status, 0);
    // For D:GAMES started in e/WORK the output is the full host path of d/GAMES and one line end.
    // A null arrives expects no output at all, still with status 0.
    EXPECT_EQ(r.out, c.arrives ? host(c.arrives) + "\n" : "");
    EXPECT_EQ(r.err, "");
}

// A program cannot change the directory of the shell that started it, so the same calls without
// --print-host-dir succeed silently.
TEST_P(JuvChange, SaysNothingWithoutTheShellFunction) {
    const Change& c = GetParam();
    tools_test::RunResult r = juv(c.args, c.cwd, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, JuvChange, testing::ValuesIn(CHANGES),
                         [](const testing::TestParamInfo<Change>& info) {
                             // GoogleTest accepts letters, digits and underscores in such a name
                             // and needs each to be unique, so new labels must keep to that.
                             return std::string(info.param.label);
                         });

TEST_F(JuvTest, NoArgumentPrintsTheThreeLines) {
    tools_test::RunResult plain = juv({}, "d", false);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, USAGE);
    // In the function's mode standard output carries only a directory.
    tools_test::RunResult printing = juv({}, "d", true);
    EXPECT_EQ(printing.status, 0);
    EXPECT_EQ(printing.out, "");
    EXPECT_EQ(printing.err, USAGE);
}

TEST_F(JuvTest, ReadsTheDriveMapBesideItself) {
    fs::create_directories(host("bin"));
    fs::copy_file(JUV_PATH, host("bin/JUV"));
    // Here D: is e, not the d of the usual options, so arriving at e/WORK proves that the file was
    // read. The third line is reported by number and does not keep the second from working.
    std::ofstream(host("bin/drives.map")) << "# test drives\nD: ../e\nbroken line\n";
    drive_options.clear();
    tools_test::RunResult r = juv({"D:\\WORK"}, "d", true, host("bin/JUV"));
    EXPECT_EQ(r.out, host("e/WORK") + "\n");
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    // An option maps over the file.
    drive_options = {"--drive", "D:=" + host("d")};
    // The file still maps D: to e, where there is no GAMES; arriving at d/GAMES shows that the
    // option wins.
    r = juv({"D:\\GAMES"}, "d", true, host("bin/JUV"));
    EXPECT_EQ(r.out, host("d/GAMES") + "\n");
    EXPECT_EQ(r.err.find("cannot"), std::string::npos) << r.err;
}

TEST_F(JuvTest, BadOptionIsRefused) {
    // One option without a path, one with a digit for a letter and one that is unknown. Standard
    // output must stay empty, because the shell function takes what it finds there for a
    // directory.
    for (const char* option : {"--drive=D:", "--drive=5:=/tmp", "--colour"}) {
        tools_test::RunResult r =
            tools_test::run_program({JUV_PATH, "--print-host-dir", option, "D:"}, {}, host("e"));
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_EQ(r.out, "") << option;
        EXPECT_NE(r.err, "") << option;
    }
}

// The shell function, sourced by sh and by bash, changes the shell's own directory.
struct ShellCase {
    const char* label;
    const char* command;  // JUV or juv
    const char* cwd;
    std::vector<std::string> args;
    const char* arrives;  // nullptr: stays in cwd
};

// The G: cases guard the quoting. Command substitution in a shell drops line ends at the end of
// the output, so a function that captured the path that way without care would lose the last
// character of this folder's name.
const ShellCase SHELL_CASES[] = {
    {"drive_only", "juv", "e/WORK", {"D:"}, "d"},
    {"lower_case_drive", "JUV", "e", {"d:\\GAMES\\DOOM"}, "d/GAMES/DOOM"},
    {"missing_directory", "juv", "e/WORK", {"D:\\NOSUCH"}, "d"},
    {"missing_directory_stays", "juv", "d/GAMES", {"NOSUCH"}, nullptr},
    {"relative_path", "JUV", "d/GAMES", {"DOOM"}, "d/GAMES/DOOM"},
    {"extra_arguments", "juv", "e", {"D:\\GAMES", "E:\\WORK"}, "d/GAMES"},
    {"blank_in_host_path", "juv", "d", {"F:\\DATA"}, "drive f/DATA"},
    {"special_characters_and_line_end", "juv", "d", {"G:"}, "g $(echo no) `x`\n"},
    {"special_characters_below", "juv", "d", {"G:\\SUB"}, "g $(echo no) `x`\n/SUB"},
};

std::ostream& operator<<(std::ostream& os, const ShellCase& c) {
    return os << c.label;
}

class JuvShellFunction : public JuvTest,
                         public testing::WithParamInterface<std::tuple<std::string, ShellCase>> {
  protected:
    // Runs the function in a fresh shell started in cwd; returns what it printed, then the
    // shell's directory and the function's status after a "|".
    tools_test::RunResult in_shell(const std::string& shell, const char* command, const char* cwd,
                                   const std::vector<std::string>& args) {
        // The word "sh" becomes $0 and the path of juv.sh becomes $1. After the shift, "$@" is the
        // function's name with its arguments, each kept whole. The status is saved at once because
        // the next command would overwrite $?.
        std::vector<std::string> argv = {
            shell,
            "-c",
            ". \"$1\"; shift; \"$@\"; status=$?; printf '|%s|%s' \"$status\" \"$PWD\"",
            "sh",
            std::string(OV_SOURCE_DIR) + "/tools/juv/juv.sh",
            command};
        if (!args.empty()) argv.insert(argv.end(), drive_options.begin(), drive_options.end());
        argv.insert(argv.end(), args.begin(), args.end());
        // The function has to find the JUV program by name, so its folder comes first in PATH.
        std::string juv_dir = fs::path(JUV_PATH).parent_path().string();
        return tools_test::run_program(
            argv, {"PATH=" + juv_dir + ":/usr/bin:/bin", "LC_ALL=C", "HOME=" + root}, host(cwd));
    }
};

TEST_P(JuvShellFunction, ChangesTheShellsDirectory) {
    const std::string& shell = std::get<0>(GetParam());
    const ShellCase& c = std::get<1>(GetParam());
    tools_test::RunResult r = in_shell(shell, c.command, c.cwd, c.args);
    // Nothing may stand before the first bar, so the function itself printed nothing. The
    // directory is last and has no line end added, which lets the one in G:'s name be compared
    // exactly.
    EXPECT_EQ(r.out, "|0|" + host(c.arrives ? c.arrives : c.cwd));
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Shells, JuvShellFunction,
                         testing::Combine(testing::Values(std::string("/bin/sh"),
                                                          std::string("/bin/bash")),
                                          testing::ValuesIn(SHELL_CASES)),
                         [](const auto& info) {
                             // The part after the last slash is joined to the label: /bin/bash
                             // with drive_only becomes bash_drive_only. Each shell runs every
                             // case.
                             std::string shell = std::get<0>(info.param);
                             return shell.substr(shell.rfind('/') + 1) + "_" +
                                    std::get<1>(info.param).label;
                         });

TEST_F(JuvTest, ShellFunctionWithoutArgumentPrintsTheThreeLines) {
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        // The drive options are left out because they would count as arguments to the function.
        // Its usage text must reach standard output here, although JUV in its printing mode sends
        // it to standard error, and the shell must stay in "d".
        std::vector<std::string> argv = {shell, "-c",
                                         ". \"$1\"; juv; printf '|%s|%s' \"$?\" \"$PWD\"", "sh",
                                         std::string(OV_SOURCE_DIR) + "/tools/juv/juv.sh"};
        std::string juv_dir = fs::path(JUV_PATH).parent_path().string();
        tools_test::RunResult r =
            tools_test::run_program(argv, {"PATH=" + juv_dir + ":/usr/bin:/bin"}, host("d"));
        EXPECT_EQ(r.out, std::string(USAGE) + "|0|" + host("d")) << shell;
    }
}

}  // namespace
