// Moving, sizing and closing windows: the pop-up menu (and the window control menus built on
// it), the frame zones under the pointer, and the move/size loop with its rubber-band frame,
// driven by the mouse or by the arrow keys.
#pragma once
#include <cstdint>

struct MenuState {
    int menu_x, menu_y;    // offset of a menu from the current window, or its screen position
    bool menu_on_screen;   // place at (menu_x, menu_y) on the screen, in the title bar colour
    int window_top_limit;  // the smallest pixel y a window's top may take while moved or sized
    bool operator==(const MenuState&) const = default;
};
extern MenuState menu_state;

// Drag modes: the pointer-shape numbers of the frame zones.
constexpr int DRAG_MOVE = 4;
constexpr int DRAG_TOP = 5;
constexpr int DRAG_LEFT = 6;
constexpr int DRAG_BOTTOM = 7;
constexpr int DRAG_RIGHT = 8;
constexpr int DRAG_TOP_LEFT = 9;
constexpr int DRAG_BOTTOM_RIGHT = 11;

// At each start of the shell: menus below the close box, top limit 48.
void reset_menu_state();

// labels: n + 2 strings (an empty first and last line around the items); keys: n keys that
// choose items, then the n results. Returns the chosen result, or 0 when left without a choice.
int popup_menu(const char* const* labels, const int16_t* keys, int n);
int window_menu();
int window_menu_close_only();

int hit_window_edge(int default_code);
int refine_corner(int code);
// The shape a dialog shows while waiting: the frame zone under the pointer, else the arrow.
void show_frame_zone_shape();
// Sets the pointer shape and with it the drag mode, also without a mouse (the mode is read
// back from the pointer shape by move_size_window).
void set_drag_mode(int mode);

// Runs the move/size loop on a rectangle in cells (the first four in and out), in the mode of
// the current pointer shape. Returns the key that ended it (13 when a drag ended by release).
int16_t move_size_window(int& col, int& row, int& width, int& height, int min_width, int min_height,
                         int max_width, int max_height);
