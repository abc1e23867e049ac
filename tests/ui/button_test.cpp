/*
 * Checks the drawing, pressed look and hit areas of the buttons, then the check box and the
 * spinner. Seven kinds of button share one test, driven by a table of place, draw and hit calls
 * with the pixels and points expected of each; special cases have tests of their own. The tests
 * work through shared state: the window geometry that some positions count from, the mouse
 * position that the hit calls read, and a pressed flag in `button_tables` that the next draw uses
 * up.
 */
#include <functional>
#include <string>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

// A pixel to sample in both looks. Equal colours mark a spot that pressing must leave alone, such
// as one on the outline.
struct Point {
    int x, y;
    uint8_t normal, pressed;  // colour in each look
};

struct HitPoint {
    int x, y;
    bool hit;
};

// One row of the shared test. The three calls must name the same button, because draw and hit rely
// on the position that place has stored.
struct ButtonKind {
    const char* name;
    std::function<void()> place;
    std::function<void()> draw;
    std::function<bool()> hit;
    std::vector<Point> points;
    std::vector<HitPoint> hits;
    // Time in milliseconds that a successful hit spends showing the press; a miss must take none.
    uint64_t press_ms;
    // Bounds are inclusive and apply to the pressed look. The normal look is read one pixel up and
    // left of them, so x1 and y1 must be at least 1.
    int label_x1, label_y1, label_x2, label_y2;  // area of the label or glyph
};

class Buttons : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        set_window_colours(5, 7, 0);
        // The go and stop buttons are placed in character cells from this corner: column 31 and
        // row 3 give x (20 + 31) * 8 = 408 and y (12 + 3) * 16 = 240.
        set_window_geometry(20, 12, 59, 17);
    }
    // Writes the position straight into the state that the hit calls read, without a poll.
    static void point(int x, int y) {
        mouse_state.mouse_x = static_cast<int16_t>(x);
        mouse_state.mouse_y = static_cast<int16_t>(y);
    }
};

// Units differ between the kinds: the dialog button takes screen cells, so (32, 20) means x 256
// and y 320, while the text, arrow, symbol and picture buttons take pixels. Hit points come in
// pairs about an edge where possible, such as x 139 inside and 140 outside for the text button.
std::vector<ButtonKind> kinds() {
    return {
        {"dialog",
         [] { place_dialog_button(32, 20, BUTTON_DEFAULT); },
         [] { draw_dialog_button(BUTTON_DEFAULT); },
         [] { return hit_dialog_button(BUTTON_DEFAULT); },
         {{300, 318, 15, 0},
          {300, 319, 15, 0},
          {256, 330, 15, 0},
          {300, 337, 8, 8},
          {333, 330, 8, 8},
          {258, 328, 7, 7},
          {300, 317, 0, 0},
          {300, 338, 0, 0}},
         {{255, 318, true},
          {334, 337, true},
          {335, 318, false},
          {254, 330, false},
          {300, 338, false}},
         200,
         259,
         320,
         332,
         335},
        {"text",
         [] { place_text_button(100, 200, 2); },
         [] { draw_text_button(2); },
         [] { return hit_text_button(2); },
         {{120, 200, 15, 8},
          {100, 210, 15, 8},
          {148, 210, 8, 7},
          {147, 217, 8, 7},
          {120, 199, 0, 0},
          {149, 210, 0, 0},
          {145, 203, 7, 7}},
         {{101, 201, true},
          {139, 215, true},
          {100, 200, false},
          {140, 210, false},
          {147, 210, false},
          {120, 216, false}},
         250,
         104,
         202,
         144,
         218},
        {"arrow",
         [] { place_arrow_button(200, 100, 0); },
         [] { draw_arrow_button(0); },
         [] { return hit_arrow_button(0); },
         {{208, 100, 13, 0},
          {200, 110, 13, 0},
          {217, 110, 8, 5},
          {216, 110, 8, 5},
          {199, 99, 0, 0},
          {218, 118, 0, 0},
          {202, 115, 5, 5}},
         {{200, 100, true}, {218, 118, true}, {219, 110, false}, {210, 119, false}},
         200,
         204,
         102,
         214,
         118},
        {"symbol",
         [] { place_symbol_button(400, 100, 10); },
         [] { draw_symbol_button(10); },
         [] { return hit_symbol_button(10); },
         {{405, 100, 15, 0},
          {400, 108, 15, 0},
          {415, 108, 8, 7},
          {414, 108, 8, 7},
          {399, 99, 0, 0},
          {416, 108, 0, 0},
          {405, 116, 0, 0}},
         {{400, 100, true}, {416, 116, true}, {417, 116, false}, {399, 110, false}},
         250,
         404,
         102,
         411,
         113},
        {"picture",
         [] { place_picture_button(622, 1, 0); },
         [] { draw_picture_button(0); },
         [] { return hit_picture_button(0); },
         {{630, 1, 15, 0}, {622, 8, 15, 0}, {638, 8, 8, 7}, {630, 16, 8, 7}, {639, 8, 0, 0}},
         {{622, 1, true}, {638, 17, true}, {621, 8, false}, {630, 18, false}},
         250,
         625,
         5,
         636,
         14},
        {"go",
         [] { place_go_button(31, 3); },
         [] { draw_large_button(LARGE_GO); },
         [] { return hit_go_button(); },
         {{420, 240, 15, 8},
          {408, 260, 15, 8},
          {447, 260, 8, 7},
          {420, 271, 8, 7},
          {407, 239, 0, 0},
          {448, 272, 0, 0}},
         {{408, 240, true},
          {447, 271, true},
          {448, 250, false},
          {407, 250, false},
          {420, 272, false}},
         120,
         419,
         249,
         440,
         268},
        {"stop",
         [] { place_stop_button(22, 3); },
         [] { draw_large_button(LARGE_STOP); },
         [] { return hit_stop_button(); },
         {{350, 240, 15, 8}, {375, 271, 8, 7}, {335, 239, 0, 0}},
         {{336, 240, true}, {375, 271, true}, {376, 260, false}},
         120,
         344,
         248,
         369,
         265},
    };
}

TEST_F(Buttons, EachKindNormalPressedAndHit) {
    for (const ButtonKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        // Wipes the previous kind, so that its pixels cannot satisfy or spoil the checks of this
        // one.
        clear_screen(3);
        k.place();
        // Placing a button also draws it; this image is the reference for the later redraw.
        const auto normal = screen();
        gallery(std::string("button_") + k.name);
        for (const Point& p : k.points)
            EXPECT_EQ(pixel(p.x, p.y), p.normal) << "normal at " << p.x << "," << p.y;
        button_tables.button_pressed_look = true;
        k.draw();
        EXPECT_FALSE(button_tables.button_pressed_look) << "the pressed look is one-shot";
        gallery(std::string("button_") + k.name + "_pressed");
        for (const Point& p : k.points)
            EXPECT_EQ(pixel(p.x, p.y), p.pressed) << "pressed at " << p.x << "," << p.y;
        // The label or glyph moves one pixel right and down.
        const auto pressed = screen();
        int moved = 0, same = 0;
        for (int y = k.label_y1; y <= k.label_y2; ++y)
            for (int x = k.label_x1; x <= k.label_x2; ++x) {
                // The pixel up and left of (x, y). For the dialog button, what was at (258, 319)
                // must turn up at (259, 320).
                const uint8_t a = normal[(y - 1) * 640 + x - 1];
                // Only these colours count as label or glyph. The greys 7 and 8 are left out,
                // since a plain face would match itself after any shift and hide a label that
                // stayed put.
                if (a == 0 || a == 15 || a == 5 || a == 4 || a == 12) {
                    ++same;
                    moved += pressed[y * 640 + x] == a;
                }
            }
        // Guards against an area without label pixels, where the share below would say nothing.
        EXPECT_GT(same, 5);
        // More than 70 percent must have moved, so of 100 pixels at least 71. Some misses are
        // allowed because other parts of the button can share a label colour.
        EXPECT_GT(moved * 10, same * 7) << moved << " of " << same;
        k.draw();
        EXPECT_EQ(screen(), normal) << "drawn normal again";

        for (const HitPoint& h : k.hits) {
            const uint64_t before = fe.slept_ms();
            point(h.x, h.y);
            // Taken before the hit call, which draws the press and has to put the normal look back
            // before it returns.
            const auto shown = screen();
            EXPECT_EQ(k.hit(), h.hit) << h.x << "," << h.y;
            EXPECT_EQ(fe.slept_ms() - before, h.hit ? k.press_ms : 0) << "press time";
            EXPECT_EQ(screen(), shown) << "normal after the press";
            EXPECT_FALSE(button_tables.button_pressed_look);
        }
    }
}

TEST_F(Buttons, ArrowButtonOnTheTopRowHasOnlyItsRightLine) {
    place_arrow_button(300, 0, 1);
    // The right line lies 18 pixels from the button's x, here 300 + 18 = 318.
    EXPECT_TRUE(all(318, 0, 318, 18, 0));
    EXPECT_EQ(pixel(299, 5), 3) << "no outline on the left";
    EXPECT_EQ(pixel(305, 18), 3) << "none below";
    clear_screen(3);
    // Here the right line would fall on 621 + 18 = 639, the last column, which must keep the
    // background colour.
    place_arrow_button(621, 0, 2);
    EXPECT_EQ(pixel(639, 10), 3) << "no line right of x 620";
}

TEST_F(Buttons, NarrowSymbolButtonAndItsGlyph) {
    place_narrow_symbol_button(440, 100, SYMBOL_CLOSE_SMALL);
    EXPECT_EQ(pixel(454, 108), 8);
    // The outline is at 440 + 15, where the ordinary symbol button placed at 400 has it at 400 +
    // 16.
    EXPECT_EQ(pixel(455, 108), 0) << "outline one pixel nearer";
    point(441, 101);
    EXPECT_TRUE(hit_symbol_button(SYMBOL_CLOSE_SMALL));
}

TEST_F(Buttons, ReaderToolButtons) {
    draw_reader_buttons();
    gallery("reader_buttons");
    EXPECT_TRUE(all(7, 43, 632, 43, 0));
    EXPECT_TRUE(all(7, 76, 632, 76, 0));
    for (int i = 0; i < READER_BUTTONS; ++i) {
        // Buttons repeat every 48 pixels from x 8: the light edge at x, the dark edge at x + 46
        // and the dividing line at x + 47.
        const int x = 48 * i + 8;
        EXPECT_EQ(pixel(x, 60), 15) << i;
        EXPECT_EQ(pixel(x + 46, 60), 8) << i;
        EXPECT_EQ(pixel(x + 47, 60), 0) << i;
        EXPECT_GT(count(x + 3, 54, x + 45, 71, 15), 10) << "label of " << i;
    }
    // The flag must be set just before the draw that should use it. Button 3 starts at 48 * 3 + 8
    // = 152, so its dark edge is at 198.
    button_tables.button_pressed_look = true;
    draw_reader_button(3);
    EXPECT_EQ(pixel(152, 60), 0);
    EXPECT_EQ(pixel(198, 60), 7);
}

TEST_F(Buttons, CheckBox) {
    // Cell (2, 3) counts from this corner: x (10 + 2) * 8 = 96 and y (6 + 3) * 16 = 144.
    set_window_geometry(10, 6, 70, 25);
    draw_check_box(2, 3, false);  // at (96, 144)
    EXPECT_TRUE(all(95, 144, 112, 144, 8));
    EXPECT_TRUE(all(95, 144, 95, 158, 8));
    EXPECT_TRUE(all(96, 145, 111, 157, 15));
    draw_check_box(2, 3, true);
    gallery("check_box");
    EXPECT_GT(count(96, 145, 111, 157, 0), 10) << "the check mark";
    // The hit area starts one pixel inside the white field on the left: x 97 hits, 96 does not.
    const HitPoint hits[] = {{97, 145, true},   {111, 157, true},  {96, 150, false},
                             {112, 150, false}, {100, 144, false}, {100, 158, false}};
    for (const HitPoint& h : hits) {
        point(h.x, h.y);
        EXPECT_EQ(hit_check_box(2, 3), h.hit) << h.x << "," << h.y;
    }
}

TEST_F(Buttons, SpinnerSteps) {
    // Column and row count from 1 on the screen, not from the window: x (30 - 1) * 8 = 232 and y
    // (10 - 1) * 16 = 144. The second symbol is 40 pixels further right, which leaves x 248 to 271
    // for the value.
    place_spinner(0, 30, 10);
    EXPECT_EQ(button_tables.symbol[9].x, 232);
    EXPECT_EQ(button_tables.symbol[9].y, 144);
    EXPECT_EQ(button_tables.symbol[10].x, 272);
    place_spinner(1, 30, 12);
    EXPECT_EQ(button_tables.symbol[18].y, 176);
    EXPECT_EQ(button_tables.symbol[19].x, 272);
    struct Step {
        int key, from, to;
    };
    // The value stops at 0 and 9 instead of wrapping round, and a key other than plus or minus
    // leaves it unchanged.
    const Step steps[] = {{'+', 9, 9}, {'-', 0, 0}, {'+', 3, 4}, {'-', 3, 2}, {'x', 3, 3}};
    for (const Step& s : steps) {
        // Fills the value's field with a marker colour; any of it left after the step would show a
        // part that was not redrawn, even when the value stays the same.
        fill_rect(248, 144, 271, 159, 3);
        EXPECT_EQ(step_spinner(0, s.key, s.from), s.to);
        EXPECT_EQ(count(248, 144, 271, 159, 3), 0) << "the value is redrawn";
        const auto drawn = screen();
        // Drawing the expected value directly must change nothing, which shows that the step drew
        // that very digit.
        show_spinner_value(0, s.to);
        EXPECT_EQ(screen(), drawn);
        EXPECT_GT(count(256, 144, 263, 159, 2), 5) << "the digit in green";
    }
    gallery("spinner");
}

}  // namespace
}  // namespace ui_test
