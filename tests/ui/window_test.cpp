/*
 * Opens windows at known text cells and checks what was drawn and recorded, pixel by pixel and
 * field by field. Cells are 8 x 16 pixels, so cell (10, 6) begins at pixel (80, 96). The calls
 * share the globals window_state, text_state and mouse_state; options such as the grips and the
 * close box have to be set before the window is opened, because opening uses them and then puts
 * them back.
 */
#include <cstring>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

class Window : public UiTest {
  protected:
    // Background 11, title bar 14, text 0. Columns 10 to 70 and rows 6 to 25 are inclusive, so the
    // window covers x 80 to 567 (70 * 8 + 7) and y 96 to 415 (25 * 16 + 15).
    void open_setup(bool grips) {
        set_window_colours(11, 14, 0);
        window_state.opt_size_grips = grips;
        open_window(10, 6, 70, 25, "Setup");
    }
    // Writes the position straight into the mouse state, so the hit tests can be asked about a
    // point without an event from the front end.
    static void point(int x, int y) {
        mouse_state.mouse_x = static_cast<int16_t>(x);
        mouse_state.mouse_y = static_cast<int16_t>(y);
    }
};

TEST_F(Window, FrameTitleBarCloseBoxAndBackground) {
    open_setup(false);
    gallery("window");
    // Outer and inner black borders with a two-pixel band of the background between.
    EXPECT_EQ(pixel(80, 96), 0);
    EXPECT_EQ(pixel(567, 415), 0);
    EXPECT_EQ(pixel(567, 300), 0);
    EXPECT_EQ(pixel(300, 415), 0);
    EXPECT_EQ(pixel(566, 300), 11);
    EXPECT_TRUE(all(81, 200, 82, 200, 11));
    EXPECT_EQ(pixel(83, 200), 0);
    EXPECT_EQ(pixel(564, 412), 0);
    EXPECT_EQ(pixel(79, 96), 3) << "nothing left of the window";
    EXPECT_EQ(pixel(568, 416), 3);
    // Background of the content area.
    EXPECT_TRUE(all(84, 119, 563, 411, 11));
    // Title bar: filled right of the close box, line below it from x0 + 4.
    EXPECT_TRUE(all(103, 100, 112, 117, 14)) << "nothing of the title before x 113";
    // Five characters of 8 pixels from x 113 end at x 152. A lower bound proves there is ink
    // without fixing the glyph shapes.
    EXPECT_GT(count(113, 102, 153, 117, 0), 20) << "the title's glyphs";
    EXPECT_TRUE(all(160, 100, 563, 117, 14));
    EXPECT_TRUE(all(84, 118, 563, 118, 0));
    EXPECT_EQ(pixel(81, 118), 11);
    // Close box at (84, 100): grey face, the bar with its highlight and shadow, the divider.
    EXPECT_EQ(pixel(84, 100), 7);
    EXPECT_EQ(pixel(101, 117), 7);
    EXPECT_EQ(pixel(87, 108), 0);
    EXPECT_EQ(pixel(98, 110), 0);
    EXPECT_TRUE(all(88, 109, 97, 109, 15));
    EXPECT_TRUE(all(88, 111, 99, 111, 8));
    EXPECT_TRUE(all(102, 100, 102, 117, 0));
}

TEST_F(Window, SizeGripsAreOneShot) {
    open_setup(true);
    gallery("window_grips");
    EXPECT_TRUE(all(80, 118, 83, 118, 0)) << "the line under the title starts at x0";
    EXPECT_TRUE(all(102, 96, 102, 100, 0));
    EXPECT_TRUE(all(547, 413, 547, 415, 0));
    EXPECT_TRUE(all(564, 395, 567, 395, 0));
    EXPECT_FALSE(window_state.opt_size_grips);
    // After this, colour 11 at a probed point can only come from the second opening, not from what
    // the first one left.
    clear_screen(3);
    open_setup(false);
    EXPECT_EQ(pixel(81, 118), 11);
    EXPECT_EQ(pixel(102, 97), 11);
    EXPECT_EQ(pixel(547, 414), 11);
}

TEST_F(Window, WithoutCloseBoxTheTitleBarRunsThrough) {
    window_state.opt_close_box = false;
    open_setup(false);
    EXPECT_TRUE(all(84, 100, 110, 117, 14));
    EXPECT_TRUE(window_state.opt_close_box);
}

TEST_F(Window, GeometryVariables) {
    open_setup(false);
    const WindowState& w = window_state;
    EXPECT_EQ(w.win_width, 61);
    EXPECT_EQ(w.win_height, 20);
    EXPECT_EQ(w.win_text_right, 70);
    // w is a reference, so it shows the new values: 9 - 2 + 1 = 8 columns and 4 - 3 + 1 = 2 rows.
    set_window_geometry(2, 3, 9, 4);
    EXPECT_EQ(w.win_width, 8);
    EXPECT_EQ(w.win_height, 2);
    EXPECT_EQ(w.win_text_right, 9);
}

struct HitCase {
    int x, y;
    bool in, close, title;
};

TEST_F(Window, HitTests) {
    open_setup(false);
    // The points probe the edges. The box takes x 84 to 102 and the title x 102 to 564, so the
    // divider at 102 hits both; the line at y 118 still belongs to the title.
    const HitCase cases[] = {
        {84, 100, true, true, false},    {101, 117, true, true, false},
        {102, 110, true, true, true},    {103, 110, true, false, true},
        {83, 110, true, false, false},   {95, 123, true, false, false},
        {564, 104, true, false, true},   {565, 104, true, false, false},
        {300, 118, true, false, true},   {300, 119, true, false, false},
        {300, 99, true, false, false},   {79, 96, false, false, false},
        {80, 96, true, false, false},    {567, 415, true, false, false},
        {568, 415, false, false, false}, {567, 416, false, false, false},
    };
    for (const HitCase& c : cases) {
        point(c.x, c.y);
        EXPECT_EQ(in_window(), c.in) << c.x << "," << c.y;
        EXPECT_EQ(hit_close_box(), c.close) << c.x << "," << c.y;
        EXPECT_EQ(hit_title_bar(), c.title) << c.x << "," << c.y;
    }
}

TEST_F(Window, WindowTextIsCutAtTheTextLimit) {
    open_setup(false);
    set_window_text_colours(11, 1);
    // Column 58 leaves room for one character before column 70.
    window_text(58, 2, "ABC");
    // Window column 58 is screen column 68, x 544 to 551; the B would start at 552.
    EXPECT_GT(count(544, 128, 551, 143, 1), 0);
    EXPECT_TRUE(all(552, 128, 563, 143, 11));
    const auto before = screen();
    window_text(59, 2, "ABC");
    window_text(70, 2, "ABC");
    EXPECT_EQ(screen(), before) << "no room, nothing drawn";
    EXPECT_EQ(text_state.text_fg, 1);
}

TEST_F(Window, CentredAndPaddedText) {
    set_window_colours(11, 14, 0);
    open_window(10, 6, 19, 9, "");
    set_window_text_colours(11, 1);
    window_text_centred(2, "ABCD");  // (10 - 4) / 2 = 3: cells 13 ... 16
    EXPECT_EQ(count(80, 128, 103, 143, 1), 0);
    EXPECT_GT(count(104, 128, 135, 143, 1), 0);
    EXPECT_EQ(count(136, 128, 151, 143, 1), 0);
    // Colour 4 is neither text nor background, so cells painted as blanks (11) differ from cells
    // left alone (4). The width of 5 covers x 80 to 119.
    fill_rect(80, 144, 151, 159, 4);
    window_text_padded(0, 3, "A", 5);
    EXPECT_GT(count(80, 144, 87, 159, 1), 0);
    EXPECT_TRUE(all(88, 144, 119, 159, 11)) << "blanks after the text";
    EXPECT_TRUE(all(120, 144, 151, 159, 4)) << "nothing after the width";
}

TEST_F(Window, StateSlotsAndScrollBarWidth) {
    open_setup(false);
    set_cursor_in_window(3, 4);
    // The stored cursor is one more than the cell on each axis: 10 + 3 + 1 = 14 and 6 + 4 + 1 =
    // 11.
    EXPECT_EQ(text_state.text_cursor_col, 14);
    EXPECT_EQ(text_state.text_cursor_row, 11);
    save_window_state(1);
    // Comes after the save, so the two columns it takes from the text limit must be back after the
    // restore.
    scroll_bar_open(true);
    EXPECT_EQ(window_state.win_text_right, 68);
    // Colours, geometry and cursor are all changed, so that the values checked below have to come
    // from slot 1.
    set_window_colours(4, 5, 6);
    open_window(1, 1, 5, 5, "");
    set_text_cursor(1, 1);
    restore_window_state(1);
    const WindowState& w = window_state;
    EXPECT_EQ(w.win_left, 10);
    EXPECT_EQ(w.win_right, 70);
    EXPECT_EQ(w.win_top, 6);
    EXPECT_EQ(w.win_bottom, 25);
    EXPECT_EQ(w.win_width, 61);
    EXPECT_EQ(w.win_text_right, 70) << "the full width is back";
    EXPECT_EQ(w.win_bg_colour, 11);
    EXPECT_EQ(w.win_title_colour, 14);
    EXPECT_EQ(w.win_text_bg, 11);
    EXPECT_EQ(text_state.text_bg, 11);
    EXPECT_EQ(text_state.text_fg, 0);
    EXPECT_EQ(text_state.text_cursor_col, 14);
    EXPECT_EQ(text_state.text_cursor_row, 11);
}

TEST_F(Window, PanelWindowWithAndWithoutInset) {
    open_panel_window(10, 10, 40, 14, 2);
    gallery("panel_window");
    // X1 and Y1 are the top left corner of the last cell (40, 14), so the right and bottom edges
    // lie a few pixels beyond them.
    const int X0 = 80, X1 = 320, Y0 = 160, Y1 = 224;
    EXPECT_EQ(pixel(X0 + 1, Y0 + 50), 15) << "highlight on the left";
    EXPECT_EQ(pixel(X1 + 4, Y0 + 50), 8) << "shadow on the right";
    EXPECT_EQ(pixel(X0 + 50, Y1 + 14), 8);
    EXPECT_EQ(pixel(X0 + 50, Y1 + 15), 0);
    EXPECT_EQ(pixel(X1 + 5, Y0 + 50), 0);
    EXPECT_EQ(pixel(X0 + 4, Y0 + 40), 0) << "the inset panel's outline";
    EXPECT_EQ(pixel(X0 + 50, Y0 + 40), 2);
    EXPECT_EQ(pixel(X0 + 50, Y0 + 10), 2) << "title strip";
    EXPECT_EQ(pixel(X0 + 50, Y0 + 23), 0);
    // The strip's two buttons: the square (wide) and the x (narrow).
    EXPECT_EQ(pixel(X1 - 32, Y0 + 7), 15);
    EXPECT_EQ(pixel(X1 - 14, Y0 + 7), 15);
    EXPECT_TRUE(window_state.panel_strip_buttons_shown);
    EXPECT_EQ(window_state.win_bg_colour, 2);

    clear_screen(3);
    window_state.panel_title_strip = false;
    open_panel_window(10, 10, 40, 14, 7);
    gallery("panel_window_plain");
    EXPECT_TRUE(all(X0 + 4, Y0 + 6, X1 + 1, Y1 + 11, 7)) << "no inset, no strip";
    EXPECT_TRUE(window_state.panel_title_strip) << "options reset";
}

}  // namespace
}  // namespace ui_test
