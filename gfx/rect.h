// A rectangle of pixels, both corners inclusive as every drawing primitive takes them, and the
// pixels of the layout grid's cells.
#pragma once

#include "gfx/screen.h"

struct Rect {
    int left, top, right, bottom;

    constexpr int width() const { return right - left + 1; }
    constexpr int height() const { return bottom - top + 1; }
    constexpr bool contains(int x, int y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    // Strictly inside: the edge pixels do not count.
    constexpr bool contains_inside(int x, int y) const {
        return x > left && x < right && y > top && y < bottom;
    }
    // n pixels larger on every side (smaller for a negative n).
    constexpr Rect grown(int n) const { return {left - n, top - n, right + n, bottom + n}; }
    // The same size with its top-left at (x, y); the same top-left with another size.
    constexpr Rect moved_to(int x, int y) const {
        return {x, y, x + right - left, y + bottom - top};
    }
    constexpr Rect sized(int w, int h) const { return {left, top, left + w - 1, top + h - 1}; }
    constexpr bool operator==(const Rect&) const = default;
};

// The rectangle of w x h pixels with its top-left at (x, y).
constexpr Rect rect_at(int x, int y, int w, int h) {
    return {x, y, x + w - 1, y + h - 1};
}

// The pixel rectangle of the cells col1 ... col2, row1 ... row2 (0-based).
constexpr Rect cell_rect(int col1, int row1, int col2, int row2) {
    return {CELL_WIDTH * col1, CELL_HEIGHT * row1, CELL_WIDTH * col2 + CELL_WIDTH - 1,
            CELL_HEIGHT * row2 + CELL_HEIGHT - 1};
}

constexpr Rect cell_at(int col, int row) {
    return cell_rect(col, row, col, row);
}

// The 0-based cell that holds a pixel, counted towards minus infinity off the screen.
constexpr int cell_col(int x) {
    return x >= 0 ? x / CELL_WIDTH : -((CELL_WIDTH - 1 - x) / CELL_WIDTH);
}
constexpr int cell_row(int y) {
    return y >= 0 ? y / CELL_HEIGHT : -((CELL_HEIGHT - 1 - y) / CELL_HEIGHT);
}
