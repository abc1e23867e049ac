/*
 * Draws the drive square and reads input for the disk dialogs, so that typed keys, clicks and
 * window menu answers all reach the caller's switch as key codes.
 */
#include "dos/dialogs/disk_dialog.h"

#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "gfx/text.h"
#include "ui/keys.h"
#include "ui/popup_menu.h"

namespace {

constexpr int SQUARE_SIZE = 32;

}  // namespace

void draw_drive_square(int x, int y, uint8_t colour, int col, int row, char letter, uint8_t ink) {
    hide_pointer();
    const Rect square = rect_at(x, y, SQUARE_SIZE, SQUARE_SIZE);
    fill_rect(square, colour);
    draw_frame(square.grown(1), 0);
    text_state.text_fg = ink;
    draw_char_double(col, row, static_cast<uint8_t>(letter));
}

int16_t read_dialog_key(int16_t (*click)()) {
    int16_t key = NO_KEY;
    while (key == NO_KEY) {
        const Input in = wait_for_input();
        if (in.click) {
            key = click();
            // The close request opens the window menu, which waits for the release itself.
            if (key != KEY_CLOSE) wait_buttons_released();
        } else {
            key = in.key == ' ' && key_state.key_left_alt ? KEY_CLOSE : in.key;
        }
    }
    // This stands after the loop, so a menu left without an answer returns 0 at once instead of
    // waiting for more input, and the caller can redraw what the menu covered.
    if (key == KEY_F1 || key == KEY_CLOSE) key = static_cast<int16_t>(window_menu_close_only());
    return key;
}
