/*
 * Runs the Diskcopy dialog as a loop: the fixed layout is drawn once, then each turn redraws what
 * the choices change, reads one key and applies it, until a key sets the result. Clicks are turned
 * into the same codes as typed keys, so one switch serves both. The choices are written straight
 * into disk_state, which the Format dialog shares, so leaving with Esc keeps the changes already
 * made. The command line is built from that state by a separate call.
 */
#include "dos/dialogs/disk_copy.h"

#include <cstdio>

#include "dos/dialogs/disk_dialog.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/shown.h"
#include "ui/window.h"

DiskState disk_state;

namespace {

constexpr int LEFT = 18, TOP = 10, RIGHT = 61, BOTTOM = 20;
// The Source and Target (or Image) buttons, at these cells from the window's top-left.
constexpr int SOURCE_COL = 4, TARGET_COL = 18, BUTTONS_ROW = 6;
// Cells relative to the window.
constexpr int GO_COL = 33, GO_ROW = 7, STOP_COL = 33, STOP_ROW = 4;
constexpr int MODE_COL = 4, MODE_ROW = 8, MODE_WIDTH = 23, MODE_TEXT_COL = 5;
constexpr int MODE_BUTTON_COL = 26;  // the mode's symbol button, at the field's right end
constexpr int SYMBOL_MODE = 5;
// The two drive squares with the arrow between them.
constexpr int SQUARE_COL = 7, SQUARES_ROW = 3, TARGET_SQUARE_DX = 112;
// Each letter stands one cell right of its square's left edge: the source square starts at cell 7,
// the target's 112 pixels or 14 cells further on, at cell 21.
constexpr int SOURCE_LETTER_COL = 8, ARROW_COL = 14, TARGET_LETTER_COL = 22;
constexpr uint8_t SOURCE_COLOUR = 9, SOURCE_INK = 1;
constexpr uint8_t TARGET_COLOUR = 12, TARGET_INK = 4;
constexpr uint8_t ARROW_INK = 8;
constexpr uint8_t RIGHT_ARROW = 26;
constexpr int16_t KEY_ALT_C = 1046;

const char* const MODE_TEXTS[] = {"Two drives copy", "With disk image"};

bool image_mode() {
    return disk_state.copy_mode == COPY_WITH_IMAGE;
}

// Drawing and hit testing both ask here, so a click is tested against the button that the current
// mode has put on the screen.
int target_button() {
    return image_mode() ? BUTTON_IMAGE : BUTTON_TARGET;
}

void draw_layout() {
    hide_pointer();
    set_window_colours(scheme_colour(COLOUR_WINDOW_BACKGROUND), scheme_colour(COLOUR_WINDOW_TITLE),
                       0);
    open_window(LEFT, TOP, RIGHT, BOTTOM, "Diskcopy");
    const WindowState& w = window_state;
    // This call takes screen cells, so the window's corner is added; the go and stop buttons and
    // the edit field are given cells relative to the window.
    place_dialog_button(w.win_left + SOURCE_COL, w.win_top + BUTTONS_ROW, BUTTON_SOURCE);
    place_go_button(GO_COL, GO_ROW);
    place_stop_button(STOP_COL, STOP_ROW);
    draw_edit_field(MODE_COL, MODE_ROW, MODE_WIDTH);
    // Placed in pixels: a cell is 8 wide and 16 high.
    place_symbol_button(8 * (w.win_left + MODE_BUTTON_COL), 16 * (w.win_top + MODE_ROW),
                        SYMBOL_MODE);
}

// What the choices change: the target's button, both squares with their letters, the mode.
void draw_choices() {
    const WindowState& w = window_state;
    place_dialog_button(w.win_left + TARGET_COL, w.win_top + BUTTONS_ROW, target_button());
    const int x = 8 * (w.win_left + SQUARE_COL), y = 16 * (w.win_top + SQUARES_ROW) - 2;
    const int row = w.win_top + SQUARES_ROW;
    draw_drive_square(x, y, SOURCE_COLOUR, w.win_left + SOURCE_LETTER_COL, row, source_letter(),
                      SOURCE_INK);
    text_state.text_fg = ARROW_INK;
    draw_char_double(w.win_left + ARROW_COL, row, RIGHT_ARROW);
    draw_drive_square(x + TARGET_SQUARE_DX, y, TARGET_COLOUR, w.win_left + TARGET_LETTER_COL, row,
                      target_letter(), TARGET_INK);
    set_window_text_colours(scheme_colour(COLOUR_INPUT_BACKGROUND),
                            scheme_colour(COLOUR_INPUT_TEXT));
    window_text(MODE_TEXT_COL, MODE_ROW, MODE_TEXTS[image_mode() ? 1 : 0]);
}

int16_t click_key() {
    if (!in_window()) return KEY_ESC;
    if (hit_close_box()) return KEY_CLOSE;
    if (hit_dialog_button(BUTTON_SOURCE)) return 's';
    // Both buttons that can stand here give the same key, since the target is switched alike in
    // either mode.
    if (hit_dialog_button(target_button())) return 't';
    if (hit_stop_button()) return KEY_ESC;
    if (hit_go_button()) return KEY_ENTER;
    if (hit_symbol_button(SYMBOL_MODE)) return 'd';
    return NO_KEY;
}

}  // namespace

void reset_disk_state() {
    disk_state = DiskState{0, 0, COPY_TWO_DRIVES, 1, false};
}

char source_letter() {
    return static_cast<char>('A' + disk_state.floppy_drive);
}

char target_letter() {
    // The mode's value is also the distance to its base letter: target 1 gives A + 1 + 0 = B
    // between two drives and A + 1 + 2 = D with an image. Other values for the mode would name the
    // wrong drives.
    return static_cast<char>('A' + disk_state.copy_target + disk_state.copy_mode);
}

int disk_copy_dialog() {
    DiskState& d = disk_state;
    d.dialog_open = true;
    draw_layout();
    int result = -1;
    while (result < 0) {
        draw_choices();
        // A window menu left without an answer comes back as 0, which falls to the default, and
        // the loop goes round again.
        switch (read_dialog_key(click_key)) {
            case KEY_ENTER:
            case 'o':
                result = 1;
                break;
            case KEY_ESC:
            case 'c':
            case 'q':
            case KEY_ALT_C:
            case KEY_ALT_F4:
                result = 0;
                break;
            case 's':
                d.floppy_drive = static_cast<uint8_t>(1 - d.floppy_drive);
                break;
            case 't':
            case 'i':
                d.copy_target = static_cast<uint8_t>(1 - d.copy_target);
                break;
            case 'd':
                // Switches between the two modes, 2 - 0 = 2 and 2 - 2 = 0; this holds only while
                // the field has one of these values.
                d.copy_mode = static_cast<uint8_t>(COPY_WITH_IMAGE - d.copy_mode);
                break;
            default:
                break;
        }
    }
    d.dialog_open = false;
    shown_texts.dialog[0] = '\0';
    return result;
}

void disk_copy_command(char* out, size_t size, const char* copier, const char* options) {
    // Without room for even the ending null, out is left untouched.
    if (size == 0) return;
    std::snprintf(out, size, "%s %c: %c: %s", copier, source_letter(), target_letter(), options);
}
