// The Setup dialog end to end through the headless runner: the ways it opens, OV.INI written
// after every ending but a cancel, the desktop's shade changing while the dialog is open, the
// shade of a Desktop colour changed and cancelled, and the dialog's pixels as the user sees
// them.
#include <gtest/gtest.h>

#include <string>

#include "shell_support.h"

namespace {

using namespace shell_test;

// A setup line the writer puts back in its own form (the mode is always written as 18): a
// written file is told from the one prepared.
const std::string PREPARED_SETUP = "Setup = 0 12 1 0 1 1";

std::string ini_line(const std::string& ini, const std::string& key) {
    const size_t at = ini.find("\r\n" + key);
    if (at == std::string::npos) return "";
    const size_t end = ini.find("\r\n", at + 2);
    return ini.substr(at + 2, end - at - 2);
}

const Rgb GREEN = shown(0, 42, 0);
const Rgb CYAN = shown(0, 42, 42);
const Rgb GREY = shown(42, 42, 42);
const Rgb WHITE = shown(63, 63, 63);
const Rgb BLACK = shown(0, 0, 0);
constexpr int DESKTOP_X = 20, DESKTOP_Y = 450;  // a pixel of the panel outside the dialog

TEST(SetupRun, OVIniIsWrittenUnlessTheDialogWasCancelled) {
    const struct {
        const char* ending;
        bool written;
    } rows[] = {
        {"key Enter\n", true},     {"key o\n", true},          {"key d\n", true},
        {"key s\n", true},         {"key l\n", true},          {"click 460 360\n", true},
        {"key Esc\n", false},      {"key c\n", false},         {"key Alt-F4\n", false},
        {"click 20 450\n", false}, {"key F1\nkey c\n", false}, {"click 520 360\n", false},
    };
    ShellDirectory dir("setup_written");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.ending);
        dir.set_ini_line("Setup", PREPARED_SETUP);
        const std::string before = dir.read(dir.program() / "OV.INI");
        ASSERT_EQ(dir.run(std::string("key s\nkey F4\n") + r.ending + "state s.json\nkey Alt-X\n"),
                  0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string after = dir.read(dir.program() / "OV.INI");
        // F4 switched the animations off at once, written or not.
        EXPECT_EQ(json_member(dir.state("s.json"), "animated_icons"), "0");
        EXPECT_EQ(json_member(dir.state("s.json"), "dialog"), "\"\"");
        if (r.written) {
            EXPECT_EQ(ini_line(after, "Setup"), "Setup = 0 18 0 0 1 1");
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

// The font list holds both names inside its frame: a click anywhere on "Big font", its lower
// rows too, chooses it; OK keeps it.
TEST(SetupRun, AClickOnEitherFontNameChoosesIt) {
    ShellDirectory dir("setup_font_list");
    for (const int y : {218, 225, 232}) {
        SCOPED_TRACE(y);
        ASSERT_EQ(dir.run("key s\nkey Alt-P\nclick 150 " + std::to_string(y) +
                          "\nkey Enter\nstate s.json\nkey Alt-X\n"),
                  0)
            << dir.read(dir.root() / "stderr.txt");
        EXPECT_EQ(json_member(dir.state("s.json"), "font_choice"), "1");
        EXPECT_EQ(ini_line(dir.read(dir.program() / "OV.INI"), "Font1"), "Font1 = 1");
        dir.set_ini_line("Font1", "Font1 = 0");
    }
}

TEST(SetupRun, ItOpensFromTheKeyTheSystemMenuTheKeywordAndTheMenuIcon) {
    ShellDirectory dir("setup_opens");
    dir.write(dir.program() / "OV.APP",
              " \r\n[Applications]\r\nEntries = 2\r\nSetup\r\nImages & codes = 24 1 1 0\r\n"
              "Path = \r\nProgram = SETUP\r\n");
    const char* const openings[] = {
        "key s\n",         // the key
        "key S\nkey s\n",  // the system menu's Setup
        "key Enter\n",     // the icon whose command is SETUP, under the cursor
        "click 124 60\n",  // the "Setup & colors" menu icon, number 3
    };
    for (const char* opening : openings) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(dir.run(std::string(opening) + "state open.json\nkey Esc\nstate closed.json\n"
                                                 "key Alt-X\n"),
                  0)
            << dir.read(dir.root() / "stderr.txt");
        EXPECT_EQ(json_member(dir.state("open.json"), "dialog"), "\"Setup\"");
        EXPECT_EQ(json_member(dir.state("closed.json"), "dialog"), "\"\"");
    }
}

TEST(SetupRun, RedAndGreenChangeTheDesktopWhileTheDialogIsOpen) {
    ShellDirectory dir("setup_live");
    ASSERT_EQ(dir.run("wait 1\nshot before.png\nkey s\nkey R\nkey R\nkey G\nshot open.png\n"
                      "key Esc\nshot after.png\nstate s.json\nkey Alt-X\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    Shot before, open, after;
    ASSERT_TRUE(dir.shot("before.png", before));
    ASSERT_TRUE(dir.shot("open.png", open));
    ASSERT_TRUE(dir.shot("after.png", after));
    EXPECT_EQ(before.at(DESKTOP_X, DESKTOP_Y), GREEN);
    EXPECT_EQ(open.at(DESKTOP_X, DESKTOP_Y), shown(2, 43, 0)) << "the desktop, at once";
    EXPECT_EQ(open.at(350, 220), shown(2, 43, 0)) << "the sample";
    EXPECT_EQ(after.at(DESKTOP_X, DESKTOP_Y), shown(2, 43, 0)) << "kept after Esc";
    EXPECT_EQ(json_member(dir.state("s.json"), "desktop_rgb"), "[2,43,0]");
}

// The Desktop item moved to colour 3 reads cyan into the shade; cancelled, the desktop is its
// own green again, and OK makes it cyan.
TEST(SetupRun, ACancelledDesktopColourLeavesTheDesktopItsShade) {
    ShellDirectory dir("setup_moved_desktop");
    const std::string to_cyan = "key s\nkey Down\nkey Down\nkey Down\nkey Right\n";
    for (const char* cancel : {"key Esc\n", "key l\n", "key c\n", "click 600 440\n"}) {
        SCOPED_TRACE(cancel);
        ASSERT_EQ(dir.run(to_cyan + "shot open.png\n" + cancel +
                          "wait 1\nshot after.png\nstate s.json\nkey Alt-X\n"),
                  0)
            << dir.read(dir.root() / "stderr.txt");
        Shot open, after;
        ASSERT_TRUE(dir.shot("open.png", open));
        ASSERT_TRUE(dir.shot("after.png", after));
        EXPECT_EQ(open.at(350, 220), CYAN) << "the sample in the working colour";
        EXPECT_EQ(open.at(DESKTOP_X, DESKTOP_Y), GREEN) << "the desktop keeps its index";
        EXPECT_EQ(after.at(DESKTOP_X, DESKTOP_Y), GREEN);
        const std::string json = dir.state("s.json");
        EXPECT_EQ(json_member(json, "desktop_rgb"), "[0,42,0]");
        EXPECT_EQ(json_member(json, "colours").substr(0, 9), "[4,7,0,2,");
        EXPECT_EQ(ini_line(dir.read(dir.program() / "OV.INI"), "Colors").substr(0, 10),
                  "Colors = 2");
    }
    ASSERT_EQ(dir.run(to_cyan + "key Enter\nwait 1\nshot after.png\nkey Alt-X\n"), 0);
    Shot after;
    ASSERT_TRUE(dir.shot("after.png", after));
    EXPECT_EQ(after.at(DESKTOP_X, DESKTOP_Y), CYAN);
    const std::string colors = ini_line(dir.read(dir.program() / "OV.INI"), "Colors");
    EXPECT_EQ(colors.substr(0, 10), "Colors = 3");
    EXPECT_NE(colors.find(" 0 42 42 "), std::string::npos) << colors;
}

TEST(SetupRun, ThePixelsOfTheDialog) {
    ShellDirectory dir("setup_pixels");
    ASSERT_EQ(dir.run("key s\nkey Right\nkey F2\nkey +\nkey +\nmove 630 470\nshot open.png\n"
                      "key Esc\nkey Alt-X\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    Shot s;
    ASSERT_TRUE(dir.shot("open.png", s));
    EXPECT_EQ(s.at(80, 96), BLACK) << "the window from (80, 96)";
    EXPECT_EQ(s.at(567, 415), BLACK) << "to (567, 415)";
    EXPECT_EQ(s.at(300, 108), CYAN) << "the Window title colour";
    EXPECT_EQ(s.at(300, 130), GREY);
    // Title bar is now 5: the marker is white there and grey elsewhere.
    EXPECT_EQ(s.at(288 + 16 * 5 - 2, 144), WHITE);
    EXPECT_EQ(s.at(288 + 16 * 4 - 2, 144), GREY);
    EXPECT_EQ(s.at(290 + 16 * 12, 150), shown(63, 21, 21)) << "swatch 12";
    EXPECT_EQ(s.at(290 + 16 * 6, 150), shown(42, 42, 16)) << "swatch 6 in the shell's olive";
    EXPECT_EQ(s.at(350, 220), GREEN) << "the sample";
    // Check boxes: white squares from x 296, the F2 one ticked by the switch, F3 never.
    EXPECT_GT(count_in(s, 296, 289, 311, 301, BLACK), 10) << "F2 ticked";
    EXPECT_EQ(count_in(s, 296, 289, 311, 301, WHITE) + count_in(s, 296, 289, 311, 301, BLACK),
              16 * 13);
    EXPECT_EQ(count_in(s, 296, 305, 311, 317, WHITE), 16 * 13) << "F3 empty";
    EXPECT_GT(count_in(s, 512, 224, 535, 239, GREEN), 10) << "the delay in green on black";
    EXPECT_EQ(s.at(515, 226), BLACK);
}

}  // namespace
