/*
 * Lets the user move or size a window with a rubber band, by mouse or keys, and tells which part
 * of a window's frame lies under the pointer. hit_window_edge and refine_corner give a zone code,
 * set_drag_mode stores it as the pointer shape, and move_size_window reads its mode from there, so
 * the mode must be set before each call. The loop turns pointer positions and keys into candidate
 * rectangles in pixels, while callers pass and receive cells. Redrawing the window at its new
 * place is left to the caller.
 */
#include "ui/move_size.h"

#include <algorithm>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "ui/keys.h"
#include "ui/window.h"

MoveSizeState move_size_state;

namespace {

constexpr int START_TOP_LIMIT = 48;
constexpr int SIZE_KEY_SHIFT = 1000;  // plain arrows resize while sizing

// The candidate that the pointer gives in the drag mode.
Rect follow_pointer(const Rect& r, int mode, int min_w, int min_h, int max_w, int max_h) {
    const int mx = mouse_state.mouse_x, my = mouse_state.mouse_y;
    const int limit = move_size_state.window_top_limit;
    Rect n = r;
    if (mode == DRAG_MOVE) {
        // The pointer leads the top left corner, held back so that the rectangle stays on the
        // screen and below the limit.
        int x = std::max(mx, 0), y = std::max(my, limit);
        if (x + r.width() - 1 > SCREEN_W - 1) x = SCREEN_W - r.width();
        if (y + r.height() - 1 > SCREEN_H - 1) y = SCREEN_H - r.height();
        return r.moved_to(x, y);
    }
    // The left and top edges move against the fixed right and bottom ones.
    if (mode == DRAG_LEFT || mode == DRAG_TOP_LEFT) {
        n.left = mx;
        // Edges are inclusive: with right 399 and a least width of 240, left stops at 160.
        if (n.width() < min_w) n.left = n.right - min_w + 1;
        if (n.width() > max_w) n.left = n.right - max_w + 1;
    }
    if (mode == DRAG_TOP || mode == DRAG_TOP_LEFT) {
        n.top = std::max(my, limit);
        if (n.height() < min_h) n.top = n.bottom - min_h + 1;
        if (n.height() > max_h) n.top = n.bottom - max_h + 1;
    }
    if (mode == DRAG_RIGHT || mode == DRAG_BOTTOM_RIGHT) {
        int w = mx - n.left + 1;
        if (n.left + w - 1 > SCREEN_W - 1) w = SCREEN_W - n.left;
        // The inner max keeps the bounds in order, since std::clamp needs a lower bound that is
        // not above the upper one.
        n = n.sized(std::clamp(w, min_w, std::max(min_w, max_w)), n.height());
    }
    if (mode == DRAG_BOTTOM || mode == DRAG_BOTTOM_RIGHT) {
        int h = my - n.top;
        if (n.top + h - 1 > SCREEN_H - 1) h = SCREEN_H - n.top;
        n = n.sized(n.width(), std::clamp(h, min_h, std::max(min_h, max_h)));
    }
    return n;
}

// Applies a key to the candidate; true when the key ends the loop.
bool apply_key(int key, Rect& n, int min_w, int min_h, int max_w, int max_h) {
    const int limit = move_size_state.window_top_limit;
    // A key of 0, as after pointer motion, changes nothing and the loop goes on. Esc keeps the
    // rectangle reached so far, just as Enter does; only the returned key differs.
    switch (key) {
        case KEY_TAB:
        case KEY_ENTER:
        case KEY_ESC:
            return true;
        case KEY_LEFT:
            n = n.moved_to(std::max(n.left - 8, 0), n.top);
            break;
        case KEY_RIGHT:
            // A right edge of 631 may still step, to 639.
            if (n.right < 632) n = n.moved_to(n.left + 8, n.top);
            break;
        case KEY_UP:
            n = n.moved_to(n.left, std::max(n.top - 16, limit));
            break;
        case KEY_DOWN:
            if (n.bottom + 16 <= SCREEN_H - 1) n = n.moved_to(n.left, n.top + 16);
            break;
        case '-':
        case KEY_ALT_UP:
        case KEY_UP + SIZE_KEY_SHIFT:
            n = n.sized(n.width(), std::max(n.height() - 16, min_h));
            break;
        case '+':
        case KEY_ALT_DOWN:
        case KEY_DOWN + SIZE_KEY_SHIFT:
            if (n.bottom < 464) n = n.sized(n.width(), std::min(n.height() + 16, max_h));
            break;
        case '<':
        case KEY_ALT_LEFT:
        case KEY_LEFT + SIZE_KEY_SHIFT:
            n = n.sized(std::max(n.width() - 8, min_w), n.height());
            break;
        case '>':
        case KEY_ALT_RIGHT:
        case KEY_RIGHT + SIZE_KEY_SHIFT:
            if (n.right < SCREEN_W - 1) n = n.sized(std::min(n.width() + 8, max_w), n.height());
            break;
        default:
            break;
    }
    return false;
}

// Rounds down, where plain division rounds toward zero: -9 by 8 gives -2. b must be positive.
int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((b - 1 - a) / b);
}

}  // namespace

void reset_move_size_state() {
    move_size_state = MoveSizeState{START_TOP_LIMIT};
}

int hit_window_edge(int default_code) {
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    const Rect w = win_rect();
    if (!w.contains(x, y)) return default_code;
    // Left and right are tested before top and bottom, so a corner counts as a side until
    // refine_corner looks at it.
    if (x <= w.left + 4) return DRAG_LEFT;
    if (x >= w.right - 3) return DRAG_RIGHT;
    if (y <= w.top + 4) return DRAG_TOP;
    if (y >= w.bottom - 3) return DRAG_BOTTOM;
    return default_code;
}

// Just two corners size diagonally, top left and bottom right, each within 20 pixels along the
// edge. The other two stay plain sides.
int refine_corner(int code) {
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    const Rect w = win_rect();
    switch (code) {
        case DRAG_TOP:
            return x < w.left + 20 ? DRAG_TOP_LEFT : code;
        case DRAG_LEFT:
            return y < w.top + 20 ? DRAG_TOP_LEFT : code;
        case DRAG_RIGHT:
            return y >= w.bottom - 19 ? DRAG_BOTTOM_RIGHT : code;
        case DRAG_BOTTOM:
            return x >= w.right - 19 ? DRAG_BOTTOM_RIGHT : code;
        default:
            return code;
    }
}

void show_frame_zone_shape() {
    const int shape = refine_corner(hit_window_edge(0));
    if (shape != mouse_state.pointer_shape) set_pointer_shape(shape);
}

void set_drag_mode(int mode) {
    set_pointer_shape(mode);
    mouse_state.pointer_shape = static_cast<uint8_t>(mode);
}

int16_t move_size_window(int& col, int& row, int& width, int& height, int min_width, int min_height,
                         int max_width, int max_height) {
    Rect r = rect_at(std::min(8 * col, 631), std::min(16 * row, 463), 8 * width, 16 * height);
    const int min_w = 8 * min_width, min_h = 16 * min_height;
    const int max_w = 8 * max_width, max_h = 16 * max_height;
    MoveSizeState& m = move_size_state;
    // Rounded up to a whole row: 50 becomes 64, 48 stays.
    m.window_top_limit = (m.window_top_limit + 15) / 16 * 16;
    const int mode = mouse_state.pointer_shape;
    int16_t key = 0;
    for (;;) {
        // The same call further down takes the band off again, so r must not change in between.
        rubber_band(r.left, r.top, r.width(), r.height());
        Rect n = r;
        key = 0;
        if (mouse_state.mouse_input) {
            show_pointer();
            for (;;) {
                if (key_waiting()) {
                    key = read_key();
                    break;
                }
                // Letting go of the button counts as Enter.
                if (mouse_poll() == 0) {
                    key = KEY_ENTER;
                    break;
                }
                n = follow_pointer(r, mode, min_w, min_h, max_w, max_h);
                // A resting pointer stays in this inner loop, so the band is redrawn only when the
                // rectangle changes.
                if (n != r) break;
            }
        } else {
            key = read_key();
        }
        rubber_band(r.left, r.top, r.width(), r.height());
        // While sizing, arrow codes are shifted onto the cases that resize; unshifted they would
        // move the rectangle.
        if (mode != DRAG_MOVE && key > KEY_EXTENDED) key += SIZE_KEY_SHIFT;
        if (apply_key(key, n, min_w, min_h, max_w, max_h)) break;
        r = n;
    }
    const int w = std::min(r.width(), SCREEN_W);
    col = cell_col(r.left);
    row = cell_row(r.top);
    // Partial cells round up: 243 pixels give 31 cells of 8.
    width = floor_div(w + CELL_WIDTH - 1, CELL_WIDTH);
    height = floor_div(r.height() + CELL_HEIGHT - 1, CELL_HEIGHT);
    // A caller's limit holds for one call; the next one starts from 16 unless it is set again.
    m.window_top_limit = 16;
    mouse_state.mouse_input = false;
    set_drag_mode(POINTER_ARROW);
    return key;
}
