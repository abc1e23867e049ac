/*
 * Draws dialog and panel windows and keeps the geometry and colours of the current one in
 * window_state. Opening a window records its cell rectangle first; the text functions, hit tests
 * and scroll bar then work from that record, so it has to describe the window on top. A nested
 * dialog brackets its work with save_window_state and restore_window_state on a slot. These two
 * handle the record and the text cursor only, while the pixels beneath are saved separately by
 * save_under_current_window.
 */
#include "ui/window.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "gfx/text.h"
#include "ui/button.h"
#include "ui/shown.h"

WindowState window_state;

namespace {

// Cells are 8 x 16 pixels; window_text takes the text cursor's 1-based cells.
constexpr int TEXT_BUFFER = 256;

// The panel window's raised face.
constexpr Bevel PANEL_BEVEL{15, 8, 1, 1, CORNERS_TOP_LEFT};
// The shadow below and right of the close box's bar.
constexpr Bevel CLOSE_BAR_SHADOW{0, 8, 0, 1, CORNERS_FACE};

// Both edges are inclusive: columns 10 to 50 make a width of 41. The text limit goes back to the
// right edge, which undoes any narrowing by a scroll bar.
void set_geometry(int left, int top, int right, int bottom) {
    WindowState& w = window_state;
    w.win_left = left;
    w.win_right = right;
    w.win_top = top;
    w.win_bottom = bottom;
    w.win_width = right - left + 1;
    w.win_height = bottom - top + 1;
    w.win_text_right = right;
}

}  // namespace

void reset_window_state() {
    window_state = WindowState{};
    reset_shown_texts();
    WindowState& w = window_state;
    w.win_bg_colour = 7;
    w.win_title_colour = 7;
    w.win_text_bg = 7;
    w.opt_close_box = true;
    w.opt_size_grips = false;
    w.panel_title_strip = true;
    w.panel_title_colour = 2;
    w.panel_face_colour = 7;
    w.panel_buttons = true;
}

// Paints from back to front: background, title bar, title, close box, then the two frames over the
// edges. The colours come from window_state, so they have to be set before the call. The close box
// and grip options apply to this window only and are reset at the end.
void open_window(int left, int top, int right, int bottom, const char* title) {
    WindowState& w = window_state;
    set_geometry(left, top, right, bottom);
    w.panel_strip_buttons_shown = false;
    copy_shown(shown_texts.dialog, title);
    const Rect r = win_rect();
    const int x0 = r.left, x1 = r.right, y0 = r.top, y1 = r.bottom;
    fill_cells(left, y0, right, y1, w.win_bg_colour);
    draw_state.line_colour = 0;
    // With size grips the line runs out to the left outer edge and so marks off the corner zone;
    // otherwise it starts just inside the inner frame.
    hline(w.opt_size_grips ? x0 : x0 + 4, y0 + 22, x1 - 4);
    fill_rect(x0 + 4, y0 + 4, x1 - 4, y0 + 21, w.win_title_colour);
    text_state.text_fg = 0;
    draw_text(8 * (left + 4), y0 + 6, title);
    if (w.opt_close_box) {
        draw_close_box(x0 + 4, y0 + 4);
        draw_state.line_colour = 0;
        vline(x0 + 22, y0 + 4, y0 + 21);
    }
    draw_frame(r, 0);
    draw_frame(r.grown(-3), 0);
    if (w.opt_size_grips) {
        draw_state.line_colour = 0;
        vline(x0 + 22, y0, y0 + 4);
        vline(x1 - 20, y1 - 2, y1);
        hline(x1 - 3, y1 - 20, x1);
    }
    w.opt_close_box = true;
    w.opt_size_grips = false;
}

void draw_close_box(int x, int y) {
    hide_pointer();
    const Rect box = rect_at(x, y, 18, 18);
    fill_rect(box, 7);
    // A raised bar: black-edged, white along its middle, with a shadow below and right.
    const Rect bar = rect_at(x + 3, y + 8, 12, 3);
    draw_frame(bar, 0);
    // The bevel is one pixel larger to the right and below, so the shadow falls outside the bar's
    // black edge.
    draw_bevel({bar.left, bar.top, bar.right + 1, bar.bottom + 1}, CLOSE_BAR_SHADOW);
    fill_rect(bar.grown(-1), 15);
    draw_state.line_colour = 0;
    vline(box.right + 1, box.top, box.bottom + 1);
}

// Unlike open_window, this hides the pointer itself and leaves the recorded dialog title alone.
// The outer frame is slightly smaller than the cell rectangle: for columns 10 to 50 it spans x 80
// to 405, while the cells reach 407. The panel options are used once and then return to their
// defaults.
void open_panel_window(int left, int top, int right, int bottom, uint8_t colour) {
    WindowState& w = window_state;
    set_geometry(left, top, right, bottom);
    w.win_bg_colour = colour;
    const int X0 = 8 * left, X1 = 8 * right, Y0 = 16 * top, Y1 = 16 * bottom;
    hide_pointer();
    const Rect face{X0 + 1, Y0 + 3, X1 + 4, Y1 + 14};
    draw_box(face, w.panel_face_colour, PANEL_BEVEL);
    draw_frame(face.grown(1), 0);
    // A separate inner area is needed only when its colour differs from the face.
    if (colour != w.panel_face_colour) {
        const Rect inset{X0 + 4, Y0 + 6, X1 + 1, Y1 + 11};
        fill_rect(inset, colour);
        draw_frame(inset, 0);
    }
    // Cleared first, so the flag ends up true only if both the strip and its buttons were drawn.
    w.panel_strip_buttons_shown = false;
    if (w.panel_title_strip) {
        const Rect strip{X0 + 4, Y0 + 6, X1 + 1, Y0 + 23};
        fill_rect(strip.left, strip.top, strip.right, strip.bottom - 1, w.panel_title_colour);
        draw_frame(strip, 0);
        if (w.panel_buttons) {
            place_narrow_symbol_button(X1 - 15, Y0 + 7, SYMBOL_CLOSE_SMALL);
            place_symbol_button(X1 - 33, Y0 + 7, SYMBOL_ACCEPT);
            w.panel_strip_buttons_shown = true;
        }
    }
    w.panel_title_strip = true;
    w.panel_title_colour = 2;
    w.panel_face_colour = 7;
    w.panel_buttons = true;
}

void set_window_geometry(int left, int top, int right, int bottom) {
    set_geometry(left, top, right, bottom);
}

void set_window_colours(uint8_t bg, uint8_t title, uint8_t fg) {
    WindowState& w = window_state;
    w.win_bg_colour = bg;
    w.win_title_colour = title;
    w.win_fg_colour = fg;
    set_window_text_colours(bg, fg);
}

// Written to both states: window_text reloads its colours from window_state, while text drawn
// directly uses text_state.
void set_window_text_colours(uint8_t bg, uint8_t fg) {
    window_state.win_text_bg = text_state.text_bg = bg;
    window_state.win_text_fg = text_state.text_fg = fg;
}

void window_text(int col, int row, const char* text) {
    const WindowState& w = window_state;
    // With win_left 10, win_text_right 50 and col 2, the room is 50 - 13 = 37 characters.
    const int room = w.win_text_right - (w.win_left + col + 1);
    // Needed before the format below: a negative precision counts as none given, and the text
    // would not be cut to the window.
    if (room <= 0) return;
    char cut[TEXT_BUFFER];
    std::snprintf(cut, sizeof cut, "%.*s", room, text);
    text_state.text_bg = w.win_text_bg;
    text_state.text_fg = w.win_text_fg;
    put_text(w.win_left + col + 1, w.win_top + row + 1, cut);
}

void window_text_f(int col, int row, const char* format, ...) {
    char buffer[TEXT_BUFFER];
    va_list args;
    va_start(args, format);
    // Longer results are cut to 255 characters and stay terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    window_text(col, row, buffer);
}

// A text of 11 characters in a window 40 wide starts at column 29 / 2 = 14. One that is 3
// characters too long starts at column -2, left of the window, since window_text cuts only on the
// right.
void window_text_centred(int row, const char* text) {
    const int diff = window_state.win_width - static_cast<int>(std::strlen(text));
    // Halved towards minus infinity.
    const int col = diff >= 0 ? diff / 2 : -((1 - diff) / 2);
    window_text(col, row, text);
}

// Cuts a longer text at width and fills a shorter one, so that a new value fully covers the old
// one. A width of zero or less gives an empty string, and window_text may still cut the result at
// the window's limit.
void window_text_padded(int col, int row, const char* text, int width) {
    char padded[TEXT_BUFFER];
    if (width > TEXT_BUFFER - 1) width = TEXT_BUFFER - 1;
    int n = 0;
    for (; n < width && text[n] != 0; ++n)
        padded[n] = text[n];
    for (; n < width; ++n)
        padded[n] = ' ';
    padded[n] = 0;
    window_text(col, row, padded);
}

void set_cursor_in_window(int col, int row) {
    set_text_cursor(window_state.win_left + col + 1, window_state.win_top + row + 1);
}

bool save_under_current_window() {
    const WindowState& w = window_state;
    return save_under_window(w.win_left, w.win_top, w.win_right, w.win_bottom);
}

// A slot number out of range is ignored, and an earlier save in the same slot is overwritten. The
// foreground colour, the text limit and the one-shot options are not part of a slot.
void save_window_state(int slot) {
    if (slot < 0 || slot >= WINDOW_SLOTS) return;
    const WindowState& w = window_state;
    WindowSlot& s = window_state.slots[slot];
    s = WindowSlot{w.win_width,
                   w.win_height,
                   w.win_left,
                   w.win_right,
                   w.win_top,
                   w.win_bottom,
                   text_state.text_cursor_col,
                   text_state.text_cursor_row,
                   w.win_text_bg,
                   w.win_text_fg,
                   w.win_title_colour,
                   w.win_bg_colour};
}

// Draws nothing; it brings back the record and the text cursor. The slot keeps its contents, and
// one never saved since the reset holds zeros.
void restore_window_state(int slot) {
    if (slot < 0 || slot >= WINDOW_SLOTS) return;
    WindowState& w = window_state;
    const WindowSlot& s = w.slots[slot];
    w.win_width = s.win_width;
    w.win_height = s.win_height;
    w.win_left = s.win_left;
    w.win_right = s.win_right;
    w.win_top = s.win_top;
    w.win_bottom = s.win_bottom;
    text_state.text_cursor_col = s.text_cursor_col;
    text_state.text_cursor_row = s.text_cursor_row;
    w.win_text_bg = s.win_text_bg;
    w.win_text_fg = s.win_text_fg;
    w.win_title_colour = s.win_title_colour;
    w.win_bg_colour = s.win_bg_colour;
    // The limit is not in the slot, so it returns to the full width even if a scroll bar had
    // narrowed it before the save.
    w.win_text_right = w.win_right;
    text_state.text_bg = w.win_text_bg;
    text_state.text_fg = w.win_text_fg;
}

bool in_window() {
    return pointer_in(win_rect());
}

// Tests the place of the box only; whether the window was opened with one is not checked.
bool hit_close_box() {
    const Rect r = win_rect();
    return pointer_in({r.left + 4, r.top + 4, r.left + 22, r.top + 22});
}

bool hit_title_bar() {
    const Rect r = win_rect();
    return pointer_in({r.left + 22, r.top + 4, r.right - 3, r.top + 22});
}
