/*
 * Draws the frames of text input fields and edits one line of text in place until a key or click
 * ends the edit. edit_line copies the caller's text into an Editor, then loops: it shows the
 * caret, waits for input, takes the caret away and changes the buffer or the cursor position. The
 * helpers change buffer and screen together. The caller must place the text cursor first, because
 * the field starts there. Insert mode lives in key_state and so carries over from one edit to the
 * next.
 */
#include "ui/line_editor.h"

#include <algorithm>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/move_size.h"
#include "ui/window.h"

LineEditorOptions line_editor_options;

namespace {

// The bytes after the text stay zero up to the end of the buffer. Typing at the end relies on
// that, since it writes no terminator of its own. pos runs from 0 to length; columns and rows
// count from 1.
struct Editor {
    char buffer[EDIT_MAX_LENGTH + 1];
    int length;
    int start_col, end_col, row;
    int pos;
    bool changed;
};

int text_length(const Editor& e) {
    return static_cast<int>(std::strlen(e.buffer));
}

// Blanks up to end_col wipe what is left on the screen when the text got shorter. Writing moves
// the screen cursor, so it is put back at the end.
void redraw_from_cursor(const Editor& e) {
    hide_pointer();
    set_text_cursor(e.start_col + e.pos, e.row);
    const int len = text_length(e);
    for (int i = e.pos; i < len; ++i)
        write_char(static_cast<uint8_t>(e.buffer[i]));
    while (text_state.text_cursor_col < e.end_col)
        write_char(' ');
    set_text_cursor(e.start_col + e.pos, e.row);
}

void full_redraw(const Editor& e) {
    redraw_from_cursor(e);
    flush_keyboard();
}

// In overwrite mode the caret is an inverted cell, and inverting it again removes it. So each
// showing needs one removal, at the same position and in the same mode.
void caret(const Editor& e, bool on) {
    hide_pointer();
    const int col = e.start_col + e.pos;
    if (key_state.insert_mode) {
        draw_state.line_colour = scheme_colour(on ? COLOUR_INPUT_TEXT : COLOUR_INPUT_BACKGROUND);
        vline(8 * (col - 1) - 1, 16 * (e.row - 1), 16 * e.row - 1);
    } else {
        invert_block(col - 1, 16 * e.row - 1, 1, 16);
    }
}

void delete_at_cursor(Editor& e) {
    const int len = text_length(e);
    if (e.pos >= len) return;
    // The terminator moves too: in "abcd" with pos 1, three bytes move and leave "acd".
    std::memmove(e.buffer + e.pos, e.buffer + e.pos + 1, static_cast<size_t>(len - e.pos));
    e.changed = true;
    redraw_from_cursor(e);
}

void type_char(Editor& e, uint8_t ch) {
    if (e.pos >= e.length) return;
    const int len = text_length(e);
    // A full field cannot grow, so insert mode then replaces the character under the cursor, as
    // overwrite mode does.
    if (key_state.insert_mode && len < e.length)
        std::memmove(e.buffer + e.pos + 1, e.buffer + e.pos, static_cast<size_t>(len - e.pos));
    e.buffer[e.pos] = static_cast<char>(ch);
    e.changed = true;
    hide_pointer();
    set_text_cursor(e.start_col + e.pos, e.row);
    write_char(ch);
    ++e.pos;
    if (key_state.insert_mode) redraw_from_cursor(e);
}

// A click during the edit: a code that ends it, or 0 to go on editing.
int16_t click(Editor& e) {
    const int zone = refine_corner(hit_window_edge(0));
    if (zone != 0) {
        set_drag_mode(zone);
        if (zone == DRAG_RIGHT) return KEY_SIZE_RIGHT;
        if (zone == DRAG_LEFT) return KEY_SIZE_LEFT;
        return KEY_FRAME_CLICK;
    }
    if (hit_close_box()) return KEY_CLOSE;
    if (hit_title_bar()) {
        if (window_state.panel_strip_buttons_shown) {
            if (hit_symbol_button(SYMBOL_ACCEPT)) return KEY_ENTER;
            if (hit_symbol_button(SYMBOL_CLOSE_SMALL)) return KEY_ESC;
        }
        set_drag_mode(DRAG_MOVE);
        return KEY_MOVE;
    }
    const int col = cell_col(mouse_state.mouse_x) + 1, row = cell_row(mouse_state.mouse_y) + 1;
    if (row == e.row && col >= e.start_col && col < e.end_col) {
        // A click past the text puts the cursor at its end: with start_col 10 and five characters,
        // column 20 gives pos 5, not 10.
        e.pos = std::min(col - e.start_col, text_length(e));
        return 0;
    }
    if (in_window()) return KEY_WINDOW_CLICK;
    return KEY_ESC;
}

}  // namespace

void draw_edit_field(int col, int row, int width) {
    const int X = 8 * (window_state.win_left + col), Y = 16 * (window_state.win_top + row);
    const int W = 8 * width;
    hide_pointer();
    // Sunken: dark above and left, then black inside that; the window's light below and right.
    const Rect edge{X - 3, Y - 2, X + W + 9, Y + 17};
    draw_bevel(edge, {8, highlight_colour(window_state.win_bg_colour), 1, 1, CORNERS_TOP_LEFT});
    draw_bevel(edge.grown(-1), {0, 0, 1, 0, CORNERS_TOP_LEFT});
    // The background spans X - 1 to X + W + 7. The insert caret of the first cell stands in the
    // extra pixel column on the left.
    fill_rect(edge.grown(-2), scheme_colour(COLOUR_INPUT_BACKGROUND));
}

void draw_labelled_field(int col, int row, int width, int button, const char* label) {
    draw_edit_field(col, row, width);
    const int X = 8 * (window_state.win_left + col), Y = 16 * (window_state.win_top + row);
    text_state.text_fg = 0;
    // A label may hold a file name ("Copy OV_TMP.BAT to:"): its underscore is shown.
    draw_text_raw(X, Y - 18, label);
    if (button != 0)
        place_symbol_button_at_cell(window_state.win_left + col + width,
                                    window_state.win_top + row + 1, button);
}

int16_t edit_line(char* text, int length) {
    Editor e{};
    // A length outside 0 to EDIT_MAX_LENGTH is pulled into that range, so the buffer keeps room
    // for the terminator.
    if (length > EDIT_MAX_LENGTH) length = EDIT_MAX_LENGTH;
    if (length < 0) length = 0;
    e.length = length;
    e.start_col = text_state.text_cursor_col;
    e.row = text_state.text_cursor_row;
    e.end_col = e.start_col + length;
    std::strncpy(e.buffer, text, static_cast<size_t>(length));
    set_text_colours(scheme_colour(COLOUR_INPUT_BACKGROUND), scheme_colour(COLOUR_INPUT_TEXT));
    // A full redraw also flushes the keyboard, so without the option keys typed before the field
    // appeared are dropped.
    if (line_editor_options.keep_typeahead)
        redraw_from_cursor(e);
    else
        full_redraw(e);
    line_editor_options.keep_typeahead = false;

    int16_t result = 0;
    bool copy_back = true;
    for (;;) {
        set_text_cursor(e.start_col + e.pos, e.row);
        caret(e, true);
        // After a click, its press must not be seen again; after a key there is none.
        if (mouse_state.mouse_input) {
            show_pointer();
            wait_buttons_released();
        }
        const Input in = wait_for_input(show_frame_zone_shape);
        // The caret goes before the input acts, since that may move the cursor or switch insert
        // mode, and then the wrong cell or shape would be wiped.
        caret(e, false);
        int16_t key = in.key;
        if (in.click) {
            key = click(e);
            if (key == 0) continue;
            if (key == KEY_ESC) copy_back = false;
            result = key;
            break;
        }
        const int len = text_length(e);
        if (key == KEY_ENTER) {
            result = KEY_ENTER;
            break;
        }
        if (key == KEY_ESC || key == KEY_CTRL_C || key == KEY_CTRL_X) {
            result = KEY_ESC;
            copy_back = false;
            break;
        }
        if (key == KEY_BACKSPACE) {
            if (e.pos > 0) {
                --e.pos;
                delete_at_cursor(e);
            }
        } else if (key == KEY_DEL) {
            delete_at_cursor(e);
        } else if (key == KEY_CTRL_E) {
            std::memset(e.buffer + e.pos, 0, sizeof e.buffer - static_cast<size_t>(e.pos));
            e.changed = true;
            full_redraw(e);
        } else if (key == KEY_CTRL_L) {
            std::memset(e.buffer, 0, sizeof e.buffer);
            e.pos = 0;
            e.changed = true;
            full_redraw(e);
        } else if (key == KEY_HOME) {
            e.pos = 0;
        } else if (key == KEY_END) {
            e.pos = len;
        } else if (key == KEY_LEFT) {
            if (e.pos > 0) --e.pos;
        } else if (key == KEY_RIGHT) {
            if (e.pos < len) ++e.pos;
        } else if (key == KEY_INS) {
            key_state.insert_mode = !key_state.insert_mode;
        } else if (key == ' ' && key_state.key_left_alt) {
            // This test stands before the printable range, which would otherwise type the space.
            result = KEY_CLOSE;
            break;
        } else if (key >= 32 && key <= 255) {
            type_char(e, static_cast<uint8_t>(key));
        } else {
            // Keys with no meaning here end the edit and go to the caller, with the changes kept.
            result = key;
            break;
        }
    }
    if (copy_back && e.changed) std::memcpy(text, e.buffer, static_cast<size_t>(length) + 1);
    show_pointer();
    return result;
}
