// The shell's side of the mouse driver: detection, the hide/show discipline around drawing,
// position and buttons, waits for release, the 17 pointer shapes, the slow dragging speed,
// and the pointer pictures of the tool selector. The driver draws the pointer over the
// presented frame, so the screen buffer never holds pointer pixels.
#pragma once
#include <cstdint>

#include "gfx/rect.h"
#include "gfx/screen.h"

constexpr int POINTER_SHAPES = 17;
constexpr int POINTER_MAX_X = SCREEN_W - 1;  // the hot spot reaches the whole screen
constexpr int POINTER_MAX_Y = SCREEN_H - 1;

// Shape numbers the shell selects.
enum PointerShapeNumber : uint8_t {
    POINTER_ARROW = 0,
    POINTER_MOVE = 4,
    POINTER_UP = 5,
    POINTER_LEFT = 6,
    POINTER_DOWN = 7,
    POINTER_RIGHT = 8,
    POINTER_TOP_LEFT = 9,
    POINTER_BOTTOM_RIGHT = 11,
    POINTER_QUERY = 13,
    POINTER_TAG = 14,
    POINTER_DRAG = 15,
    POINTER_INFO = 16,
};

struct MouseState {
    bool mouse_present;
    bool pointer_visible;
    int16_t mouse_x, mouse_y;
    bool mouse_input;
    uint8_t pointer_shape;
    bool slow_pointer;
    bool operator==(const MouseState&) const = default;
};
extern MouseState mouse_state;

struct PointerShape {
    int hot_x, hot_y;
    uint16_t masks[32];  // 16 words of screen mask, then 16 of pointer mask; bit 15 leftmost
};
const PointerShape& pointer_shape_entry(int n);  // n outside 0-16 gives shape 0
const char* pointer_image_name(int n);           // name of the shape's image in its source

void mouse_init();
void hide_pointer();
void show_pointer();
uint8_t mouse_poll();  // buttons: 1 left, 2 right
// Whether the last polled pointer position lies in r.
bool pointer_in(const Rect& r);
void wait_button_release(uint8_t mask);
void wait_buttons_released();
void set_pointer_position(int x, int y);
void set_pointer_shape(int n);
void slow_pointer_on();
void slow_pointer_off();
void draw_pointer_picture(int col, int y, int n);
void draw_tool_mode_bar();
