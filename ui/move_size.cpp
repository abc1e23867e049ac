#include "ui/move_size.h"

#include <algorithm>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "ui/keys.h"
#include "ui/window.h"

MoveSizeState move_size_state;

namespace {

constexpr int START_TOP_LIMIT = 48;
constexpr int SIZE_KEY_SHIFT = 1000;  // plain arrows resize while sizing

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

// The candidate that the pointer gives in the drag mode.
Rect follow_pointer(const Rect& r, int mode, int min_w, int min_h, int max_w, int max_h) {
    const int mx = mouse_state.mouse_x, my = mouse_state.mouse_y;
    const int limit = move_size_state.window_top_limit;
    const int R = r.x + r.w - 1, B = r.y + r.h - 1;
    Rect n = r;
    if (mode == DRAG_MOVE) {
        n.x = std::max(mx, 0);
        if (n.x + n.w - 1 > SCREEN_W - 1) n.x = SCREEN_W - n.w;
        n.y = std::max(my, limit);
        if (n.y + n.h - 1 > SCREEN_H - 1) n.y = SCREEN_H - n.h;
        return n;
    }
    if (mode == DRAG_LEFT || mode == DRAG_TOP_LEFT) {
        n.x = mx;
        if (R - n.x + 1 < min_w) n.x = R - min_w + 1;
        if (R - n.x + 1 > max_w) n.x = R - max_w + 1;
        n.w = R - n.x + 1;
    }
    if (mode == DRAG_TOP || mode == DRAG_TOP_LEFT) {
        n.y = std::max(my, limit);
        if (B - n.y + 1 < min_h) n.y = B - min_h + 1;
        if (B - n.y + 1 > max_h) n.y = B - max_h + 1;
        n.h = B - n.y + 1;
    }
    if (mode == DRAG_RIGHT || mode == DRAG_BOTTOM_RIGHT) {
        n.w = mx - n.x + 1;
        if (n.x + n.w - 1 > SCREEN_W - 1) n.w = SCREEN_W - n.x;
        n.w = std::clamp(n.w, min_w, std::max(min_w, max_w));
    }
    if (mode == DRAG_BOTTOM || mode == DRAG_BOTTOM_RIGHT) {
        n.h = my - n.y;
        if (n.y + n.h - 1 > SCREEN_H - 1) n.h = SCREEN_H - n.y;
        n.h = std::clamp(n.h, min_h, std::max(min_h, max_h));
    }
    return n;
}

// Applies a key to the candidate; true when the key ends the loop.
bool apply_key(int key, Rect& n, int min_w, int min_h, int max_w, int max_h) {
    const int limit = move_size_state.window_top_limit;
    switch (key) {
        case KEY_TAB:
        case KEY_ENTER:
        case KEY_ESC:
            return true;
        case KEY_LEFT:
            n.x = std::max(n.x - 8, 0);
            break;
        case KEY_RIGHT:
            if (n.x + n.w - 1 < 632) n.x += 8;
            break;
        case KEY_UP:
            n.y = std::max(n.y - 16, limit);
            break;
        case KEY_DOWN:
            if (n.y + 16 + n.h - 1 <= SCREEN_H - 1) n.y += 16;
            break;
        case '-':
        case KEY_ALT_UP:
        case KEY_UP + SIZE_KEY_SHIFT:
            n.h = std::max(n.h - 16, min_h);
            break;
        case '+':
        case KEY_ALT_DOWN:
        case KEY_DOWN + SIZE_KEY_SHIFT:
            if (n.y + n.h - 1 < 464) n.h = std::min(n.h + 16, max_h);
            break;
        case '<':
        case KEY_ALT_LEFT:
        case KEY_LEFT + SIZE_KEY_SHIFT:
            n.w = std::max(n.w - 8, min_w);
            break;
        case '>':
        case KEY_ALT_RIGHT:
        case KEY_RIGHT + SIZE_KEY_SHIFT:
            if (n.x + n.w - 1 < SCREEN_W - 1) n.w = std::min(n.w + 8, max_w);
            break;
        default:
            break;
    }
    return false;
}

int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((b - 1 - a) / b);
}

}  // namespace

void reset_move_size_state() {
    move_size_state = MoveSizeState{START_TOP_LIMIT};
}

int hit_window_edge(int default_code) {
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    const int x0 = win_x0(), x1 = win_x1(), y0 = win_y0(), y1 = win_y1();
    if (x < x0 || x > x1 || y < y0 || y > y1) return default_code;
    if (x <= x0 + 4) return DRAG_LEFT;
    if (x >= x1 - 3) return DRAG_RIGHT;
    if (y <= y0 + 4) return DRAG_TOP;
    if (y >= y1 - 3) return DRAG_BOTTOM;
    return default_code;
}

int refine_corner(int code) {
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    const int x0 = win_x0(), x1 = win_x1(), y0 = win_y0(), y1 = win_y1();
    switch (code) {
        case DRAG_TOP:
            return x < x0 + 20 ? DRAG_TOP_LEFT : code;
        case DRAG_LEFT:
            return y < y0 + 20 ? DRAG_TOP_LEFT : code;
        case DRAG_RIGHT:
            return y >= y1 - 19 ? DRAG_BOTTOM_RIGHT : code;
        case DRAG_BOTTOM:
            return x >= x1 - 19 ? DRAG_BOTTOM_RIGHT : code;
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
    Rect r{std::min(8 * col, 631), std::min(16 * row, 463), 8 * width, 16 * height};
    const int min_w = 8 * min_width, min_h = 16 * min_height;
    const int max_w = 8 * max_width, max_h = 16 * max_height;
    MoveSizeState& m = move_size_state;
    m.window_top_limit = (m.window_top_limit + 15) / 16 * 16;
    const int mode = mouse_state.pointer_shape;
    int16_t key = 0;
    for (;;) {
        rubber_band(r.x, r.y, r.w, r.h);
        Rect n = r;
        key = 0;
        if (mouse_state.mouse_input) {
            show_pointer();
            for (;;) {
                if (key_waiting()) {
                    key = read_key();
                    break;
                }
                if (mouse_poll() == 0) {
                    key = KEY_ENTER;
                    break;
                }
                n = follow_pointer(r, mode, min_w, min_h, max_w, max_h);
                if (!(n == r)) break;
            }
        } else {
            key = read_key();
        }
        rubber_band(r.x, r.y, r.w, r.h);
        if (mode != DRAG_MOVE && key > KEY_EXTENDED) key += SIZE_KEY_SHIFT;
        if (apply_key(key, n, min_w, min_h, max_w, max_h)) break;
        r = n;
    }
    r.w = std::min(r.w, SCREEN_W);
    col = floor_div(r.x, 8);
    row = floor_div(r.y, 16);
    width = floor_div(r.w + 7, 8);
    height = floor_div(r.h + 15, 16);
    m.window_top_limit = 16;
    mouse_state.mouse_input = false;
    set_drag_mode(POINTER_ARROW);
    return key;
}
