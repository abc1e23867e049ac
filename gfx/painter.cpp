/*
 * Paints widget boxes by passing rectangles to the drawing primitives. A bevel is built ring by
 * ring from the outside in, switching the shared line_colour for each edge and putting the
 * caller's colour back at the end.
 */
#include "gfx/painter.h"

#include <algorithm>

#include "gfx/draw.h"

namespace {

// A row or a column of one colour; nothing when it is empty.
void row(int x1, int x2, int y) {
    if (x1 <= x2) hline(x1, y, x2);
}
void column(int x, int y1, int y2) {
    if (y1 <= y2) vline(x, y1, y2);
}

}  // namespace

void fill_rect(const Rect& r, uint8_t colour) {
    fill_rect(r.left, r.top, r.right, r.bottom, colour);
}

void draw_frame(const Rect& r, uint8_t colour) {
    rect_outline(r.left, r.top, r.right, r.bottom, colour);
}

void draw_bevel(const Rect& r, const Bevel& b) {
    const uint8_t previous = draw_state.line_colour;
    const int rings = std::max(b.top_left_width, b.bottom_right_width);
    for (int k = 0; k < rings; ++k) {
        const int L = r.left + k, T = r.top + k, R = r.right - k, B = r.bottom - k;
        // Stops when a ring has no width or height left: a 5 x 5 box has rings 0 to 4 and 1 to 3,
        // but not 2 to 2.
        if (L >= R || T >= B) break;
        const bool top_left = k < b.top_left_width, bottom_right = k < b.bottom_right_width;
        if (top_left) {
            draw_state.line_colour = b.top_left;
            row(L, R - 1, T);
            column(L, T + 1, B - 1);
        }
        if (bottom_right) {
            draw_state.line_colour = b.bottom_right;
            row(L + 1, R, B);
            column(R, T + 1, B - 1);
        }
        // The edges above leave the top-right and bottom-left pixels undrawn, and an edge claims
        // them only in rings it has itself.
        const bool corners_top_left = b.corners == CORNERS_TOP_LEFT && top_left;
        const bool corners_bottom_right = b.corners == CORNERS_BOTTOM_RIGHT && bottom_right;
        if (corners_top_left || corners_bottom_right) {
            draw_state.line_colour = corners_top_left ? b.top_left : b.bottom_right;
            row(R, R, T);
            row(L, L, B);
        }
    }
    draw_state.line_colour = previous;
}

void draw_box(const Rect& r, uint8_t face, const Bevel& b) {
    // The face covers the whole rectangle, so it has to come before the bevel.
    fill_rect(r, face);
    draw_bevel(r, b);
}
