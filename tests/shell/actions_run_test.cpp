// The main loop's actions end to end: Enter on a drive, a directory and "..", a directory too
// deep for DOS, the cursor after tagging the last file, and the keys whose operations the shell
// does not have, which beep once each with sound on and never with it off.
#include <gtest/gtest.h>

#include <string>

#include "panel_support.h"

namespace {

using namespace panel_test;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A text as the dump writes it: each backslash doubled.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

// C:\WORK, sorted: C:, D: (mapped), "..", alpha, beta, f000.txt to f002.txt.
class EnterDirectory : public PanelDirectory {
  public:
    explicit EnterDirectory(const std::string& name) : PanelDirectory(name, 3) {
        fs::create_directories(root() / "d");
        write(root() / "d" / "DISK.TXT", "d");
        write(work() / "ALPHA" / "INNER.TXT", "i");
        set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    }
    int run(const std::string& script) const {
        return run_in_work(script, "--drive D:=" + (root() / "d").string());
    }
};

TEST(EnterOnEntries, ADriveADirectoryAndTheParent) {
    EnterDirectory dir("enter");
    ASSERT_EQ(dir.run("wait 1\nkey Right\nkey Enter\nstate drive.json\nkey C\nkey Right\n"
                      "key Right\nkey Right\nkey Enter\nstate alpha.json\nkey Right\nkey Right\n"
                      "state parent_entry.json\nkey Enter\nstate work.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string drive = dir.state("drive.json"), alpha = dir.state("alpha.json");
    const std::string parent = dir.state("parent_entry.json"), work = dir.state("work.json");
    EXPECT_EQ(json_member(drive, "current_path"), quoted("D:\\\\"));
    EXPECT_NE(drive.find("\"name\":\"disk.txt\""), std::string::npos);
    EXPECT_EQ(json_member(alpha, "current_path"), quoted("C:\\\\WORK\\\\ALPHA"));
    EXPECT_EQ(json_member(alpha, "status_line"), quoted("C:\\\\WORK\\\\ALPHA"));
    EXPECT_NE(alpha.find("\"name\":\"inner.txt\""), std::string::npos);
    EXPECT_EQ(json_member(alpha, "current_entry"), "1") << "a new directory starts at the top";
    EXPECT_NE(json_member(parent, "cells").find("[\"C:\",\"D:\",\"..\""), std::string::npos);
    EXPECT_EQ(json_member(parent, "current_entry"), "3");
    EXPECT_EQ(json_member(work, "current_path"), quoted("C:\\\\WORK"));
    EXPECT_NE(work.find("\"name\":\"f002.txt\""), std::string::npos);
}

// DOS cannot make current a directory whose path passes 64 characters: the red box says so
// with its path, and the panel stays as it was.
TEST(EnterOnEntries, ADirectoryTooDeepForDosShowsTheBox) {
    PanelDirectory dir("deep", 0);
    fs::path deep = dir.work();
    std::string dos = "C:\\WORK";
    for (const char* part :
         {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF"}) {
        deep /= part;
        dos += std::string("\\") + part;
    }
    fs::create_directories(deep / "GGGGGGGG");
    ASSERT_EQ(dos.size(), 61u);
    dir.set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    // C:, "..", gggggggg.
    ASSERT_EQ(dir.run_as(deep.string(), (dir.program() / "ov").string(),
                         "wait 1\nstate before.json\nkey End\nkey Enter\nstate box.json\n"
                         "key Enter\nstate after.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string before = dir.state("before.json"), box = dir.state("box.json");
    const std::string after = dir.state("after.json");
    // The box shows 76 characters; the whole text is the shell's last error.
    const std::string text = "No such file or directory, " + dos + "\\GGGGGGGG";
    EXPECT_EQ(json_member(box, "error_box"), quoted(escaped(text)));
    EXPECT_EQ(json_member(box, "message"), quoted(escaped(text.substr(0, 76))));
    EXPECT_EQ(json_member(box, "message_colour"), "4");
    EXPECT_EQ(json_member(after, "message"), "\"\"");
    EXPECT_EQ(json_member(after, "current_path"), json_member(before, "current_path"));
    EXPECT_EQ(json_member(after, "cells"), json_member(before, "cells"));
    EXPECT_EQ(json_member(after, "current_entry"), "3") << "the cursor stays on the directory";
}

// x on the last file tags it and tries to move on; the cursor stays on it, in both views.
TEST(Tagging, XOnTheLastFileStays) {
    for (const char* lamps : {"1 1 0 1 1", "0 1 0 1 1"}) {
        SCOPED_TRACE(lamps);
        PanelDirectory dir(std::string("last_") + lamps[0], 3);
        dir.set_ini_line("Indicators", std::string("Indicators = ") + lamps);
        ASSERT_EQ(dir.run_in_work("wait 1\nkey End\nstate end.json\nkey x\nstate x.json\n"), 0);
        const std::string end = dir.state("end.json"), x = dir.state("x.json");
        EXPECT_EQ(json_member(x, "current_entry"), json_member(end, "current_entry"));
        EXPECT_NE(x.find("\"name\":\"f002.txt\",\"kind\":0,\"size\":3,\"tag\":3"),
                  std::string::npos);
        EXPECT_EQ(json_member(x, "tagged_bytes"), "3");
    }
}

// Keys no row holds: one beep each with sound on, nothing changed.
TEST(NotBuilt, EachKeyBeepsOnceWithSoundOnAndNeverWithItOff) {
    const std::string keys = "key Q\nkey W\nkey Ctrl-Enter\n";
    const int beeps = 3;
    for (const char* setup : {"Setup = 0 18 1 1 1 1", "Setup = 0 18 1 0 1 1"}) {
        SCOPED_TRACE(setup);
        const bool sound = std::string(setup) == "Setup = 0 18 1 1 1 1";
        PanelDirectory dir(std::string("beeps_") + (sound ? "on" : "off"), 3);
        dir.set_ini_line("Setup", setup);
        ASSERT_EQ(
            dir.run_in_work("wait 1\nkey End\nstate before.json\n" + keys + "state after.json\n"),
            0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string before = dir.state("before.json"), after = dir.state("after.json");
        EXPECT_EQ(json_member(before, "beeps"), "0");
        EXPECT_EQ(json_member(after, "beeps"), std::to_string(sound ? beeps : 0));
        for (const char* member : {"current_path", "entries", "cells", "icons", "settings",
                                   "current_entry", "last_message", "dialog"})
            EXPECT_EQ(json_member(after, member), json_member(before, member)) << member;
    }
}

}  // namespace
