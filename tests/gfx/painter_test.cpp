/*
 * Draws bevels, boxes and frames on the test screen and compares the pixels read back with small
 * character maps or single expected colours. Each screen test first clears to a known colour, so
 * whatever the painter leaves alone still shows it. The rectangle helpers are checked by value,
 * without the screen. Right and bottom edges are inclusive throughout, and the pixel loops rely on
 * that.
 */
#include "gfx/painter.h"

#include <string>
#include <vector>

#include "gfx_fixture.h"

namespace {

using Painter = GfxTest;

// One character a pixel: L the top-left colour, D the bottom-right colour, . untouched.
struct BevelCase {
    const char* name;
    Bevel bevel;
    std::vector<std::string> map;
};

// The three values must differ, or a pixel read back could not be told apart as light, dark or
// untouched.
constexpr uint8_t LIGHT = 15, DARK = 8, UNDER = 3;

TEST_F(Painter, BevelRingsAndCorners) {
    const BevelCase cases[] = {
        {"symbol button: corners to the light edge, a second dark ring",
         {LIGHT, DARK, 1, 2, CORNERS_TOP_LEFT},
         {"LLLLLL", "L....D", "L...DD", "L.DDDD", "LDDDDD"}},
        {"thumb: corners to the dark edges",
         {LIGHT, DARK, 1, 2, CORNERS_BOTTOM_RIGHT},
         {"LLLLLD", "L...DD", "L...DD", "LDDDDD", "DDDDDD"}},
        {"large button: corners keep the face",
         {LIGHT, DARK, 1, 2, CORNERS_FACE},
         {"LLLLL.", "L....D", "L...DD", "L.DDDD", ".DDDDD"}},
        {"dialog button: two rings of each",
         {LIGHT, DARK, 2, 2, CORNERS_TOP_LEFT},
         {"LLLLLL", "LLLLLD", "LL..DD", "LL..DD", "LLDDDD", "LDDDDD"}},
        {"check box: a dark top-left edge only",
         {DARK, LIGHT, 1, 0, CORNERS_TOP_LEFT},
         {"LLLLL", "L....", "L....", "L...."}},
        {"close box shadow: a bottom-right edge only",
         {LIGHT, DARK, 0, 1, CORNERS_FACE},
         {".....", "....D", "....D", ".DDDD"}},
    };
    for (const BevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_screen(UNDER);
        // 5 is neither a bevel colour nor the under colour, so a bevel that left its own colour
        // behind would show in the check after the call.
        draw_state.line_colour = 5;
        const int w = static_cast<int>(c.map[0].size()), h = static_cast<int>(c.map.size());
        const Rect r = rect_at(100, 50, w, h);
        draw_bevel(r, c.bevel);
        EXPECT_EQ(draw_state.line_colour, 5) << "the line colour is kept";
        std::vector<std::string> drawn;
        // Reads one pixel beyond the rectangle on each side, so drawing outside it fails too. A
        // map of 6 by 5 gives 7 strings of 8 characters.
        for (int y = r.top - 1; y <= r.bottom + 1; ++y) {
            std::string row;
            for (int x = r.left - 1; x <= r.right + 1; ++x) {
                // Letters follow the case's own colours: in the check box case, where they are
                // swapped, L stands for 8.
                const uint8_t p = px(x, y);
                row += p == c.bevel.top_left ? 'L' : p == c.bevel.bottom_right ? 'D' : '.';
            }
            drawn.push_back(row);
        }
        std::vector<std::string> expected;
        const std::string outside(w + 2, '.');
        expected.push_back(outside);
        for (const std::string& row : c.map)
            expected.push_back("." + row + ".");
        expected.push_back(outside);
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(Painter, BoxFillsTheFaceAndClipsAtTheScreen) {
    clear_screen(UNDER);
    // The box covers -3 to 4 both ways, so only its face and the dark edge at 4 are visible.
    draw_box({-3, -3, 4, 4}, 7, {LIGHT, DARK, 1, 1, CORNERS_BOTTOM_RIGHT});
    EXPECT_EQ(px(0, 0), 7) << "the light edge lies off the screen";
    EXPECT_EQ(px(3, 3), 7);
    EXPECT_EQ(px(4, 0), DARK);
    EXPECT_EQ(px(0, 4), DARK);
    EXPECT_EQ(px(5, 5), UNDER);
    // The right and bottom edges lie past 639 and 479. The left and top ones are drawn up to the
    // screen's border, and the inside stays as it was.
    draw_frame({630, 470, 645, 485}, 0);
    EXPECT_EQ(px(630, 479), 0);
    EXPECT_EQ(px(639, 470), 0);
    EXPECT_EQ(px(631, 471), UNDER);
}

TEST(Rects, CellsAndSizes) {
    // Cells are 8 by 16 pixels, counted from 0, with both corner cells included: column 70 ends at
    // 70 * 8 + 7 = 567, row 25 at 25 * 16 + 15 = 415.
    EXPECT_EQ(cell_rect(10, 6, 70, 25), (Rect{80, 96, 567, 415}));
    EXPECT_EQ(cell_at(2, 1), (Rect{16, 16, 23, 31}));
    EXPECT_EQ(rect_at(5, 6, 3, 2), (Rect{5, 6, 7, 7}));
    EXPECT_EQ(rect_at(5, 6, 3, 2).moved_to(0, 1), (Rect{0, 1, 2, 2}));
    EXPECT_EQ(rect_at(5, 6, 3, 2).sized(1, 4), (Rect{5, 6, 5, 9}));
    EXPECT_EQ(cell_col(0), 0);
    EXPECT_EQ(cell_col(7), 0);
    EXPECT_EQ(cell_col(8), 1);
    // Negative positions round down, not towards zero: -1 is in column -1, and -17 is in row -2.
    EXPECT_EQ(cell_col(-1), -1);
    EXPECT_EQ(cell_row(-16), -1);
    EXPECT_EQ(cell_row(-17), -2);
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains(10, 40));
    EXPECT_FALSE(r.contains(31, 30));
    EXPECT_FALSE(r.contains_inside(10, 30));
    EXPECT_TRUE(r.contains_inside(11, 39));
}

}  // namespace
