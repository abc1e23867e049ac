// The shell's DOS window end to end, with the real ov on a temporary C: and D:: XCOPY is the
// interpreter's own, on the copy engine, and a companion beside ov (here a script named
// format that records what it got) comes before a same-named batch in the current directory
// and gets the session's drive map before its own words.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "shell_support.h"

namespace {

using namespace shell_test;

TEST(DosCommands, XcopyAndACompanionRunFromTheDosWindow) {
    ShellDirectory dir("dos_commands");
    const fs::path c = dir.drive(), d = dir.root() / "d";
    fs::create_directories(d);
    dir.write(c / "Quarterly Report.txt", "figures");
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (c / "Quarterly Report.txt").c_str(), times, 0), 0);
    const fs::path record = dir.root() / "format.args";
    dir.write(
        dir.program() / "format",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.string() + "'\n");
    chmod((dir.program() / "format").c_str(), 0755);
    dir.write(c / "FORMAT.BAT", "@echo off\r\necho not ours > NOTOURS.TXT\r\n");
    const std::string ov = (dir.program() / "ov").string() + " --drive D:=" + d.string();
    ASSERT_EQ(dir.run_as(c.string(), ov,
                         "key o\ntype xcopy C:\\QUARTE~1.TXT D:\\ /V\nkey Enter\n"
                         "text xcopy.txt\nkey x\nkey Alt-X\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    ASSERT_EQ(dir.run_as(c.string(), ov, "key o\ntype format a: /q\nkey Enter\nkey x\nkey Alt-X\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string text = dir.read(dir.root() / "xcopy.txt");
    EXPECT_NE(text.find("xcopy C:\\QUARTE~1.TXT D:\\ /V\nReading source file(s)...\n"
                        "C:\\QUARTE~1.TXT\n        1 File(s) copied\n"
                        "Press a key to continue..."),
              std::string::npos)
        << text;
    EXPECT_EQ(dir.read(d / "Quarterly Report.txt"), "figures");
    struct stat st;
    ASSERT_EQ(stat((d / "Quarterly Report.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);

    EXPECT_EQ(dir.read(record), "--clear-drives\n--drive=C:=" + c.string() + "\n--drive=D:=" +
                                    d.string() + "\n--cd=C:\\\n--cd=D:\\\n--current=C:\na:\n/q\n");
    EXPECT_FALSE(fs::exists(c / "NOTOURS.TXT"));
}

}  // namespace
