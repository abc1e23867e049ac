/*
 * Runs scripted keys and mouse events through edit_line and checks the text left in the buffer,
 * the code that ended the edit and what is on the screen. The script is handed over event by event
 * while the editor waits, and a test fails if the editor waits for more than it was given. Insert
 * mode, the pointer shape and the mouse button are global and outlive one edit, so loops over
 * several cases put them back by hand. Pixel positions follow from the window that the fixture
 * opens, with cells 8 pixels wide and 16 high.
 */
#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

using pc::HostKey;

// Window (10, 6) - (70, 12): x0 80, x1 567, y0 96, y1 207. The field at window cell (2, 3)
// starts at pixel (96, 144), text cursor column 13, row 10.
class LineEditor : public UiTest {
  protected:
    // The base set-up comes first; the window then has to be open before a field is drawn, because
    // field and cursor positions are relative to it.
    void SetUp() override {
        UiTest::SetUp();
        set_window_colours(7, 3, 0);
        open_window(10, 6, 70, 12, "Edit");
    }
    // Draws the field and puts the cursor on its first cell before the edit, since edit_line is
    // told only the text and the length. The caller's buffer must have room for length characters
    // and the terminating zero.
    int16_t edit(char* text, int length, std::vector<Event> events) {
        draw_edit_field(2, 3, length);
        set_cursor_in_window(2, 3);
        fe.set(std::move(events));
        const int16_t code = edit_line(text, length);
        // Starved means that the editor was still waiting after the last event, so the edit did
        // not end where the case expected.
        EXPECT_FALSE(fe.starved());
        return code;
    }
};

struct EditCase {
    const char* name;
    const char* initial;
    int length;
    std::vector<Event> events;
    const char* result;
    int16_t code;
};

TEST_F(LineEditor, Keys) {
    const Event enter = key(HostKey::ENTER), home = key(HostKey::HOME), end = key(HostKey::END);
    const Event ins = key(HostKey::INSERT), del = key(HostKey::DELETE);
    const Event bs = key(HostKey::BACKSPACE), left = key(HostKey::LEFT),
                right = key(HostKey::RIGHT);
    // The cursor starts on the first character: in "tab ends" the x lands before abc. Esc, ctrl-x
    // and ctrl-c bring back the initial text, while enter, tab and F1 keep the edit. A text longer
    // than the field is cut only by a change: with length 5, abcdefghijkl survives End and Enter,
    // but typing Z cuts it to abcde and, the field being full, replaces the a, giving Zbcde.
    const EditCase cases[] = {
        {"typing", "", 20, typed("hello", {enter}), "hello", KEY_ENTER},
        {"insert at home", "hello", 20, {home, text('X'), enter}, "Xhello", KEY_ENTER},
        {"insert in the middle",
         "hello",
         20,
         {home, right, right, text('-'), enter},
         "he-llo",
         KEY_ENTER},
        {"overwrite", "hello", 20, {ins, home, text('X'), text('Y'), enter}, "XYllo", KEY_ENTER},
        {"overwrite past the end extends",
         "ab",
         20,
         {ins, end, text('c'), enter},
         "abc",
         KEY_ENTER},
        {"backspace", "hello", 20, {end, bs, bs, enter}, "hel", KEY_ENTER},
        {"backspace in the middle", "hello", 20, {home, right, bs, enter}, "ello", KEY_ENTER},
        {"backspace at the start", "hello", 20, {home, bs, enter}, "hello", KEY_ENTER},
        {"del", "hello", 20, {home, del, del, enter}, "llo", KEY_ENTER},
        {"del at the end", "hello", 20, {end, del, enter}, "hello", KEY_ENTER},
        {"left stops at the start",
         "ab",
         20,
         {home, left, left, text('X'), enter},
         "Xab",
         KEY_ENTER},
        {"right stops after the text",
         "abc",
         20,
         {home, right, right, right, right, right, text('X'), enter},
         "abcX",
         KEY_ENTER},
        {"end is after the text", "abc", 20, {home, end, text('X'), enter}, "abcX", KEY_ENTER},
        {"full field in insert mode replaces",
         "hello",
         5,
         {home, text('X'), enter},
         "Xello",
         KEY_ENTER},
        {"the length limit", "", 5, typed("abcdefgh", {enter}), "abcde", KEY_ENTER},
        {"overwrite at the limit is ignored",
         "hello",
         5,
         {ins, end, text('X'), enter},
         "hello",
         KEY_ENTER},
        {"esc keeps the text", "abc", 10, typed("zz", {key(HostKey::ESCAPE)}), "abc", KEY_ESC},
        {"ctrl-x cancels", "abc", 10, typed("zz", {ctrl(HostKey::X)}), "abc", KEY_ESC},
        {"ctrl-c cancels", "abc", 10, typed("zz", {ctrl(HostKey::C)}), "abc", KEY_ESC},
        {"ctrl-l clears", "abc", 10, {ctrl(HostKey::L), enter}, "", KEY_ENTER},
        {"ctrl-l then typing",
         "abc",
         10,
         {end, ctrl(HostKey::L), text('z'), enter},
         "z",
         KEY_ENTER},
        {"ctrl-e cuts at the cursor",
         "abcdef",
         10,
         {home, right, right, ctrl(HostKey::E), enter},
         "ab",
         KEY_ENTER},
        {"enter unchanged", "same", 10, {enter}, "same", KEY_ENTER},
        {"f1 ends and keeps the edit",
         "abc",
         10,
         {end, text('d'), key(HostKey::F1)},
         "abcd",
         KEY_F1},
        {"up ends", "abc", 10, {key(HostKey::UP)}, "abc", KEY_UP},
        {"tab ends", "abc", 10, {text('x'), key(HostKey::TAB)}, "xabc", KEY_TAB},
        {"alt-space closes", "abc", 10, {alt(HostKey::SPACE)}, "abc", KEY_CLOSE},
        {"long text kept until edited", "abcdefghijkl", 5, {end, enter}, "abcdefghijkl", KEY_ENTER},
        {"long text kept on tab", "abcdefghijkl", 5, {key(HostKey::TAB)}, "abcdefghijkl", KEY_TAB},
        {"long text cut once edited",
         "abcdefghijkl",
         5,
         {home, text('Z'), enter},
         "Zbcde",
         KEY_ENTER},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that pressed Insert would otherwise leave the following ones in overwrite mode,
        // where "tab ends" would give xbc instead of xabc.
        reset_key_state();
        char buffer[128] = {};
        std::strcpy(buffer, c.initial);
        EXPECT_EQ(edit(buffer, c.length, c.events), c.code);
        EXPECT_STREQ(buffer, c.result);
    }
}

// The 90 characters are more than 80 but fewer than the 100 asked for, so a result of 80 can only
// come from the editor's own limit.
TEST_F(LineEditor, LengthAbove80BehavesAs80) {
    char buffer[128] = {};
    EXPECT_EQ(edit(buffer, 100, typed(std::string(90, 'q'), {key(HostKey::ENTER)})), KEY_ENTER);
    EXPECT_EQ(std::strlen(buffer), 80u);
}

// The second edit presses no Insert, so X replaces the a only because the mode was kept; in insert
// mode the result would be Xab.
TEST_F(LineEditor, InsertModeLastsFromOneEditToTheNext) {
    char buffer[32] = "ab";
    edit(buffer, 10, {key(HostKey::INSERT), key(HostKey::ENTER)});
    EXPECT_FALSE(key_state.insert_mode);
    edit(buffer, 10, {key(HostKey::HOME), text('X'), key(HostKey::ENTER)});
    EXPECT_STREQ(buffer, "Xb");
}

// The two characters are queued before the edit begins, whereas scripted events are handed over
// only once the editor waits. That is why the script survives and these do not.
TEST_F(LineEditor, KeysTypedBeforeTheFieldAreDropped) {
    pc::host_text_input('q');
    pc::host_text_input('r');
    char buffer[32] = "abc";
    EXPECT_EQ(edit(buffer, 10, {key(HostKey::ENTER)}), KEY_ENTER);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(LineEditor, FieldAndText) {
    char buffer[32] = "Hello";
    set_window_colours(7, 3, 0);
    draw_labelled_field(2, 3, 22, SYMBOL_CLEAR, "File name:");
    set_cursor_in_window(2, 3);
    const uint8_t input_bg = scheme_colour(COLOUR_INPUT_BACKGROUND);
    const uint8_t input_fg = scheme_colour(COLOUR_INPUT_TEXT);
    // The sunken frame: grey and black above and left, light below and right.
    EXPECT_EQ(pixel(150, 142), 8);
    EXPECT_EQ(pixel(93, 150), 8);
    EXPECT_EQ(pixel(150, 143), 0);
    EXPECT_EQ(pixel(94, 150), 0);
    EXPECT_EQ(pixel(150, 161), 15);
    EXPECT_EQ(pixel(281, 150), 15);
    // This column, just left of the first cell at x 96, is where the insert caret is drawn later.
    // Its colour is checked before, during and after the edit.
    EXPECT_EQ(pixel(95, 150), input_bg);
    // Counts pixels of the text colour and asks only for a minimum, so the check does not depend
    // on the exact shape of the letters.
    EXPECT_GT(count(96, 126, 180, 141, 0), 20) << "the label above";
    EXPECT_EQ(button_tables.symbol[SYMBOL_CLEAR].x, 264) << "the button on the last two cells";
    EXPECT_EQ(button_tables.symbol[SYMBOL_CLEAR].y, 144);

    struct Seen {
        uint8_t caret_insert, caret_cell;
        bool text_drawn;
        int taken;
    } seen{};
    fe.set({key(HostKey::INSERT), key(HostKey::ENTER)});
    // The function runs before event i is handed over, so call 0 sees the field as first drawn and
    // call 1 sees it after Insert has switched to overwrite mode. The lambda captures nothing and
    // gets its results out through the data pointer.
    fe.on_hand_over(
        [](size_t i, void* data) {
            auto* s = static_cast<Seen*>(data);
            if (i == 0) {
                s->caret_insert = pixel(95, 150);  // the one-pixel caret left of the cell
                s->text_drawn = count(96, 144, 135, 159, scheme_colour(COLOUR_INPUT_TEXT)) > 20;
                gallery("edit_field_insert");
            } else {
                s->caret_cell = pixel(97, 145);  // the first cell inverted
                gallery("edit_field_overwrite");
            }
            ++s->taken;
        },
        &seen);
    edit_line(buffer, 20);
    // The function holds a pointer to the local seen, so it is taken off before that goes out of
    // scope.
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_EQ(seen.taken, 2);
    EXPECT_EQ(seen.caret_insert, input_fg);
    EXPECT_TRUE(seen.text_drawn);
    // Overwrite mode inverts the cell by an exclusive or with 15: background 15 would turn into 0,
    // and 7 into 8. The mask keeps the result within the sixteen colours.
    EXPECT_EQ(seen.caret_cell, (input_bg ^ 15) & 15);
    EXPECT_EQ(pixel(95, 150), input_bg) << "the caret is gone";
    EXPECT_EQ(pixel(97, 145), input_bg);
    EXPECT_TRUE(mouse_state.pointer_visible) << "the pointer is shown again";
}

struct ClickCase {
    const char* name;
    int x, y;
    std::vector<Event> then;
    const char* result;
    int16_t code;
    int shape;
};

TEST_F(LineEditor, ClicksGivePseudoKeys) {
    const Event enter = key(HostKey::ENTER);
    // The window covers x 80 to 567 and y 96 to 207, so the edge cases lie a pixel or two inside
    // it. Within the field the cursor goes to cell (x - 96) / 8: x 105 gives 1, so Z lands after
    // the a. For x 160 that is 8, beyond the four characters, and the cursor stops after the text.
    // A click outside the window acts as Esc and drops the typed x, while the other clicks keep
    // it.
    const ClickCase cases[] = {
        {"right edge", 565, 150, {}, "abcx", KEY_SIZE_RIGHT, POINTER_RIGHT},
        {"left edge", 82, 150, {}, "abcx", KEY_SIZE_LEFT, POINTER_LEFT},
        {"bottom edge", 300, 205, {}, "abcx", KEY_FRAME_CLICK, POINTER_DOWN},
        {"top edge", 300, 97, {}, "abcx", KEY_FRAME_CLICK, POINTER_UP},
        {"bottom-right corner", 565, 205, {}, "abcx", KEY_FRAME_CLICK, POINTER_BOTTOM_RIGHT},
        {"close box", 90, 105, {}, "abcx", KEY_CLOSE, POINTER_ARROW},
        {"title bar", 300, 105, {}, "abcx", KEY_MOVE, POINTER_MOVE},
        {"field beyond the text", 160, 150, {text('Z'), enter}, "abcxZ", KEY_ENTER, POINTER_ARROW},
        {"field on a character", 105, 150, {text('Z'), enter}, "aZbcx", KEY_ENTER, POINTER_ARROW},
        {"elsewhere in the window", 300, 180, {}, "abcx", KEY_WINDOW_CLICK, POINTER_ARROW},
        {"outside the window", 10, 10, {}, "abc", KEY_ESC, POINTER_ARROW},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[32] = "abc";
        std::vector<Event> events = {key(HostKey::END), text('x'), move(c.x, c.y), down(), up()};
        events.insert(events.end(), c.then.begin(), c.then.end());
        EXPECT_EQ(edit(buffer, 10, events), c.code);
        EXPECT_STREQ(buffer, c.result);
        EXPECT_EQ(mouse_state.pointer_shape, c.shape);
        // Checked only for clicks that end the edit; in the field cases Enter comes last, and a
        // key read clears the flag.
        if (c.then.empty()) {
            EXPECT_TRUE(mouse_state.mouse_input);
        }
        // An edit that ends on the press leaves the up event unused, so the button is released
        // here. The shape goes back too, so that the next case has to set its own.
        pc::host_mouse_button(0, false);
        set_pointer_shape(0);
    }
}

// Here position and button come in one event straight after a key, without a move of their own.
// The first press must put the cursor at x 105, before the b, and the second must be recognised as
// a click in the window at its new position.
TEST_F(LineEditor, ClickArrivingWithItsMoveAfterAKey) {
    char buffer[32] = "abc";
    mouse_state.mouse_input = false;
    EXPECT_EQ(
        edit(buffer, 10,
             {key(HostKey::END), press_at(105, 150), up(), text('Z'), press_at(300, 180), up()}),
        KEY_WINDOW_CLICK);
    EXPECT_STREQ(buffer, "aZbc");
}

TEST_F(LineEditor, TitleStripButtonsOfAPanelWindow) {
    // Panel window (20, 12) - (59, 17): the square at (439, 199), the x at (457, 199).
    struct Case {
        int x, y;
        int16_t code;
        const char* result;
    };
    const Case cases[] = {
        {445, 205, KEY_ENTER, "abx"}, {462, 205, KEY_ESC, "ab"}, {300, 205, KEY_MOVE, "abx"}};
    // This loop does without the edit helper, which would draw a field at (2, 3); the cursor is
    // placed at (2, 4) of the panel instead. The square ends the edit like Enter and keeps the x,
    // the x button ends it like Esc and restores ab, and the rest of the strip asks for a move.
    for (const Case& c : cases) {
        open_panel_window(20, 12, 59, 17, 7);
        set_window_text_colours(7, 0);
        set_cursor_in_window(2, 4);
        char buffer[32] = "ab";
        fe.set({key(HostKey::END), text('x'), move(c.x, c.y), down(), up()});
        EXPECT_EQ(edit_line(buffer, 20), c.code) << c.x;
        EXPECT_STREQ(buffer, c.result);
        EXPECT_FALSE(fe.starved());
        pc::host_mouse_button(0, false);  // a hit returns with the button still down
    }
}

TEST_F(LineEditor, WithoutAMouse) {
    // mouse_init has to run after the change so that the code above it notices the missing mouse.
    // A failed EXPECT does not leave the test, so the flag is put back at the end either way.
    pc::mouse().present = false;
    mouse_init();
    char buffer[32] = "ab";
    EXPECT_EQ(edit(buffer, 10, {key(HostKey::END), text('c'), key(HostKey::ENTER)}), KEY_ENTER);
    EXPECT_STREQ(buffer, "abc");
    pc::mouse().present = true;
}

}  // namespace
}  // namespace ui_test
