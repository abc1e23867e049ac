// The file panel in pixels, through the real program: the icon grid's pictures, labels,
// frames and highlight; the text list's cells of every kind, the sixth column, the long lines,
// the scroll bar and the footer; the top bar's frames and lamps; the status line and the free
// space in the title bar. In the default and a changed colour scheme, in both menu-bar looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "panel_support.h"

namespace {

using namespace panel_test;

constexpr int BLACK = 0, GREY = 7, DARK_GREY = 8, WHITE = 15;

struct Look {
    const Scheme* scheme;
    int bar_design;
};

class PanelPixels : public testing::TestWithParam<Look> {
  protected:
    const Scheme& scheme() const { return *GetParam().scheme; }
    Rgb colour(int index) const { return shown_index(scheme(), index); }
    Rgb bar_background() const {
        return GetParam().bar_design == 1 ? palette_colour(WHITE) : colour(scheme().panel);
    }
    Rgb bar_text() const {
        return GetParam().bar_design == 1 ? palette_colour(BLACK) : colour(scheme().panel_text);
    }

    // The panel directory with the scheme and the given panel switches; the script starts in
    // the chosen look of the menu bar.
    std::unique_ptr<PanelDirectory> prepare(const std::string& name, const std::string& lamps,
                                            const std::string& mask = "Mask = 1 1 1 1 1 1") {
        auto dir = std::make_unique<PanelDirectory>(name + "_" + scheme().name +
                                                    std::to_string(GetParam().bar_design));
        if (scheme().colors_line != nullptr) dir->set_ini_line("Colors", scheme().colors_line);
        dir->set_ini_line("Indicators", "Indicators = " + lamps);
        dir->set_ini_line("Mask", mask);
        return dir;
    }
    std::string start() const { return GetParam().bar_design == 1 ? "key Alt-W\n" : "wait 1\n"; }

    void run(const PanelDirectory& dir, const std::string& script) const {
        ASSERT_EQ(dir.run_in_work(start() + script), 0) << dir.read(dir.root() / "stderr.txt");
    }

    // The status line: its bar, and the path "C:\WORK" from x 9 in its text colour.
    void expect_status_line(const Shot& shot, int bar, int ink) const {
        EXPECT_EQ(shot.at(300, 465), colour(bar));
        EXPECT_EQ(shot.at(300, 479), colour(bar));
        EXPECT_GT(count_in(shot, 9, 465, 64, 479, colour(ink)), 20);
        EXPECT_TRUE(only(shot, 65, 465, 639, 479, {colour(bar)}));
    }

    // The free space from x 272: bright glyphs over black ones a pixel lower right.
    void expect_title_space(const Shot& shot) const {
        const Rgb title = colour(scheme().title), dark = palette_colour(BLACK);
        const Rgb light = colour(bright(scheme().title));
        int bright_pixels = 0, left = 640;
        for (int y = 1; y <= 17; ++y) {
            for (int x = 272; x <= 506; ++x) {
                const Rgb p = shot.at(x, y);
                if (p == light) {
                    ++bright_pixels;
                    left = std::min(left, x);
                    const Rgb below = shot.at(x + 1, y + 1);
                    EXPECT_TRUE(below == dark || below == light) << x << "," << y;
                } else {
                    EXPECT_TRUE(p == dark || p == title) << x << "," << y;
                }
            }
        }
        EXPECT_GT(bright_pixels, 100);
        EXPECT_GE(left, 273) << "the bright copy's glyphs start one pixel right of x 272";
        EXPECT_GT(count_in(shot, 274, 2, 506, 17, dark), 100);
    }

    // Filter cell i is framed from (9 + 32 i, 23) to (38 + 32 i, 39).
    void expect_frame(const Shot& shot, int i, bool on) const {
        const Rgb want = on ? palette_colour(BLACK) : bar_background();
        const int x = 9 + 32 * i;
        for (const auto& [px, py] : {std::pair{x, 23},
                                     {x + 29, 23},
                                     {x, 39},
                                     {x + 29, 39},
                                     {x + 14, 23},
                                     {x, 31},
                                     {x + 29, 31},
                                     {x + 14, 39}})
            EXPECT_EQ(shot.at(px, py), want) << "cell " << i << " at " << px << "," << py;
    }

    // Lamp i at x = 236 + 48 i: black frame, square in the bar's background, the light inside.
    void expect_lamp(const Shot& shot, int i, bool on) const {
        const int x = 236 + 48 * i;
        for (const auto& [px, py] : {std::pair{x, 24}, {x + 12, 24}, {x, 36}, {x + 12, 36}})
            EXPECT_EQ(shot.at(px, py), palette_colour(BLACK)) << "lamp " << i;
        EXPECT_EQ(shot.at(x + 1, 25), bar_background()) << "lamp " << i;
        EXPECT_EQ(shot.at(x + 11, 35), bar_background()) << "lamp " << i;
        EXPECT_EQ(shot.at(x + 2, 30), bar_background()) << "lamp " << i;
        const Rgb light = palette_colour(on ? 10 : 2);
        EXPECT_TRUE(only(shot, x + 3, 27, x + 9, 33, {light})) << "lamp " << i << " on " << on;
        EXPECT_EQ(shot.at(x + 10, 30), bar_background()) << "lamp " << i;
    }
};

// Cell k, r of the icon grid: the picture area from (40 + 104 k, 92 + 64 r), the label row
// from y 128 + 64 r, the frame from (6 + 104 k, 83 + 64 r) to (106 + 104 k, 144 + 64 r).
struct IconCell {
    int k, r;
    int picture_x() const { return 40 + 104 * k; }
    int picture_bottom() const { return 124 + 64 * r; }
    int label_y() const { return 128 + 64 * r; }
    int strip_x() const { return 8 + 104 * k; }
};

TEST_P(PanelPixels, IconGridCellsFirstAndLast) {
    auto dir = prepare("icons", "1 1 0 1 1");
    // The cursor starts on C: (cell 0); PgDn moves it to the page's last entry (cell 35).
    run(*dir, "shot first.png\nkey PgDn\nshot last.png\nstate s.json\n");
    Shot first, last;
    ASSERT_TRUE(dir->shot("first.png", first));
    ASSERT_TRUE(dir->shot("last.png", last));
    const std::string json = dir->state("s.json");
    EXPECT_EQ(json_member(json, "current_entry"), "36");
    EXPECT_NE(json.find("\"cells\":[\"C:\",\"..\",\"alpha\",\"beta\",\"f000.txt\""),
              std::string::npos);
    EXPECT_NE(json.find("\"f031.txt\"]"), std::string::npos) << "cell 35 is the 36th entry";

    const Rgb desktop = colour(scheme().desktop), ink = colour(scheme().icon_text);
    const IconCell cell0{0, 0}, cell35{5, 5};
    struct Expect {
        IconCell cell;
        int slot;         // the picture's library slot: 1 a fixed disk, 6 a document
        int name_length;  // "C:", "f031.txt"
    };
    for (const Expect& e : {Expect{cell0, 1, 2}, Expect{cell35, 6, 8}}) {
        int w = 0, h = 0;
        const std::vector<int> picture = library_picture(e.slot, scheme().desktop, w, h);
        ASSERT_EQ(w, 32);
        for (const Shot* shot : {&first, &last}) {
            EXPECT_TRUE(shows_picture(*shot, scheme(), e.cell.picture_x(),
                                      e.cell.picture_bottom() - h + 1, picture, w, h))
                << "cell " << e.cell.k << "," << e.cell.r;
            EXPECT_TRUE(only(*shot, e.cell.picture_x(), e.cell.picture_bottom() - 32,
                             e.cell.picture_x() + 31, e.cell.picture_bottom() - 32, {desktop}))
                << "the picture area is cleared from its top row";
            // Untagged: the frame is drawn in the Desktop colour.
            const int fx = 6 + 104 * e.cell.k, fy = 83 + 64 * e.cell.r;
            EXPECT_TRUE(only(*shot, fx, fy, fx + 100, fy, {desktop}));
            EXPECT_TRUE(only(*shot, fx, fy + 61, fx + 100, fy + 61, {desktop}));
            EXPECT_TRUE(only(*shot, fx, fy, fx, fy + 61, {desktop}));
        }
        // The name centred from column 8 + 13 k - length / 2: its cells, nothing beside them.
        const int name_x = 8 * (7 + 13 * e.cell.k - e.name_length / 2);
        const int name_end = name_x + 8 * e.name_length - 1;
        const int y = e.cell.label_y(), sx = e.cell.strip_x();
        // Cell 0 is highlighted in the first shot, cell 35 in the last.
        const bool first_cell = e.cell.k == 0;
        const Shot& plain_shot = first_cell ? last : first;
        const Shot& lit_shot = first_cell ? first : last;
        EXPECT_GT(count_in(plain_shot, name_x, y, name_end, y + 15, ink), 10);
        EXPECT_TRUE(only(plain_shot, sx, y, name_x - 1, y + 15, {desktop}));
        EXPECT_TRUE(only(plain_shot, name_end + 1, y, sx + 95, y + 15, {desktop}));
        // Highlighted: the twelve cells in Icon text, the name in the Desktop colour.
        EXPECT_GT(count_in(lit_shot, name_x, y, name_end, y + 15, desktop), 10);
        EXPECT_TRUE(only(lit_shot, sx, y, name_x - 1, y + 15, {ink}));
        EXPECT_TRUE(only(lit_shot, name_end + 1, y, sx + 95, y + 15, {ink}));
        EXPECT_TRUE(only(lit_shot, sx, y, sx + 95, y + 15, {ink, desktop}));
    }

    expect_status_line(first, scheme().message_bar, scheme().message_text);
    expect_title_space(first);
    EXPECT_NE(json_member(json, "title_space").find(" free "), std::string::npos);
    // Every filter on; lamps Ico, Srt, App and Fil on, Ext off.
    for (int i = 0; i < 6; ++i)
        expect_frame(first, i, true);
    const bool lamps[] = {true, true, false, true, true};
    for (int i = 0; i < 5; ++i)
        expect_lamp(first, i, lamps[i]);
    // The labels in the bar's text colour, the tool selector beside them.
    EXPECT_GT(count_in(first, 10, 23, 200, 38, bar_text()), 100);
    EXPECT_GT(count_in(first, 208, 23, 440, 38, bar_text()), 50);
    EXPECT_GT(count_in(first, 463, 22, 610, 40, palette_colour(BLACK)), 50);
}

// The text list: C:, "..", alpha, beta and the files down the columns from y 96.
TEST_P(PanelPixels, TextCellsOfEveryKind) {
    auto dir = prepare("text", "0 1 0 1 1");
    run(*dir,
        "shot drive.png\nkey Down\nkey Down\nshot dir.png\nkey Down\nkey Down\nshot file.png\n"
        "state s.json\n");
    Shot drive_lit, dir_lit, file_lit;
    ASSERT_TRUE(dir->shot("drive.png", drive_lit));
    ASSERT_TRUE(dir->shot("dir.png", dir_lit));
    ASSERT_TRUE(dir->shot("file.png", file_lit));
    const int bg_index = scheme().text_background;
    const Rgb bg = colour(bg_index), ink = colour(scheme().text_ink);

    // The drive: a blank cell, the hard disk picture at x 16 on its rows 96-109, the letter at
    // x 56; highlighted, the first 14 characters inverted.
    int w = 0, h = 0;
    const std::vector<int> disk = drive_picture(false, bg_index, w, h);
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 14);
    EXPECT_TRUE(shows_picture(dir_lit, scheme(), 16, 96, disk, w, h));
    EXPECT_GT(count_in(dir_lit, 56, 96, 63, 111, ink), 10) << "the letter C";
    EXPECT_TRUE(only(dir_lit, 8, 96, 15, 111, {bg}));
    EXPECT_TRUE(only(dir_lit, 64, 96, 119, 111, {bg}));
    EXPECT_TRUE(only(drive_lit, 64, 96, 119, 111, {colour(bg_index ^ 15)}));
    EXPECT_EQ(drive_lit.at(10, 110), colour(bg_index ^ 15));
    EXPECT_EQ(drive_lit.at(120, 100), bg) << "the inversion stops after 14 characters";

    // A directory: a grey box of 14 characters, white top and left, dark grey bottom and
    // right, the name in black one character in. alpha is on row 3 (y 128).
    const int y = 128;
    for (const Shot* shot : {&drive_lit, &file_lit}) {
        EXPECT_EQ(shot->at(8, y), palette_colour(WHITE));
        EXPECT_EQ(shot->at(60, y), palette_colour(WHITE));
        EXPECT_EQ(shot->at(8, y + 8), palette_colour(WHITE));
        EXPECT_EQ(shot->at(60, y + 15), palette_colour(DARK_GREY));
        EXPECT_EQ(shot->at(119, y + 8), palette_colour(DARK_GREY));
        EXPECT_EQ(shot->at(100, y + 8), palette_colour(GREY));
        EXPECT_GT(count_in(*shot, 16, y + 1, 55, y + 14, palette_colour(BLACK)), 20) << "alpha";
        EXPECT_TRUE(only(*shot, 56, y + 1, 118, y + 14, {palette_colour(GREY)}));
        EXPECT_EQ(shot->at(120, y + 8), bg);
    }
    // Highlighted, the box is inverted: grey 7 becomes 8, white black.
    EXPECT_EQ(dir_lit.at(100, y + 8), palette_colour(GREY ^ 15));
    EXPECT_EQ(dir_lit.at(8, y), palette_colour(BLACK));
    EXPECT_EQ(dir_lit.at(119, y + 8), palette_colour(DARK_GREY ^ 15));

    // A file: " f000.txt" on row 5 (y 160); highlighted, the 14 characters exchange colours.
    const int fy = 160;
    for (const Shot* shot : {&drive_lit, &dir_lit}) {
        EXPECT_GT(count_in(*shot, 16, fy, 79, fy + 15, ink), 30);
        EXPECT_TRUE(only(*shot, 8, fy, 15, fy + 15, {bg}));
        EXPECT_TRUE(only(*shot, 80, fy, 119, fy + 15, {bg}));
    }
    EXPECT_GT(count_in(file_lit, 16, fy, 79, fy + 15, bg), 30);
    EXPECT_TRUE(only(file_lit, 8, fy, 15, fy + 15, {ink}));
    EXPECT_TRUE(only(file_lit, 80, fy, 119, fy + 15, {ink}));

    // Columns 112 pixels apart: the 22nd entry (f017.txt) heads the second column.
    EXPECT_GT(count_in(drive_lit, 128, 96, 191, 111, ink), 30);
    // The sixth column, 5 characters from x 568: " f101", the 106th entry; nothing after it.
    EXPECT_GT(count_in(drive_lit, 576, 96, 607, 111, ink), 20);
    EXPECT_TRUE(only(drive_lit, 568, 96, 575, 111, {bg}));
    EXPECT_TRUE(only(drive_lit, 608, 80, 621, 447, {bg}));
    const std::string json = dir->state("s.json");
    EXPECT_NE(json.find("\"f100.txt\",\"f101\",\"f102\""), std::string::npos)
        << "page position 104 is whole, 105 and on show four characters";

    // The scroll bar: its outline at x 622 from y 79 to 463, the track from y 97 to 431
    // (thumb and track in grey), the arrow buttons at its ends.
    for (int yy : {79, 96, 200, 431, 463})
        EXPECT_EQ(drive_lit.at(622, yy), palette_colour(BLACK)) << yy;
    EXPECT_EQ(drive_lit.at(639, 300), palette_colour(BLACK));
    EXPECT_TRUE(only(drive_lit, 624, 200, 637, 440, {palette_colour(GREY)}));
    EXPECT_EQ(drive_lit.at(630, 96), palette_colour(BLACK)) << "the line above the track";
    EXPECT_EQ(drive_lit.at(630, 447), palette_colour(BLACK)) << "the line below the track";
    EXPECT_FALSE(only(drive_lit, 623, 80, 638, 95, {palette_colour(GREY)})) << "the up button";
    EXPECT_FALSE(only(drive_lit, 623, 448, 638, 462, {palette_colour(GREY)})) << "the down button";
    // The thumb at entry 1 of 135: 1 x 334 div 134 = 2 pixels down the track.
    EXPECT_EQ(drive_lit.at(623, 99), palette_colour(WHITE));
    EXPECT_EQ(drive_lit.at(630, 98), palette_colour(BLACK));

    // The footer at (8, 448): "130 files      Tagged 0 bytes   ".
    EXPECT_EQ(json_member(json, "footer"), "\"130 files      Tagged 0 bytes   \"");
    EXPECT_GT(count_in(drive_lit, 9, 448, 264, 463, ink), 100);
    EXPECT_TRUE(only(drive_lit, 8, 448, 271, 463, {bg, ink}));
    EXPECT_TRUE(only(drive_lit, 272, 448, 600, 463, {bg}));

    expect_status_line(drive_lit, scheme().dir_message_bar, scheme().dir_message_text);
    expect_title_space(drive_lit);
    expect_lamp(drive_lit, 0, false);  // Ico off in the text view
    expect_lamp(drive_lit, 2, false);
}

// Ext on: one column of long lines; moving the highlight leaves the scroll bar's edge whole.
TEST_P(PanelPixels, LongLinesAndTheScrollBarEdge) {
    auto dir = prepare("long", "0 1 1 1 1");
    run(*dir,
        "key Down\nkey Down\nkey Down\nkey Down\nshot lit.png\nkey Down\nshot on.png\n"
        "state s.json\n");
    Shot lit, on;
    ASSERT_TRUE(dir->shot("lit.png", lit));
    ASSERT_TRUE(dir->shot("on.png", on));
    const Rgb bg = colour(scheme().text_background), ink = colour(scheme().text_ink);
    const int fy = 160;  // f000.txt
    // " f000.txt             1  dd Mmm yyy    Text file": the size, the date, the description.
    EXPECT_GT(count_in(on, 16, fy, 79, fy + 15, ink), 30);
    EXPECT_GT(count_in(on, 176, fy, 191, fy + 15, ink), 5) << "the size 1";
    EXPECT_GT(count_in(on, 208, fy, 303, fy + 15, ink), 40) << "the date";
    EXPECT_GT(count_in(on, 320, fy, 391, fy + 15, ink), 30) << "Text file";
    EXPECT_TRUE(only(on, 392, fy, 621, fy + 15, {bg}));
    EXPECT_TRUE(only(lit, 392, fy, 621, fy + 15, {ink})) << "the highlight covers the line";
    for (const Shot* shot : {&lit, &on}) {
        for (int yy = fy; yy < fy + 32; ++yy) {
            EXPECT_EQ(shot->at(622, yy), palette_colour(BLACK)) << yy;
            EXPECT_EQ(shot->at(623, yy), palette_colour(GREY)) << yy;
        }
    }
    const std::string json = dir->state("s.json");
    EXPECT_NE(json.find("\"f000.txt             1  "), std::string::npos) << json;
    EXPECT_NE(json.find("Text file\""), std::string::npos);
    EXPECT_EQ(json_member(json, "view"), "\"text\"");
}

TEST_P(PanelPixels, FramesAndLampsFollowTheSwitches) {
    struct Case {
        const char* mask;
        bool cells[6];  // exe, com, bat, any, dir, the user extension
        const char* lamps;
        bool lit[5];  // Ico, Srt, Ext, App, Fil
    };
    const Case cases[] = {
        {"Mask = 1 0 1 0 1 0",
         {true, false, true, true, false, false},
         "1 0 1 0 1",
         {true, false, true, false, true}},
        {"Mask = 0 1 0 1 0 1",
         {false, true, false, false, true, true},
         "0 1 0 1 0",
         {false, true, false, true, false}},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto dir = prepare("switches" + std::to_string(n++), c.lamps, c.mask);
        run(*dir, "shot bar.png\n");
        Shot shot;
        ASSERT_TRUE(dir->shot("bar.png", shot));
        for (int i = 0; i < 6; ++i)
            expect_frame(shot, i, c.cells[i]);
        // Alt-W restarts the loop, and every restart turns Fil on.
        for (int i = 0; i < 5; ++i)
            expect_lamp(shot, i, c.lit[i] || (i == 4 && GetParam().bar_design == 1));
    }
}

// A tagged file: framed in the Icon text colour in the grid; in the text list on cyan (3), and
// highlighted in light cyan (11) on the list's text colour.
TEST_P(PanelPixels, TaggedFilesFramedAndOnCyan) {
    auto dir = prepare("tagged", "1 1 0 1 1");
    // The cursor starts on C:; f000.txt is cell 4. x tags it and moves on to f001.txt.
    run(*dir,
        "key Right\nkey Right\nkey Right\nkey Right\nkey x\nshot icons.png\nstate s.json\n"
        "key Tab\nshot text.png\nkey Up\nshot lit.png\n");
    Shot icons, text, lit;
    ASSERT_TRUE(dir->shot("icons.png", icons));
    ASSERT_TRUE(dir->shot("text.png", text));
    ASSERT_TRUE(dir->shot("lit.png", lit));
    const std::string json = dir->state("s.json");
    EXPECT_NE(json.find("\"name\":\"f000.txt\",\"kind\":0,\"size\":1,\"tag\":3"),
              std::string::npos);
    EXPECT_EQ(json_member(json, "current_entry"), "6") << "the cursor moved on";
    EXPECT_EQ(json_member(json, "tagged_bytes"), "1");

    const Rgb desktop = colour(scheme().desktop), ink = colour(scheme().icon_text);
    for (const auto& [k, framed] : {std::pair{4, ink}, {5, desktop}}) {
        const int fx = 6 + 104 * k, fy = 83;
        EXPECT_TRUE(only(icons, fx, fy, fx + 100, fy, {framed})) << "cell " << k;
        EXPECT_TRUE(only(icons, fx, fy + 61, fx + 100, fy + 61, {framed})) << "cell " << k;
        EXPECT_TRUE(only(icons, fx, fy, fx, fy + 61, {framed})) << "cell " << k;
        EXPECT_TRUE(only(icons, fx + 100, fy, fx + 100, fy + 61, {framed})) << "cell " << k;
    }

    // f000.txt on row 5 (y 160): " f000.txt" in the list's text colour on cyan.
    const Rgb list_ink = colour(scheme().text_ink);
    const int y = 160;
    EXPECT_GT(count_in(text, 16, y, 79, y + 15, list_ink), 30);
    EXPECT_TRUE(only(text, 8, y, 15, y + 15, {palette_colour(3)}));
    EXPECT_TRUE(only(text, 80, y, 119, y + 15, {palette_colour(3)}));
    EXPECT_TRUE(only(text, 80, y + 32, 119, y + 47, {colour(scheme().text_background)}))
        << "f002.txt is not tagged";
    // Highlighted: light cyan on the text colour.
    EXPECT_GT(count_in(lit, 16, y, 79, y + 15, palette_colour(11)), 30);
    EXPECT_TRUE(only(lit, 8, y, 15, y + 15, {list_ink}));
    EXPECT_TRUE(only(lit, 80, y, 119, y + 15, {list_ink}));
}

INSTANTIATE_TEST_SUITE_P(Looks, PanelPixels,
                         testing::Values(Look{&DEFAULT_SCHEME, 0}, Look{&DEFAULT_SCHEME, 1},
                                         Look{&CHANGED_SCHEME, 0}, Look{&CHANGED_SCHEME, 1}),
                         [](const testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.scheme->name) + "Bar" +
                                    std::to_string(info.param.bar_design);
                         });

// With the OV.APP that ships, the icon bar leads the panel: each icon in its cell with the
// first frame of its own picture slot, its title under it; in the text list " Help" and so on.
TEST(PanelIcons, IconBarSlotsShowTheirOwnPictures) {
    PanelDirectory dir("icon_bar", 3);
    fs::copy_file(fs::path(OV_BINARY_DIR) / "OV.APP", dir.program() / "OV.APP");
    dir.set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    ASSERT_EQ(
        dir.run_in_work("wait 1\nshot icons.png\nstate icons.json\nkey Tab\nstate text.json\n"), 0);
    const std::string json = dir.state("icons.json");
    const std::string icons = json_member(json, "icons");
    ASSERT_NE(icons.find("\"slot\":2,"), std::string::npos) << "two icons at least: " << icons;
    Shot shot;
    ASSERT_TRUE(dir.shot("icons.png", shot));
    for (int slot : {1, 2}) {
        const size_t at = icons.find("\"slot\":" + std::to_string(slot) + ",");
        const size_t picture = icons.find("\"picture\":", at);
        ASSERT_NE(picture, std::string::npos);
        const int library_slot = std::atoi(icons.c_str() + picture + 10);
        int w = 0, h = 0;
        const std::vector<int> indices = library_picture(library_slot, 2, w, h);
        const int k = slot - 1;  // cells 0 and 1
        EXPECT_TRUE(shows_picture(shot, DEFAULT_SCHEME, 40 + 104 * k, 124 - h + 1, indices, w, h))
            << "icon " << slot << ", picture slot " << library_slot;
    }
    const size_t title = icons.find("\"title\":\"");
    ASSERT_NE(title, std::string::npos);
    const std::string first = icons.substr(title + 9, icons.find('"', title + 9) - title - 9);
    EXPECT_NE(json.find("\"cells\":[\"" + first + "\""), std::string::npos) << json;
    EXPECT_NE(dir.state("text.json").find("\"cells\":[\"" + first + "\""), std::string::npos);
}

// Font1 = 1 draws the icon labels in the big font, bolder than the DOS font, in the same place.
TEST(PanelFont, BigFontLabels) {
    int ink[2] = {0, 0}, lit[2] = {0, 0};
    for (int font : {0, 1}) {
        PanelDirectory dir("font" + std::to_string(font), 3);
        dir.set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
        dir.set_ini_line("Font1", "Font1 = " + std::to_string(font));
        ASSERT_EQ(dir.run_in_work("wait 1\nshot f.png\n"), 0);
        Shot shot;
        ASSERT_TRUE(dir.shot("f.png", shot));
        // Cell 2, alpha: five characters from column 8 + 26 - 2.
        const int x = 8 * (7 + 26 - 2);
        ink[font] = count_in(shot, x, 128, x + 39, 143, palette_colour(0));
        EXPECT_TRUE(only(shot, 216, 128, x - 1, 143, {shown(0, 42, 0)})) << font;
        EXPECT_TRUE(only(shot, x + 40, 128, 311, 143, {shown(0, 42, 0)})) << font;
        // Cell 0, C: under the cursor: the name in the Desktop colour on black, x 48 to 63.
        lit[font] = count_in(shot, 48, 128, 63, 143, shown(0, 42, 0));
        EXPECT_TRUE(only(shot, 8, 128, 47, 143, {palette_colour(0)})) << font;
    }
    EXPECT_GT(ink[0], 20);
    EXPECT_GT(ink[1], ink[0] + 20) << "two-pixel strokes";
    EXPECT_GT(lit[0], 10);
    EXPECT_GT(lit[1], lit[0] + 5) << "the highlighted label in the big font too";
}

// "Text dir bckgrnd" 3 is the tag colour: the list is drawn on 4. A text colour equal to the
// background makes it black on white.
TEST(PanelColours, TheTextViewSettlesItsColours) {
    struct Case {
        const char* colors;
        int background, ink;
    };
    const Case cases[] = {
        {"Colors = 2 0 4 15 0 7 3 2 0 42 0 6 3 0 3 4 7 2 0 4 2 0 2 0 7 0", 4, 0},
        {"Colors = 2 0 4 15 0 7 3 2 0 42 0 6 5 5 3 4 7 2 0 4 2 0 2 0 7 0", 15, 0},
        {"Colors = 2 0 4 15 0 7 3 2 0 42 0 6 3 4 3 4 7 2 0 4 2 0 2 0 7 0", 15, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        PanelDirectory dir("settle" + std::to_string(n++), 3);
        dir.set_ini_line("Colors", c.colors);
        dir.set_ini_line("Indicators", "Indicators = 0 1 0 1 1");
        ASSERT_EQ(dir.run_in_work("wait 1\nshot t.png\n"), 0);
        Shot shot;
        ASSERT_TRUE(dir.shot("t.png", shot));
        EXPECT_EQ(shot.at(300, 300), palette_colour(c.background)) << c.colors;
        EXPECT_EQ(shot.at(10, 300), palette_colour(c.background)) << c.colors;
        // f000.txt on row 5.
        EXPECT_GT(count_in(shot, 16, 160, 79, 175, palette_colour(c.ink)), 30) << c.colors;
        EXPECT_TRUE(
            only(shot, 8, 160, 119, 175, {palette_colour(c.background), palette_colour(c.ink)}))
            << c.colors;
    }
}

}  // namespace
