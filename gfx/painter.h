// The painter of the widgets' boxes: a face, its bevel (the light and dark edges that make a
// box look raised or sunken) and its frame, on a pixel rectangle. The caller hides the pointer.
#pragma once
#include <cstdint>

#include "gfx/rect.h"

// Which edges the top-right and bottom-left corner pixels of each ring belong to.
enum BevelCorners : uint8_t {
    CORNERS_TOP_LEFT,      // the top and left edges run through to both corners
    CORNERS_BOTTOM_RIGHT,  // the bottom and right edges do
    CORNERS_FACE,          // neither: the corners keep the face
};

// Edges of top_left_width rings along the top and left in colour top_left, and of
// bottom_right_width rings along the bottom and right in colour bottom_right, each ring one
// pixel inside the one before. The top-left corner of a ring belongs to its top-left edge, the
// bottom-right corner to its bottom-right edge; the other two go by corners. An edge of width
// 0 is not drawn, and a corner that would belong to it keeps what lies under it.
struct Bevel {
    uint8_t top_left, bottom_right;
    uint8_t top_left_width, bottom_right_width;
    BevelCorners corners;
};

void fill_rect(const Rect& r, uint8_t colour);
// The one-pixel outline of r.
void draw_frame(const Rect& r, uint8_t colour);
// The bevel along the inside of r; the face within is left as it is. line_colour is kept.
void draw_bevel(const Rect& r, const Bevel& b);
// r filled with the face colour, then its bevel.
void draw_box(const Rect& r, uint8_t face, const Bevel& b);
