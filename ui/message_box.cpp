/*
 * Shows one-line boxes and a text prompt over the current screen and removes them again.
 * message_box and status_box share show_box, which saves the window state and the screen below;
 * close_status_box puts both back, so the two must pair up, and box_shown tells whether a box is
 * open. message_box waits for an answer and closes its box, while a status box stays after the
 * call returns. prompt runs edit_line in a panel of its own and opens that panel anew after each
 * move or size.
 */
#include "ui/message_box.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/move_size.h"
#include "ui/shown.h"
#include "ui/window.h"

BoxState box_state;
PromptGeometry prompt_geometry;

namespace {

constexpr int MESSAGE_BOX_HEIGHT = 6;
constexpr int STATUS_BOX_HEIGHT = 3;
constexpr int MIN_BOX_WIDTH = 40;
constexpr int PROMPT_MIN_WIDTH = 30;
constexpr int PROMPT_FIXED_HEIGHT = 6;

void show_box(const char* text) {
    BoxState& b = box_state;
    // An open box holds slot 0 of the saved window state, which the next line writes again, so it
    // has to be closed first.
    if (b.box_shown) close_status_box();
    save_window_state(0);
    char cut[BOX_TEXT_MAX + 1];
    std::snprintf(cut, sizeof cut, "%s", text);
    const int len = static_cast<int>(std::strlen(cut));
    // The longest text, 76 characters, gives a width of 80 and box_left 0; a short one gives 40
    // and box_left 20.
    b.box_width = std::max(len + 4, MIN_BOX_WIDTH);
    b.box_left = 40 - b.box_width / 2;
    // The whole box stays on the screen.
    b.box_top = std::clamp(b.box_top, 0, TEXT_ROWS_GRAPHICS - b.box_height);
    const int right = b.box_left + b.box_width - 1;
    const int bottom = b.box_top + b.box_height - 1;
    window_state.panel_title_strip = false;
    window_state.panel_face_colour = b.box_colour;
    hide_pointer();
    save_under_window(b.box_left, b.box_top, right, bottom);
    open_panel_window(b.box_left, b.box_top, right, bottom, b.box_colour);
    set_window_text_colours(b.box_colour, 0);
    window_text_centred(1, cut);
    // The next box gets the status height unless message_box sets its own first.
    b.box_height = STATUS_BOX_HEIGHT;
    b.box_shown = true;
}

// The frame of the box under the pointer shows the move cross.
void box_hover() {
    const int shape = hit_window_edge(0) != 0 ? POINTER_MOVE : POINTER_ARROW;
    if (shape != mouse_state.pointer_shape) set_pointer_shape(shape);
}

int16_t wait_for_answer() {
    for (;;) {
        const Input in = wait_for_input(box_hover);
        if (!in.click) return in.key;
        if (hit_window_edge(0) != 0) return KEY_MOVE;
        if (in_window()) {
            if (box_state.box_cancel && hit_stop_button()) return KEY_ESC;
            if (hit_go_button()) return KEY_ENTER;
            // A click on the bare face does nothing. Waiting for the release keeps the same press
            // from being taken again.
            wait_buttons_released();
            continue;
        }
        return KEY_ESC;
    }
}

// The text as the box shows it, cut to the box's room.
void copy_message_text(char* out, const char* text) {
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(BOX_TEXT_MAX));
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// The look the caller chose for the panel, kept so that prompt can set it again for each pass.
struct PanelOptions {
    bool strip;
    uint8_t title_colour, face_colour;
};

}  // namespace

void reset_box_state() {
    box_state = BoxState{7, false, 20, 12, 20, 3, false, POINTER_ARROW};
    prompt_geometry = PromptGeometry{20, 12, 40, 6};
}

// Returns KEY_ENTER or KEY_ESC for the buttons, KEY_ESC for a click outside, or the pressed key as
// it is. box_cancel and box_colour must be set before each call, since both fall back to their
// defaults at the end.
int16_t message_box(const char* format, ...) {
    char text[BOX_TEXT_BUFFER];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    BoxState& b = box_state;
    b.remembered_shape = mouse_state.pointer_shape;
    copy_message_text(shown_texts.message, text);
    copy_message_text(shown_texts.last_message, text);
    shown_texts.message_colour = b.box_colour;
    int16_t result = 0;
    for (;;) {
        // show_box lowers the height to 3, so every pass sets it again.
        b.box_height = MESSAGE_BOX_HEIGHT;
        show_box(text);
        place_go_button(b.box_width - 9, 3);
        if (b.box_cancel) place_stop_button(b.box_width - 18, 3);
        result = wait_for_answer();
        if (result != KEY_MOVE) break;
        int col = b.box_left, row = b.box_top, width = b.box_width;
        int height = MESSAGE_BOX_HEIGHT;
        set_drag_mode(DRAG_MOVE);
        // Minimum and maximum are both the present size, so the box can only move. Just the row is
        // taken over, because show_box centres the box each time.
        move_size_window(col, row, width, height, b.box_width, MESSAGE_BOX_HEIGHT, b.box_width,
                         MESSAGE_BOX_HEIGHT);
        close_status_box();
        b.box_top = row;
    }
    shown_texts.message[0] = '\0';
    // This also closes the box, which is still open here.
    reset_box_style();
    set_pointer_shape(b.remembered_shape);
    b.box_height = STATUS_BOX_HEIGHT;
    return result;
}

void status_box(const char* format, ...) {
    char text[BOX_TEXT_BUFFER];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    copy_message_text(shown_texts.last_status, text);
    show_box(text);
}

// Call this only while a box is shown: it does not test box_shown itself, and it restores whatever
// show_box saved last.
void close_status_box() {
    hide_pointer();
    restore_under_window();
    restore_window_state(0);
    box_state.box_shown = false;
}

void reset_box_style() {
    box_state.box_cancel = false;
    box_state.box_colour = 7;
    if (box_state.box_shown) close_status_box();
}

// Folds the known letters into three answers: KEY_ENTER, 'n' and KEY_ESC. Other keys pass through
// unchanged, so a caller must expect them.
int16_t answer_key(int16_t key) {
    switch (key) {
        case 'C':
        case 'c':
        case 'L':
        case 'l':
        case 'R':
        case 'r':
            return KEY_ESC;
        case 'N':
        case 'n':
            return 'n';
        case 'O':
        case 'o':
        case 'Y':
        case 'y':
            return KEY_ENTER;
        default:
            return key;
    }
}

int16_t prompt(const char* label, char* text, int length) {
    const WindowState& w = window_state;
    const PanelOptions caller{w.panel_title_strip, w.panel_title_colour, w.panel_face_colour};
    PromptGeometry& g = prompt_geometry;
    std::snprintf(shown_texts.prompt, sizeof shown_texts.prompt, "%s", label);
    // Shown again after a move or size: the user is still in the same field.
    for (bool again = false;; again = true) {
        window_state.panel_title_strip = caller.strip;
        window_state.panel_title_colour = caller.title_colour;
        window_state.panel_face_colour = caller.face_colour;
        const int width =
            std::min(TEXT_COLS, std::max(g.prompt_width, static_cast<int>(std::strlen(label)) + 4));
        // The whole prompt stays on the screen.
        g.prompt_left = std::clamp(g.prompt_left, 0, TEXT_COLS - width);
        g.prompt_top = std::clamp(g.prompt_top, 0, TEXT_ROWS_GRAPHICS - g.prompt_height);
        const int right = g.prompt_left + width - 1;
        const int bottom = g.prompt_top + g.prompt_height - 1;
        hide_pointer();
        save_under_window(g.prompt_left, g.prompt_top, right, bottom);
        open_panel_window(g.prompt_left, g.prompt_top, right, bottom, 7);
        // Seven cells of the width are not editable: a prompt 40 wide leaves 33, in a field of 35
        // at columns 2 to 36, with the button at 37.
        const int editable = std::max(0, std::min(width - 7, length));
        int16_t code = 0;
        bool redraw_field = true;
        line_editor_options.keep_typeahead = again;
        for (;;) {
            set_window_text_colours(7, 0);
            if (redraw_field) draw_labelled_field(2, 4, editable + 2, SYMBOL_CLEAR, label);
            redraw_field = false;
            set_cursor_in_window(2, 4);
            code = edit_line(text, editable);
            // edit_line clears the option when it starts, so it is set again for another turn in
            // the same field.
            line_editor_options.keep_typeahead = true;
            if (code != KEY_WINDOW_CLICK) break;
            if (!in_window()) {
                code = KEY_ESC;
                break;
            }
            if (hit_symbol_button(SYMBOL_CLEAR)) {
                // edit_line has already written its changes back, so the next turn starts from
                // this empty text.
                text[0] = 0;
                redraw_field = true;
            } else if (hit_symbol_button(SYMBOL_CLOSE_SMALL)) {
                code = KEY_ESC;
                break;
            } else if (hit_symbol_button(SYMBOL_ACCEPT)) {
                code = KEY_ENTER;
                break;
            }
        }
        // 0 means the prompt is done; otherwise this is the drag mode. For KEY_ALT_S the side does
        // not matter to the keys, since any mode but DRAG_MOVE makes the arrows resize.
        int mode = 0;
        if (code == KEY_MOVE || code == KEY_FRAME_CLICK)
            mode = DRAG_MOVE;
        else if (code == KEY_SIZE_LEFT || code == KEY_ALT_S)
            mode = DRAG_LEFT;
        else if (code == KEY_SIZE_RIGHT)
            mode = DRAG_RIGHT;
        line_editor_options.keep_typeahead = false;
        if (mode == 0) {
            restore_under_window();
            shown_texts.prompt[0] = '\0';
            if (code == KEY_ENTER && text[0] == 0) return 0;
            return code;
        }
        set_drag_mode(mode);
        // The band has the shown width; only sizing makes it the prompt's own, so a long
        // label widens no later prompt.
        int band_width = width;
        // Equal height limits leave only the width to change.
        move_size_window(g.prompt_left, g.prompt_top, band_width, g.prompt_height, PROMPT_MIN_WIDTH,
                         PROMPT_FIXED_HEIGHT, TEXT_COLS, PROMPT_FIXED_HEIGHT);
        if (mode != DRAG_MOVE) g.prompt_width = band_width;
        restore_under_window();
    }
}
