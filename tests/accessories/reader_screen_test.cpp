// The reader on the screen, driven by scripted keys and clicks: the tool bar and the path box,
// both colour schemes and the choice kept from one reading to the next, the tool buttons,
// the window menu below the title bar, the two boxes of the title bar; what a click at each
// place gives and the pointer's shape there; a file that cannot be opened.
#include <string>
#include <vector>

#include "accessories/reader.h"
#include "files/ini.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "tests/support/temp_drive.h"
#include "tests/ui/ui_support.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/popup_menu.h"

namespace {

using namespace ui_test;
using pc::HostKey;

class ReaderScreen : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(drive_.map('C'));
        reset_reader_settings();
        clear_screen(5);
    }

    void write(const std::string& name, const std::string& content) { drive_.write(name, content); }

    // Runs the reader on C:\name with the events, calling look(i) as event i is handed over
    // (the screen then shows what the reader drew before it waited).
    template <class Look>
    void read(const std::string& name, std::vector<Event> events, Look look) {
        path_ = "C:\\" + name;
        fe.set(std::move(events));
        fe.on_hand_over([](size_t i, void* data) { (*static_cast<Look*>(data))(i); }, &look);
        read_text_file(path_.c_str());
        fe.on_hand_over(nullptr, nullptr);
        EXPECT_FALSE(fe.starved()) << "the reader waited for more than the script holds";
        EXPECT_TRUE(fe.finished());
        EXPECT_FALSE(reader_state.open);
    }
    void read(const std::string& name, std::vector<Event> events) {
        read(name, std::move(events), [](size_t) {});
    }

    test_support::TempDrive drive_;
    std::string path_;
};

std::string numbered(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST_F(ReaderScreen, ToolBarPathBoxAndTextInBothSchemes) {
    write("NOTES.TXT", "Hello\n\nWorld\n");
    struct Seen {
        bool box_grey, path_black, frame, buttons;
        int green_text, green_other, white_text, white_other, blank_row_ink;
        int top_open;
    } seen{};
    read("NOTES.TXT", {text('t'), key(HostKey::ESCAPE)}, [&](size_t i) {
        if (i == 0) {
            // The grey box around the path, the path in black from x = 497 on row 54.
            seen.box_grey = all(488, 44, 631, 53, 7) && all(488, 70, 631, 75, 7) &&
                            all(488, 44, 496, 75, 7) && all(600, 44, 631, 75, 7);
            seen.path_black = count(497, 54, 592, 69, 0) > 40;
            seen.frame = all(7, 43, 632, 43, 0) && all(7, 43, 7, 76, 0) && all(632, 43, 632, 76, 0);
            // Each tool button's face, its highlight and its black right edge.
            seen.buttons = true;
            for (int b = 0; b < READER_BUTTONS; ++b) {
                seen.buttons = seen.buttons && pixel(48 * b + 8, 60) == 15 &&
                               pixel(48 * b + 55, 60) == 0 && pixel(48 * b + 20, 46) == 7;
            }
            seen.green_text = count(0, 80, 639, 95, 2);
            seen.green_other = (640 * 16) - seen.green_text - count(0, 80, 639, 95, 0);
            seen.blank_row_ink = 640 * 16 - count(0, 96, 639, 111, 0);
            seen.top_open = reader_state.open;
        } else {
            seen.white_text = count(0, 112, 639, 127, 15);
            seen.white_other = (640 * 16) - seen.white_text - count(0, 112, 639, 127, 7);
            EXPECT_TRUE(all(0, 79, 639, 79, 7)) << "the text area starts at row 79";
            EXPECT_TRUE(all(0, 128, 639, 479, 7)) << "below the text, grey";
        }
    });
    EXPECT_TRUE(seen.top_open);
    EXPECT_TRUE(seen.box_grey);
    EXPECT_TRUE(seen.path_black);
    EXPECT_TRUE(seen.frame);
    EXPECT_TRUE(seen.buttons);
    EXPECT_GT(seen.green_text, 40) << "Hello in green";
    EXPECT_EQ(seen.green_other, 0) << "nothing but green on black";
    EXPECT_EQ(seen.blank_row_ink, 0) << "the empty line";
    EXPECT_GT(seen.white_text, 40) << "World in white";
    EXPECT_EQ(seen.white_other, 0) << "nothing but white on grey";
    EXPECT_EQ(reader_settings.reader_white, 1);

    // Reading again keeps the white scheme; t brings the green one back.
    bool white_again = false;
    read("NOTES.TXT", {text('t'), text('q')}, [&](size_t i) {
        if (i == 0) white_again = all(0, 128, 639, 479, 7);
    });
    EXPECT_TRUE(white_again);
    EXPECT_EQ(reader_settings.reader_white, 0);
}

// Clicks, each a press and a release: the reader acts on a click once the button is up, so
// what a click did shows as the event after its release is handed over.
struct Click {
    int x, y;
    int top, skip, white;  // after the click
};

class ReaderClicksOnScreen : public ReaderScreen {
  protected:
    void click_through(const std::string& name, const std::vector<Click>& clicks) {
        std::vector<Event> events;
        for (const Click& c : clicks) {
            events.push_back(press_at(c.x, c.y));
            events.push_back(up());
        }
        events.push_back(key(HostKey::ESCAPE));
        std::vector<Click> seen;
        read(name, events, [&](size_t i) {
            if (i >= 2 && i % 2 == 0)
                seen.push_back({0, 0, reader_state.reader_top, reader_settings.reader_skip,
                                reader_settings.reader_white});
        });
        ASSERT_EQ(seen.size(), clicks.size());
        for (size_t i = 0; i < clicks.size(); ++i) {
            const Click& c = clicks[i];
            EXPECT_EQ(seen[i].top, c.top) << "click " << i << " at " << c.x << "," << c.y;
            EXPECT_EQ(seen[i].skip, c.skip) << "click " << i << " at " << c.x << "," << c.y;
            EXPECT_EQ(seen[i].white, c.white) << "click " << i << " at " << c.x << "," << c.y;
        }
    }
};

TEST_F(ReaderClicksOnScreen, ToolButtonsAndScrollZonesMoveTheText) {
    write("LONG.TXT", numbered(100));
    click_through("LONG.TXT", {
                                  {48 * 4 + 20, 60, 1, 0, 0},   // Down
                                  {48 * 6 + 8, 44, 26, 0, 0},   // PgDn, its top-left pixel
                                  {48 * 3 + 55, 75, 25, 0, 0},  // Up, its bottom-right pixel
                                  {48 * 1 + 30, 50, 0, 0, 0},   // PgUp
                                  {48 * 7 + 30, 50, 75, 0, 0},  // End
                                  {300, 76, 74, 0, 0},          // the up zone
                                  {300, 479, 75, 0, 0},         // the down zone
                                  {639, 300, 75, 1, 0},         // the right zone
                                  {617, 200, 75, 2, 0},
                                  {0, 300, 75, 1, 0},           // the left zone
                                  {48 * 5 + 30, 60, 75, 2, 0},  // Right
                                  {48 * 2 + 30, 60, 75, 1, 0},  // Left
                                  {48 * 0 + 30, 50, 0, 1, 0},   // Home
                                  {48 * 8 + 30, 60, 0, 1, 1},   // the scheme
                                  {300, 300, 0, 1, 1},          // a line linked to nothing
                              });
    EXPECT_EQ(pixel(48 * 4 + 8, 60), 15) << "the pressed button is drawn normal again";
}

TEST_F(ReaderClicksOnScreen, QuitButtonLeaves) {
    write("A.TXT", "a\n");
    read("A.TXT", {press_at(48 * 9 + 30, 60), up()});
}

TEST_F(ReaderScreen, TheWindowMenuBelowTheTitleBar) {
    write("A.TXT", "a\n");
    uint8_t menu_colour = 0, below = 0;
    // Alt-Space opens the full-screen menu at (0, 18) in the title bar's colour; Esc there
    // leaves it and the reader waits again; S opens it too, and its Close leaves the reader.
    read("A.TXT", {alt(HostKey::SPACE), key(HostKey::ESCAPE), text(' '), text('S'), text('c')},
         [&](size_t i) {
             if (i == 1) {
                 menu_colour = pixel(100, 20);
                 below = pixel(100, 18 + 5 * 16 + 2);
             }
         });
    EXPECT_EQ(menu_colour, scheme_colour(COLOUR_TITLE_BAR));
    EXPECT_NE(below, scheme_colour(COLOUR_TITLE_BAR)) << "three items and two empty lines";
    EXPECT_FALSE(menu_state.menu_on_screen) << "the menu's placement is given back";
    EXPECT_EQ(menu_state.menu_y, 22);
}

TEST_F(ReaderScreen, TheTitleBarBoxes) {
    write("A.TXT", "a\n");
    // The box at the left opens the menu (closed here by a click outside it); the close box
    // at the right leaves.
    // (The pointer moves on before each next press: the menu first waits for the release of the
    // click that opened it, and a press handed over meanwhile would count as still held.)
    read("A.TXT", {press_at(5, 5), up(), move(300, 300), press_at(300, 300), up(), move(630, 8),
                   press_at(630, 8), up()});
}

TEST_F(ReaderScreen, AFileThatCannotBeOpenedOpensNoReader) {
    const std::vector<uint8_t> before = screen();
    read("NONE.TXT", {});
    EXPECT_STREQ(last_file_error, "No such file or directory, C:\\NONE.TXT");
    EXPECT_EQ(screen(), before) << "no reader was drawn";
}

struct ClickCase {
    int x, y;
    int16_t code;
    int button;  // -1: none
    int row;
};

TEST(ReaderClicks, WhatEachPlaceGives) {
    const ClickCase cases[] = {
        // The four edge zones, and their inner limits.
        {0, 300, KEY_LEFT, -1, 0},
        {4, 300, KEY_LEFT, -1, 0},
        {5, 300, 99, -1, 18},
        {617, 300, KEY_RIGHT, -1, 0},
        {639, 100, KEY_RIGHT, -1, 0},
        {616, 300, 99, -1, 18},
        {300, 76, KEY_UP, -1, 0},
        {300, 83, KEY_UP, -1, 0},
        {0, 80, KEY_UP, -1, 0},
        {300, 479, KEY_DOWN, -1, 0},
        {639, 479, KEY_DOWN, -1, 0},
        {300, 478, 99, -1, 29},
        // The first text row is no link; the second is.
        {300, 84, 0, -1, 0},
        {300, 95, 0, -1, 0},
        {300, 96, 99, -1, 6},
        // Each tool button's edges.
        {8, 44, KEY_HOME, 0, 0},
        {55, 75, KEY_HOME, 0, 0},
        {56, 44, KEY_PGUP, 1, 0},
        {103, 75, KEY_PGUP, 1, 0},
        {104, 60, KEY_LEFT, 2, 0},
        {151, 60, KEY_LEFT, 2, 0},
        {152, 60, KEY_UP, 3, 0},
        {199, 60, KEY_UP, 3, 0},
        {200, 60, KEY_DOWN, 4, 0},
        {247, 60, KEY_DOWN, 4, 0},
        {248, 60, KEY_RIGHT, 5, 0},
        {295, 60, KEY_RIGHT, 5, 0},
        {296, 60, KEY_PGDN, 6, 0},
        {343, 60, KEY_PGDN, 6, 0},
        {344, 60, KEY_END, 7, 0},
        {391, 60, KEY_END, 7, 0},
        {392, 60, 't', 8, 0},
        {439, 60, 't', 8, 0},
        {440, 44, KEY_ESC, 9, 0},
        {487, 75, KEY_ESC, 9, 0},
        {7, 60, 0, -1, 0},
        {488, 60, 0, -1, 0},
        {300, 43, 0, -1, 0},
        // The title bar's two boxes.
        {0, 0, 83, -1, 0},
        {17, 17, 83, -1, 0},
        {18, 5, 0, -1, 0},
        {5, 18, 0, -1, 0},
        {622, 0, KEY_ESC, -1, 0},
        {639, 17, KEY_ESC, -1, 0},
        {621, 5, 0, -1, 0},
        {630, 18, 0, -1, 0},
    };
    for (const ClickCase& c : cases) {
        const ReaderClick click = reader_click(c.x, c.y);
        EXPECT_EQ(click.code, c.code) << c.x << "," << c.y;
        EXPECT_EQ(click.button, c.button) << c.x << "," << c.y;
        if (c.code == READER_CODE_FOLLOW) {
            EXPECT_EQ(click.row, c.row) << c.x << "," << c.y;
        }
    }
}

TEST(ReaderClicks, ThePointerShowsTheZones) {
    struct Zone {
        int x, y, shape;
    };
    const Zone zones[] = {
        {300, 75, POINTER_ARROW}, {0, 75, POINTER_ARROW},    {639, 60, POINTER_ARROW},
        {300, 76, POINTER_UP},    {639, 83, POINTER_UP},     {300, 84, POINTER_ARROW},
        {300, 479, POINTER_DOWN}, {0, 479, POINTER_DOWN},    {4, 84, POINTER_LEFT},
        {5, 200, POINTER_ARROW},  {617, 478, POINTER_RIGHT}, {616, 200, POINTER_ARROW},
    };
    for (const Zone& z : zones)
        EXPECT_EQ(reader_pointer_zone(z.x, z.y), z.shape) << z.x << "," << z.y;
}

}  // namespace
