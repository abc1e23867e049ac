/*
 * Draws a modal window once, then loops on input until a key, the button or the window menu ends
 * it; the action that calls it continues at LEVEL_REDRAW to bring the desktop back.
 */
#include "shell/about_box.h"

#include <cstdint>

#include "files/picture_library.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "shell/desktop.h"
#include "shell/icon_bar.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/popup_menu.h"
#include "ui/shown.h"
#include "ui/window.h"

namespace {

constexpr int ABOUT_LEFT = 5, ABOUT_TOP = 5, ABOUT_RIGHT = 75, ABOUT_BOTTOM = 25;
constexpr int TITLE_COL = 24, TITLE_ROW = 9;  // screen cells
constexpr int PICTURE_X = 400, PICTURE_BOTTOM = 156;
constexpr int CONTINUE_COL = 25, CONTINUE_ROW = 23;

void draw_about_box() {
    hide_pointer();
    set_window_colours(scheme_colour(COLOUR_INFO_WINDOW), scheme_colour(COLOUR_WINDOW_TITLE), 0);
    open_window(ABOUT_LEFT, ABOUT_TOP, ABOUT_RIGHT, ABOUT_BOTTOM, "About the program...");
    // Window text is placed relative to the window's corner: column 24 - 5 = 19, row 9 - 5 = 4.
    window_text(TITLE_COL - ABOUT_LEFT, TITLE_ROW - ABOUT_TOP, SHELL_TITLE);
    if (frames_in_slot(ABOUT_PICTURE_SLOT) > 0)
        draw_picture_frame(first_frame(ABOUT_PICTURE_SLOT), PICTURE_X, PICTURE_BOTTOM);
    place_dialog_button(CONTINUE_COL, CONTINUE_ROW, BUTTON_CONTINUE);
}

bool closes(int16_t key) {
    return key == KEY_ESC || key == 'c' || key == 'C' || key == KEY_ALT_F4;
}

}  // namespace

void show_about_box() {
    draw_about_box();
    for (;;) {
        const Input in = wait_for_input();
        if (!in.click) {
            if (closes(in.key)) break;
            continue;
        }
        // The close box is tested first, and a hit there skips the button test.
        const bool menu = hit_close_box();
        const bool done = !menu && hit_dialog_button(BUTTON_CONTINUE);
        wait_buttons_released();
        if (done) break;
        if (menu && window_menu_close_only() == KEY_ALT_F4) break;
    }
    // Both keys and clicks leave the loop by break, so this runs however the box was closed.
    shown_texts.dialog[0] = '\0';
}
