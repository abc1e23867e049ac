// Windows on the 80 x 30 cell grid: the framed dialog window with title bar and close box, the
// bevelled panel window of the message boxes, the current window's geometry and colours, the
// state slots that nested dialogs save it in, text inside a window, and its hit tests.
#pragma once
#include <cstdint>

#include "gfx/rect.h"

constexpr int WINDOW_SLOTS = 8;

struct WindowSlot {
    int win_width, win_height, win_left, win_right, win_top, win_bottom;
    int text_cursor_col, text_cursor_row;
    uint8_t win_text_bg, win_text_fg, win_title_colour, win_bg_colour;
    bool operator==(const WindowSlot&) const = default;
};

struct WindowState {
    // The current window, in cells.
    int win_left, win_right, win_top, win_bottom;
    int win_width, win_height;
    int win_text_right;  // column limit of window_text; narrower while a scroll bar is shown
    uint8_t win_bg_colour, win_title_colour, win_fg_colour;
    uint8_t win_text_bg, win_text_fg;
    // One-shot options of the next open_window.
    bool opt_close_box;
    bool opt_size_grips;
    // One-shot options of the next open_panel_window.
    bool panel_title_strip;
    uint8_t panel_title_colour;
    uint8_t panel_face_colour;
    bool panel_buttons;
    // Whether the current window is a panel window with the two title-strip buttons.
    bool panel_strip_buttons_shown;
    WindowSlot slots[WINDOW_SLOTS];
    bool operator==(const WindowState&) const = default;
};
extern WindowState window_state;

// At each start of the shell: no window, default colours and options, empty slots.
void reset_window_state();

// The current window's pixel rectangle.
inline int win_x0() {
    return 8 * window_state.win_left;
}
inline int win_x1() {
    return 8 * window_state.win_right + 7;
}
inline int win_y0() {
    return 16 * window_state.win_top;
}
inline int win_y1() {
    return 16 * window_state.win_bottom + 15;
}
inline Rect win_rect() {
    const WindowState& w = window_state;
    return cell_rect(w.win_left, w.win_top, w.win_right, w.win_bottom);
}

// The caller hides the pointer first. The title may carry a hot-key underscore.
void open_window(int left, int top, int right, int bottom, const char* title);
void open_panel_window(int left, int top, int right, int bottom, uint8_t colour);
void set_window_geometry(int left, int top, int right, int bottom);
void set_window_colours(uint8_t bg, uint8_t title, uint8_t fg);
void set_window_text_colours(uint8_t bg, uint8_t fg);

// Opaque text at window-relative cells, cut at win_text_right.
void window_text(int col, int row, const char* text);
void window_text_f(int col, int row, const char* format, ...) __attribute__((format(printf, 3, 4)));
void window_text_centred(int row, const char* text);
// The text, then blanks up to width characters, in the window's text colours.
void window_text_padded(int col, int row, const char* text, int width);
void set_cursor_in_window(int col, int row);

// Saves the screen under the current window into the shared work buffer.
bool save_under_current_window();

void save_window_state(int slot);
void restore_window_state(int slot);

void draw_close_box(int x, int y);

// Hit tests against the last polled pointer position.
bool in_window();
bool hit_close_box();
bool hit_title_bar();
