// The mouse end to end, through the headless runner on a temporary drive: every zone above the
// panel at its edges, the five tools by hovering and back, first and second clicks, right
// clicks and the tools on entries in both views, the panel's edges, and drag and drop with its
// picture, its drops and its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "panel_support.h"

namespace {

using namespace panel_test;

// A member of a dump as a number.
int number(const std::string& json, const std::string& name) {
    const std::string text = json_member(json, name);
    return text.empty() ? -9999 : std::stoi(text);
}

// The dump without the members named: what a click that does nothing must leave alone.
std::string without(std::string json, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::string key = "\"" + std::string(name) + "\":";
        const size_t at = json.find(key);
        if (at == std::string::npos) continue;
        json.erase(at, key.size() + json_member(json, name).size());
    }
    return json;
}

std::string mask_of(const std::string& json) {
    return json_member(json, "mask");
}
std::string indicators_of(const std::string& json) {
    return json_member(json, "indicators");
}

// The middle of the icon view's page position p.
std::string cell(int p) {
    return std::to_string(58 + 104 * (p % 6)) + " " + std::to_string(109 + 64 * (p / 6));
}

// C:\WORK sorted by name: C: 1, ".." 2, alpha 3, beta 4, f000.txt 5 to f129.txt 134 (after
// the icons of OV.APP, when there are some).
class PointerRun : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<PanelDirectory>(
            std::string("pointer_") +
            testing::UnitTest::GetInstance()->current_test_info()->name());
        dir_->set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    }
    // An icon-bar icon running HELP (the help file in the reader), in slot 1.
    void with_help_icon() {
        dir_->write(dir_->program() / "OV.APP",
                    " \r\n[Applications]\r\nEntries = 2\r\nHelp\r\nImages & codes = 10 1 1 0\r\n"
                    "Path = \r\nProgram = HELP\r\n");
    }
    void run(const std::string& script) {
        ASSERT_EQ(dir_->run_in_work(script), 0) << dir_->read(dir_->root() / "stderr.txt");
    }
    std::string state(const std::string& name) { return dir_->state(name + ".json"); }
    bool dumped(const std::string& name) { return fs::exists(dir_->root() / (name + ".json")); }
    Shot shot(const std::string& name) {
        Shot s;
        EXPECT_TRUE(dir_->shot(name + ".png", s)) << name;
        return s;
    }
    // "state NAME.json" at the shell's next wait, in the shell's directory of dumps.
    std::string dump(const std::string& name) {
        return "state " + (dir_->root() / (name + ".json")).string() + "\n";
    }
    std::string picture(const std::string& name) {
        return "shot " + (dir_->root() / (name + ".png")).string() + "\n";
    }
    std::unique_ptr<PanelDirectory> dir_;
};

TEST_F(PointerRun, EveryZoneAboveThePanelAtItsEdges) {
    struct Step {
        const char* script;
        const char* expect;  // "nothing", "mask", "indicators", "cursor"
        const char* value;   // the member's new value
    };
    const Step steps[] = {
        {"click 8 30", "nothing", ""},
        {"click 9 30", "mask", "[0,1,1,1,1,1]"},  // exe
        {"click 9 19", "mask", "[1,1,1,1,1,1]"},
        {"click 200 30", "nothing", ""},
        {"click 199 43", "mask", "[1,1,1,0,1,1]"},  // the user extension
        {"click 199 30", "mask", "[1,1,1,1,1,1]"},
        {"click 40 30", "mask", "[1,0,1,1,1,1]"},  // com
        {"click 71 30", "mask", "[1,1,1,1,1,1]"},
        {"click 208 30", "nothing", ""},
        {"click 447 30", "indicators", "[0,1,0,1,0]"},  // Fil
        {"click 447 43", "indicators", "[0,1,0,1,1]"},
        {"click 448 30", "nothing", ""},
        {"click 470 30", "nothing", ""},
        {"click 491 43", "nothing", ""},
        {"click 209 30", "indicators", "[1,1,0,1,1]"},  // Ico: the text view
        {"click 209 19", "indicators", "[0,1,0,1,1]"},
        {"click 305 30", "indicators", "[0,1,1,1,1]"},  // Ext
        {"click 304 30", "indicators", "[0,1,0,1,1]"},
        {"click 256 30", "indicators", "[0,0,0,1,1]"},  // Srt
        {"click 256 30", "indicators", "[0,1,0,1,1]"},
        {"click 8 60", "nothing", ""},
        {"click 616 60", "nothing", ""},
        {"click 9 76", "nothing", ""},
        {"click 300 5", "nothing", ""},
        {"click 621 10", "nothing", ""},
        {"click 632 100", "nothing", ""},
        {"click 634 300", "nothing", ""},
        {"click 631 100", "cursor", "6"},  // the sixth column's first entry
    };
    std::string script = "wait 1\n" + dump("0");
    int n = 0;
    for (const Step& s : steps)
        script += std::string(s.script) + "\n" + dump(std::to_string(++n));
    run(script + "key Alt-X\n");
    for (int i = 1; i <= n; ++i) {
        const Step& s = steps[i - 1];
        SCOPED_TRACE(s.script);
        const std::string before = state(std::to_string(i - 1)), after = state(std::to_string(i));
        const std::string what = s.expect;
        if (what == "nothing") {
            EXPECT_EQ(without(after, {"clock_ms", "event_source"}),
                      without(before, {"clock_ms", "event_source"}));
        } else if (what == "mask") {
            EXPECT_EQ(mask_of(after), s.value);
        } else if (what == "indicators") {
            EXPECT_EQ(indicators_of(after), s.value);
        } else {
            EXPECT_EQ(number(after, "current_entry"), std::stoi(s.value));
            EXPECT_EQ(number(after, "highlighted"), std::stoi(s.value));
            EXPECT_EQ(number(after, "event_source"), 3);
        }
    }
}

TEST_F(PointerRun, TheTitleBoxesAndTheMenuIcons) {
    // The system-menu box opens the menu (s: Setup); the query tool names menu icons 18 and 0
    // and nothing beside them; the Help icon at its corner opens the help file; the close box
    // at its corner leaves the shell.
    run("wait 1\nclick 0 0\nkey s\n" + dump("setup") + "key Esc\n" + "move 497 30\nclick 615 60\n" +
        dump("query18") + "click 616 60\n" + dump("query616") + "click 9 44\n" + dump("query0") +
        "key Esc\n" + dump("normal") + "click 39 75\n" + dump("help") + "key Esc\nclick 638 17\n" +
        dump("after"));
    EXPECT_EQ(json_member(json_member(state("setup"), "ui"), "dialog"), "\"Setup\"");
    EXPECT_EQ(number(state("query18"), "menu_icon_index"), 18);
    EXPECT_EQ(number(state("query616"), "menu_icon_index"), 18);
    EXPECT_EQ(number(state("query0"), "menu_icon_index"), 0);
    EXPECT_EQ(json_member(state("query18"), "reader"), "") << "the query tool opens nothing";
    EXPECT_EQ(number(state("normal"), "pointer_tool"), 0) << "Esc left the query tool";
    EXPECT_EQ(json_member(json_member(state("help"), "reader"), "path"), "\"C:\\\\OV\\\\OV.DOC\"");
    EXPECT_FALSE(dumped("after")) << "the close box leaves the shell";
}

TEST_F(PointerRun, FiveToolsByHoveringAndBackByARightClickOrEsc) {
    std::string script = "wait 1\n";
    for (int k = 0; k < 5; ++k) {
        // The cell's left 16 pixels answer (x 465 to 479 for the first); its right half and
        // the rows above and below the buttons keep the tool.
        const int x = 464 + 32 * k;
        script += "move " + std::to_string(std::min(x + 15, 606)) + " 24\n" +
                  dump("tool" + std::to_string(k));
        script += "move " + std::to_string(x + 24) + " 30\nmove " + std::to_string(x + 1) +
                  " 23\nmove " + std::to_string(x + 1) + " 38\n" + dump("kept" + std::to_string(k));
    }
    script += "move 300 300\n" + picture("tag") + "click 300 300 right\n" + dump("right") +
              picture("normal") + "move 497 37\nmove 300 300\n" + picture("query") + "key Esc\n" +
              dump("esc");
    run(script + "key Alt-X\n");
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(number(state("tool" + std::to_string(k)), "pointer_tool"), k) << k;
        EXPECT_EQ(number(state("kept" + std::to_string(k)), "pointer_tool"), k) << k;
    }
    EXPECT_EQ(number(state("right"), "pointer_tool"), 0);
    EXPECT_EQ(number(state("right"), "current_entry"), 1) << "the right click took no entry";
    EXPECT_EQ(number(state("esc"), "pointer_tool"), 0);
    // Each tool shows its own pointer away from the selector.
    const Shot tag = shot("tag"), normal = shot("normal"), query = shot("query");
    int tag_differs = 0, query_differs = 0;
    for (int y = 300; y < 316; ++y)
        for (int x = 300; x < 316; ++x) {
            tag_differs += tag.at(x, y - 8) != normal.at(x, y - 8);
            query_differs += query.at(x, y - 8) != normal.at(x, y - 8);
        }
    EXPECT_GT(tag_differs, 10);
    EXPECT_GT(query_differs, 10);
}

TEST_F(PointerRun, FirstAndSecondClicksRightClicksAndTheToolsOnEntries) {
    with_help_icon();
    // Slot 1 the Help icon, C: 2, ".." 3, alpha 4, beta 5, the files from 6.
    run("wait 1\nclick " + cell(1) + "\n" + dump("c") + "click " + cell(0) + "\n" + dump("first") +
        "click " + cell(0) + "\n" + dump("second") + "key Esc\nclick " + cell(3) + "\nclick " +
        cell(0) + " right\n" + dump("right") + "key Esc\n" +
        // The query tool takes the entry and names it; the tag tool toggles, never opens; the
        // info tool edits an icon.
        "move 497 30\nclick " + cell(3) + "\nclick " + cell(0) + "\n" + dump("query") +
        "move 593 30\nclick " + cell(0) + "\n" + dump("tag") + "click 300 300 right\n" +
        "move 561 30\nclick " + cell(0) + "\n" + dump("info") + "key Esc\nkey Alt-X\n");
    EXPECT_EQ(number(state("c"), "current_entry"), 2);
    const std::string first = state("first");
    EXPECT_EQ(number(first, "current_entry"), 1);
    EXPECT_EQ(number(first, "highlighted"), 1);
    EXPECT_EQ(number(first, "event_source"), 2);
    EXPECT_EQ(json_member(first, "reader"), "") << "a first click only highlights";
    EXPECT_NE(json_member(state("second"), "reader"), "") << "the second opens";
    EXPECT_NE(json_member(state("right"), "reader"), "") << "a right click opens at once";
    const std::string query = state("query");
    EXPECT_EQ(number(query, "current_entry"), 1);
    EXPECT_EQ(json_member(query, "reader"), "");
    EXPECT_EQ(json_member(state("tag"), "reader"), "");
    EXPECT_EQ(number(state("tag"), "pointer_tool"), 4);
    EXPECT_EQ(json_member(json_member(state("info"), "ui"), "dialog"), "\"Edit icon\"");
}

TEST_F(PointerRun, TheTextViewTakesRowsAndItsScrollBar) {
    dir_->set_ini_line("Indicators", "Indicators = 0 1 0 1 1");
    // Row 5 of the first column; the sixth column; the track's lowest pixel; the down arrow.
    run("wait 1\nclick 48 184\n" + dump("first") + "click 580 184\n" + dump("sixth") +
        "click 630 431\n" + dump("track") + "click 630 440\n" + dump("down") + "key Alt-X\n");
    const std::string first = state("first");
    EXPECT_EQ(number(first, "current_entry"), 6);
    EXPECT_EQ(number(first, "highlighted"), 6);
    EXPECT_EQ(without(state("sixth"), {"clock_ms"}), without(first, {"clock_ms"}));
    const std::string track = state("track");
    EXPECT_EQ(number(track, "current_entry"), 134) << "the last entry";
    // The page follows, ending on the cursor, and is drawn again.
    EXPECT_EQ(number(track, "top_index"), 134 - 104);
    EXPECT_EQ(json_member(json_member(track, "panel"), "cells").substr(0, 10), "[\"f025.txt");
    EXPECT_EQ(number(state("down"), "current_entry"), 134) << "Down at the end stays";
}

TEST_F(PointerRun, ThePanelsEdgesPageByThePointersShape) {
    // A press pages by the shape the pointer took while it rested there, so each press follows
    // a move there.
    run("wait 1\nmove 300 300\nclick 637 200\n" + dump("unhovered") +
        "move 637 200\nclick 637 200\n" + dump("cursor") + "move 637 200\nclick 637 200\n" +
        dump("paged") + "move 2 200\nclick 2 200\n" + dump("cursor_back") +
        "move 2 200\nclick 2 200\n" + dump("back") + "key Alt-X\n");
    EXPECT_EQ(number(state("unhovered"), "top_index"), 1);
    EXPECT_EQ(number(state("unhovered"), "current_entry"), 1);
    EXPECT_EQ(number(state("cursor"), "current_entry"), 36) << "PgDn: the cursor to the page's end";
    EXPECT_EQ(number(state("paged"), "top_index"), 37);
    EXPECT_EQ(number(state("cursor_back"), "current_entry"), 37);
    EXPECT_EQ(number(state("back"), "top_index"), 1);
}

TEST_F(PointerRun, DragAndDrop) {
    // f010.txt (slot 15, page position 14), highlighted by a first click, is dragged with the
    // drag tool: its picture follows the pointer; right of the last menu icon it is dropped on
    // nothing; on menu icon 4 (Read text file) it is read; on f012.txt the drop names that file.
    // The screen before is taken with the pointer where the first drop ends.
    run("wait 1\nclick " + cell(14) + "\nmove 529 30\nmove 620 60\n" + picture("before") + "move " +
        cell(14) + "\ndown left\n" + dump("started") + "move 300 300\n" + picture("dragged") +
        dump("dragged") + "move 620 60\nup left\n" + dump("nineteen") + picture("nineteen") +
        "move " + cell(14) + "\ndown left\nmove 130 60\nup left\n" + dump("read") + "key Esc\n" +
        "move " + cell(14) + "\ndown left\nmove " + cell(16) + "\nup left\n" + dump("on_file") +
        "key Alt-X\n");
    const std::string started = state("started");
    EXPECT_EQ(number(started, "drag_active"), 1);
    EXPECT_EQ(number(started, "drag_source"), 15);
    EXPECT_EQ(number(state("dragged"), "drag_active"), 2);

    // The file's picture (slot 6) with its bottom-left corner at the pointer, where the pointer
    // (x 300 to 315 from y 292) does not cover it.
    int w = 0, h = 0;
    const std::vector<int> file = library_picture(6, DEFAULT_SCHEME.desktop, w, h);
    ASSERT_EQ(w * h, static_cast<int>(file.size()));
    const Shot dragged = shot("dragged");
    int wrong = 0, compared = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int x = 300 + c, y = 300 - h + 1 + r;
            if (x < 316 && y >= 292) continue;
            ++compared;
            wrong += dragged.at(x, y) != shown_index(DEFAULT_SCHEME, file[r * w + c]);
        }
    EXPECT_GT(compared, 500);
    EXPECT_EQ(wrong, 0);

    const std::string nineteen = state("nineteen");
    EXPECT_EQ(number(nineteen, "drag_active"), 0);
    EXPECT_EQ(number(nineteen, "drop_target"), -1) << "no menu icon right of the 19th";
    const Shot before = shot("before"), after = shot("nineteen");
    int changed = 0;
    for (int y = 19; y <= 464; ++y)
        for (int x = 0; x < 640; ++x)
            changed += before.at(x, y) != after.at(x, y);
    EXPECT_EQ(changed, 0) << "the picture leaves nothing behind";

    const std::string read = state("read");
    EXPECT_EQ(number(read, "drop_target"), 4);
    EXPECT_EQ(json_member(json_member(read, "reader"), "path"), "\"C:\\\\WORK\\\\F010.TXT\"");

    const std::string on_file = state("on_file");
    EXPECT_EQ(number(on_file, "drop_target"), 17);
    EXPECT_EQ(number(on_file, "current_entry"), 17);
    EXPECT_EQ(number(on_file, "drag_source"), 15);
}

// f010.txt held at the right edge: the pages turn to the last one while the button is down;
// dropped on the Read text file icon after that, it is f010.txt that is read, although the
// pages moved the cursor.
TEST_F(PointerRun, ADragHeldAtTheRightEdgeTurnsToTheLastPage) {
    run("wait 1\nmove 529 30\nmove " + cell(14) + "\ndown left\nmove 620 200\n" + dump("held") +
        "wait 2000\n" + dump("last") + "move 130 60\nup left\n" + dump("dropped") +
        "key Esc\nkey Alt-X\n");
    const std::string held = state("held"), last = state("last");
    EXPECT_EQ(number(last, "top_index"), 134 - 36 + 1);
    EXPECT_EQ(number(last, "current_entry"), 134);
    EXPECT_EQ(number(last, "drag_active"), 2);
    // At most 20 pages a second: each turn waits 50 ms.
    const int turns = (number(last, "top_index") - number(held, "top_index")) / 36;
    EXPECT_GE(std::stoll(json_member(last, "clock_ms")) - std::stoll(json_member(held, "clock_ms")),
              50LL * turns);
    const std::string dropped = state("dropped");
    EXPECT_EQ(number(dropped, "drag_active"), 0);
    EXPECT_EQ(json_member(json_member(dropped, "reader"), "path"), "\"C:\\\\WORK\\\\F010.TXT\"");
}

// The band's pixels, y 19 to 77 across the screen, that differ between two shots.
int band_changes(const Shot& a, const Shot& b) {
    int changed = 0;
    for (int y = 19; y <= 77; ++y)
        for (int x = 0; x < 640; ++x)
            changed += a.at(x, y) != b.at(x, y);
    return changed;
}

// A press of the drag tool on f010.txt shows the copy it stands for; the picture dragged over
// the menu icons is taken off by one Esc, which ends the drag and the tool with it; a second
// Esc finds nothing to end. The pointer rests in the panel for every shot, off the band.
TEST_F(PointerRun, APressShowsTheCopySourceAndOneEscEndsTheDragOverTheBand) {
    run("wait 1\nmove 529 30\nmove 300 300\n" + picture("before") + "move " + cell(14) +
        "\ndown left\n" + dump("started") + "move 300 60\n" + dump("over") + "move 300 300\n" +
        "move 300 60\n" + picture("over") + "key Esc\n" + dump("esc") + "move 300 300\n" +
        picture("esc") + "up left\n" + dump("released") + picture("released") + "key Esc\n" +
        dump("second") + "key Alt-X\n");
    const std::string started = state("started");
    EXPECT_EQ(json_member(started, "status_line"), "\"xcopy C:\\\\WORK\\\\F010.TXT\"");
    EXPECT_EQ(number(started, "drag_active"), 1);
    EXPECT_EQ(number(started, "drag_source"), 15);
    EXPECT_EQ(number(started, "pointer_tool"), 2);
    EXPECT_EQ(number(state("over"), "drag_active"), 2);
    EXPECT_GT(band_changes(shot("before"), shot("over")), 300) << "the picture is on the band";

    const std::string esc = state("esc");
    EXPECT_EQ(number(esc, "drag_active"), 0);
    EXPECT_EQ(number(esc, "pointer_tool"), 0);
    EXPECT_EQ(band_changes(shot("before"), shot("esc")), 0) << "the band is as it was";
    EXPECT_EQ(band_changes(shot("before"), shot("released")), 0);
    const std::string released = state("released");
    EXPECT_EQ(number(released, "drop_target"), -1) << "the release after Esc drops nothing";
    EXPECT_EQ(json_member(released, "status_line"), "\"C:\\\\WORK\"");
    EXPECT_EQ(json_member(released, "reader"), "");
    const std::string second = state("second");
    EXPECT_EQ(number(second, "pointer_tool"), 0);
    EXPECT_EQ(without(second, {"clock_ms", "event_source"}),
              without(released, {"clock_ms", "event_source"}))
        << "the second Esc has nothing to end";
}

// f010.txt let go on itself, after its picture moved about inside its cell: no message, no copy,
// nothing opened; let go on f012.txt: the red box asking for a directory, and no copy either.
TEST_F(PointerRun, ADropOnItselfDoesNothingAndOnAFileAsksForADirectory) {
    const auto listing = [&] {
        int files = 0;
        for (const auto& entry : fs::directory_iterator(dir_->work()))
            files += entry.is_regular_file();
        return files;
    };
    run("wait 1\nmove 529 30\nmove " + cell(14) + "\ndown left\nmove 280 240\nmove 250 230\n" +
        "move 260 235\nup left\n" + dump("itself") + "move " + cell(14) + "\ndown left\nmove " +
        cell(16) + "\nup left\n" + dump("on_file") + "key Enter\n" + dump("answered") +
        // alpha and the drive C: on themselves: no copy, no tree window.
        "move " + cell(2) + "\ndown left\nmove 270 112\nup left\n" + dump("alpha") + "move " +
        cell(0) + "\ndown left\nmove 62 112\nup left\n" + dump("drive") + "key Alt-X\n");
    const std::string itself = state("itself");
    EXPECT_EQ(number(itself, "drag_active"), 0);
    EXPECT_EQ(number(itself, "drop_target"), 15);
    EXPECT_EQ(json_member(itself, "message"), "\"\"");
    EXPECT_EQ(json_member(itself, "last_message"), "\"\"");
    EXPECT_EQ(json_member(itself, "dialog"), "\"\"");
    EXPECT_EQ(json_member(itself, "reader"), "");
    EXPECT_EQ(number(itself, "beeps"), 0);
    const std::string on_file = state("on_file");
    EXPECT_EQ(json_member(on_file, "message"), "\"Select a directory to copy into...\"");
    EXPECT_EQ(json_member(on_file, "message_colour"), "4");
    EXPECT_EQ(json_member(state("answered"), "message"), "\"\"");
    for (const char* name : {"alpha", "drive"}) {
        const std::string json = state(name);
        EXPECT_EQ(number(json, "drop_target"), std::string(name) == "alpha" ? 3 : 1) << name;
        EXPECT_EQ(json_member(json, "tree"), "") << name;
        EXPECT_EQ(json_member(json, "dialog"), "\"\"") << name;
        EXPECT_EQ(json_member(json, "last_message"), json_member(state("answered"), "last_message"))
            << name;
    }
    EXPECT_EQ(listing(), 130) << "nothing was copied";
    EXPECT_TRUE(fs::is_empty(dir_->work() / "ALPHA"));
}

// Each tool left with Esc: the normal tool and its arrow are back, and the next click on an
// entry only highlights it.
TEST_F(PointerRun, EscLeavesEachTool) {
    std::string script = "wait 1\nmove 300 300\n" + picture("normal");
    for (int k = 1; k < 5; ++k) {
        const std::string n = std::to_string(k);
        script += "move " + std::to_string(465 + 32 * k) + " 30\n" + dump("tool" + n) +
                  "move 300 300\nkey Esc\n" + dump("esc" + n) + picture("esc" + n) + "click " +
                  cell(14) + "\n" + dump("click" + n) + "key Home\n";
    }
    run(script + "key Alt-X\n");
    const Shot normal = shot("normal");
    for (int k = 1; k < 5; ++k) {
        const std::string n = std::to_string(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(number(state("tool" + n), "pointer_tool"), k);
        EXPECT_EQ(number(state("esc" + n), "pointer_tool"), 0);
        const Shot esc = shot("esc" + n);
        int differs = 0;
        for (int y = 292; y < 316; ++y)
            for (int x = 300; x < 316; ++x)
                differs += esc.at(x, y) != normal.at(x, y);
        EXPECT_EQ(differs, 0) << "the arrow is back";
        const std::string click = state("click" + n);
        EXPECT_EQ(number(click, "current_entry"), 15);
        EXPECT_EQ(json_member(click, "reader"), "");
        EXPECT_EQ(json_member(click, "dialog"), "\"\"");
        EXPECT_EQ(json_member(click, "tagged_bytes"), "0");
        EXPECT_EQ(number(click, "drag_active"), 0);
    }
}

// The tag tool: a click on a file tags it and a second click untags it, the cursor staying;
// a click on a directory or a drive does nothing; a Shift key before (A, which the tool lets
// through as nothing) leaves the next click toggling one file only. The same in the text view.
TEST_F(PointerRun, TagToolClicksTagAndUntag) {
    for (const char* lamps : {"1 1 0 1 1", "0 1 0 1 1"}) {
        SCOPED_TRACE(lamps);
        const bool icons = lamps[0] == '1';
        dir_->set_ini_line("Indicators", std::string("Indicators = ") + lamps);
        // f010.txt (slot 15) and alpha (slot 3), and f012.txt (slot 17), in either view.
        const std::string f010 = icons ? cell(14) : "48 328";
        const std::string alpha = icons ? cell(2) : "48 136";
        const std::string f012 = icons ? cell(16) : "48 360";
        run("wait 1\nmove 593 30\nmove 300 300\nclick " + f010 + "\n" + dump("tagged") +
            picture("tagged") + "click " + f010 + "\n" + dump("untagged") + picture("untagged") +
            "click " + alpha + "\n" + dump("dir") + "key A\nclick " + f012 + "\n" + dump("shift") +
            "key Alt-X\n");
        const std::string tagged = state("tagged");
        EXPECT_NE(tagged.find("\"name\":\"f010.txt\",\"kind\":0,\"size\":11,\"tag\":3"),
                  std::string::npos);
        EXPECT_EQ(json_member(tagged, "tagged_bytes"), "11");
        EXPECT_EQ(number(tagged, "current_entry"), 15) << "the tool does not move on";
        EXPECT_EQ(number(tagged, "pointer_tool"), 4);
        if (!icons) {
            EXPECT_NE(json_member(tagged, "footer").find("Tagged 11 bytes"), std::string::npos);
        } else {
            // The frame of page position 14 (column 2, row 2), from (214, 211) to (314, 272),
            // in the Icon text colour while tagged, invisible on the desktop when not.
            const Rgb ink = shown_index(DEFAULT_SCHEME, DEFAULT_SCHEME.icon_text);
            const Rgb desktop = shown_index(DEFAULT_SCHEME, DEFAULT_SCHEME.desktop);
            const Shot on = shot("tagged"), off = shot("untagged");
            for (const auto& [x, y] : {std::pair{220, 211}, std::pair{314, 250},
                                       std::pair{214, 260}, std::pair{300, 272}}) {
                EXPECT_EQ(on.at(x, y), ink) << x << "," << y;
                EXPECT_EQ(off.at(x, y), desktop) << x << "," << y;
            }
        }
        const std::string untagged = state("untagged");
        EXPECT_EQ(untagged.find("\"tag\":3"), std::string::npos);
        EXPECT_EQ(json_member(untagged, "tagged_bytes"), "0");
        const std::string on_dir = state("dir");
        EXPECT_EQ(number(on_dir, "current_entry"), 3);
        EXPECT_EQ(on_dir.find("\"tag\":3"), std::string::npos);
        EXPECT_EQ(json_member(on_dir, "current_path"), "\"C:\\\\WORK\"") << "nothing opened";
        const std::string shift = state("shift");
        EXPECT_EQ(json_member(shift, "tagged_bytes"), "13");
        size_t tags = 0;
        for (size_t at = shift.find("\"tag\":3"); at != std::string::npos;
             at = shift.find("\"tag\":3", at + 1))
            ++tags;
        EXPECT_EQ(tags, 1u);
        EXPECT_EQ(json_member(shift, "current_path"), "\"C:\\\\WORK\"");
    }
}

// The text view drags nothing: the drag tool's press on f010.txt, let go on alpha, starts no
// drag, shows no copy and copies nothing; the tool stays.
TEST_F(PointerRun, TheTextViewDragsNothing) {
    dir_->set_ini_line("Indicators", "Indicators = 0 1 0 1 1");
    run("wait 1\nmove 529 30\nmove 48 328\ndown left\n" + dump("pressed") +
        "move 48 136\nup left\n" + dump("released") + "key Alt-X\n");
    for (const char* name : {"pressed", "released"}) {
        const std::string json = state(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(number(json, "drag_active"), 0);
        EXPECT_EQ(number(json, "drop_target"), -1);
        EXPECT_EQ(number(json, "pointer_tool"), 2);
        EXPECT_EQ(number(json, "current_entry"), 1);
        EXPECT_EQ(json_member(json, "status_line"), "\"C:\\\\WORK\"");
        EXPECT_EQ(json_member(json, "message"), "\"\"");
    }
    EXPECT_TRUE(fs::is_empty(dir_->work() / "ALPHA"));
}

}  // namespace
