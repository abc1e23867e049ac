#include "ui/move_size.h"

#include <algorithm>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "ui/keys.h"
#include "ui/window.h"

MenuState menu_state;

namespace {

constexpr int MENU_WIDTH = 122;  // x ... x + 121
constexpr int DEFAULT_MENU_X = 3;
constexpr int DEFAULT_MENU_Y = 22;
constexpr int START_TOP_LIMIT = 48;
constexpr int SIZE_KEY_SHIFT = 1000;  // plain arrows resize while sizing

const char* const FULL_MENU[] = {"", " M_ove", " S_ize", " C_lose", ""};
const int16_t FULL_MENU_KEYS[] = {'m', 's', 'c', KEY_ALT_M, KEY_ALT_S, KEY_ALT_F4};
const char* const CLOSE_MENU[] = {"", " C_lose      ", ""};
const int16_t CLOSE_MENU_KEYS[] = {'c', KEY_ALT_F4};

void draw_menu_item(int x, int y, const char* label, uint8_t bg, uint8_t fg) {
    text_state.text_bg = bg;
    text_state.text_fg = fg;
    draw_text_opaque(x, y, "               ");
    draw_text(x, y, label);
}

// The candidate that the pointer gives in the drag mode.
Rect follow_pointer(const Rect& r, int mode, int min_w, int min_h, int max_w, int max_h) {
    const int mx = mouse_state.mouse_x, my = mouse_state.mouse_y;
    const int limit = menu_state.window_top_limit;
    Rect n = r;
    if (mode == DRAG_MOVE) {
        int x = std::max(mx, 0), y = std::max(my, limit);
        if (x + r.width() - 1 > SCREEN_W - 1) x = SCREEN_W - r.width();
        if (y + r.height() - 1 > SCREEN_H - 1) y = SCREEN_H - r.height();
        return r.moved_to(x, y);
    }
    // The left and top edges move against the fixed right and bottom ones.
    if (mode == DRAG_LEFT || mode == DRAG_TOP_LEFT) {
        n.left = mx;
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
    const int limit = menu_state.window_top_limit;
    switch (key) {
        case KEY_TAB:
        case KEY_ENTER:
        case KEY_ESC:
            return true;
        case KEY_LEFT:
            n = n.moved_to(std::max(n.left - 8, 0), n.top);
            break;
        case KEY_RIGHT:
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

int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((b - 1 - a) / b);
}

}  // namespace

void reset_menu_state() {
    menu_state = MenuState{DEFAULT_MENU_X, DEFAULT_MENU_Y, false, START_TOP_LIMIT};
}

int popup_menu(const char* const* labels, const int16_t* keys, int n) {
    hide_pointer();
    set_pointer_shape(POINTER_ARROW);
    MenuState& m = menu_state;
    int x, y;
    uint8_t colour;
    if (m.menu_on_screen) {
        x = m.menu_x;
        y = m.menu_y;
        colour = scheme_colour(COLOUR_TITLE_BAR);
    } else {
        x = win_x0() + m.menu_x;
        y = win_y0() + m.menu_y;
        colour = window_state.win_title_colour;
    }
    // The area saved reaches back to the window's left edge (the close box column).
    const int save_left = m.menu_on_screen ? x : win_x0();
    const int height = 16 * (n + 2);
    // Kept on the screen, so that every item can be seen and chosen.
    x = std::clamp(x, 0, SCREEN_W - MENU_WIDTH);
    y = std::clamp(y, 0, std::max(0, SCREEN_H - height));
    const Rect menu = rect_at(x, y, MENU_WIDTH, height);
    save_under_menu(std::clamp(save_left, 0, x), y, menu.right, menu.bottom);
    fill_rect(menu, colour);
    text_state.text_fg = 0;
    for (int i = 0; i < n + 2; ++i)
        draw_text(x, y + 16 * i, labels[i]);
    draw_frame(menu, 0);

    int g = 0;
    int result = 0;
    for (bool done = false; !done;) {
        draw_menu_item(x, y + 16 * (g + 1), labels[g + 1], 0, colour);
        if (mouse_state.mouse_input) wait_for_release();
        Input in = wait_for_input();
        if (in.click) {
            const int mx = mouse_state.mouse_x, my = mouse_state.mouse_y;
            if (!menu.contains_inside(mx, my)) {
                result = 0;
                done = true;
            } else if (my >= y + 16 && my < y + 16 * (n + 1)) {
                // The item drawn under the pointer.
                result = keys[n + (my - y - 16) / 16];
                done = true;
            }
            draw_menu_item(x, y + 16 * (g + 1), labels[g + 1], colour, 0);
            continue;
        }
        draw_menu_item(x, y + 16 * (g + 1), labels[g + 1], colour, 0);
        for (int i = 0; i < n && !done; ++i)
            if (in.key == keys[i]) {
                result = keys[n + i];
                done = true;
            }
        if (done) break;
        if (in.key == KEY_ENTER) {
            result = keys[n + g];
            done = true;
        } else if (in.key == KEY_ESC) {
            result = 0;
            done = true;
        } else if (in.key == KEY_UP) {
            g = g > 0 ? g - 1 : n - 1;
        } else if (in.key == KEY_DOWN) {
            g = g < n - 1 ? g + 1 : 0;
        }
    }
    restore_under_menu();
    m.menu_x = DEFAULT_MENU_X;
    m.menu_y = DEFAULT_MENU_Y;
    // A move or size chosen with the button still down follows the pointer.
    if (mouse_state.mouse_input && result != KEY_ALT_M && result != KEY_ALT_S) wait_for_release();
    return result;
}

int window_menu() {
    return popup_menu(FULL_MENU, FULL_MENU_KEYS, 3);
}

int window_menu_close_only() {
    return popup_menu(CLOSE_MENU, CLOSE_MENU_KEYS, 1);
}

int hit_window_edge(int default_code) {
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    const Rect w = win_rect();
    if (!w.contains(x, y)) return default_code;
    if (x <= w.left + 4) return DRAG_LEFT;
    if (x >= w.right - 3) return DRAG_RIGHT;
    if (y <= w.top + 4) return DRAG_TOP;
    if (y >= w.bottom - 3) return DRAG_BOTTOM;
    return default_code;
}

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
    MenuState& m = menu_state;
    m.window_top_limit = (m.window_top_limit + 15) / 16 * 16;
    const int mode = mouse_state.pointer_shape;
    int16_t key = 0;
    for (;;) {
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
                if (mouse_poll() == 0) {
                    key = KEY_ENTER;
                    break;
                }
                n = follow_pointer(r, mode, min_w, min_h, max_w, max_h);
                if (n != r) break;
            }
        } else {
            key = read_key();
        }
        rubber_band(r.left, r.top, r.width(), r.height());
        if (mode != DRAG_MOVE && key > KEY_EXTENDED) key += SIZE_KEY_SHIFT;
        if (apply_key(key, n, min_w, min_h, max_w, max_h)) break;
        r = n;
    }
    const int w = std::min(r.width(), SCREEN_W);
    col = cell_col(r.left);
    row = cell_row(r.top);
    width = floor_div(w + CELL_WIDTH - 1, CELL_WIDTH);
    height = floor_div(r.height() + CELL_HEIGHT - 1, CELL_HEIGHT);
    m.window_top_limit = 16;
    mouse_state.mouse_input = false;
    set_drag_mode(POINTER_ARROW);
    return key;
}
