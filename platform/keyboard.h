// The BIOS keyboard: the type-ahead queue of (character, scan code) pairs, the shift flags,
// and the translation of host key events into what a PC BIOS would queue.
#pragma once
#include <cstdint>

namespace pc {

// Shift flags at 0040:0017h.
constexpr uint8_t SHIFT_RIGHT = 0x01;
constexpr uint8_t SHIFT_LEFT = 0x02;
constexpr uint8_t SHIFT_CTRL = 0x04;
constexpr uint8_t SHIFT_ALT = 0x08;
// Shift flags at 0040:0018h.
constexpr uint8_t SHIFT2_LEFT_CTRL = 0x01;
constexpr uint8_t SHIFT2_LEFT_ALT = 0x02;

// One queued key. An extended key has ch == 0 (or 0xE0) and its scan code; each key carries
// the shift flags of the moment it was pressed.
struct BiosKey {
    uint8_t ch;
    uint8_t scan;
    uint8_t shift;
    uint8_t shift2;
};

constexpr int KEY_QUEUE_SIZE = 16;  // the BIOS buffer holds 15 keys

struct Keyboard {
    BiosKey queue[KEY_QUEUE_SIZE];
    int head, tail;
    uint8_t shift;           // live state, 0040:0017h
    uint8_t shift2;          // live state, 0040:0018h
    bool hook_installed;     // while set, Ctrl-C, Ctrl-Break, Ctrl-S and Ctrl-P never queue
    uint8_t last_scan_code;  // last key pressed while the hook is installed
    uint8_t ctrl_latch;      // set to 4 by the hook when a key goes down with Ctrl held
};

Keyboard& keyboard();

// Program side. Each of these gives the front end a chance to deliver input first.
bool key_available();         // INT 21h 0Bh
bool key_take(BiosKey& out);  // removes the oldest key; false when none is queued
bool key_peek(BiosKey& out);  // INT 16h AH=01h: the oldest key, left queued
// Waits (handling window events) until a key is queued; once quit is requested and nothing is
// queued it returns the empty key {0, 0} at once, so the program can leave.
BiosKey key_wait();
void key_flush();  // empties the queue (head = tail)
// Takes the oldest key without giving the front end a chance to deliver input: for a program
// on the terminal, whose keys are passed on while it runs.
bool key_take_queued(BiosKey& out);
void keyboard_hook(bool installed);
// Power-on state: nothing queued or held, the hook out.
void keyboard_reset();

// Host side: the front ends report physical keys and typed text.
enum class HostKey : uint8_t {
    NONE,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    D1,
    D2,
    D3,
    D4,
    D5,
    D6,
    D7,
    D8,
    D9,
    D0,
    ENTER,
    ESCAPE,
    BACKSPACE,
    TAB,
    SPACE,
    MINUS,
    EQUALS,
    LEFT_BRACKET,
    RIGHT_BRACKET,
    BACKSLASH,
    SEMICOLON,
    APOSTROPHE,
    GRAVE,
    COMMA,
    PERIOD,
    SLASH,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    INSERT,
    DELETE,
    HOME,
    END,
    PAGE_UP,
    PAGE_DOWN,
    UP,
    DOWN,
    LEFT,
    RIGHT,
    KP_0,
    KP_1,
    KP_2,
    KP_3,
    KP_4,
    KP_5,
    KP_6,
    KP_7,
    KP_8,
    KP_9,
    KP_PERIOD,
    KP_DIVIDE,
    KP_MULTIPLY,
    KP_MINUS,
    KP_PLUS,
    KP_ENTER,
    SCROLL_LOCK,
    PAUSE,
    CAPS_LOCK,
    NUM_LOCK,
    LEFT_SHIFT,
    RIGHT_SHIFT,
    LEFT_CTRL,
    RIGHT_CTRL,
    LEFT_ALT,
    RIGHT_ALT,
};

// A key went down or up. Modifiers update the shift flags; other keys queue their BIOS pair
// when they produce one without typed text (named keys, Ctrl- and Alt- combinations).
void host_key_event(HostKey key, bool down);
// A character was typed (code page 437), queued with the scan code of the key that makes it.
// Text reported between a Ctrl- or Alt- key's press and its release belongs to that key and
// is dropped.
void host_text_input(uint8_t ch);
// The window lost the keyboard: every held modifier counts as released (the keys typed so far
// stay queued).
void host_keys_released();

// Pure translation: the BIOS pair a key gives with the given shift flags, or false when the
// key gives nothing by itself (a modifier, or a printable key whose text arrives separately).
bool translate_key(HostKey key, uint8_t shift, uint8_t shift2, BiosKey& out);
// The scan code of the US-layout key that types ch, 0 when none does.
uint8_t scan_code_for_char(uint8_t ch);
// The US-layout key that types the ASCII character ch, and whether it needs Shift.
bool key_for_char(uint8_t ch, HostKey& key, bool& shifted);
// The character a US-layout key types, 0 for a key that types none.
uint8_t char_for_key(HostKey key, bool shifted);

// Code page 437.
uint8_t unicode_to_cp437(char32_t c);  // 0 when the character has no code
char32_t cp437_to_unicode(uint8_t c);

}  // namespace pc
