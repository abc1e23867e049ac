// The query tool end to end: chosen by hovering over its button, it shows a note for a key, an
// entry of each kind and a menu icon, and carries nothing out.
#include <gtest/gtest.h>

#include <string>

#include "panel_support.h"

namespace {

using namespace panel_test;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The query tool's button is the second of the selector, answering from x 497 to 511.
const char* const QUERY_TOOL = "move 500 30\nwait 1\n";

TEST(QueryTool, KeysShowTheirNotesAndOpenNothing) {
    PanelDirectory dir("query_keys", 3);
    ASSERT_EQ(dir.run_in_work(std::string("wait 1\n") + QUERY_TOOL +
                              "state tool.json\nkey F1\nstate f1.json\nkey h\nstate h.json\n"
                              "key q\nstate q.json\nkey Esc\nstate esc.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    EXPECT_EQ(json_member(dir.state("tool.json"), "pointer_tool"), "1");
    const std::string f1 = dir.state("f1.json");
    EXPECT_EQ(json_member(f1, "balloon"), quoted("Display help file"));
    EXPECT_EQ(json_member(f1, "reader"), "") << "the help file is not opened";
    EXPECT_EQ(json_member(dir.state("h.json"), "balloon"), quoted("About"));
    EXPECT_EQ(json_member(dir.state("q.json"), "balloon"), quoted("Quit"));
    EXPECT_EQ(json_member(dir.state("q.json"), "pointer_tool"), "1") << "q did not quit";
    EXPECT_EQ(json_member(dir.state("esc.json"), "pointer_tool"), "0");
}

TEST(QueryTool, ClicksNameTheEntryOrTheMenuIcon) {
    PanelDirectory dir("query_clicks", 3);
    fs::copy_file(fs::path(OV_BINARY_DIR) / "OV.APP", dir.program() / "OV.APP");
    dir.set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    // Cells: the seven icons (Help first), then C:, "..", alpha, beta and f000.txt from the
    // second row; menu icon 13 from x 424.
    const std::string script = std::string("wait 1\n") + QUERY_TOOL +
                               "click 58 100\nstate icon.json\nclick 162 164\nstate drive.json\n"
                               "click 266 164\nstate parent.json\nclick 370 164\nstate dir.json\n"
                               "click 578 164\nstate file.json\nclick 440 60\nstate menu.json\n";
    ASSERT_EQ(dir.run_in_work(script), 0) << dir.read(dir.root() / "stderr.txt");
    EXPECT_EQ(json_member(dir.state("icon.json"), "balloon"), quoted("Help"));
    EXPECT_EQ(json_member(dir.state("drive.json"), "balloon"), quoted("C drive"));
    EXPECT_EQ(json_member(dir.state("parent.json"), "balloon"), quoted("The root"));
    EXPECT_EQ(json_member(dir.state("dir.json"), "balloon"), quoted("The ALPHA directory"));
    EXPECT_EQ(json_member(dir.state("file.json"), "balloon"), quoted("The F000.TXT file"));
    const std::string menu = dir.state("menu.json");
    EXPECT_EQ(json_member(menu, "balloon"), quoted("Unarchive"));
    EXPECT_EQ(json_member(menu, "current_path"), quoted("C:\\\\WORK")) << "nothing was opened";
    EXPECT_EQ(json_member(menu, "prompt"), "\"\"");
    EXPECT_EQ(json_member(menu, "reader"), "");
}


// In C:\WORK\ALPHA ".." stands for C:\WORK, not for the root; Esc leaves the tool, and the
// next click, on C:, only highlights it.
TEST(QueryTool, TheParentOfADeeperDirectoryIsNamed) {
    PanelDirectory dir("query_parent", 3);
    dir.set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    // C:\WORK\ALPHA lists C: and "..".
    ASSERT_EQ(dir.run_as((dir.work() / "ALPHA").string(), (dir.program() / "ov").string(),
                         std::string("wait 1\n") + QUERY_TOOL +
                             "click 162 100\nstate parent.json\nkey Esc\nclick 58 100\n"
                             "state after.json\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string parent = dir.state("parent.json");
    EXPECT_EQ(json_member(parent, "balloon"), quoted("The WORK directory"));
    EXPECT_EQ(json_member(parent, "current_path"), quoted("C:\\\\WORK\\\\ALPHA"));
    const std::string after = dir.state("after.json");
    EXPECT_EQ(json_member(after, "pointer_tool"), "0");
    EXPECT_EQ(json_member(after, "current_path"), quoted("C:\\\\WORK\\\\ALPHA"));
    EXPECT_EQ(json_member(after, "highlighted"), "1");
}


// With the query tool the boxes of the title bar, the filter cells and the lamps name their
// keys and do nothing: the close box leaves nothing, the system menu does not open.
TEST(QueryTool, TheTopBarsZonesNameTheirKeys) {
    struct Zone {
        const char* click;
        const char* note;
    };
    const Zone zones[] = {
        {"630 10", "Exit"},
        {"5 5", "System menu"},
        {"20 30", "Display EXE files"},
        {"50 30", "Display COM files"},
        {"80 30", "Display BAT files"},
        {"110 30", "Display all files"},
        {"150 30", "Display sub-directories"},
        {"190 30", "Display user files"},
        {"230 30", "Switch for text or icons"},
        {"280 30", "Sort on/off"},
        {"330 30", "Extended directory"},
        {"370 30", "Display applications"},
        {"420 30", "Display files"},
    };
    PanelDirectory dir("query_zones", 3);
    std::string script = std::string("wait 1\n") + QUERY_TOOL + "state before.json\n";
    int n = 0;
    for (const Zone& z : zones)
        script += std::string("click ") + z.click + "\nstate " + std::to_string(n++) + ".json\n";
    ASSERT_EQ(dir.run_in_work(script), 0) << dir.read(dir.root() / "stderr.txt");
    const std::string before = dir.state("before.json");
    n = 0;
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.click);
        const std::string json = dir.state(std::to_string(n++) + ".json");
        EXPECT_EQ(json_member(json, "balloon"), quoted(z.note));
        EXPECT_EQ(json_member(json, "pointer_tool"), "1");
        for (const char* member : {"mask", "indicators", "cells", "dialog", "current_path"})
            EXPECT_EQ(json_member(json, member), json_member(before, member)) << member;
    }
}


// Every key of the query table shows its row's note, in the table's order; keys with no row
// (Ctrl-A, r, j) show none; none of them is carried out.
TEST(QueryTool, EveryKeyOfTheTableShowsItsNote) {
    struct Row {
        const char* key;
        const char* note;  // nullptr: no note, the last one stays
    };
    const Row rows[] = {
        {"S", "System menu"},
        {"h", "About"},
        {"V", "View background"},
        {"Tab", "Switch for text or icons"},
        {"<", "Sort on/off"},
        {"+", "Extended directory"},
        {"space", "Display applications"},
        {"Ctrl-F", "Display files"},
        {"e", "Display EXE files"},
        {"c", "Display COM files"},
        {"b", "Display BAT files"},
        {"a", "Display all files"},
        {"d", "Display sub-directories"},
        {"A", "A floppy"},
        {"B", "B floppy"},
        {"C", "C drive"},
        {"D", "D drive"},
        {"E", "E drive"},
        {"F", "F drive"},
        {"G", "G drive"},
        {"H", "H drive"},
        {"o", "Send command to MS-DOS"},
        {"F1", "Display help file"},
        {"Del", "Remove"},
        {"F2", "Save desktop"},
        {"Z", "Display user files"},
        {"Enter", "Launch program"},
        {"v", "Display more info"},
        {"i", "Install an application"},
        {"l", "Lock file/list"},
        {"u", "Unlock file/list"},
        {"Alt-R", "Read file"},
        {"s", "Setup"},
        {"t", "Display tree"},
        {"y", "Copy file/tagged list"},
        {"q", "Quit"},
        {"Alt-W", "Change bar design"},
        {"z", "Make ZIP archive"},
        {"Alt-F4", "Exit"},
        {"Ctrl-A", nullptr},
        {"r", nullptr},
        {"j", nullptr},
    };
    PanelDirectory dir("query_table", 3);
    std::string script = std::string("wait 1\n") + QUERY_TOOL + "state before.json\n";
    int n = 0;
    for (const Row& r : rows)
        script += std::string("key ") + r.key + "\nstate " + std::to_string(n++) + ".json\n";
    ASSERT_EQ(dir.run_in_work(script), 0) << dir.read(dir.root() / "stderr.txt");
    const std::string before = dir.state("before.json");
    std::string last;
    n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const std::string json = dir.state(std::to_string(n++) + ".json");
        if (r.note != nullptr) last = quoted(r.note);
        EXPECT_EQ(json_member(json, "balloon"), last);
        EXPECT_EQ(json_member(json, "pointer_tool"), "1");
        for (const char* member : {"settings", "entries", "cells", "dialog", "prompt", "reader",
                                   "tree", "current_path", "icons"})
            EXPECT_EQ(json_member(json, member), json_member(before, member)) << member;
    }
}

}  // namespace
