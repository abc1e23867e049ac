/*
 * Checks how host key events and typed text become BIOS keys: a character, a scan code and the
 * shift flags of the moment. Table tests call the key translation and the code page 437
 * conversions directly. The Keyboard fixture tests instead play presses, releases and text in the
 * order a host would report them, then empty the queue and compare what arrived. The keyboard
 * state and its queue are shared by the whole process, so they are reset around each fixture test,
 * and a modifier stays down until its release is sent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

using pc::HostKey;

// Folds a key into one number so a table can hold it: the character if there is one, otherwise
// 1000 plus the scan code. Ctrl-C gives 3; F1, with character 0 and scan code 59, gives 1059. The
// scan code is lost when a character is present, so tests that care about it check it separately.
int key_code(const pc::BiosKey& k) {
    return k.ch != 0 ? k.ch : 1000 + k.scan;
}

// Unscoped, so rows can combine flags with a plain |. The result is an int, but being a constant
// that fits in uint8_t it is still accepted inside the braces of a row.
enum Mods : uint8_t { NO = 0, SH = pc::SHIFT_LEFT, CT = pc::SHIFT_CTRL, AL = pc::SHIFT_ALT };

struct TranslateCase {
    HostKey key;
    uint8_t shift;
    // In key_code form: 1045 is scan code 45 with no character, 24 is the character Ctrl-X gives.
    int code;
    const char* name;
};

// What a PC BIOS gives for the keys the shell acts on.
const TranslateCase TRANSLATE[] = {
    {HostKey::F1, NO, 1059, "F1"},
    {HostKey::F2, NO, 1060, "F2"},
    {HostKey::F4, NO, 1062, "F4"},
    {HostKey::F10, NO, 1068, "F10"},
    {HostKey::F1, SH, 1084, "Shift-F1"},
    {HostKey::F1, CT, 1094, "Ctrl-F1"},
    {HostKey::F4, AL, 1107, "Alt-F4"},
    {HostKey::F11, NO, 1133, "F11"},
    {HostKey::F12, AL, 1140, "Alt-F12"},
    {HostKey::HOME, NO, 1071, "Home"},
    {HostKey::UP, NO, 1072, "Up"},
    {HostKey::PAGE_UP, NO, 1073, "PgUp"},
    {HostKey::LEFT, NO, 1075, "Left"},
    {HostKey::RIGHT, NO, 1077, "Right"},
    {HostKey::END, NO, 1079, "End"},
    {HostKey::DOWN, NO, 1080, "Down"},
    {HostKey::PAGE_DOWN, NO, 1081, "PgDn"},
    {HostKey::INSERT, NO, 1082, "Ins"},
    {HostKey::DELETE, NO, 1083, "Del"},
    {HostKey::UP, SH, 1072, "Shift-Up"},
    {HostKey::HOME, CT, 1119, "Ctrl-Home"},
    {HostKey::END, CT, 1117, "Ctrl-End"},
    {HostKey::LEFT, CT, 1115, "Ctrl-Left"},
    {HostKey::RIGHT, CT, 1116, "Ctrl-Right"},
    {HostKey::PAGE_UP, CT, 1132, "Ctrl-PgUp"},
    {HostKey::PAGE_DOWN, CT, 1118, "Ctrl-PgDn"},
    {HostKey::UP, AL, 1152, "Alt-Up"},
    {HostKey::LEFT, AL, 1155, "Alt-Left"},
    {HostKey::RIGHT, AL, 1157, "Alt-Right"},
    {HostKey::DOWN, AL, 1160, "Alt-Down"},
    {HostKey::X, AL, 1045, "Alt-X"},
    {HostKey::W, AL, 1017, "Alt-W"},
    {HostKey::R, AL, 1019, "Alt-R"},
    {HostKey::U, AL, 1022, "Alt-U"},
    {HostKey::O, AL, 1024, "Alt-O"},
    {HostKey::P, AL, 1025, "Alt-P"},
    {HostKey::S, AL, 1031, "Alt-S"},
    {HostKey::H, AL, 1035, "Alt-H"},
    {HostKey::L, AL, 1038, "Alt-L"},
    {HostKey::Z, AL, 1044, "Alt-Z"},
    {HostKey::C, AL, 1046, "Alt-C"},
    {HostKey::B, AL, 1048, "Alt-B"},
    {HostKey::M, AL, 1050, "Alt-M"},
    {HostKey::X, AL | SH, 1045, "Shift-Alt-X"},
    {HostKey::X, AL | CT, 1045, "Ctrl-Alt-X"},
    {HostKey::A, CT, 1, "Ctrl-A"},
    {HostKey::C, CT, 3, "Ctrl-C"},
    {HostKey::E, CT, 5, "Ctrl-E"},
    {HostKey::F, CT, 6, "Ctrl-F"},
    {HostKey::L, CT, 12, "Ctrl-L"},
    {HostKey::M, CT, 13, "Ctrl-M"},
    {HostKey::Q, CT, 17, "Ctrl-Q"},
    {HostKey::W, CT, 23, "Ctrl-W"},
    {HostKey::X, CT, 24, "Ctrl-X"},
    {HostKey::Z, CT | SH, 26, "Ctrl-Shift-Z"},
    {HostKey::ENTER, NO, 13, "Enter"},
    {HostKey::ENTER, CT, 10, "Ctrl-Enter"},
    {HostKey::KP_ENTER, NO, 13, "keypad Enter"},
    {HostKey::ESCAPE, NO, 27, "Esc"},
    {HostKey::ESCAPE, SH, 27, "Shift-Esc"},
    {HostKey::TAB, NO, 9, "Tab"},
    {HostKey::TAB, SH, 1015, "Shift-Tab"},
    {HostKey::BACKSPACE, NO, 8, "Backspace"},
    {HostKey::BACKSPACE, CT, 127, "Ctrl-Backspace"},
    {HostKey::SPACE, AL, 32, "Alt-Space"},
    {HostKey::SPACE, CT, 32, "Ctrl-Space"},
    {HostKey::D1, AL, 1120, "Alt-1"},
    {HostKey::D2, CT, 1003, "Ctrl-2"},
    {HostKey::D6, CT, 30, "Ctrl-6"},
    {HostKey::MINUS, CT, 31, "Ctrl-minus"},
    {HostKey::KP_8, CT, 1141, "Ctrl-keypad 8"},
};

// The flags must come back exactly as passed in, even where they don't change the key: Shift-Up
// has the same code as Up, and Alt-X keeps 1045 with Shift or Ctrl added.
TEST(KeyTranslation, BiosPairsOfNamedAndCombinedKeys) {
    for (const TranslateCase& c : TRANSLATE) {
        SCOPED_TRACE(c.name);
        pc::BiosKey k{};
        // A refused key ends the whole test here, since k would then hold no translation to
        // compare.
        ASSERT_TRUE(pc::translate_key(c.key, c.shift, 0, k));
        EXPECT_EQ(key_code(k), c.code);
        EXPECT_EQ(k.shift, c.shift);
    }
}

// A printable key is refused because its character arrives separately as host text; translating it
// as well would queue it twice. Modifiers only change flags.
TEST(KeyTranslation, PrintableKeysAndModifiersGiveNothingByThemselves) {
    const HostKey keys[] = {HostKey::A,     HostKey::D5,         HostKey::SPACE,
                            HostKey::SLASH, HostKey::LEFT_SHIFT, HostKey::LEFT_CTRL,
                            HostKey::KP_7,  HostKey::CAPS_LOCK};
    for (HostKey key : keys) {
        pc::BiosKey k{};
        EXPECT_FALSE(pc::translate_key(key, NO, 0, k)) << static_cast<int>(key);
        EXPECT_FALSE(pc::translate_key(key, SH, 0, k)) << static_cast<int>(key);
    }
    pc::BiosKey k{};
    EXPECT_FALSE(pc::translate_key(HostKey::D1, CT, 0, k));  // Ctrl-1 is no key on a PC
}

// The reset before and after each test keeps queued keys, held modifiers and an installed hook
// from leaking into the next one.
class Keyboard : public testing::Test {
  protected:
    void SetUp() override { pc::keyboard_reset(); }
    void TearDown() override { pc::keyboard_reset(); }

    // Sends no text. A test that wants a character calls host_text_input afterwards, so there the
    // text comes after the key's release, unlike in press_typing.
    static void press(HostKey key) {
        pc::host_key_event(key, true);
        pc::host_key_event(key, false);
    }
    // A key that types: a window reports the text between the key's press and its release.
    static void press_typing(HostKey key, uint8_t ch) {
        pc::host_key_event(key, true);
        pc::host_text_input(ch);
        pc::host_key_event(key, false);
    }
    // Takes keys oldest first until none is left. Looking at the queue also settles a right Alt
    // key still waiting for its text, so calling this has an effect beyond removing keys.
    static std::vector<pc::BiosKey> drain() {
        std::vector<pc::BiosKey> out;
        pc::BiosKey k;
        while (pc::key_take(k))
            out.push_back(k);
        return out;
    }
};

// The letter the host reports must not follow the control character, so one key is expected and
// not two. Ctrl is already up when the queue is read: the flags in the key date from its press,
// while the live state no longer shows Ctrl.
TEST_F(Keyboard, CtrlMArrivesAsEnterWithCtrlRecorded) {
    pc::host_key_event(HostKey::LEFT_CTRL, true);
    press_typing(HostKey::M, 'm');  // a host that still reports the letter
    pc::host_key_event(HostKey::LEFT_CTRL, false);
    auto keys = drain();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(key_code(keys[0]), 13);
    // Enter also gives character 13, but with scan code 0x1C; 0x32 is what tells Ctrl-M apart from
    // it.
    EXPECT_EQ(keys[0].scan, 0x32);
    EXPECT_TRUE(keys[0].shift & pc::SHIFT_CTRL);
    EXPECT_TRUE(keys[0].shift2 & pc::SHIFT2_LEFT_CTRL);
    EXPECT_EQ(pc::keyboard().shift & pc::SHIFT_CTRL, 0);
}

TEST_F(Keyboard, AltSpaceIsASpaceWithLeftAltRecorded) {
    pc::host_key_event(HostKey::LEFT_ALT, true);
    // Alt-Space queues its space without any text. The plain space pressed later yields nothing
    // until its text is sent.
    press(HostKey::SPACE);
    pc::host_key_event(HostKey::LEFT_ALT, false);
    press(HostKey::SPACE);
    pc::host_text_input(' ');
    auto keys = drain();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(key_code(keys[0]), 32);
    EXPECT_TRUE(keys[0].shift2 & pc::SHIFT2_LEFT_ALT);
    EXPECT_EQ(key_code(keys[1]), 32);
    EXPECT_EQ(keys[1].shift2 & pc::SHIFT2_LEFT_ALT, 0);
}

// Under right Alt a character key can't be decided at its press, since text may still follow. Q
// waits and becomes '@' when the text comes. X waits, gets none, and is queued as 1045 ahead of
// F4, which doesn't wait. D2 is still waiting when the queue is read and comes out as 1121.
TEST_F(Keyboard, RightAltTypesTheLayoutsCharacterOrGivesTheAltKey) {
    pc::host_key_event(HostKey::RIGHT_ALT, true);
    press(HostKey::Q);
    pc::host_text_input('@');  // AltGr-Q on a German layout
    press(HostKey::X);         // no text: Alt-X
    press(HostKey::F4);        // not a character key: Alt-F4 at once
    press(HostKey::D2);
    // Releasing right Alt neither discards the waiting D2 nor clears the Alt flag it will carry.
    pc::host_key_event(HostKey::RIGHT_ALT, false);
    auto keys = drain();
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(key_code(keys[0]), '@');
    EXPECT_EQ(key_code(keys[1]), 1045);
    EXPECT_EQ(key_code(keys[2]), 1107);
    EXPECT_EQ(key_code(keys[3]), 1121) << "a pending Alt- key is queued when the program looks";
    EXPECT_TRUE(keys[3].shift & pc::SHIFT_ALT) << "with the flags of its moment";
    // The left Alt key never types: its text is dropped.
    pc::host_key_event(HostKey::LEFT_ALT, true);
    press_typing(HostKey::Q, 'q');
    pc::host_key_event(HostKey::LEFT_ALT, false);
    keys = drain();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(key_code(keys[0]), 1016);
}

struct CombinationCase {
    HostKey modifier;
    HostKey key;
    bool hook;
    int code;  // what the combination queues, -1 for nothing (swallowed by the hook)
};

TEST_F(Keyboard, OnlyTheCombinationsOwnTextIsDropped) {
    // A character with no key (typed text alone) after a Ctrl- or Alt- key must arrive, and
    // so must a typed letter; the text the combination's own press reported must not.
    const CombinationCase cases[] = {
        {HostKey::LEFT_CTRL, HostKey::X, false, 24},
        {HostKey::LEFT_ALT, HostKey::X, false, 1045},
        {HostKey::RIGHT_CTRL, HostKey::M, false, 13},
        {HostKey::LEFT_CTRL, HostKey::C, true, -1},
    };
    for (const CombinationCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        pc::keyboard_reset();
        pc::keyboard_hook(c.hook);
        pc::host_key_event(c.modifier, true);
        // The text is 'x' whatever the key is: it has to be dropped for belonging to this press,
        // not for matching the key's letter.
        press_typing(c.key, 'x');
        pc::host_key_event(c.modifier, false);
        pc::host_text_input(130);  // an accented letter with no key of its own
        press_typing(HostKey::A, 'a');
        pc::host_key_event(c.modifier, true);
        // With no text to drop this time, a drop still pending after the release would swallow the
        // 130 sent next.
        press(c.key);  // a host that reports no text for the combination at all
        pc::host_key_event(c.modifier, false);
        pc::host_text_input(130);
        std::vector<int> got;
        for (const pc::BiosKey& k : drain())
            got.push_back(key_code(k));
        // For Ctrl-X the list is 24, 130, 'a', 24, 130; for the swallowed Ctrl-C it is 130, 'a',
        // 130.
        std::vector<int> want;
        for (int i = 0; i < 2; ++i) {
            if (c.code >= 0) want.push_back(c.code);
            want.push_back(130);
            if (i == 0) want.push_back('a');
        }
        EXPECT_EQ(got, want);
    }
}

// Ctrl and Alt have one flag in shift for both sides, and shift2 adds a flag for the left one
// alone. Shift differs: its right key has its own flag in shift.
TEST_F(Keyboard, RightModifiersSetOnlyTheCommonFlag) {
    pc::host_key_event(HostKey::RIGHT_ALT, true);
    pc::host_key_event(HostKey::RIGHT_CTRL, true);
    pc::host_key_event(HostKey::RIGHT_SHIFT, true);
    EXPECT_EQ(pc::keyboard().shift, pc::SHIFT_ALT | pc::SHIFT_CTRL | pc::SHIFT_RIGHT);
    EXPECT_EQ(pc::keyboard().shift2, 0);
    pc::host_key_event(HostKey::LEFT_ALT, true);
    // Each side has to be tracked separately, or this release would clear the common Alt flag
    // while left Alt is still held.
    pc::host_key_event(HostKey::RIGHT_ALT, false);
    EXPECT_TRUE(pc::keyboard().shift & pc::SHIFT_ALT);  // the left one is still down
    EXPECT_EQ(pc::keyboard().shift2, pc::SHIFT2_LEFT_ALT);
}

// No release events are sent for the three held modifiers, as when a window loses focus.
// host_keys_released must clear them all but leave the queue alone.
TEST_F(Keyboard, LosingTheKeyboardReleasesTheModifiers) {
    pc::host_key_event(HostKey::LEFT_ALT, true);
    pc::host_key_event(HostKey::RIGHT_CTRL, true);
    pc::host_key_event(HostKey::LEFT_SHIFT, true);
    press(HostKey::TAB);  // Alt-Tab to another window
    pc::host_keys_released();
    EXPECT_EQ(pc::keyboard().shift, 0);
    EXPECT_EQ(pc::keyboard().shift2, 0);
    press(HostKey::X);
    pc::host_text_input('x');
    auto keys = drain();
    ASSERT_EQ(keys.size(), 2u) << "the key typed before stays queued";
    // Had Ctrl or Alt stayed down, this key would be 24 or 1045 instead of 'x'.
    EXPECT_EQ(keys[1].ch, 'x');
    EXPECT_EQ(keys[1].shift, 0);
    // A modifier pressed again after the focus came back counts from then on.
    pc::host_key_event(HostKey::RIGHT_CTRL, true);
    press(HostKey::Q);
    keys = drain();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(key_code(keys[0]), 17);
}

// Both keys are read only after Shift is up again, so the flags must have been stored with each
// key and not looked up when it is taken.
TEST_F(Keyboard, EachKeyCarriesTheShiftStateOfItsMoment) {
    press(HostKey::A);
    pc::host_text_input('a');
    pc::host_key_event(HostKey::LEFT_SHIFT, true);
    press(HostKey::A);
    pc::host_text_input('A');
    pc::host_key_event(HostKey::LEFT_SHIFT, false);
    auto keys = drain();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ch, 'a');
    EXPECT_EQ(keys[0].scan, 0x1E);
    EXPECT_EQ(keys[0].shift, 0);
    EXPECT_EQ(keys[1].ch, 'A');
    EXPECT_EQ(keys[1].shift, pc::SHIFT_LEFT);
}

// Twenty characters, 'a' to 't', are sent. The first fifteen, 'a' to 'o', stay, and the last five
// are dropped rather than pushing out older ones.
TEST_F(Keyboard, QueueHoldsFifteenKeysInOrder) {
    for (int i = 0; i < 20; ++i)
        pc::host_text_input(static_cast<uint8_t>('a' + i));
    auto keys = drain();
    ASSERT_EQ(keys.size(), 15u);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(keys[i].ch, 'a' + i);
    pc::host_text_input('z');
    EXPECT_TRUE(pc::key_available());
    pc::key_flush();
    EXPECT_FALSE(pc::key_available());
}

struct HookCase {
    HostKey key;
    int code_without_hook;  // -1: the empty key Ctrl-Break leaves
    // The value last_scan_code must hold once the hook has swallowed the key.
    uint8_t scan;
};

// Each row runs twice. Without the hook the combination queues exactly one key; with it nothing is
// queued, but the scan code and the Ctrl latch are recorded.
TEST_F(Keyboard, HookSwallowsCtrlCBreakSAndPOnlyWhileInstalled) {
    const HookCase cases[] = {
        {HostKey::C, 3, 0x2E},      {HostKey::S, 19, 0x1F},           {HostKey::P, 16, 0x19},
        {HostKey::PAUSE, -1, 0x46}, {HostKey::SCROLL_LOCK, -1, 0x46},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // Also removes the hook the previous row left installed; otherwise the first half would
        // find its key swallowed.
        pc::keyboard_reset();
        pc::host_key_event(HostKey::LEFT_CTRL, true);
        press(c.key);
        pc::host_key_event(HostKey::LEFT_CTRL, false);
        auto keys = drain();
        ASSERT_EQ(keys.size(), 1u);
        // -1 is no key_code value: the empty key would give 1000, so both fields are compared with
        // 0 instead.
        if (c.code_without_hook < 0) {
            EXPECT_EQ(keys[0].ch, 0);
            EXPECT_EQ(keys[0].scan, 0);
        } else {
            EXPECT_EQ(key_code(keys[0]), c.code_without_hook);
        }

        pc::keyboard_hook(true);
        pc::host_key_event(HostKey::LEFT_CTRL, true);
        press_typing(c.key, 'c');  // text the host may add is dropped too
        EXPECT_TRUE(drain().empty());
        EXPECT_EQ(pc::keyboard().last_scan_code, c.scan);
        EXPECT_EQ(pc::keyboard().ctrl_latch, 4);
        // The BIOS sees Ctrl released until it is pressed again.
        EXPECT_EQ(pc::keyboard().shift & pc::SHIFT_CTRL, 0);
        // No release of Ctrl has been sent, yet Q must type a plain 'q' and not give 17.
        press(HostKey::Q);
        pc::host_text_input('q');
        auto after = drain();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].ch, 'q');
        // Only a release followed by a new press makes Ctrl count again, so Q now gives 17.
        pc::host_key_event(HostKey::LEFT_CTRL, false);
        pc::host_key_event(HostKey::LEFT_CTRL, true);
        press(HostKey::Q);
        after = drain();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(key_code(after[0]), 17);
        pc::host_key_event(HostKey::LEFT_CTRL, false);
    }
}

// The hook records keys it lets through, with or without Ctrl: B leaves 0x30 and latch 0, Ctrl-M
// leaves 0x32 and latch 4. The latch keeps its 4 after Ctrl is released and the queue is emptied.
TEST_F(Keyboard, HookLetsOtherCtrlKeysThroughAndRecordsThem) {
    pc::keyboard_hook(true);
    press(HostKey::B);
    pc::host_text_input('b');
    EXPECT_EQ(pc::keyboard().last_scan_code, 0x30);
    EXPECT_EQ(pc::keyboard().ctrl_latch, 0);
    pc::host_key_event(HostKey::RIGHT_CTRL, true);
    press(HostKey::M);
    pc::host_key_event(HostKey::RIGHT_CTRL, false);
    auto keys = drain();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ch, 'b');
    EXPECT_EQ(key_code(keys[1]), 13);
    EXPECT_EQ(pc::keyboard().last_scan_code, 0x32);
    EXPECT_EQ(pc::keyboard().ctrl_latch, 4);
    pc::keyboard_hook(false);
    pc::host_key_event(HostKey::LEFT_CTRL, true);
    press(HostKey::C);
    // Ctrl-C would have recorded 0x2E, so the unchanged 0x32 shows that nothing was stored.
    EXPECT_EQ(pc::keyboard().last_scan_code, 0x32) << "only the hook keeps the scan code";
}

TEST_F(Keyboard, PeekShowsTheOldestKeyAndLeavesItQueued) {
    pc::BiosKey key{};
    EXPECT_FALSE(pc::key_peek(key));
    pc::host_text_input('a');
    press(HostKey::F3);
    // The second look must find the same key, which proves that the first did not remove it.
    for (int look = 0; look < 2; ++look) {
        ASSERT_TRUE(pc::key_peek(key));
        EXPECT_EQ(key.ch, 'a');
        EXPECT_EQ(key.scan, 0x1E);
    }
    auto keys = drain();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ch, 'a');
    EXPECT_EQ(keys[1].scan, 0x3D);
    EXPECT_FALSE(pc::key_peek(key));
}

// Quit is requested while 'q' is still queued, which shows that it doesn't discard waiting keys.
// Only when the queue has run out does key_wait return, with character and scan code both 0.
TEST_F(Keyboard, KeyWaitGivesQueuedKeysThenTheEmptyKeyOnceQuitIsRequested) {
    pc::host_text_input('q');
    pc::request_quit();
    pc::BiosKey first = pc::key_wait();
    EXPECT_EQ(first.ch, 'q');
    pc::BiosKey empty = pc::key_wait();
    EXPECT_EQ(empty.ch, 0);
    EXPECT_EQ(empty.scan, 0);
}

struct Cp437Case {
    char32_t unicode;
    // 0 for a character the code page doesn't have, such as the euro sign.
    int code;
};

TEST(CodePage437, TypedAccentedLettersGiveTheirCodes) {
    const Cp437Case cases[] = {
        {U'\u00E9', 130}, {U'\u00C7', 128}, {U'\u00FC', 129}, {U'\u00E2', 131}, {U'\u00E4', 132},
        {U'\u00E0', 133}, {U'\u00E5', 134}, {U'\u00E7', 135}, {U'\u00EA', 136}, {U'\u00EB', 137},
        {U'\u00E8', 138}, {U'\u00EF', 139}, {U'\u00EE', 140}, {U'\u00EC', 141}, {U'\u00C4', 142},
        {U'\u00C5', 143}, {U'\u00C9', 144}, {U'\u00E6', 145}, {U'\u00C6', 146}, {U'\u00F4', 147},
        {U'\u00F6', 148}, {U'\u00F2', 149}, {U'\u00FB', 150}, {U'\u00F9', 151}, {U'\u00FF', 152},
        {U'\u00D6', 153}, {U'\u00DC', 154}, {U'\u00A3', 156}, {U'\u00E1', 160}, {U'\u00ED', 161},
        {U'\u00F3', 162}, {U'\u00FA', 163}, {U'\u00F1', 164}, {U'\u00D1', 165}, {U'\u00DF', 225},
        {U'\u2500', 196}, {U'\u2502', 179}, {U'\u25A0', 254}, {U'A', 65},       {U'~', 126},
        {U'\u20AC', 0},   {U'\u0151', 0},
    };
    // This test is outside the fixture and has to reset for itself: a leftover key would be taken
    // in place of the first letter.
    pc::keyboard_reset();
    for (const Cp437Case& c : cases) {
        EXPECT_EQ(pc::unicode_to_cp437(c.unicode), c.code) << static_cast<uint32_t>(c.unicode);
        uint8_t code = pc::unicode_to_cp437(c.unicode);
        pc::host_text_input(code);
        pc::BiosKey k{};
        // Text 0 must queue nothing. Each pass takes the one key it queued, so the next starts
        // with an empty queue.
        EXPECT_EQ(pc::key_take(k), code != 0);
        if (code) {
            EXPECT_EQ(k.ch, code);
            EXPECT_EQ(key_code(k), c.code);
        }
    }
}

// Going from code to Unicode and back must return the same code, which fails if two codes share a
// character. 0 is left out because it means that there is no matching code.
TEST(CodePage437, EveryCodeHasItsOwnCharacter) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(pc::unicode_to_cp437(pc::cp437_to_unicode(static_cast<uint8_t>(code))), code)
            << code;
}

struct ScanCase {
    uint8_t ch, scan;
};

// A shifted character maps to the same key as its unshifted one: '1' and '!' both give 0x02.
// Character 13 counts as Enter, 0x1C, not as Ctrl-M, and 130, which has no key of its own, gives
// 0.
TEST(CodePage437, TypedCharactersCarryTheScanCodeOfTheirKey) {
    const ScanCase cases[] = {{'a', 0x1E}, {'Q', 0x10}, {'1', 0x02}, {'!', 0x02}, {')', 0x0B},
                              {' ', 0x39}, {'+', 0x0D}, {'?', 0x35}, {'"', 0x28}, {'~', 0x29},
                              {13, 0x1C},  {27, 0x01},  {130, 0}};
    for (const ScanCase& c : cases)
        EXPECT_EQ(pc::scan_code_for_char(c.ch), c.scan) << c.ch;
}

}  // namespace
