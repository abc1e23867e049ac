/*
 * Runs a modal menu: it saves the screen beneath, draws the items and loops on input until a
 * choice or a cancel, then puts the screen back. The two window_menu functions only supply label
 * and key tables to popup_menu. Placement comes from menu_state, which is filled beforehand; the
 * offsets fall back to their defaults on leaving, while menu_on_screen keeps its value.
 */
#include "ui/popup_menu.h"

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

const char* const FULL_MENU[] = {"", " M_ove", " S_ize", " C_lose", ""};
// Three keys, then their three results in the same order: 's' at index 1 gives KEY_ALT_S at index
// 3 + 1.
const int16_t FULL_MENU_KEYS[] = {'m', 's', 'c', KEY_ALT_M, KEY_ALT_S, KEY_ALT_F4};
const char* const CLOSE_MENU[] = {"", " C_lose      ", ""};
const int16_t CLOSE_MENU_KEYS[] = {'c', KEY_ALT_F4};

// The blanks go first because labels differ in length and the highlight has to span the row.
void draw_menu_item(int x, int y, const char* label, uint8_t bg, uint8_t fg) {
    text_state.text_bg = bg;
    text_state.text_fg = fg;
    draw_text_opaque(x, y, "               ");
    draw_text(x, y, label);
}

}  // namespace

void reset_menu_state() {
    menu_state = MenuState{DEFAULT_MENU_X, DEFAULT_MENU_Y, false};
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
    // std::clamp needs a lower bound not above the upper one, hence the max with 0 for a menu
    // taller than the screen.
    y = std::clamp(y, 0, std::max(0, SCREEN_H - height));
    const Rect menu = rect_at(x, y, MENU_WIDTH, height);
    // save_left is held between 0 and the final x, so the saved area still covers the menu after
    // it was shifted.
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
        if (mouse_state.mouse_input) wait_buttons_released();
        Input in = wait_for_input();
        if (in.click) {
            const int mx = mouse_state.mouse_x, my = mouse_state.mouse_y;
            // A click outside cancels, and one on the blank first or last line leaves the menu
            // open. With y = 22 and n = 3, a click at 60 gives (60 - 22 - 16) / 16 = 1, the second
            // item.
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
        // Item keys are compared before Enter, Escape and the arrows, so an item key equal to one
        // of those would win.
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
    if (mouse_state.mouse_input && result != KEY_ALT_M && result != KEY_ALT_S) wait_buttons_released();
    return result;
}

int window_menu() {
    return popup_menu(FULL_MENU, FULL_MENU_KEYS, 3);
}

int window_menu_close_only() {
    return popup_menu(CLOSE_MENU, CLOSE_MENU_KEYS, 1);
}
