/*
 * Turns DOS keyboard input into single key codes, and with each key read refreshes the shift flags
 * in key_state that go with it.
 */
#include "ui/keys.h"

#include "dos/keyboard.h"

KeyState key_state;

void reset_key_state() {
    key_state = KeyState{};
    key_state.insert_mode = true;
}

int16_t read_key() {
    int code = dos_read_char();
    // An extended key arrives as 0 followed by its scan code, so 0 and then 72 gives 1072, KEY_UP.
    if (code == 0) code = KEY_EXTENDED + dos_read_char();
    uint8_t shift = 0, shift2 = 0;
    dos_key_shift_flags(shift, shift2);
    KeyState& k = key_state;
    k.key_right_shift = (shift & DOS_SHIFT_RIGHT) != 0;
    k.key_left_shift = (shift & DOS_SHIFT_LEFT) != 0;
    k.key_shift = k.key_right_shift || k.key_left_shift;
    k.key_ctrl = (shift & DOS_SHIFT_CTRL) != 0;
    k.key_alt = (shift & DOS_SHIFT_ALT) != 0;
    k.key_left_ctrl = (shift2 & DOS_SHIFT2_LEFT_CTRL) != 0;
    k.key_left_alt = (shift2 & DOS_SHIFT2_LEFT_ALT) != 0;
    mouse_state.mouse_input = false;
    return static_cast<int16_t>(code);
}

bool key_waiting() {
    return dos_key_waiting();
}

void flush_keyboard() {
    dos_flush_keyboard();
}
