// Moving and sizing windows: the frame zones under the pointer, and the move/size loop with its
// rubber-band frame, driven by the mouse or by the arrow keys. The window control menus that
// start it are in ui/popup_menu.h.
#pragma once
#include <cstdint>

struct MoveSizeState {
    int window_top_limit;  // the smallest pixel y a window's top may take while moved or sized
    bool operator==(const MoveSizeState&) const = default;
};
extern MoveSizeState move_size_state;

// Drag modes: the pointer-shape numbers of the frame zones.
constexpr int DRAG_MOVE = 4;
constexpr int DRAG_TOP = 5;
constexpr int DRAG_LEFT = 6;
constexpr int DRAG_BOTTOM = 7;
constexpr int DRAG_RIGHT = 8;
constexpr int DRAG_TOP_LEFT = 9;
constexpr int DRAG_BOTTOM_RIGHT = 11;

// At each start of the shell: top limit 48.
void reset_move_size_state();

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
