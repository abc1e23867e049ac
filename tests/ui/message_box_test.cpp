/*
 * Shows status boxes and message boxes over an open dialog and checks their place, their look, the
 * answer returned and that the screen and the current window come back afterwards. The fixture
 * keeps a copy of the screen with the dialog on it, and the tests compare against that copy once a
 * box has gone. Settings such as colour and the STOP button last for one box, whereas the row to
 * which the user moved a box is kept for the next. What a box covers is saved in a work buffer
 * shared with other code, so it can be lost while a status box is up.
 */
#include <cstring>
#include <string>
#include <vector>

#include "dos/memory.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "platform/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

using pc::HostKey;

class MessageBox : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        set_window_colours(7, 3, 0);
        open_window(5, 3, 75, 27, "Dialog");
        // Taken after the dialog is drawn, since a closing box has to bring back the dialog and
        // not an empty screen.
        desktop = screen();
    }
    std::vector<uint8_t> desktop;
};

TEST_F(MessageBox, WidthFollowsTheText) {
    struct Case {
        int len, width, left, right;
    };
    // The width is the length plus 4, at least 40 and at most 80: 36 characters still fit in 40,
    // and 37 need 41. The box is centred with odd widths rounded to the right: (81 - 41) / 2 = 20,
    // and its right column is 20 + 41 - 1 = 60.
    const Case cases[] = {
        {10, 40, 20, 59}, {36, 40, 20, 59}, {37, 41, 20, 60}, {70, 74, 3, 76}, {90, 80, 0, 79}};
    for (const Case& c : cases) {
        const std::string text(static_cast<size_t>(c.len), 'w');
        status_box("%s", text.c_str());
        EXPECT_EQ(box_state.box_width, c.width) << c.len;
        EXPECT_EQ(box_state.box_left, c.left) << c.len;
        EXPECT_EQ(window_state.win_right, c.right) << c.len;
        EXPECT_EQ(window_state.win_top, 12);
        EXPECT_EQ(window_state.win_bottom, 14) << "a status box is 3 rows";
        EXPECT_EQ(pixel(8 * c.left + 1, 16 * 12 + 20), 15) << "left highlight";
        EXPECT_EQ(pixel(8 * c.right + 5, 16 * 12 + 20), 0) << "right outline";
        if (c.len == 90) {
            // Cut to 76 characters: text cells 2 ... 77, nothing in the last two.
            EXPECT_GT(count(16, 208, 23, 223, 0), 5);
            EXPECT_EQ(count(624, 208, 631, 223, 0), 0);
            gallery("status_box_wide");
        }
        close_status_box();
        EXPECT_EQ(screen(), desktop) << "the screen under the box is back";
        EXPECT_EQ(window_state.win_left, 5) << "the dialog's window is current again";
        EXPECT_EQ(window_state.win_right, 75);
        EXPECT_FALSE(box_state.box_shown);
    }
}

TEST_F(MessageBox, StatusBoxStaysUntilReset) {
    status_box("Reading disk tree...");
    gallery("status_box");
    EXPECT_TRUE(box_state.box_shown);
    EXPECT_GT(count(160, 208, 480, 223, 0), 40) << "the text on the box's second row";
    // The first box has to be taken off before the second saves what is under it; otherwise the
    // reset below would bring back the first box instead of the dialog.
    status_box("Second");
    reset_box_style();
    EXPECT_EQ(screen(), desktop) << "a second box replaced the first, then went";
}

TEST_F(MessageBox, StaleSaveUnderIsNotRestored) {
    status_box("Working");
    const auto shown = screen();
    // Claiming the buffer for another use makes the saved screen stale, and the fill stands for
    // that use. Closing must notice the claim, because restoring would paint 0x55 bytes over the
    // screen.
    claim_work_buffer(WORK_FILE_READ);
    std::memset(memory_blocks.work_buffer, 0x55, 4096);
    close_status_box();
    EXPECT_EQ(screen(), shown) << "nothing is written back from a buffer used since";
}

struct AnswerCase {
    const char* name;
    // Whether the box shows a STOP button; without one, a click at its place must do nothing.
    bool cancel;
    std::vector<Event> events;
    int16_t result;
};

TEST_F(MessageBox, Answers) {
    // Box 40 wide at (20, 12): GO at cells (51, 15), STOP at (42, 15).
    const AnswerCase cases[] = {
        {"click on GO", false, {move(420, 250), down(), up()}, KEY_ENTER},
        {"click on STOP", true, {move(350, 250), down(), up()}, KEY_ESC},
        {"STOP not shown is nothing",
         false,
         {move(350, 250), down(), up(), key(HostKey::F1)},
         KEY_F1},
        {"click outside", false, {move(100, 100), down(), up()}, KEY_ESC},
        {"click outside with STOP", true, {move(600, 400), down(), up()}, KEY_ESC},
        {"click inside on nothing", false, {move(200, 210), down(), up(), text('x')}, 'x'},
        {"right click on GO", false, {move(447, 271), down(1), up(1)}, KEY_ENTER},
        {"typed y", false, {text('y')}, 'y'},
        {"typed N", true, {text('N')}, 'N'},
        {"enter", false, {key(HostKey::ENTER)}, KEY_ENTER},
        {"esc", true, {key(HostKey::ESCAPE)}, KEY_ESC},
        {"f1", false, {key(HostKey::F1)}, KEY_F1},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each pass, because the box before has put the style back to its defaults.
        box_state.box_cancel = c.cancel;
        box_state.box_colour = 12;
        set_pointer_shape(POINTER_QUERY);
        fe.set(c.events);
        EXPECT_EQ(message_box("Delete %s", "OV_TMP.BAT"), c.result);
        EXPECT_FALSE(fe.starved());
        EXPECT_EQ(screen(), desktop);
        EXPECT_FALSE(box_state.box_cancel) << "the style lasts one box";
        EXPECT_EQ(box_state.box_colour, 7);
        EXPECT_EQ(box_state.box_height, 3);
        EXPECT_EQ(mouse_state.pointer_shape, POINTER_QUERY) << "the shape is given back";
        EXPECT_EQ(window_state.win_left, 5);
    }
}

TEST_F(MessageBox, LookWithAndWithoutStop) {
    struct Shot {
        const char* name;
        bool taken;
    } shot{"message_box", false};
    fe.on_hand_over(
        [](size_t, void* data) {
            auto* s = static_cast<Shot*>(data);
            // Only the first hand-over is of interest, as the box then stands as it was opened.
            if (s->taken) return;
            s->taken = true;
            gallery(s->name);
        },
        &shot);
    fe.set({key(HostKey::ENTER)});
    message_box("Delete %s", "OV_TMP.BAT");
    EXPECT_TRUE(shot.taken);

    // The first function is still registered and points to this same variable. It is replaced
    // below, before the second box opens.
    shot = {"message_box_stop", false};
    box_state.box_cancel = true;
    box_state.box_colour = 4;
    fe.set({key(HostKey::ESCAPE)});
    fe.on_hand_over(
        [](size_t, void* data) {
            auto* s = static_cast<Shot*>(data);
            if (s->taken) return;
            s->taken = true;
            gallery(s->name);
            EXPECT_EQ(pixel(200, 230), 4) << "the box's colour";
            EXPECT_GT(count(113, 208, 527, 223, 0), 40) << "the text, drawn raw";
            EXPECT_EQ(pixel(420, 240), 15) << "GO";
            EXPECT_EQ(pixel(350, 240), 15) << "STOP";
            EXPECT_GT(count(344, 248, 367, 263, 4), 50) << "the STOP sign";
            EXPECT_EQ(pixel(8 * 20 + 1, 16 * 12 + 50), 15);
            EXPECT_EQ(pixel(8 * 59 + 5, 16 * 12 + 50), 0);
            // The box begins at row 12, so y 16 * 17 + 15 = 287 is the last line of its sixth row.
            EXPECT_EQ(pixel(300, 16 * 17 + 15), 0) << "six rows high";
        },
        &shot);
    message_box("Delete %s", "OV_TMP.BAT");
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_TRUE(shot.taken);
}

TEST_F(MessageBox, AFrameClickMovesTheBoxAndItsRowStays) {
    // The left frame band of the box at x 160 ... 164; the move follows the pointer.
    fe.set({move(162, 230), down(), move(170, 325), move(171, 328), up(), key(HostKey::ENTER)});
    // The press on the frame starts the move and up ends it, so only the Enter answers the box.
    // Both pointer positions lie in row 20, as 325 / 16 and 328 / 16 are 20 in whole numbers, and
    // the top of the box ends there.
    EXPECT_EQ(message_box("Moved"), KEY_ENTER);
    EXPECT_FALSE(fe.starved());
    EXPECT_EQ(box_state.box_top, 20);
    EXPECT_EQ(screen(), desktop);
    // The next box opens at row 20, centred.
    fe.set({key(HostKey::ESCAPE)});
    struct Seen {
        uint8_t at_row_20, at_row_12;
    } seen{};
    fe.on_hand_over(
        [](size_t, void* data) {
            auto* s = static_cast<Seen*>(data);
            s->at_row_20 = pixel(105, 16 * 20 + 20);  // left highlight of a box from column 13
            s->at_row_12 = pixel(105, 16 * 12 + 20);
            gallery("message_box_moved");
        },
        &seen);
    // Fifty characters give a width of 54 and a left column of (81 - 54) / 2 = 13, hence the
    // highlight at x 8 * 13 + 1 = 105. Only the row is kept from the move; the column is worked
    // out anew.
    message_box("A wider message of fifty characters, more or less!");
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_EQ(seen.at_row_20, 15);
    EXPECT_NE(seen.at_row_12, 15);
    EXPECT_EQ(box_state.box_top, 20);
}

TEST_F(MessageBox, AltMMovesWithTheKeysAndStaysOnTheScreen) {
    std::vector<Event> events = {alt(HostKey::M)};
    for (int i = 0; i < 30; ++i)
        events.push_back(key(HostKey::DOWN));
    // This Enter only ends the move begun with alt-M; the box stays open, and the y after it is
    // the answer. Thirty Downs from row 12 would pass the bottom, but the top stops at 24, since
    // 24 + 6 fills the 30 rows.
    events.push_back(key(HostKey::ENTER));
    events.push_back(text('y'));
    fe.set(events);
    EXPECT_EQ(message_box("Down"), 'y');
    EXPECT_FALSE(fe.starved());
    EXPECT_EQ(box_state.box_top, 24) << "the whole six-row box stays on the screen";
    EXPECT_EQ(screen(), desktop);
}

TEST_F(MessageBox, WithoutAMouse) {
    pc::mouse().present = false;
    mouse_init();
    fe.set({text('n')});
    EXPECT_EQ(answer_key(message_box("Keyboard only")), 'n');
    EXPECT_FALSE(fe.starved());
    pc::mouse().present = true;
}

// Needs no fixture, as answer_key only maps one code to another. The listed letters are taken in
// either case and become 27, 13 or a small n; other codes, such as 1059, -3 or a capital M, pass
// through unchanged.
TEST(AnswerKey, Table) {
    struct Case {
        int16_t in, out;
    };
    const Case cases[] = {
        {'C', 27},  {'c', 27},  {'L', 27},    {'l', 27},  {'R', 27},  {'r', 27},
        {'N', 'n'}, {'n', 'n'}, {'O', 13},    {'o', 13},  {'Y', 13},  {'y', 13},
        {27, 27},   {13, 13},   {1059, 1059}, {'x', 'x'}, {'M', 'M'}, {-3, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answer_key(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ui_test
