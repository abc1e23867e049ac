/*
 * Runs the Format dialog with the same kind of loop as Diskcopy: the layout once, then the choices
 * redrawn, one key read and applied, until a key sets the result. The drive and the capacity are
 * kept in disk_state, while the kind is a local that is lost when the dialog closes. The capacity
 * is picked from a list in a second window laid over the first, so the window state is saved and
 * put back around it. Only confirming writes the caller's command line.
 */
#include "dos/dialogs/disk_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dos/dialogs/disk_copy.h"
#include "dos/dialogs/disk_dialog.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/list_box.h"
#include "ui/shown.h"
#include "ui/window.h"

const char FORMAT_CAPACITIES[FORMAT_SIZES][5] = {"720 ", "1.44", "2.88"};

namespace {

constexpr int LEFT = 18, TOP = 10, RIGHT = 61, BOTTOM = 19;
// Fixed colours, where the Diskcopy window takes its background and title from the colour scheme.
constexpr uint8_t INTERIOR = 7, TITLE_COLOUR = 4, TEXT_COLOUR = 0;
// Cells relative to the window.
constexpr int DISK_COL = 3, OPTION_COL = 17, BUTTONS_ROW = 7;
constexpr int GO_COL = 35, GO_ROW = 6, STOP_COL = 35, STOP_ROW = 3;
constexpr int CAPACITY_COL = 18, CAPACITY_ROW = 3, CAPACITY_WIDTH = 7, CAPACITY_TEXT_COL = 19;
constexpr int CAPACITY_BUTTON_COL = 24;  // the capacity's symbol button, at the field's right end
constexpr int SYMBOL_CAPACITY = 0;
constexpr int KIND_COL = 18, KIND_ROW = 5;
constexpr int SQUARE_COL = 6, SQUARE_ROW = 4, LETTER_COL = 7;
constexpr uint8_t SQUARE_COLOUR = 12, LETTER_INK = 15;
constexpr uint8_t CAPACITY_BACKGROUND = 15, CAPACITY_INK = 0;
constexpr uint8_t KIND_BACKGROUND = 7, KIND_INK = 0;
// The capacity list: these cells from the window's top-left, one item a row.
constexpr int LIST_LEFT = 17, LIST_TOP = 4, LIST_RIGHT = 25, LIST_BOTTOM = 7;
// Four characters and the ending null, the distance from one capacity to the next in
// FORMAT_CAPACITIES.
constexpr uint8_t CAPACITY_STRIDE = 5;
constexpr int WINDOW_SLOT = 0;

// Each label is 9 characters long with its blanks, so a new one fully covers the old one at the
// same place. The order here and in KIND_SWITCHES follows FormatKind, whose values index both.
const char* const KIND_LABELS[] = {"  Quick  ", " Certify ", " New disk"};
const char* const KIND_SWITCHES[] = {"/q", "", "/u"};

void draw_layout() {
    hide_pointer();
    set_window_colours(INTERIOR, TITLE_COLOUR, TEXT_COLOUR);
    open_window(LEFT, TOP, RIGHT, BOTTOM, "Format");
    const WindowState& w = window_state;
    place_dialog_button(w.win_left + DISK_COL, w.win_top + BUTTONS_ROW, BUTTON_DISK);
    place_dialog_button(w.win_left + OPTION_COL, w.win_top + BUTTONS_ROW, BUTTON_OPTION);
    place_go_button(GO_COL, GO_ROW);
    place_stop_button(STOP_COL, STOP_ROW);
    draw_edit_field(CAPACITY_COL, CAPACITY_ROW, CAPACITY_WIDTH);
    place_symbol_button(8 * (w.win_left + CAPACITY_BUTTON_COL), 16 * (w.win_top + CAPACITY_ROW),
                        SYMBOL_CAPACITY);
}

void draw_choices(int kind) {
    const WindowState& w = window_state;
    // The letter comes from the Diskcopy dialog's source_letter, which reads the same floppy_drive
    // that this dialog switches.
    draw_drive_square(8 * (w.win_left + SQUARE_COL), 16 * (w.win_top + SQUARE_ROW) - 2,
                      SQUARE_COLOUR, w.win_left + LETTER_COL, w.win_top + SQUARE_ROW,
                      source_letter(), LETTER_INK);
    set_window_text_colours(CAPACITY_BACKGROUND, CAPACITY_INK);
    window_text(CAPACITY_TEXT_COL, CAPACITY_ROW, FORMAT_CAPACITIES[disk_state.format_size]);
    set_window_text_colours(KIND_BACKGROUND, KIND_INK);
    window_text(KIND_COL, KIND_ROW, KIND_LABELS[kind]);
}

// The capacity list in a window of its own below the capacity box, the screen under it put
// back afterwards; Esc or a click outside keeps the capacity.
void choose_capacity() {
    // The order matters: the outer window's state is saved before the geometry moves to the list's
    // cells, and the screen is saved after it, so that the area kept is the list's. The restores
    // run the other way round, the screen first while the list is still the current window, then
    // the dialog's own state, on which the later drawing and hit tests depend.
    save_window_state(WINDOW_SLOT);
    const int left = window_state.win_left, top = window_state.win_top;
    set_window_geometry(left + LIST_LEFT, top + LIST_TOP, left + LIST_RIGHT, top + LIST_BOTTOM);
    save_under_current_window();
    // A writable copy of the table, 3 items of 5 bytes.
    char items[sizeof FORMAT_CAPACITIES];
    std::memcpy(items, FORMAT_CAPACITIES, sizeof items);
    list_state.list_item_stride = CAPACITY_STRIDE;
    const int chosen = list_box(items, FORMAT_SIZES, FORMAT_SIZES);
    // An answer outside 0 to 2 changes nothing, which keeps format_size a valid index for
    // FORMAT_CAPACITIES.
    if (chosen >= 0 && chosen < FORMAT_SIZES) disk_state.format_size = static_cast<uint8_t>(chosen);
    restore_under_window();
    restore_window_state(WINDOW_SLOT);
}

int16_t click_key() {
    if (!in_window()) return KEY_ESC;
    if (hit_close_box()) return KEY_CLOSE;
    // The letters stand for the actions in format_dialog's switch: u changes the drive, p the
    // kind, t opens the capacity list.
    if (hit_dialog_button(BUTTON_DISK)) return 'u';
    if (hit_dialog_button(BUTTON_OPTION)) return 'p';
    if (hit_symbol_button(SYMBOL_CAPACITY)) return 't';
    if (hit_stop_button()) return KEY_ESC;
    if (hit_go_button()) return KEY_ENTER;
    return NO_KEY;
}

}  // namespace

int format_dialog(char* command, size_t size) {
    DiskState& d = disk_state;
    d.dialog_open = true;
    int kind = FORMAT_QUICK;
    draw_layout();
    int result = -1;
    while (result < 0) {
        draw_choices(kind);
        switch (read_dialog_key(click_key)) {
            case KEY_ENTER:
            case 'o':
                // Written from the choices as they stand at this moment; when the dialog is left
                // instead, the caller's buffer is not touched.
                format_command(command, size, d.floppy_drive, kind, d.format_size);
                result = 1;
                break;
            case KEY_ESC:
            case 'q':
            case KEY_ALT_F4:
                result = 0;
                break;
            case 'u':
            case 'd':  // the hot key its label shows
                d.floppy_drive = static_cast<uint8_t>(1 - d.floppy_drive);
                break;
            case 'p':
                // Quick, Certify, New disk and back to Quick: (2 + 1) % 3 is 0.
                kind = (kind + 1) % 3;
                break;
            case 't':
                choose_capacity();
                break;
            default:
                break;
        }
    }
    d.dialog_open = false;
    shown_texts.dialog[0] = '\0';
    return result;
}

void format_command(char* out, size_t size, int drive, int kind, int size_index) {
    if (size == 0) return;
    // The clamps keep both table lookups in range whatever is passed: a kind of 7 becomes 2, a
    // size index of -1 becomes 0, and a drive of 5 below becomes B.
    kind = std::clamp(kind, 0, 2);
    size_index = std::clamp(size_index, 0, FORMAT_SIZES - 1);
    // Drive 1, kind 2 and size 1 give "format B:/u /f:1.44", 19 characters and the null, so
    // FORMAT_COMMAND_SIZE has room. Certify adds no switch, and 720 leaves a blank at the end of
    // the line.
    std::snprintf(out, size, "format %c:%s /f:%s", 'A' + std::clamp(drive, 0, 1),
                  KIND_SWITCHES[kind], FORMAT_CAPACITIES[size_index]);
}
