/*
 * Checks how key presses become the codes that read_key returns and the bytes that the DOS calls
 * return. Keys come in either as host events, which pass through the translation and pick up the
 * modifier state, or as ready-made pairs of character and scan code written straight into the
 * ring. Both ways end in the same queue, so peeking, half-read keys and flushing can be tried on
 * either. The order of the calls matters, since a read consumes what a later check would otherwise
 * see.
 */
#include "dos/keyboard.h"
#include "gfx/mouse.h"
#include "platform/keyboard.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

using pc::HostKey;

class Keys : public UiTest {
  protected:
    // Sends the release right after the press, so modifiers that a test holds down are still down
    // when the key arrives.
    static void press(HostKey k) {
        pc::host_key_event(k, true);
        pc::host_key_event(k, false);
    }
    // Writes at the tail and wraps the index, bypassing the host translation so that an exact pair
    // can be tested. Room in the ring is not checked, so a test has to keep fewer than
    // KEY_QUEUE_SIZE keys unread.
    static void queue(uint8_t ch, uint8_t scan) {
        pc::Keyboard& k = pc::keyboard();
        k.queue[k.tail] = pc::BiosKey{ch, scan, 0, 0};
        k.tail = (k.tail + 1) % pc::KEY_QUEUE_SIZE;
    }
};

// Right alt and right ctrl have no flag of their own: they show as alt or ctrl set while the left
// flag stays clear. An empty initializer means that all seven are false.
struct Flags {
    bool ctrl, alt, shift, right_shift, left_shift, left_alt, left_ctrl;
};

struct KeyCase {
    const char* name;
    std::vector<HostKey> held;  // modifiers held while the key goes down
    HostKey key;                // NONE: the character below is typed
    uint8_t ch;
    // The plain character, or 1000 plus the scan code for an extended key: F1 has scan code 0x3B =
    // 59, which gives 1059.
    int16_t code;
    Flags flags;
};

TEST_F(Keys, CodesAndTheShiftStateOfTheKeysMoment) {
    const KeyCase cases[] = {
        {"a letter", {}, HostKey::NONE, 'a', 'a', {}},
        {"enter", {}, HostKey::ENTER, 0, 13, {}},
        {"esc", {}, HostKey::ESCAPE, 0, 27, {}},
        {"backspace", {}, HostKey::BACKSPACE, 0, 8, {}},
        {"f1", {}, HostKey::F1, 0, 1059, {}},
        {"f10", {}, HostKey::F10, 0, 1068, {}},
        {"home", {}, HostKey::HOME, 0, 1071, {}},
        {"up", {}, HostKey::UP, 0, 1072, {}},
        {"del", {}, HostKey::DELETE, 0, 1083, {}},
        {"shift A",
         {HostKey::LEFT_SHIFT},
         HostKey::NONE,
         'A',
         'A',
         {false, false, true, false, true, false, false}},
        {"right shift B",
         {HostKey::RIGHT_SHIFT},
         HostKey::NONE,
         'B',
         'B',
         {false, false, true, true, false, false, false}},
        {"alt-f4",
         {HostKey::LEFT_ALT},
         HostKey::F4,
         0,
         1107,
         {false, true, false, false, false, true, false}},
        {"alt-m",
         {HostKey::LEFT_ALT},
         HostKey::M,
         0,
         1050,
         {false, true, false, false, false, true, false}},
        {"alt-space",
         {HostKey::LEFT_ALT},
         HostKey::SPACE,
         0,
         32,
         {false, true, false, false, false, true, false}},
        {"right alt-s",
         {HostKey::RIGHT_ALT},
         HostKey::S,
         0,
         1031,
         {false, true, false, false, false, false, false}},
        {"alt-up",
         {HostKey::LEFT_ALT},
         HostKey::UP,
         0,
         1152,
         {false, true, false, false, false, true, false}},
        {"ctrl-e",
         {HostKey::LEFT_CTRL},
         HostKey::E,
         0,
         5,
         {true, false, false, false, false, false, true}},
        {"ctrl-left",
         {HostKey::LEFT_CTRL},
         HostKey::LEFT,
         0,
         1115,
         {true, false, false, false, false, false, true}},
        {"right ctrl-home",
         {HostKey::RIGHT_CTRL},
         HostKey::HOME,
         0,
         1119,
         {true, false, false, false, false, false, false}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty queue and no modifier held, so a failed case cannot spoil
        // the next one.
        pc::keyboard_reset();
        for (HostKey m : c.held)
            pc::host_key_event(m, true);
        if (c.key == HostKey::NONE)
            pc::host_text_input(c.ch);
        else
            press(c.key);
        // Let go of the modifiers before the key is read: the flags are the key's own.
        for (HostKey m : c.held)
            pc::host_key_event(m, false);
        // Set to the opposite value beforehand, so the check after the read proves that read_key
        // cleared it.
        mouse_state.mouse_input = true;
        ASSERT_TRUE(key_waiting());
        EXPECT_EQ(read_key(), c.code);
        EXPECT_FALSE(mouse_state.mouse_input) << "the last input came from the keyboard";
        const KeyState& k = key_state;
        EXPECT_EQ(k.key_ctrl, c.flags.ctrl);
        EXPECT_EQ(k.key_alt, c.flags.alt);
        EXPECT_EQ(k.key_shift, c.flags.shift);
        EXPECT_EQ(k.key_right_shift, c.flags.right_shift);
        EXPECT_EQ(k.key_left_shift, c.flags.left_shift);
        EXPECT_EQ(k.key_left_alt, c.flags.left_alt);
        EXPECT_EQ(k.key_left_ctrl, c.flags.left_ctrl);
        // One press gives one code: neither the modifiers nor the releases leave a key behind.
        EXPECT_FALSE(key_waiting());
    }
}

// Character 0, or 0xE0 with a scan code other than 0, marks an extended key and gives 1000 plus
// the scan code: 0x48 = 72 becomes 1072. With scan code 0, 0xE0 is an ordinary character, 224.
TEST_F(Keys, ExtendedPairsAndGreyKeys) {
    queue(0, 0x3B);     // F1
    queue(0xE0, 0x48);  // grey Up
    queue(0xE0, 0);     // the character 224 typed
    queue(0, 0);        // the extended key with scan code 0
    EXPECT_EQ(read_key(), 1059);
    EXPECT_EQ(read_key(), 1072);
    EXPECT_EQ(read_key(), 224);
    EXPECT_EQ(read_key(), 1000);
}

// The first read gives 0 and keeps the scan code back for the second, so a key still counts as
// waiting in between although the ring has nothing more.
TEST_F(Keys, TheDosCallsReadTheExtendedKeyInTwo) {
    queue(0, 0x4B);
    EXPECT_EQ(dos_read_char(), 0);
    EXPECT_TRUE(dos_key_waiting()) << "the scan code is still to be read";
    EXPECT_EQ(dos_read_char(), 0x4B);
    EXPECT_FALSE(dos_key_waiting());
}

TEST_F(Keys, APeekedKeyIsLeftForTheNextRead) {
    // Both start at 1 to show that a peek at an empty queue sets them to 0 rather than leaving
    // them alone.
    uint8_t ch = 1, scan = 1;
    EXPECT_FALSE(dos_peek_key(ch, scan));
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(scan, 0);
    queue(0, 0x4B);  // Left
    queue(27, 0x01);
    ASSERT_TRUE(dos_peek_key(ch, scan));
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(scan, 0x4B);
    EXPECT_EQ(read_key(), 1075);
    ASSERT_TRUE(dos_peek_key(ch, scan));
    EXPECT_EQ(ch, 27);
    EXPECT_EQ(scan, 0x01);
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(read_key(), KEY_ESC);
    EXPECT_FALSE(dos_peek_key(ch, scan));
}

TEST_F(Keys, FlushDropsTypedAheadKeys) {
    pc::host_text_input('x');
    press(HostKey::F2);
    // Still unread when the flush comes, so the flush has a whole key to drop as well as half of
    // F2.
    queue(0, 0x50);
    EXPECT_EQ(dos_read_char(), 'x');
    EXPECT_EQ(dos_read_char(), 0);  // F2, half read
    flush_keyboard();
    EXPECT_FALSE(key_waiting());
    pc::host_text_input('y');
    EXPECT_EQ(read_key(), 'y') << "no half-read key is left over";
}

}  // namespace
}  // namespace ui_test
