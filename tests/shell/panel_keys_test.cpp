// The panel's switches and drive keys end to end: each key changes its lamp or filter frame,
// the listing and the settings in the state dump; the drive letters with and without mapped
// drives; an empty directory; the colours the text view settles, written back by F2.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "panel_support.h"

namespace {

using namespace panel_test;

// C:\WORK holds a file of each kind and two directories.
class KeysDirectory : public PanelDirectory {
  public:
    explicit KeysDirectory(const std::string& name) : PanelDirectory(name, 0) {
        fs::create_directories(work() / "-OLD");  // sorts before ".." by name, after it on disk
        for (const char* file :
             {"GAME.EXE", "TOOL.COM", "RUN.BAT", "PACK.ZIP", "OLD.LZH", "NOTE.TXT"})
            write(work() / file, "data");
    }
};

std::vector<std::string> cells_of(const std::string& json) {
    std::vector<std::string> out;
    const std::string cells = json_member(json, "cells");
    size_t at = 0;
    while ((at = cells.find('"', at)) != std::string::npos) {
        const size_t end = cells.find('"', at + 1);
        out.push_back(cells.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return out;
}

bool lists(const std::string& json, const std::string& name) {
    return json.find("\"name\":\"" + name + "\"") != std::string::npos;
}

// Filter cell i is framed from (9 + 32 i, 23); lamp i has its light at (239 + 48 i, 27).
Rgb frame_pixel(const Shot& shot, int cell) {
    return shot.at(9 + 32 * cell, 23);
}
Rgb lamp_pixel(const Shot& shot, int lamp) {
    return shot.at(242 + 48 * lamp, 30);
}

struct SwitchCase {
    const char* key;
    const char* indicators;  // the switches before the key
    const char* member;      // "mask" or "indicators"
    const char* before;
    const char* after;
    int frame;                            // the filter cell that changes, or -1
    int lamp;                             // the lamp that changes, or -1
    std::vector<std::string> gone, came;  // entries the key removes from or adds to the listing
};

TEST(PanelKeys, EachSwitchChangesItsLampOrFrameTheListingAndTheSettings) {
    const SwitchCase cases[] = {
        {"e", "1 0 0 1 1", "mask", "[1,1,1,1,1,1]", "[0,1,1,1,1,1]", 0, -1, {"game.exe"}, {}},
        {"c", "1 0 0 1 1", "mask", "[1,1,1,1,1,1]", "[1,0,1,1,1,1]", 1, -1, {"tool.com"}, {}},
        {"b", "1 0 0 1 1", "mask", "[1,1,1,1,1,1]", "[1,1,0,1,1,1]", 2, -1, {"run.bat"}, {}},
        {"a",
         "1 0 0 1 1",
         "mask",
         "[1,1,1,1,1,1]",
         "[1,1,1,1,0,1]",
         3,
         -1,
         {"note.txt", "old.lzh"},
         {}},
        {"d",
         "1 0 0 1 1",
         "mask",
         "[1,1,1,1,1,1]",
         "[1,1,1,1,1,0]",
         4,
         -1,
         {"alpha", "beta", "..", "-old"},
         {}},
        {"r", "1 0 0 1 1", "mask", "[1,1,1,1,1,1]", "[1,1,1,1,1,0]", 4, -1, {"alpha"}, {}},
        {"Z", "1 0 0 1 1", "mask", "[1,1,1,1,1,1]", "[1,1,1,0,1,1]", 5, -1, {"pack.zip"}, {}},
        {"Tab", "1 0 0 1 1", "indicators", "[0,0,0,1,1]", "[1,0,0,1,1]", -1, 0, {}, {}},
        {"+", "0 0 0 1 1", "indicators", "[1,0,0,1,1]", "[1,0,1,1,1]", -1, 2, {}, {}},
        {"<", "1 0 0 1 1", "indicators", "[0,0,0,1,1]", "[0,1,0,1,1]", -1, 1, {}, {}},
        {"space", "1 0 0 1 1", "indicators", "[0,0,0,1,1]", "[0,0,0,0,1]", -1, 3, {}, {}},
        {"Ctrl-A", "1 0 0 1 1", "indicators", "[0,0,0,1,1]", "[0,0,0,0,1]", -1, 3, {}, {}},
        {"Ctrl-F",
         "1 0 0 1 1",
         "indicators",
         "[0,0,0,1,1]",
         "[0,0,0,1,0]",
         -1,
         4,
         {"C:", "alpha", "note.txt"},
         {}},
    };
    int n = 0;
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.key);
        KeysDirectory dir("switch_" + std::to_string(n++));
        dir.set_ini_line("Indicators", std::string("Indicators = ") + c.indicators);
        ASSERT_EQ(dir.run_in_work("wait 1\nstate a.json\nshot a.png\nkey " + std::string(c.key) +
                                  "\nstate b.json\nshot b.png\n"),
                  0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string a = dir.state("a.json"), b = dir.state("b.json");
        EXPECT_EQ(json_member(a, c.member), c.before);
        EXPECT_EQ(json_member(b, c.member), c.after);
        Shot sa, sb;
        ASSERT_TRUE(dir.shot("a.png", sa));
        ASSERT_TRUE(dir.shot("b.png", sb));
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(frame_pixel(sa, i), palette_colour(0)) << "cell " << i << " framed";
            EXPECT_EQ(frame_pixel(sb, i), i == c.frame ? palette_colour(7) : palette_colour(0))
                << "cell " << i;
        }
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(lamp_pixel(sb, i) != lamp_pixel(sa, i), i == c.lamp) << "lamp " << i;
            EXPECT_TRUE(lamp_pixel(sb, i) == palette_colour(10) ||
                        lamp_pixel(sb, i) == palette_colour(2))
                << "lamp " << i;
        }
        for (const std::string& name : c.gone) {
            EXPECT_TRUE(lists(a, name)) << name;
            EXPECT_FALSE(lists(b, name)) << name;
        }
    }
}

TEST(PanelKeys, TabAndPlusChangeTheCellsAsDrawn) {
    KeysDirectory dir("views");
    dir.set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    ASSERT_EQ(dir.run_in_work("wait 1\nstate icon.json\nkey Tab\nstate text.json\nkey +\n"
                              "state long.json\nkey Tab\nstate back.json\n"),
              0);
    const std::vector<std::string> icon = cells_of(dir.state("icon.json"));
    const std::vector<std::string> text = cells_of(dir.state("text.json"));
    const std::vector<std::string> long_lines = cells_of(dir.state("long.json"));
    ASSERT_EQ(icon.size(), 36u);
    ASSERT_EQ(text.size(), 126u) << "five columns and the sixth";
    ASSERT_EQ(long_lines.size(), 21u);
    // Sorted: C:, "-old" before "..", the directories, then the files.
    EXPECT_EQ(icon[0], "C:");
    EXPECT_EQ(icon[1], "-old");
    EXPECT_EQ(icon[2], "..");
    EXPECT_EQ(text[0], "C");  // the drive cell's letter beside its picture
    EXPECT_EQ(text[1], "-old");
    EXPECT_EQ(text[5], "game.exe");
    EXPECT_EQ(text[11], "");
    EXPECT_EQ(long_lines[5].substr(0, 24), "game.exe             4  ");
    EXPECT_NE(long_lines[5].find("Program"), std::string::npos) << long_lines[5];
    EXPECT_EQ(json_member(dir.state("back.json"), "view"), "\"icon\"");
    EXPECT_EQ(json_member(dir.state("back.json"), "footer"), "\"\"");
    EXPECT_EQ(json_member(dir.state("text.json"), "footer"),
              "\"  6 files      Tagged 0 bytes   \"");
}

// Srt on sorts what is listed at once and keeps the cursor; off, the directory is read again
// in its own order and the cursor goes back to the first entry.
TEST(PanelKeys, SortOnSortsAtOnceSortOffRescans) {
    KeysDirectory dir("sort");
    dir.set_ini_line("Indicators", "Indicators = 1 0 0 1 1");
    ASSERT_EQ(dir.run_in_work("wait 1\nstate disk.json\nkey Right\nkey Right\nkey Right\nkey <\n"
                              "state sorted.json\nkey <\nstate again.json\n"),
              0);
    const std::vector<std::string> disk = cells_of(dir.state("disk.json"));
    const std::vector<std::string> sorted = cells_of(dir.state("sorted.json"));
    EXPECT_EQ(disk[1], "..");
    EXPECT_EQ(disk[2], "-old");
    EXPECT_EQ(sorted[1], "-old");
    EXPECT_EQ(sorted[2], "..");
    EXPECT_EQ(json_member(dir.state("sorted.json"), "current_entry"), "4");
    EXPECT_EQ(cells_of(dir.state("again.json")), disk);
    EXPECT_EQ(json_member(dir.state("again.json"), "current_entry"), "1");
}

// The names of a dump's tagged entries, in slot order.
std::vector<std::string> tagged_in(const std::string& json) {
    std::vector<std::string> names;
    const std::regex entry("\"name\":\"([^\"]*)\",\"kind\":[0-9]+,\"size\":[0-9]+,\"tag\":3");
    for (std::sregex_iterator i(json.begin(), json.end(), entry), end; i != end; ++i)
        names.push_back((*i)[1]);
    return names;
}

// The tags go with their files when Srt sorts the listing, and the cursor stays.
TEST(PanelKeys, SortOnKeepsTags) {
    KeysDirectory dir("sort_tags");
    dir.set_ini_line("Indicators", "Indicators = 1 0 0 1 1");
    ASSERT_EQ(dir.run_in_work("wait 1\nstate disk.json\n"), 0);
    // Right to the first file, then x twice: the first two files in the directory's order.
    std::string script = "wait 1\n";
    for (int i = 1; i < std::stoi(json_member(dir.state("disk.json"), "first_file")); ++i)
        script += "key Right\n";
    ASSERT_EQ(
        dir.run_in_work(script + "key x\nkey x\nstate tagged.json\nkey <\nstate sorted.json\n"), 0);
    const std::string tagged = dir.state("tagged.json"), sorted = dir.state("sorted.json");
    std::vector<std::string> before = tagged_in(tagged), after = tagged_in(sorted);
    ASSERT_EQ(before.size(), 2u);
    std::sort(before.begin(), before.end());
    EXPECT_EQ(after, before) << "sorted by name, the same two files tagged";
    EXPECT_EQ(json_member(sorted, "tagged_bytes"), "8");
    EXPECT_EQ(json_member(sorted, "current_entry"), json_member(tagged, "current_entry"));
    EXPECT_NE(cells_of(sorted), cells_of(tagged)) << "the listing was sorted";
}

// Space moves the cursor to the first entry; Ctrl-A and Ctrl-F keep it where it was.
TEST(PanelKeys, WhereTheCursorGoesAfterAppAndFil) {
    const std::pair<const char*, const char*> cases[] = {
        {"space", "1"}, {"Ctrl-A", "4"}, {"Tab", "4"}, {"e", "1"}};
    for (const auto& [key, entry] : cases) {
        KeysDirectory dir(std::string("cursor_") + key);
        ASSERT_EQ(dir.run_in_work("wait 1\nkey Right\nkey Right\nkey Right\nkey " +
                                  std::string(key) + "\nstate s.json\n"),
                  0);
        EXPECT_EQ(json_member(dir.state("s.json"), "current_entry"), entry) << key;
    }
}

TEST(PanelKeys, AnEmptyDirectoryWithDirAndAppOffShowsOnlyTheDrives) {
    PanelDirectory dir("empty", 0);
    fs::create_directories(dir.work() / "EMPTY");
    fs::create_directories(dir.root() / "floppy");
    dir.set_ini_line("Mask", "Mask = 1 1 1 1 1 0");
    dir.set_ini_line("Indicators", "Indicators = 1 0 0 0 1");
    ASSERT_EQ(dir.run_as((dir.work() / "EMPTY").string(),
                         (dir.program() / "ov").string() +
                             " --drive A:=" + (dir.root() / "floppy").string(),
                         "wait 1\nstate s.json\nshot s.png\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string json = dir.state("s.json");
    std::vector<std::string> cells = cells_of(json);
    ASSERT_EQ(cells.size(), 36u);
    EXPECT_EQ(cells[0], "A:");
    EXPECT_EQ(cells[1], "C:");
    for (size_t i = 2; i < cells.size(); ++i)
        EXPECT_EQ(cells[i], "") << i;
    EXPECT_EQ(json_member(json, "first_shown"), "1");
    EXPECT_EQ(json_member(json, "first_dir"), "3");
    EXPECT_EQ(json_member(json, "entry_count"), "3");
    EXPECT_EQ(json_member(json, "status_line"), "\"C:\\\\WORK\\\\EMPTY\"");
    // The floppy picture for A:, the fixed disk for C:.
    Shot shot;
    ASSERT_TRUE(dir.shot("s.png", shot));
    int w = 0, h = 0;
    const std::vector<int> floppy = library_picture(0, 2, w, h);
    EXPECT_TRUE(shows_picture(shot, DEFAULT_SCHEME, 40, 124 - h + 1, floppy, w, h));
    const std::vector<int> disk = library_picture(1, 2, w, h);
    EXPECT_TRUE(shows_picture(shot, DEFAULT_SCHEME, 144, 124 - h + 1, disk, w, h));
}

struct DriveCase {
    const char* name;
    const char* mapped;  // the platform's --drive options
    const char* key;
    const char* path;  // current_path afterwards
    const char* space;
    std::vector<std::string> listed;  // entries listed afterwards
};

TEST(PanelKeys, DriveLettersWithAndWithoutMappedDrives) {
    const DriveCase cases[] = {
        {"a_mapped", "--drive A:=@/floppy", "A", "A:\\\\", nullptr, {"disk.txt", "A:", "C:"}},
        {"a_unmapped", "", "A", "C:\\\\WORK", nullptr, {"note.txt", "C:"}},
        {"h_mapped", "--drive H:=@/h", "H", "H:\\\\", nullptr, {"hfile.txt", "C:"}},
        {"h_unmapped", "", "H", "C:\\\\WORK", nullptr, {"note.txt", "C:"}},
        // A mapped drive whose directory is missing becomes current and lists nothing.
        {"d_missing",
         "--drive D:=@/gone",
         "D",
         "D:\\\\",
         "\"         0 free          0 k    \"",
         {"C:", "D:"}},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeysDirectory dir(std::string("drive_") + c.name);
        fs::create_directories(dir.root() / "floppy");
        fs::create_directories(dir.root() / "h");
        dir.write(dir.root() / "floppy" / "DISK.TXT", "x");
        dir.write(dir.root() / "h" / "HFILE.TXT", "x");
        std::string options = c.mapped;
        const size_t at = options.find('@');
        if (at != std::string::npos) options.replace(at, 1, dir.root().string());
        ASSERT_EQ(
            dir.run_in_work("wait 1\nkey " + std::string(c.key) + "\nstate s.json\n", options), 0)
            << dir.read(dir.root() / "stderr.txt");
        const std::string json = dir.state("s.json");
        EXPECT_EQ(json_member(json, "current_path"), "\"" + std::string(c.path) + "\"");
        EXPECT_EQ(json_member(json, "status_line"), "\"" + std::string(c.path) + "\"");
        for (const std::string& name : c.listed)
            EXPECT_TRUE(lists(json, name)) << name << " in " << json;
        if (c.space != nullptr) {
            EXPECT_EQ(json_member(json, "title_space"), c.space);
            EXPECT_EQ(json_member(json, "entry_count"), "3") << "the two drives only";
        }
    }
}

// The text view settles a background of 3 to 4; F2 then writes 4 in its place and changes
// nothing else of the file.
TEST(PanelKeys, F2WritesTheSettledTextColours) {
    PanelDirectory dir("settled", 3);
    const std::string colors = "Colors = 2 0 4 15 0 7 3 2 0 42 0 6 3 0 3 4 7 2 0 4 2 0 2 0 7 0";
    dir.set_ini_line("Colors", colors);
    dir.set_ini_line("Indicators", "Indicators = 0 0 0 1 1");
    const std::string before = dir.read(dir.program() / "OV.INI");
    ASSERT_EQ(dir.run_in_work("wait 1\nkey F2\n"), 0);
    std::string expected = before;
    const std::string settled = "Colors = 2 0 4 15 0 7 3 2 0 42 0 6 4 0 3 4 7 2 0 4 2 0 2 0 7 0";
    expected.replace(expected.find(colors), colors.size(), settled);
    EXPECT_EQ(dir.read(dir.program() / "OV.INI"), expected);
}

// The shipped OV.INI lists files of every kind.
TEST(PanelKeys, TheShippedConfigurationListsEveryFile) {
    KeysDirectory dir("shipped");
    ASSERT_EQ(dir.run_in_work("wait 1\nstate s.json\n"), 0);
    const std::string json = dir.state("s.json");
    for (const char* name : {"note.txt", "old.lzh", "game.exe", "pack.zip", "alpha"})
        EXPECT_TRUE(lists(json, name)) << name;
    EXPECT_EQ(json_member(json, "mask"), "[1,1,1,1,1,1]");
}

}  // namespace
