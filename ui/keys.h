// Keyboard input: one signed 16-bit key code per key (characters 1-255, extended keys 1000 +
// scan code), the shift state of the key's moment, the pseudo-keys that mouse actions in
// dialogs give, and the shared wait for a key or a click.
#pragma once
#include <cstdint>

#include "gfx/mouse.h"

constexpr int16_t KEY_BACKSPACE = 8;
constexpr int16_t KEY_TAB = 9;
constexpr int16_t KEY_ENTER = 13;
constexpr int16_t KEY_ESC = 27;
constexpr int16_t KEY_CTRL_C = 3;
constexpr int16_t KEY_CTRL_E = 5;
constexpr int16_t KEY_CTRL_L = 12;
constexpr int16_t KEY_CTRL_X = 24;
constexpr int16_t KEY_EXTENDED = 1000;
constexpr int16_t KEY_ALT_R = 1019;
constexpr int16_t KEY_ALT_S = 1031;
constexpr int16_t KEY_ALT_L = 1038;
constexpr int16_t KEY_ALT_B = 1048;
constexpr int16_t KEY_ALT_M = 1050;
constexpr int16_t KEY_F1 = 1059;
constexpr int16_t KEY_HOME = 1071;
constexpr int16_t KEY_UP = 1072;
constexpr int16_t KEY_PGUP = 1073;
constexpr int16_t KEY_LEFT = 1075;
constexpr int16_t KEY_RIGHT = 1077;
constexpr int16_t KEY_END = 1079;
constexpr int16_t KEY_DOWN = 1080;
constexpr int16_t KEY_PGDN = 1081;
constexpr int16_t KEY_INS = 1082;
constexpr int16_t KEY_DEL = 1083;
constexpr int16_t KEY_ALT_F4 = 1107;
constexpr int16_t KEY_ALT_UP = 1152;
constexpr int16_t KEY_ALT_LEFT = 1155;
constexpr int16_t KEY_ALT_RIGHT = 1157;
constexpr int16_t KEY_ALT_DOWN = 1160;

// Pseudo-keys of mouse actions in dialogs.
constexpr int16_t KEY_CLOSE = -17;        // close box, or Alt-Space
constexpr int16_t KEY_WINDOW_CLICK = -3;  // inside the window on no field
constexpr int16_t KEY_FRAME_CLICK = 23;   // top or bottom edge or a corner of the frame
constexpr int16_t KEY_SIZE_LEFT = KEY_ALT_R;
constexpr int16_t KEY_SIZE_RIGHT = KEY_ALT_L;
constexpr int16_t KEY_MOVE = KEY_ALT_M;

struct KeyState {
    bool key_ctrl, key_alt, key_shift;
    bool key_right_shift, key_left_shift;
    bool key_left_alt, key_left_ctrl;
    bool insert_mode;  // the line editor's, kept from one edit to the next
    bool operator==(const KeyState&) const = default;
};
extern KeyState key_state;

// At each start of the shell: no flags, insert mode on.
void reset_key_state();

// Waits for one key; refreshes the shift flags from that key and clears mouse_input.
int16_t read_key();
bool key_waiting();
void flush_keyboard();

// One input from the wait of every interactive loop: a key, or a button seen down (with the
// pointer position in mouse_state).
struct Input {
    bool click;
    int16_t key;
    uint8_t buttons;
};

// Shows the pointer and waits for a key or a button press; without a mouse, reads a key.
// hover() runs while no button is down, to set the pointer shape for what lies under it.
template <class Hover>
Input wait_for_input(Hover hover) {
    if (!mouse_state.mouse_present) return Input{false, read_key(), 0};
    show_pointer();
    for (;;) {
        if (key_waiting()) return Input{false, read_key(), 0};
        const uint8_t buttons = mouse_poll();
        if (buttons != 0) return Input{true, 0, buttons};
        hover();
    }
}

inline Input wait_for_input() {
    return wait_for_input([] {});
}
