/*
 * Turns host key presses and typed text into BIOS-style keystrokes, each a character, a scan code
 * and the shift bytes, and holds them in a ring for the program to read. host_key_event keeps the
 * modifier state and queues function, cursor, Ctrl and Alt keys, while plain characters are left
 * to host_text_input, so one press must not enter the queue twice. The host has to report a key's
 * press first, then its text, then its release. The polling readers call poll_input, then settle a
 * waiting AltGr key, then look at the ring. Everything lives in the single `state` object, and the
 * table of keys also serves the conversions between characters and keys at the end.
 */
#include "platform/keyboard.h"

#include "platform/machine.h"

namespace pc {

namespace {

// What one key gives in each shift state, as the enhanced BIOS reads it (the E0h prefix of
// the grey keys already turned into 0). A pair of 0/0 means the key gives nothing in that
// state; `text` marks a state whose character arrives as typed text instead.
struct Pair {
    // A zero ch with a nonzero scan is a real key without a character, such as F1 (0/3Bh), so a
    // test for an empty pair must look at both bytes.
    uint8_t ch, scan;
};

struct KeyRow {
    HostKey key;
    uint8_t scan;  // the key's own scan code (stored by the hook, used for typed text)
    // translate_key picks one column, with Alt going before Ctrl and Ctrl before Shift. In a text
    // row the normal and shift pairs are never queued from here, but the character lookups still
    // read them.
    Pair normal, shift, ctrl, alt;
    bool text;  // normal and shifted characters come through host_text_input
};

constexpr Pair NONE{0, 0};

// The form of function and cursor keys and of Alt combinations: character 0, with the scan code
// telling the keys apart.
constexpr Pair ext(uint8_t scan) {
    return Pair{0, scan};
}

// Letters are generated; every other key is listed.
constexpr KeyRow KEY_ROWS[] = {
    {HostKey::D1, 0x02, {'1', 0x02}, {'!', 0x02}, NONE, ext(0x78), true},
    {HostKey::D2, 0x03, {'2', 0x03}, {'@', 0x03}, ext(0x03), ext(0x79), true},
    {HostKey::D3, 0x04, {'3', 0x04}, {'#', 0x04}, NONE, ext(0x7A), true},
    {HostKey::D4, 0x05, {'4', 0x05}, {'$', 0x05}, NONE, ext(0x7B), true},
    {HostKey::D5, 0x06, {'5', 0x06}, {'%', 0x06}, NONE, ext(0x7C), true},
    {HostKey::D6, 0x07, {'6', 0x07}, {'^', 0x07}, {0x1E, 0x07}, ext(0x7D), true},
    {HostKey::D7, 0x08, {'7', 0x08}, {'&', 0x08}, NONE, ext(0x7E), true},
    {HostKey::D8, 0x09, {'8', 0x09}, {'*', 0x09}, NONE, ext(0x7F), true},
    {HostKey::D9, 0x0A, {'9', 0x0A}, {'(', 0x0A}, NONE, ext(0x80), true},
    {HostKey::D0, 0x0B, {'0', 0x0B}, {')', 0x0B}, NONE, ext(0x81), true},
    {HostKey::MINUS, 0x0C, {'-', 0x0C}, {'_', 0x0C}, {0x1F, 0x0C}, ext(0x82), true},
    {HostKey::EQUALS, 0x0D, {'=', 0x0D}, {'+', 0x0D}, NONE, ext(0x83), true},
    {HostKey::LEFT_BRACKET, 0x1A, {'[', 0x1A}, {'{', 0x1A}, {0x1B, 0x1A}, ext(0x1A), true},
    {HostKey::RIGHT_BRACKET, 0x1B, {']', 0x1B}, {'}', 0x1B}, {0x1D, 0x1B}, ext(0x1B), true},
    {HostKey::BACKSLASH, 0x2B, {'\\', 0x2B}, {'|', 0x2B}, {0x1C, 0x2B}, ext(0x2B), true},
    {HostKey::SEMICOLON, 0x27, {';', 0x27}, {':', 0x27}, NONE, ext(0x27), true},
    {HostKey::APOSTROPHE, 0x28, {'\'', 0x28}, {'"', 0x28}, NONE, ext(0x28), true},
    {HostKey::GRAVE, 0x29, {'`', 0x29}, {'~', 0x29}, NONE, ext(0x29), true},
    {HostKey::COMMA, 0x33, {',', 0x33}, {'<', 0x33}, NONE, ext(0x33), true},
    {HostKey::PERIOD, 0x34, {'.', 0x34}, {'>', 0x34}, NONE, ext(0x34), true},
    {HostKey::SLASH, 0x35, {'/', 0x35}, {'?', 0x35}, NONE, ext(0x35), true},
    {HostKey::SPACE, 0x39, {' ', 0x39}, {' ', 0x39}, {' ', 0x39}, {' ', 0x39}, true},
    {HostKey::ENTER, 0x1C, {13, 0x1C}, {13, 0x1C}, {10, 0x1C}, ext(0x1C), false},
    {HostKey::ESCAPE, 0x01, {27, 0x01}, {27, 0x01}, {27, 0x01}, ext(0x01), false},
    {HostKey::BACKSPACE, 0x0E, {8, 0x0E}, {8, 0x0E}, {127, 0x0E}, ext(0x0E), false},
    {HostKey::TAB, 0x0F, {9, 0x0F}, ext(0x0F), ext(0x94), ext(0xA5), false},
    {HostKey::F1, 0x3B, ext(0x3B), ext(0x54), ext(0x5E), ext(0x68), false},
    {HostKey::F2, 0x3C, ext(0x3C), ext(0x55), ext(0x5F), ext(0x69), false},
    {HostKey::F3, 0x3D, ext(0x3D), ext(0x56), ext(0x60), ext(0x6A), false},
    {HostKey::F4, 0x3E, ext(0x3E), ext(0x57), ext(0x61), ext(0x6B), false},
    {HostKey::F5, 0x3F, ext(0x3F), ext(0x58), ext(0x62), ext(0x6C), false},
    {HostKey::F6, 0x40, ext(0x40), ext(0x59), ext(0x63), ext(0x6D), false},
    {HostKey::F7, 0x41, ext(0x41), ext(0x5A), ext(0x64), ext(0x6E), false},
    {HostKey::F8, 0x42, ext(0x42), ext(0x5B), ext(0x65), ext(0x6F), false},
    {HostKey::F9, 0x43, ext(0x43), ext(0x5C), ext(0x66), ext(0x70), false},
    {HostKey::F10, 0x44, ext(0x44), ext(0x5D), ext(0x67), ext(0x71), false},
    {HostKey::F11, 0x57, ext(0x85), ext(0x87), ext(0x89), ext(0x8B), false},
    {HostKey::F12, 0x58, ext(0x86), ext(0x88), ext(0x8A), ext(0x8C), false},
    {HostKey::HOME, 0x47, ext(0x47), ext(0x47), ext(0x77), ext(0x97), false},
    {HostKey::UP, 0x48, ext(0x48), ext(0x48), ext(0x8D), ext(0x98), false},
    {HostKey::PAGE_UP, 0x49, ext(0x49), ext(0x49), ext(0x84), ext(0x99), false},
    {HostKey::LEFT, 0x4B, ext(0x4B), ext(0x4B), ext(0x73), ext(0x9B), false},
    {HostKey::RIGHT, 0x4D, ext(0x4D), ext(0x4D), ext(0x74), ext(0x9D), false},
    {HostKey::END, 0x4F, ext(0x4F), ext(0x4F), ext(0x75), ext(0x9F), false},
    {HostKey::DOWN, 0x50, ext(0x50), ext(0x50), ext(0x91), ext(0xA0), false},
    {HostKey::PAGE_DOWN, 0x51, ext(0x51), ext(0x51), ext(0x76), ext(0xA1), false},
    {HostKey::INSERT, 0x52, ext(0x52), ext(0x52), ext(0x92), ext(0xA2), false},
    {HostKey::DELETE, 0x53, ext(0x53), ext(0x53), ext(0x93), ext(0xA3), false},
    // The keypad with Num Lock on: digits and signs arrive as text; with Ctrl the digit keys
    // are the Ctrl- moves of the cursor pad.
    {HostKey::KP_7, 0x47, {'7', 0x47}, {'7', 0x47}, ext(0x77), NONE, true},
    {HostKey::KP_8, 0x48, {'8', 0x48}, {'8', 0x48}, ext(0x8D), NONE, true},
    {HostKey::KP_9, 0x49, {'9', 0x49}, {'9', 0x49}, ext(0x84), NONE, true},
    {HostKey::KP_4, 0x4B, {'4', 0x4B}, {'4', 0x4B}, ext(0x73), NONE, true},
    {HostKey::KP_5, 0x4C, {'5', 0x4C}, {'5', 0x4C}, ext(0x8F), NONE, true},
    {HostKey::KP_6, 0x4D, {'6', 0x4D}, {'6', 0x4D}, ext(0x74), NONE, true},
    {HostKey::KP_1, 0x4F, {'1', 0x4F}, {'1', 0x4F}, ext(0x75), NONE, true},
    {HostKey::KP_2, 0x50, {'2', 0x50}, {'2', 0x50}, ext(0x91), NONE, true},
    {HostKey::KP_3, 0x51, {'3', 0x51}, {'3', 0x51}, ext(0x76), NONE, true},
    {HostKey::KP_0, 0x52, {'0', 0x52}, {'0', 0x52}, ext(0x92), NONE, true},
    {HostKey::KP_PERIOD, 0x53, {'.', 0x53}, {'.', 0x53}, ext(0x93), NONE, true},
    {HostKey::KP_DIVIDE, 0x35, {'/', 0xE0}, {'/', 0xE0}, ext(0x95), ext(0xA4), true},
    {HostKey::KP_MULTIPLY, 0x37, {'*', 0x37}, {'*', 0x37}, ext(0x96), ext(0x37), true},
    {HostKey::KP_MINUS, 0x4A, {'-', 0x4A}, {'-', 0x4A}, ext(0x8E), ext(0x4A), true},
    {HostKey::KP_PLUS, 0x4E, {'+', 0x4E}, {'+', 0x4E}, ext(0x90), ext(0x4E), true},
    {HostKey::KP_ENTER, 0x1C, {13, 0xE0}, {13, 0xE0}, {10, 0xE0}, ext(0xA6), false},
};

// Scan codes of the letters A-Z.
constexpr uint8_t LETTER_SCAN[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool is_letter(HostKey key) {
    // Needs A to Z to be consecutive in HostKey; letter_index and key_for_char count on the same
    // order.
    return key >= HostKey::A && key <= HostKey::Z;
}

int letter_index(HostKey key) {
    return static_cast<int>(key) - static_cast<int>(HostKey::A);
}

// Gives null for letters, modifiers and keys without a row, so callers test is_letter first or
// check the result.
const KeyRow* find_row(HostKey key) {
    for (const KeyRow& row : KEY_ROWS) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// Scan codes of keys that only change the shift state.
uint8_t modifier_scan(HostKey key) {
    // Left and right Ctrl share one code, as do the two Alt keys, and Pause shares that of Scroll
    // Lock. Zero means the key is not one of these.
    switch (key) {
        case HostKey::LEFT_SHIFT:
            return 0x2A;
        case HostKey::RIGHT_SHIFT:
            return 0x36;
        case HostKey::LEFT_CTRL:
        case HostKey::RIGHT_CTRL:
            return 0x1D;
        case HostKey::LEFT_ALT:
        case HostKey::RIGHT_ALT:
            return 0x38;
        case HostKey::CAPS_LOCK:
            return 0x3A;
        case HostKey::NUM_LOCK:
            return 0x45;
        case HostKey::SCROLL_LOCK:
        case HostKey::PAUSE:
            return 0x46;
        default:
            return 0;
    }
}

// The scan code of the key itself, whatever the shift state; 0 when it is neither a letter, nor in
// the table, nor a modifier.
uint8_t own_scan(HostKey key) {
    if (is_letter(key)) return LETTER_SCAN[letter_index(key)];
    if (const KeyRow* row = find_row(key)) return row->scan;
    return modifier_scan(key);
}

// Physical state of the modifier keys, from which the flag bytes are kept.
struct Modifiers {
    // The sides are kept apart so that letting go of one Shift or Alt does not clear the flag
    // while its twin is still down.
    bool left_shift, right_shift, left_ctrl, right_ctrl, left_alt, right_alt;
};

struct KeyboardState {
    Keyboard board{};
    Modifiers held{};
    // A key just queued as a Ctrl- or Alt- combination: the host may still send its text,
    // which comes before the key's release. Only that text is dropped.
    bool drop_next_text = false;
    // The last non-modifier key pressed. Only its release ends the wait for text; the late release
    // of an earlier key leaves drop_next_text alone.
    HostKey drop_text_key = HostKey::NONE;
    // A character key pressed with only the right Alt key: AltGr on many layouts, which types
    // a character. Queued as the Alt- pair unless the host reports text for it.
    bool altgr_pending = false;
    // Meaningful only while altgr_pending is set. It carries the shift bytes of the moment of the
    // press, which may have changed by the time it is queued.
    BiosKey altgr_key{};
};

KeyboardState state;

// Puts a key at the tail of the ring. One slot stays unused, because head equal to tail means
// empty: with head 0 and tail KEY_QUEUE_SIZE - 1, next wraps to 0 and the key is dropped.
void queue_pair(const BiosKey& key) {
    Keyboard& k = state.board;
    int next = (k.tail + 1) % KEY_QUEUE_SIZE;
    if (next == k.head) return;  // full: the BIOS drops the key
    k.queue[k.tail] = key;
    k.tail = next;
}

// Stamps the key with the shift bytes as they are now, so any change to them must come before or
// after this call on purpose.
void queue_key(uint8_t ch, uint8_t scan) {
    queue_pair(BiosKey{ch, scan, state.board.shift, state.board.shift2});
}

// Records a modifier's press or release, then rebuilds both flag bytes from the keys held. Any
// other key returns early and changes nothing.
void update_modifier(HostKey key, bool down) {
    Modifiers& m = state.held;
    Keyboard& k = state.board;
    switch (key) {
        case HostKey::LEFT_SHIFT:
            m.left_shift = down;
            break;
        case HostKey::RIGHT_SHIFT:
            m.right_shift = down;
            break;
        case HostKey::LEFT_CTRL:
            m.left_ctrl = down;
            break;
        case HostKey::RIGHT_CTRL:
            m.right_ctrl = down;
            break;
        case HostKey::LEFT_ALT:
            m.left_alt = down;
            break;
        case HostKey::RIGHT_ALT:
            m.right_alt = down;
            break;
        default:
            return;
    }
    // Only the four bits rebuilt below are cleared; the other bits of the byte pass through
    // unchanged.
    uint8_t keep = k.shift & ~(SHIFT_RIGHT | SHIFT_LEFT | SHIFT_CTRL | SHIFT_ALT);
    bool ctrl_key = key == HostKey::LEFT_CTRL || key == HostKey::RIGHT_CTRL;
    // After the hook has swallowed a key the Ctrl bit stays clear until Ctrl is pressed again.
    bool ctrl = (k.shift & SHIFT_CTRL) != 0;
    // A press sets the bit. A release keeps it only if it was still set and the other Ctrl is
    // down, so after a swallowed key, letting go of one of two held Ctrl keys does not bring it
    // back. Shift and Alt events leave it as it was.
    if (ctrl_key) ctrl = down || (ctrl && (m.left_ctrl || m.right_ctrl));
    k.shift = static_cast<uint8_t>(keep | (m.right_shift ? SHIFT_RIGHT : 0) |
                                   (m.left_shift ? SHIFT_LEFT : 0) | (ctrl ? SHIFT_CTRL : 0) |
                                   (m.left_alt || m.right_alt ? SHIFT_ALT : 0));
    // Built from the keys held alone, so the left Ctrl bit here can be set while the hook has
    // cleared Ctrl in the first byte.
    k.shift2 = static_cast<uint8_t>((m.left_ctrl ? SHIFT2_LEFT_CTRL : 0) |
                                    (m.left_alt ? SHIFT2_LEFT_ALT : 0));
}

bool is_modifier(HostKey key) {
    // Needs the Shift, Ctrl and Alt keys to stand together in HostKey, from LEFT_SHIFT to
    // RIGHT_ALT.
    return key >= HostKey::LEFT_SHIFT && key <= HostKey::RIGHT_ALT;
}

// The hook's keys: C, Scroll Lock (Break with Ctrl), S and P.
bool swallowed_with_ctrl(uint8_t scan) {
    // Pause matches too, since modifier_scan gives it the 46h of Scroll Lock.
    return scan == 0x2E || scan == 0x46 || scan == 0x1F || scan == 0x19;
}

// Queues the waiting AltGr key as its Alt pair, once no text has come to replace it. The readers
// call it, and so does the next key press, which keeps the keys in the order they were typed.
void settle_altgr() {
    if (!state.altgr_pending) return;
    state.altgr_pending = false;
    queue_pair(state.altgr_key);
}

}  // namespace

// The live state, not a copy: what a caller writes here takes effect on the next key event. The
// reference stays good across keyboard_reset, which assigns to the same object.
Keyboard& keyboard() {
    return state.board;
}

bool key_available() {
    poll_input();
    // Settled after the poll, so that text arriving during the poll can still replace the Alt
    // pair, and a pair left without text counts as available.
    settle_altgr();
    return state.board.head != state.board.tail;
}

bool key_take(BiosKey& out) {
    poll_input();
    return key_take_queued(out);
}

// Copies the oldest key but leaves it queued. When there is none, `out` is not touched.
bool key_peek(BiosKey& out) {
    poll_input();
    settle_altgr();
    const Keyboard& k = state.board;
    if (k.head == k.tail) return false;
    out = k.queue[k.head];
    return true;
}

// Takes the oldest key without polling the host, so it sees only what has already been delivered.
// An AltGr key still waiting for text is settled as its Alt pair. `out` is not touched when the
// result is false.
bool key_take_queued(BiosKey& out) {
    settle_altgr();
    Keyboard& k = state.board;
    if (k.head == k.tail) return false;
    out = k.queue[k.head];
    k.head = (k.head + 1) % KEY_QUEUE_SIZE;
    return true;
}

// Polls until a key comes or the user quits; a key already queued is returned even then. On
// quitting the result is all zeros, and since an unhooked Ctrl-Break also has character and scan
// code 0, a caller should ask quit_requested to tell them apart.
BiosKey key_wait() {
    BiosKey key{};
    while (!key_take(key)) {
        if (quit_requested()) return BiosKey{};
    }
    return key;
}

void key_flush() {
    // The head catches up with the tail; the old entries stay in the array but can no longer be
    // read.
    state.board.head = state.board.tail;
}

// With the hook in place host_key_event records scan codes, sets the Ctrl latch and swallows some
// Ctrl keys. Switching it leaves the recorded scan code and the latch as they are.
void keyboard_hook(bool installed) {
    state.board.hook_installed = installed;
}

void keyboard_reset() {
    // Everything returns to its defaults: queue, flags, hook and keys held. A modifier that is
    // physically down is not known again until its next press event.
    state = KeyboardState{};
}

// Works only from its arguments and the tables, never from `state`. False means that the key gives
// nothing or that its character will arrive as text; `out` is then left alone.
bool translate_key(HostKey key, uint8_t shift, uint8_t shift2, BiosKey& out) {
    (void)shift2;
    bool alt = shift & SHIFT_ALT;
    bool ctrl = shift & SHIFT_CTRL;
    bool shifted = shift & (SHIFT_LEFT | SHIFT_RIGHT);
    Pair p = NONE;
    if (is_letter(key)) {
        int i = letter_index(key);
        uint8_t scan = LETTER_SCAN[i];
        if (alt) {
            p = ext(scan);
        } else if (ctrl) {
            // Ctrl with a letter gives its place in the alphabet: C has index 2, so it becomes
            // character 3 with scan code 2Eh.
            p = Pair{static_cast<uint8_t>(i + 1), scan};
        } else {
            return false;  // the letter arrives as typed text
        }
    } else if (const KeyRow* row = find_row(key)) {
        if (alt) {
            p = row->alt;
        } else if (ctrl) {
            p = row->ctrl;
        } else {
            if (row->text) return false;
            p = shifted ? row->shift : row->normal;
        }
        // Ctrl-1 ends here, its pair being NONE, while Ctrl-2 (character 0, scan code 3) goes
        // through.
        if (p.ch == 0 && p.scan == 0) return false;
    } else {
        return false;
    }
    out = BiosKey{p.ch, p.scan, shift, shift2};
    return true;
}

// Handles one press or release. Modifiers update the flags, other releases only end the wait for
// text, and a press passes the hook first, then translation, then the AltGr check, before it is
// queued.
void host_key_event(HostKey key, bool down) {
    Keyboard& k = state.board;
    if (is_modifier(key)) {
        if (down && k.hook_installed) {
            k.last_scan_code = modifier_scan(key);
            // Tested before update_modifier, so a first press of Ctrl does not set the latch by
            // itself, but Shift or Alt pressed while Ctrl is down does.
            if (k.shift & SHIFT_CTRL) k.ctrl_latch = 4;
        }
        update_modifier(key, down);
        return;
    }
    if (!down) {
        if (key == state.drop_text_key) state.drop_next_text = false;
        return;
    }
    // An earlier AltGr key must be queued before this one is handled; otherwise it would come out
    // late, or this key's text would be taken for its own.
    settle_altgr();
    state.drop_next_text = false;
    state.drop_text_key = key;
    uint8_t scan = own_scan(key);
    if (k.hook_installed) {
        // A key without a scan code leaves the last one standing.
        if (scan) k.last_scan_code = scan;
        if (k.shift & SHIFT_CTRL) {
            k.ctrl_latch = 4;
            // Ctrl-C, for one, has scan code 2Eh: nothing is queued, the Ctrl bit is cleared and
            // text the host may send for it is dropped. The next key then counts as typed without
            // Ctrl, even if Ctrl is still held.
            if (swallowed_with_ctrl(scan)) {
                k.shift &= ~SHIFT_CTRL;
                state.drop_next_text = true;
                return;
            }
        }
    } else if ((k.shift & SHIFT_CTRL) && !(k.shift & SHIFT_ALT) &&
               (key == HostKey::PAUSE || key == HostKey::SCROLL_LOCK)) {
        queue_key(0, 0);  // Ctrl-Break leaves an empty key in the buffer
        return;
    }
    BiosKey out{};
    // A plain character leaves here with drop_next_text still false, so that its text gets through
    // to the queue.
    if (!translate_key(key, k.shift, k.shift2, out)) return;
    const KeyRow* row = find_row(key);
    bool types = is_letter(key) || (row && row->text);
    // Held back rather than queued, with drop_next_text left false, because the text that may
    // follow is wanted. With Ctrl or the left Alt also down it is an ordinary combination and goes
    // straight to the queue.
    if (types && state.held.right_alt && !state.held.left_alt && !(k.shift & SHIFT_CTRL)) {
        state.altgr_pending = true;
        state.altgr_key = out;
        return;
    }
    queue_key(out.ch, out.scan);
    // With Ctrl or Alt held the host may still report the key's character; the BIOS pair
    // queued above stands for the whole key press.
    if (k.shift & (SHIFT_CTRL | SHIFT_ALT)) state.drop_next_text = true;
}

// Treats every modifier as let go without waiting for release events. A waiting AltGr key is
// queued first, so it is kept and later text cannot replace it. The other bits of the first shift
// byte are preserved.
void host_keys_released() {
    settle_altgr();
    Keyboard& k = state.board;
    state.held = Modifiers{};
    k.shift &= ~(SHIFT_RIGHT | SHIFT_LEFT | SHIFT_CTRL | SHIFT_ALT);
    k.shift2 = 0;
    state.drop_next_text = false;
}

// The order of the tests matters: text for a waiting AltGr key replaces its Alt pair, then
// unwanted text of a queued or swallowed combination is dropped once, and only then is a character
// queued as typed.
void host_text_input(uint8_t ch) {
    if (state.altgr_pending && ch != 0) {
        state.altgr_pending = false;
        // If AltGr with some key types '@', the queue gets '@' with scan code 3, that of the 2 key
        // which carries '@' in the table, and not the key actually pressed.
        queue_key(ch, scan_code_for_char(ch));
        return;
    }
    if (state.drop_next_text) {
        state.drop_next_text = false;
        return;
    }
    if (ch == 0) return;
    queue_key(ch, scan_code_for_char(ch));
}

uint8_t scan_code_for_char(uint8_t ch) {
    if (ch >= 'a' && ch <= 'z') return LETTER_SCAN[ch - 'a'];
    if (ch >= 'A' && ch <= 'Z') return LETTER_SCAN[ch - 'A'];
    // These codes are also Ctrl-H, I, J, M and Ctrl-[, but go to Backspace, Tab, Enter and Escape.
    // They must come before the range of Ctrl letters below, which would give 8 the code of H.
    switch (ch) {
        case 8:
            return 0x0E;
        case 9:
            return 0x0F;
        case 10:
        case 13:
            return 0x1C;
        case 27:
            return 0x01;
        default:
            break;
    }
    if (ch >= 1 && ch <= 26) return LETTER_SCAN[ch - 1];
    for (const KeyRow& row : KEY_ROWS) {
        // Skips keys without text and the keypad, which needs the keypad keys to stand from KP_0
        // on in HostKey. So '7' gives 08h, the code in the digit row, and not 47h.
        if (!row.text || row.key >= HostKey::KP_0) continue;
        if (row.normal.ch == ch || row.shift.ch == ch) return row.scan;
    }
    // A character on no listed key, such as an accented letter, has scan code 0; host_text_input
    // queues it all the same.
    return 0;
}

// Finds the main-keyboard key and Shift state that type a character in the table's layout. Control
// characters such as Enter are not found, and on false `key` and `shifted` keep their old values.
bool key_for_char(uint8_t ch, HostKey& key, bool& shifted) {
    if (ch >= 'a' && ch <= 'z') {
        key = static_cast<HostKey>(static_cast<int>(HostKey::A) + (ch - 'a'));
        shifted = false;
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        key = static_cast<HostKey>(static_cast<int>(HostKey::A) + (ch - 'A'));
        shifted = true;
        return true;
    }
    for (const KeyRow& row : KEY_ROWS) {
        if (!row.text || row.key >= HostKey::KP_0) continue;
        if (row.normal.ch == ch || row.shift.ch == ch) {
            key = row.key;
            // Comparing with the normal character makes Space, which is the same in both states,
            // count as unshifted; '!' differs from '1' and so needs Shift.
            shifted = row.normal.ch != ch;
            return true;
        }
    }
    return false;
}

// The reverse of key_for_char, which also accepts keypad keys. Keys that do not type text give 0,
// Enter included, although its row holds character 13.
uint8_t char_for_key(HostKey key, bool shifted) {
    if (is_letter(key)) return static_cast<uint8_t>((shifted ? 'A' : 'a') + letter_index(key));
    const KeyRow* row = find_row(key);
    if (!row || !row->text) return 0;
    return shifted ? row->shift.ch : row->normal.ch;
}

}  // namespace pc
