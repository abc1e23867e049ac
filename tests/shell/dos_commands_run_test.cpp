// The shell's DOS window end to end, with the real ov on a temporary C: and D:: XCOPY is the
// interpreter's own, on the copy engine, and a companion beside ov (here a script named
// format that records what it got) comes before a same-named batch in the current directory
// and gets the session's drive map before its own words.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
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

// The real archiver companion beside ov, as the Archiver setting names it: it sees the
// session's drives and finds the long-named file by its short name and the archive's place
// by its DOS path.
TEST(DosCommands, TheArchiverCompanionPacksThroughTheDosWindow) {
    if (std::system("command -v zip > /dev/null && command -v unzip > /dev/null") != 0)
        GTEST_SKIP() << "zip and unzip are not installed";
    ShellDirectory dir("dos_archiver");
    const fs::path c = dir.drive(), d = dir.root() / "d";
    fs::create_directories(d / "A");
    fs::copy_file(fs::path(OV_BINARY_DIR) / "ovzip", dir.program() / "ovzip");
    fs::create_directories(c / "DOCS");
    dir.write(c / "DOCS" / "Long Name.txt", "packed");
    // From C:\DOCS: the DOS command prompt holds a short line.
    ASSERT_EQ(dir.run_as((c / "DOCS").string(),
                         (dir.program() / "ov").string() + " --drive D:=" + d.string(),
                         "key o\ntype ovzip -a D:\\A\\OUT LONGNA~1.TXT\nkey Enter\n"
                         "text zip.txt\nkey x\nkey Alt-X\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const fs::path archive = d / "A" / "OUT.ZIP";
    ASSERT_TRUE(fs::exists(archive)) << dir.read(dir.root() / "zip.txt");
    const fs::path listing = dir.root() / "listing.txt";
    ASSERT_EQ(
        std::system(("unzip -Z1 '" + archive.string() + "' > '" + listing.string() + "'").c_str()),
        0);
    EXPECT_EQ(dir.read(listing), "Long Name.txt\n");
}

}  // namespace
