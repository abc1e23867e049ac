/*
 * Turns the platform's key queue into DOS character reads. dos_read_char takes a whole key but
 * returns one byte, so the scan code of an extended key stays in dos_keyboard for the next call,
 * together with the shift flags of that key. A request to quit answers as Esc, which ends loops
 * that wait for input.
 */
#include "dos/keyboard.h"

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

struct DosKeyboard {
    uint8_t pending_scan;  // the second byte of an extended key, still to be read
    bool scan_pending;
    uint8_t shift;
    uint8_t shift2;
};

DosKeyboard dos_keyboard;

constexpr uint8_t ESC = 27;
constexpr uint8_t ESC_SCAN = 0x01;

}  // namespace

uint8_t dos_read_char() {
    // The kept scan code goes out before a new key is taken: a key with character 0 and scan code
    // 48h reads as 0, then as 48h.
    if (dos_keyboard.scan_pending) {
        dos_keyboard.scan_pending = false;
        return dos_keyboard.pending_scan;
    }
    pc::BiosKey key{};
    while (!pc::key_take(key)) {
        if (pc::quit_requested()) {
            // No key was pressed, so the Esc must not carry the flags of the key before it.
            dos_keyboard.shift = dos_keyboard.shift2 = 0;
            return ESC;
        }
    }
    dos_keyboard.shift = key.shift;
    dos_keyboard.shift2 = key.shift2;
    // Grey keys come as E0h with their scan code; a typed character E0h has no scan code.
    if (key.ch == 0 || (key.ch == 0xE0 && key.scan != 0)) {
        dos_keyboard.pending_scan = key.scan;
        dos_keyboard.scan_pending = true;
        return 0;
    }
    return key.ch;
}

bool dos_key_waiting() {
    // A kept scan code counts as waiting, since the next read returns it at once.
    return dos_keyboard.scan_pending || pc::key_available() || pc::quit_requested();
}

bool dos_peek_key(uint8_t& ch, uint8_t& scan) {
    pc::BiosKey key{};
    // Looks at the queue only; a scan code kept by dos_read_char is not shown here.
    if (pc::key_peek(key)) {
        ch = key.ch;
        scan = key.scan;
        return true;
    }
    if (pc::quit_requested()) {
        ch = ESC;
        scan = ESC_SCAN;
        return true;
    }
    ch = scan = 0;
    return false;
}

void dos_key_shift_flags(uint8_t& shift, uint8_t& shift2) {
    shift = dos_keyboard.shift;
    shift2 = dos_keyboard.shift2;
}

void dos_flush_keyboard() {
    dos_keyboard.scan_pending = false;
    pc::key_flush();
}

bool dos_input_closed() {
    return pc::quit_requested();
}

void dos_keyboard_reset() {
    dos_keyboard = DosKeyboard{};
}

char32_t cp437_character(uint8_t c) {
    return pc::cp437_to_unicode(c);
}
