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

std::string keys(const std::string& names, int times = 1) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        size_t start = 0;
        while (start < names.size()) {
            size_t end = names.find(' ', start);
            if (end == std::string::npos) end = names.size();
            out += "key " + names.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return out;
}

// The cursor keys over C:, "..", alpha, beta and 130 files (slots 1 to 134) in each view: where
// the cursor and the page's first entry end, the page drawn within its bounds.
TEST(CursorKeys, PageByPageInEachView) {
    struct Walk {
        const char* lamps;
        std::string keys;
        int top, current;
    };
    const std::string icons = "1 1 0 1 1", text = "0 1 0 1 1", lines = "0 1 1 1 1";
    const Walk walks[] = {
        {icons.c_str(), keys("PgDn"), 1, 36},
        {icons.c_str(), keys("PgDn PgDn"), 37, 72},
        {icons.c_str(), keys("End"), 99, 134},
        {icons.c_str(), keys("End Home"), 1, 1},
        {icons.c_str(), keys("End PgUp"), 99, 99},
        {icons.c_str(), keys("End PgUp PgUp"), 63, 63},
        {icons.c_str(), keys("Down", 6), 7, 37},
        {icons.c_str(), keys("End Down"), 99, 134},
        {icons.c_str(), keys("Right Up"), 1, 1},
        {icons.c_str(), keys("Right", 36), 2, 36},
        {icons.c_str(), keys("Right", 37), 2, 37},
        {icons.c_str(), keys("PgDn PgDn PgUp Left"), 36, 36},
        {icons.c_str(), keys("Left"), 1, 1},
        {text.c_str(), keys("PgDn"), 1, 105},
        {text.c_str(), keys("PgDn PgDn"), 30, 134},
        {text.c_str(), keys("End"), 30, 134},
        {text.c_str(), keys("Down"), 1, 2},
        {text.c_str(), keys("Up"), 1, 1},
        {text.c_str(), keys("Right"), 1, 22},
        {text.c_str(), keys("Right", 5), 22, 106},
        {text.c_str(), keys("Right", 5) + keys("Left"), 22, 85},
        {text.c_str(), keys("Right", 5) + keys("Left", 4), 22, 22},
        {text.c_str(), keys("Right", 5) + keys("Left", 5), 1, 1},
        {lines.c_str(), keys("PgDn"), 1, 21},
        {lines.c_str(), keys("PgDn PgDn"), 22, 42},
        {lines.c_str(), keys("End"), 114, 134},
        {lines.c_str(), keys("Down", 21), 2, 22},
        {lines.c_str(), keys("Right"), 22, 22},
    };
    PanelDirectory dir("cursor_pages");
    for (const Walk& w : walks) {
        SCOPED_TRACE(std::string(w.lamps) + ": " + w.keys);
        dir.set_ini_line("Indicators", std::string("Indicators = ") + w.lamps);
        ASSERT_EQ(dir.run_in_work("wait 1\n" + w.keys + "state walk.json\n"), 0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string json = dir.state("walk.json");
        EXPECT_EQ(json_member(json, "top_index"), std::to_string(w.top));
        EXPECT_EQ(json_member(json, "current_entry"), std::to_string(w.current));
    }
}

// Shift-X tags every file and no directory; Ctrl-X, a page further on, clears them all, also
// those scrolled out of view; the text view's footer counts the bytes each time.
TEST(Tagging, ShiftXTagsTheFilesCtrlXClearsEveryTag) {
    PanelDirectory dir("tag_all", 40);
    dir.set_ini_line("Indicators", "Indicators = 0 1 1 1 1");
    ASSERT_EQ(dir.run_in_work("wait 1\nkey X\nstate all.json\nkey PgDn\nkey PgDn\nkey Ctrl-X\n"
                              "state none.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string all = dir.state("all.json"), none = dir.state("none.json");
    // f000 to f039 hold 1 to 40 bytes.
    EXPECT_EQ(json_member(all, "tagged_bytes"), "820");
    EXPECT_NE(json_member(all, "footer").find(" 40 files      Tagged 820 bytes"),
              std::string::npos);
    EXPECT_NE(all.find("\"name\":\"alpha\",\"kind\":128,\"size\":0,\"tag\":0"), std::string::npos);
    EXPECT_NE(all.find("\"name\":\"f039.txt\",\"kind\":0,\"size\":40,\"tag\":3"),
              std::string::npos);
    size_t tags = 0;
    for (size_t at = all.find("\"tag\":3"); at != std::string::npos;
         at = all.find("\"tag\":3", at + 1))
        ++tags;
    EXPECT_EQ(tags, 40u);
    EXPECT_NE(json_member(none, "top_index"), "1") << "the first files are out of view";
    EXPECT_EQ(none.find("\"tag\":3"), std::string::npos);
    EXPECT_EQ(json_member(none, "tagged_bytes"), "0");
    EXPECT_NE(json_member(none, "footer").find("Tagged 0 bytes"), std::string::npos);
}

// A short listing (C:, "..", alpha, beta, f000.txt to f002.txt): clicks on the empty cells
// after its last entry, in either view and with either button, change nothing; the page never
// scrolls.
TEST(ShortListing, EmptyCellsTakeNoClickAndThePageStays) {
    for (const char* lamps : {"1 1 0 1 1", "0 1 0 1 1"}) {
        SCOPED_TRACE(lamps);
        const bool icons = lamps[0] == '1';
        PanelDirectory dir(std::string("short_") + lamps[0], 3);
        dir.set_ini_line("Indicators", std::string("Indicators = ") + lamps);
        // Icon view: page positions 7, 11 and 35; text view: rows 7 and 20, and column 2.
        const std::string clicks = icons ? "click 162 173\nclick 578 173 right\nclick 578 429\n"
                                         : "click 48 216\nclick 48 424 right\nclick 260 104\n";
        ASSERT_EQ(dir.run_in_work(std::string("wait 1\n") + (icons ? "key Right\n" : "key Down\n") +
                                  "state before.json\n" + clicks + "state clicked.json\n" +
                                  "key End\nkey Right\nkey Down\nkey PgDn\nstate end.json\n"),
                  0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string before = dir.state("before.json"), end = dir.state("end.json");
        EXPECT_EQ(json_member(before, "current_entry"), "2");
        EXPECT_EQ(json_member(before, "highlighted"), "2");
        const std::string clicked = dir.state("clicked.json");
        for (const char* member : {"current_entry", "highlighted", "top_index", "cells", "entries",
                                   "current_path", "pointer_tool", "reader", "dialog", "beeps"})
            EXPECT_EQ(json_member(clicked, member), json_member(before, member)) << member;
        // End and the keys after it reach the last entry only.
        EXPECT_EQ(json_member(end, "top_index"), "1");
        EXPECT_EQ(json_member(end, "current_entry"), "7");
        EXPECT_EQ(json_member(end, "current_path"), json_member(before, "current_path"));
        EXPECT_EQ(json_member(end, "cells"), json_member(before, "cells"));
        EXPECT_EQ(json_member(end, "reader"), "");
        EXPECT_EQ(json_member(end, "dialog"), "\"\"");
    }
}

// x on a file tags it and moves on (Right in the icon view, Down in the text view); on a
// directory it does nothing and the cursor stays.
TEST(Tagging, XTagsAndMovesOnButNotOnADirectory) {
    for (const char* lamps : {"1 1 0 1 1", "0 1 0 1 1"}) {
        SCOPED_TRACE(lamps);
        PanelDirectory dir(std::string("x_") + lamps[0], 3);
        dir.set_ini_line("Indicators", std::string("Indicators = ") + lamps);
        // Slot 3 alpha, slot 5 f000.txt.
        const std::string step = lamps[0] == '1' ? "key Right\n" : "key Down\n";
        ASSERT_EQ(dir.run_in_work("wait 1\n" + step + step + "key x\nstate dir.json\n" + step +
                                  step + "key x\nstate file.json\n"),
                  0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string on_dir = dir.state("dir.json"), file = dir.state("file.json");
        EXPECT_EQ(json_member(on_dir, "current_entry"), "3");
        EXPECT_EQ(on_dir.find("\"tag\":3"), std::string::npos);
        EXPECT_EQ(json_member(file, "current_entry"), "6");
        EXPECT_NE(file.find("\"name\":\"f000.txt\",\"kind\":0,\"size\":1,\"tag\":3"),
                  std::string::npos);
        EXPECT_EQ(json_member(file, "tagged_bytes"), "1");
    }
}

}  // namespace
