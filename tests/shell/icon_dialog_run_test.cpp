// The icon dialog end to end through the headless runner, with two icons in OV.APP and a
// small picture library of the ovdat tool (six frames a slot): a row per key and mouse zone,
// the window moved and sized with the fields kept, Cancel leaving OV.APP's bytes, the place
// from OV.INI clamped, and the layout's pixels at the default place and at a moved one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell_support.h"

namespace {

using namespace shell_test;

std::string square(char c) {
    std::string rows;
    for (int y = 0; y < 32; ++y)
        rows += std::string(32, c) + "\n";
    return rows;
}

// Slot 0: six frames (red, green, cyan, magenta, light red, yellow); slot 1: two (light cyan,
// light magenta); slot 2: one (light green), the last picture. Frames are 32 x 32 squares.
const char SLOT0[] = "rgcmRY";
const char SLOT1[] = "CM";
std::string pictures() {
    std::string text;
    for (int f = 0; f < 6; ++f)
        text += "@ zero_" + std::to_string(f) + " slot=0\n" + square(SLOT0[f]);
    for (int f = 0; f < 2; ++f)
        text += "@ one_" + std::to_string(f) + " slot=1\n" + square(SLOT1[f]);
    return text + "@ two slot=2\n" + square('G');
}

const std::string LONG_PROGRAM = "BETA.EXE " + std::string(71, 'a');  // 80 characters

const std::string APP_FILE =
    " \r\n[Applications]\r\nEntries = 3\r\nAlpha\r\n"
    "Images & codes = 1 3 1 0\r\nPath = C:\\WORK\r\n"
    "Program = ALPHA.EXE -x\r\nBeta\r\nImages & codes = 0 1 0 1\r\n"
    "Path = \r\nProgram = " +
    LONG_PROGRAM + "\r\n";

std::string json_escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::string icon(int slot, const std::string& title, int picture, int cycles, int return_flag,
                 int pause_flag, const std::string& path, const std::string& program) {
    return "{\"slot\":" + std::to_string(slot) + ",\"title\":\"" + json_escaped(title) +
           "\",\"picture\":" + std::to_string(picture) + ",\"cycles\":" + std::to_string(cycles) +
           ",\"return_flag\":" + std::to_string(return_flag) +
           ",\"pause_flag\":" + std::to_string(pause_flag) + ",\"path\":\"" + json_escaped(path) +
           "\",\"program\":\"" + json_escaped(program) + "\"}";
}

const std::string ALPHA = icon(1, "Alpha", 1, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x");
const std::string BETA = icon(2, "Beta", 0, 1, 0, 1, "", LONG_PROGRAM);

std::string alpha_with(const std::string& title, int picture, int cycles, int return_flag,
                       int pause_flag, const std::string& path, const std::string& program) {
    return icon(1, title, picture, cycles, return_flag, pause_flag, path, program);
}

std::string bar(std::vector<std::string> icons) {
    std::string out = "[";
    for (size_t i = 0; i < icons.size(); ++i)
        out += (i > 0 ? "," : "") + icons[i];
    return out + "]";
}

const Rgb GREY = shown(42, 42, 42);
const Rgb BLACK = shown(0, 0, 0);
const Rgb OLIVE = shown(42, 42, 16);

class IconDialogRun : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(
            std::string("icon_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(dir_->build_library(OVDAT_TOOL, 6, pictures()));
        initial_ini_ = dir_->read(dir_->program() / "OV.INI");
    }
    ShellDirectory& dir() { return *dir_; }
    // Runs the keys from a fresh OV.APP, OV.INI and a fresh start; the state dump afterwards.
    std::string run(const std::string& script, const std::string& iconedit = "") {
        dir().write(dir().program() / "OV.APP", APP_FILE);
        dir().write(dir().program() / "OV.INI", initial_ini_);
        if (!iconedit.empty()) dir().set_ini_line("Iconedit", "Iconedit =  " + iconedit);
        EXPECT_EQ(dir().run(script + "state s.json\nkey Alt-X\n"), 0)
            << dir().read(dir().root() / "stderr.txt");
        return dir().state("s.json");
    }
    std::string app() { return dir().read(dir().program() / "OV.APP"); }
    std::unique_ptr<ShellDirectory> dir_;
    std::string initial_ini_;
};

struct Row {
    const char* script;
    std::string icons;
};

// Edit rows: v on Alpha, the first icon, where the cursor starts.
TEST_F(IconDialogRun, KeysAndClicksOfTheEditDialog) {
    const Row rows[] = {
        {"key v\ntype Z\nkey Enter\n",
         bar({alpha_with("ZAlpha", 1, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\ntype Z\nkey Alt-O\n",
         bar({alpha_with("ZAlpha", 1, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key ?\ntype Z\nkey Enter\n",
         bar({alpha_with("ZAlpha", 1, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\ntype Z\nclick 420 330\n",
         bar({alpha_with("ZAlpha", 1, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        // Tab and Down go on through the fields, Up goes back, and round.
        {"key v\nkey Tab\ntype P\nkey Down\ntype Q\nkey Down\ntype T\nkey Up\ntype R\n"
         "key Enter\n",
         bar({alpha_with("TAlpha", 1, 3, 1, 0, "PC:\\WORK", "RQALPHA.EXE -x"), BETA})},
        // Cycles: Ctrl-_ up to 9, Ctrl-^ down to 0; typed + and - are text.
        {"key v\nkey Ctrl-_\nkey Ctrl-_\nkey Ctrl-_\nkey Ctrl-_\nkey Ctrl-_\nkey Ctrl-_\n"
         "key Ctrl-_\nkey Ctrl-_\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 9, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nkey Ctrl-^\nkey Ctrl-^\nkey Ctrl-^\nkey Ctrl-^\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 0, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\ntype +-\nkey Enter\n",
         bar({alpha_with("+-Alpha", 1, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nclick 340 372\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 2, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nclick 380 372\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 4, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        // The picture slot: PgUp stops at the last slot, PgDn at 0, Ctrl-Home goes to 0.
        {"key v\nkey PgUp\nkey PgUp\nkey PgUp\nkey PgUp\nkey Enter\n",
         bar({alpha_with("Alpha", 2, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nkey PgDn\nkey PgDn\nkey PgDn\nkey Enter\n",
         bar({alpha_with("Alpha", 0, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nkey Ctrl-Home\nkey Enter\n",
         bar({alpha_with("Alpha", 0, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nclick 214 374\nclick 214 374\nkey Enter\n",
         bar({alpha_with("Alpha", 2, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nclick 150 374\nkey Enter\n",
         bar({alpha_with("Alpha", 0, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        // The flags by their keys and their boxes.
        {"key v\nkey F2\nkey F3\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 3, 0, 1, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nclick 430 166\nclick 430 182\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 3, 0, 1, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        // The path's clear button empties it and makes it current; the program's only empties
        // the program. A click on a field's row makes it current.
        {"key v\nclick 494 230\ntype D:\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 3, 1, 0, "D:", "ALPHA.EXE -x"), BETA})},
        {"key v\nclick 494 278\ntype P\nkey Enter\n",
         bar({alpha_with("PAlpha", 1, 3, 1, 0, "C:\\WORK", ""), BETA})},
        {"key v\nclick 150 278\ntype X\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 3, 1, 0, "C:\\WORK", "XALPHA.EXE -x"), BETA})},
        {"key v\nclick 470 230\ntype X\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 3, 1, 0, "XC:\\WORK", "ALPHA.EXE -x"), BETA})},
        {"key v\nkey Tab\nclick 226 182\ntype X\nkey Enter\n",
         bar({alpha_with("XAlpha", 1, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA})},
        // Right of the title field the row is no field's.
        {"key v\nkey Tab\nclick 250 182\ntype X\nkey Enter\n",
         bar({alpha_with("Alpha", 1, 3, 1, 0, "XC:\\WORK", "ALPHA.EXE -x"), BETA})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        const std::string json = run(r.script);
        EXPECT_EQ(json_member(json, "icons"), r.icons);
        EXPECT_EQ(json_member(json, "dialog"), "\"\"");
    }
}

TEST_F(IconDialogRun, CancelCopiesNothingAndLeavesOVAppAsItWas) {
    const char* const cancels[] = {
        "key Esc\n",      "key Alt-C\n",     "key Alt-F4\n",           "click 480 330\n",
        "click 20 450\n", "key F1\nkey c\n", "click 130 122\nkey c\n",
    };
    for (const char* opening : {"key v\n", "key i\n"}) {
        for (const char* cancel : cancels) {
            SCOPED_TRACE(std::string(opening) + cancel);
            // Typed, flagged and paged before the cancel.
            const std::string json = run(std::string(opening) +
                                         "type Z\nkey Tab\ntype Y\nkey F2\nkey PgUp\n"
                                         "key Ctrl-_\n" +
                                         cancel);
            EXPECT_EQ(json_member(json, "icons"), bar({ALPHA, BETA}));
            EXPECT_EQ(app(), APP_FILE) << "OV.APP byte for byte";
        }
    }
}

TEST_F(IconDialogRun, AddingAnIcon) {
    // i on an icon asks for a new one: empty fields, both flags, picture 7, one cycle.
    std::string json =
        run("key i\nstate open.json\ntype New\nkey Tab\ntype C:\\NEW\nkey Tab\n"
            "type NEW.EXE\nkey Enter\n");
    EXPECT_EQ(json_member(dir().state("open.json"), "dialog"), "\"Add new icon\"");
    EXPECT_EQ(json_member(json, "icons"),
              bar({ALPHA, BETA, icon(3, "New", 7, 1, 1, 1, "C:\\NEW", "NEW.EXE")}));
    EXPECT_EQ(json_member(json, "icon_count"), "4");
    EXPECT_NE(app().find("Entries = 4\r\nAlpha"), std::string::npos) << "OV.APP written";
    EXPECT_NE(app().find("New\r\nImages & codes = 7 1 1 1\r\nPath = C:\\NEW\r\n"
                         "Program = NEW.EXE\r\n"),
              std::string::npos)
        << app();
    // Moved in between, Enter adds exactly one icon with the fields typed before and after.
    json =
        run("key i\ntype New\nkey Alt-M\nkey Right\nkey Enter\nstate reopened.json\nkey Tab\n"
            "type P\nkey Enter\n");
    EXPECT_EQ(json_member(dir().state("reopened.json"), "dialog"), "\"Add new icon\"");
    EXPECT_EQ(json_member(json, "icons"), bar({ALPHA, BETA, icon(3, "New", 7, 1, 1, 1, "P", "")}));
}

TEST_F(IconDialogRun, TheEditDialogOpensFromVQuestionMarkAndTheKeyword) {
    const std::string edit_app =
        " \r\n[Applications]\r\nEntries = 2\r\nEditor\r\n"
        "Images & codes = 1 1 1 0\r\nPath = \r\nProgram = ICON_EDIT\r\n";
    for (const char* opening : {"key v\n", "key ?\n", "key Enter\n"}) {
        SCOPED_TRACE(opening);
        dir().write(dir().program() / "OV.APP", edit_app);
        ASSERT_EQ(dir().run(std::string(opening) + "state s.json\nkey Esc\nkey Alt-X\n"), 0);
        EXPECT_EQ(json_member(dir().state("s.json"), "dialog"), "\"Edit icon\"");
    }
    // v on an entry that is no icon opens the information box, not the icon dialog.
    dir().write(dir().program() / "OV.APP", edit_app);
    ASSERT_EQ(dir().run("key End\nkey v\nstate s.json\nkey Esc\nkey Alt-X\n"), 0);
    EXPECT_EQ(json_member(dir().state("s.json"), "dialog"), "\"Icon info\"");
}

TEST_F(IconDialogRun, MovingAndSizingKeepTheFields) {
    struct Move {
        const char* keys;
        const char* place;
    };
    const Move moves[] = {
        {"key Alt-M\nkey Right\nkey Right\nkey Right\nkey Down\nkey Down\nkey Enter\n",
         "[18,9,50,19,6,7]"},
        {"key Alt-M\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Enter\n", "[15,5,50,19,6,7]"},
        {"key Alt-S\nkey Right\nkey Right\nkey Right\nkey Enter\n", "[15,7,53,19,6,7]"},
        {"key Alt-S\nkey Left\nkey Esc\n", "[15,7,50,19,6,7]"},
        {"key F1\nkey m\nkey Right\nkey Enter\n", "[16,7,50,19,6,7]"},
        {"key F1\nkey s\nkey Right\nkey Enter\n", "[15,7,51,19,6,7]"},
        // The title bar dragged: the window's top-left follows the pointer.
        {"move 300 122\ndown left\nmove 200 170\nup left\n", "[25,10,50,19,6,7]"},
        // The right edge dragged sizes it.
        {"move 518 300\ndown left\nmove 560 300\nup left\n", "[15,7,56,19,6,7]"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.keys);
        const std::string json = run(std::string("key v\ntype Z\nkey Tab\ntype Y\n") + m.keys +
                                     "state moved.json\nkey Up\ntype X\nkey Enter\n");
        const std::string moved = dir().state("moved.json");
        EXPECT_EQ(json_member(moved, "dialog"), "\"Edit icon\"") << "opened again at once";
        EXPECT_EQ(json_member(moved, "icon_window"), m.place);
        EXPECT_EQ(json_member(json, "icons"),
                  bar({alpha_with("ZAlpha", 1, 3, 1, 0, "YC:\\WORK", "XALPHA.EXE -x"), BETA}));
    }
}

// While it moves, the rubber band stays below the menu bar: the window's top at pixel 80 at
// most, the band's outer line one pixel above it.
TEST_F(IconDialogRun, TheWindowStaysBelowTheMenuBar) {
    run("key v\nmove 630 470\nshot open.png\nkey Alt-M\nkey Up\nkey Up\nkey Up\nkey Up\n"
        "key Up\nshot band.png\nkey Enter\nkey Esc\n");
    Shot open, band;
    ASSERT_TRUE(dir().shot("open.png", open));
    ASSERT_TRUE(dir().shot("band.png", band));
    int above = 0, at_79 = 0, at_80 = 0;
    for (int x = 0; x < 640; ++x) {
        for (int y = 0; y < 79; ++y)
            above += band.at(x, y) == open.at(x, y) ? 0 : 1;
        at_79 += band.at(x, 79) == open.at(x, 79) ? 0 : 1;
        at_80 += band.at(x, 80) == open.at(x, 80) ? 0 : 1;
    }
    EXPECT_EQ(above, 0) << "pixels above y 79 that the band changed";
    EXPECT_GT(at_79, 100) << "the band's outer line";
    EXPECT_GT(at_80, 100) << "its inner line, the window's top";
}

TEST_F(IconDialogRun, TheWindowColoursGoRound) {
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += "key Alt-H\n";
    std::string json = run("key v\n" + eight + "move 630 470\nshot eight.png\nkey Esc\n");
    EXPECT_EQ(json_member(json, "icon_window"), "[15,7,50,19,6,7]");
    Shot shot;
    ASSERT_TRUE(dir().shot("eight.png", shot));
    EXPECT_EQ(shot.at(300, 122), OLIVE) << "the title bar in its first colour again";
    json = run("key v\nkey Alt-H\nkey Alt-B\nmove 630 470\nshot once.png\nkey Esc\n");
    EXPECT_EQ(json_member(json, "icon_window"), "[15,7,50,19,7,8]");
    ASSERT_TRUE(dir().shot("once.png", shot));
    EXPECT_EQ(shot.at(300, 122), GREY) << "title colour 6 + 1";
    EXPECT_EQ(shot.at(126, 300), shown(32, 32, 32)) << "interior colour 7 + 1";
    // F2 keeps them in OV.INI.
    run("key v\nkey Alt-H\nkey Esc\nkey F2\n");
    EXPECT_NE(dir().read(dir().program() / "OV.INI").find("Iconedit =  15 7 50 19 7 7"),
              std::string::npos);
}

TEST_F(IconDialogRun, ThePlaceFromOVIniIsClamped) {
    const std::pair<const char*, const char*> places[] = {
        {"15 7 40 19 6 7", "[15,7,50,19,6,7]"},
        {"70 2 50 19 6 7", "[30,5,50,19,6,7]"},
        {"0 20 90 19 6 7", "[0,11,80,19,6,7]"},
        {"-4 7 50 3 6 7", "[0,7,50,19,6,7]"},
    };
    for (const auto& [iconedit, place] : places) {
        SCOPED_TRACE(iconedit);
        const std::string json = run("key v\nstate open.json\nkey Esc\n", iconedit);
        EXPECT_EQ(json_member(dir().state("open.json"), "icon_window"), place);
    }
    // Width 40 opens as 50: its right edge at x 519.
    run("key v\nmove 630 470\nshot narrow.png\nkey Esc\n", "15 7 40 19 6 7");
    Shot shot;
    ASSERT_TRUE(dir().shot("narrow.png", shot));
    EXPECT_EQ(shot.at(519, 300), BLACK);
    EXPECT_EQ(shot.at(520, 300), shown(0, 42, 0));
}

TEST_F(IconDialogRun, FieldLengths) {
    // At width 80 the path takes 67 characters and the program 73.
    const std::string seventy(70, 'p');
    std::string json =
        run("key v\nkey Ctrl-L\ntype T\nkey Tab\nkey Ctrl-L\ntype " + seventy +
                "\nkey Tab\nkey Ctrl-L\ntype " + std::string(78, 'q') + "\nkey Enter\n",
            "0 7 80 19 6 7");
    EXPECT_EQ(json_member(json, "icons"),
              bar({alpha_with("T", 1, 3, 1, 0, std::string(67, 'p'), std::string(73, 'q')), BETA}));
    // An 80-character program read from OV.APP survives OK unedited, also tabbed through.
    json = run("key Right\nkey v\nkey Tab\nkey Tab\nkey Tab\nkey F3\nkey Enter\n");
    EXPECT_EQ(json_member(json, "icons"),
              bar({ALPHA, icon(2, "Beta", 0, 1, 0, 0, "", LONG_PROGRAM)}));
    EXPECT_NE(app().find("Beta\r\nImages & codes = 0 1 0 0\r\nPath = \r\nProgram = " +
                         LONG_PROGRAM + "\r\n"),
              std::string::npos)
        << app();
    // The title takes 12.
    json = run("key v\nkey Ctrl-L\ntype ABCDEFGHIJKLMNOP\nkey Enter\n");
    EXPECT_EQ(json_member(json, "icons"),
              bar({alpha_with("ABCDEFGHIJKL", 1, 3, 1, 0, "C:\\WORK", "ALPHA.EXE -x"), BETA}));
}

// The layout in pixels: Alpha's slot 1 has two frames, Beta's slot 0 six, of which five show.
TEST_F(IconDialogRun, LayoutAtTheDefaultPlaceAndAtAMovedOne) {
    struct Place {
        const char* keys;
        int col, row;
    };
    const Place places[] = {
        {"", 15, 7},
        {"key Alt-M\nkey Right\nkey Right\nkey Right\nkey Down\nkey Down\nkey Enter\n", 18, 9},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.col);
        run(std::string("key v\n") + p.keys +
            "move 630 470\nshot alpha.png\nkey Esc\nkey Right\nkey v\nmove 630 470\n"
            "shot beta.png\nkey Esc\n");
        Shot alpha, beta;
        ASSERT_TRUE(dir().shot("alpha.png", alpha));
        ASSERT_TRUE(dir().shot("beta.png", beta));
        const int X = 8 * p.col, Y = 16 * (p.row + 15), top = 16 * p.row;
        const int right = X + 8 * 50 - 1, bottom = top + 16 * 19 - 1;
        EXPECT_EQ(alpha.at(X, top), BLACK) << "the window's frame";
        EXPECT_EQ(alpha.at(right, bottom), BLACK);
        EXPECT_EQ(alpha.at(X + 200, top + 10), OLIVE) << "title colour 6";
        EXPECT_EQ(alpha.at(X + 200, top + 40), GREY) << "interior colour 7";
        // Strip boxes: grey faces from x X + 25 + 48i, y Y - 39, black frames one pixel out,
        // the frame's picture from (X + 32 + 48i, Y) up.
        const Rgb slot1[] = {shown(21, 63, 63), shown(63, 21, 63)};
        for (int i = 0; i < 2; ++i) {
            const int x = X + 48 * i;
            EXPECT_EQ(alpha.at(x + 25, Y - 39), GREY) << i;
            EXPECT_EQ(alpha.at(x + 71, Y + 7), GREY) << i;
            EXPECT_EQ(alpha.at(x + 24, Y - 40), BLACK) << i;
            EXPECT_EQ(alpha.at(x + 72, Y + 8), BLACK) << i;
            EXPECT_EQ(alpha.at(x + 32, Y), slot1[i]) << i;
            EXPECT_EQ(alpha.at(x + 63, Y - 31), slot1[i]) << i;
            EXPECT_EQ(alpha.at(x + 31, Y), GREY) << i;
        }
        EXPECT_EQ(alpha.at(X + 24 + 96 + 20, Y - 40), GREY) << "no third box: no frame 9";
        const Rgb slot0[] = {shown(42, 0, 0),  shown(0, 42, 0),   shown(0, 42, 42),
                             shown(42, 0, 42), shown(63, 21, 21), shown(63, 63, 21)};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(beta.at(X + 40 + 48 * i, Y - 10), slot0[i]) << i;
        EXPECT_NE(beta.at(X + 40 + 48 * 5, Y - 10), slot0[5]) << "at most five frames";
        // The arrows below the strip, the spinner, GO and STOP.
        EXPECT_EQ(alpha.at(X + 23, Y + 15), BLACK) << "previous-slot button's outline";
        EXPECT_EQ(alpha.at(X + 87, Y + 15), BLACK) << "next-slot button's outline";
        EXPECT_EQ(alpha.at(8 * (p.col + 27) - 1, 16 * (p.row + 16) - 1), BLACK)
            << "the spinner's - at cell (col + 28, row + 17)";
        EXPECT_EQ(alpha.at(8 * (p.col + 36) - 1, 16 * (p.row + 13) - 1), BLACK) << "GO";
        EXPECT_EQ(alpha.at(8 * (p.col + 43) - 1, 16 * (p.row + 13) - 1), BLACK) << "STOP";
        // The check boxes: Alpha returns to OV and does not pause.
        const int box_x = 8 * (p.col + 38), return_y = 16 * (p.row + 3);
        int black = 0, white = 0;
        for (int y = return_y + 1; y <= return_y + 13; ++y)
            for (int x = box_x; x < box_x + 16; ++x) {
                black += alpha.at(x, y) == BLACK ? 1 : 0;
                white += alpha.at(x, y + 16) == shown(63, 63, 63) ? 1 : 0;
            }
        EXPECT_GT(black, 10) << "Return to OV ticked";
        EXPECT_EQ(white, 16 * 13) << "Pause at end empty";
    }
}

}  // namespace
