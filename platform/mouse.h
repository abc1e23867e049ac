// The emulated mouse driver (INT 33h). Like the real driver it draws the pointer itself, over
// the presented frame; the screen buffer never holds pointer pixels.
#pragma once
#include <cstdint>

namespace pc {

struct MouseDriver {
    bool present;     // a pointing device is attached
    int show_count;   // the driver's visibility counter: visible at 0, hidden below
    int x, y;         // hot-spot position in screen pixels
    uint8_t buttons;  // bit 0 left, bit 1 right
    int min_x, max_x, min_y, max_y;
    uint16_t screen_mask[16];  // bit 15 is the leftmost pixel
    uint16_t pointer_mask[16];
    int hot_x, hot_y;
    int mickeys_x, mickeys_y;  // mickeys per 8 pixels (8 and 16 normally)
};

MouseDriver& mouse();

// Program side. Each query gives the front end a chance to deliver input first.
int mouse_reset();  // AX=0000h: nonzero when present; hidden, default shape, full limits
void mouse_show();  // AX=0001h
void mouse_hide();  // AX=0002h
uint8_t mouse_state(int& x, int& y);  // AX=0003h: buttons, position
// AX=0006h, as a program uses it while waiting for a held button to come up: buttons and
// position, without the query counting as a look for new input.
uint8_t mouse_release_state(int& x, int& y);
void mouse_set_position(int x, int y);      // AX=0004h, clamped to the limits
void mouse_set_limits_x(int min, int max);  // AX=0007h
void mouse_set_limits_y(int min, int max);  // AX=0008h
void mouse_set_shape(int hot_x, int hot_y, const uint16_t masks[32]);  // AX=0009h
void mouse_set_speed(int mickeys_x, int mickeys_y);                    // AX=000Fh
bool mouse_visible();
// How many times the program has read the position and buttons (AX=0003h or AX=0006h).
uint64_t mouse_state_reads();

// Host side: the front ends report the pointer in screen pixels and the buttons.
void host_mouse_position(int x, int y);
void host_mouse_button(int button /* 0 left, 1 right */, bool down);

// Draws the pointer, when visible, over a true-colour frame (clipped to the frame).
void draw_pointer_over(uint32_t* frame, int width, int height);

}  // namespace pc
