/*
 * Checks where a balloon is placed for a pointer position and text length, and that showing one
 * leaves the screen as it was. The fixture keeps an image of the desktop for that comparison.
 * Since show_balloon returns only after the balloon is gone, the tests queue input events in `fe`
 * beforehand and look at the screen from a hand-over callback, which passes its findings out
 * through a struct.
 */
#include <cstring>
#include <vector>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "platform/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

class Balloon : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        set_window_colours(7, 3, 0);
        open_window(2, 3, 77, 28, "Desktop");
        // Taken after the window is drawn; an earlier image would differ from the screen that a
        // balloon has to restore.
        desktop = screen();
    }
    std::vector<uint8_t> desktop;
};

TEST(BalloonPlace, BesideThePointerAndOnTheScreen) {
    struct Case {
        int mx, my, len;
        int col, row, tail;
    };
    // Column is mx / 8 and row my / 16 + 2, then both are limited; the tail starts 8 right of the
    // pointer. For (300, 100) and 10 characters: column 37, row 6 + 2 = 8, tail 308. For (630,
    // 100) and 20 characters, column 78 is pulled back to 58, so right is 464 + 160 + 7 = 631 and
    // the tail 631 - 16 = 615.
    const Case cases[] = {
        {0, 100, 5, 1, 8, 16},        // the left edge: column 1
        {300, 100, 10, 37, 8, 308},   // the tail just right of the pointer
        {630, 100, 20, 58, 8, 615},   // ends at column 78, tail 16 short of the end
        {639, 0, 77, 1, 2, 615},      // the longest text
        {300, 470, 10, 37, 28, 308},  // above the status line
        {300, 440, 10, 37, 28, 308}, {300, 420, 10, 37, 28, 308},
        {300, 400, 10, 37, 27, 308}, {12, 50, 30, 1, 5, 20},  // the tail not left of the text area
        {100, 50, 1, 12, 5, 96},  // one character: no room, the tail at the start
    };
    for (const Case& c : cases) {
        const BalloonPlace p = place_balloon(c.mx, c.my, c.len);
        EXPECT_EQ(p.col, c.col) << c.mx << "," << c.my;
        EXPECT_EQ(p.row, c.row) << c.mx << "," << c.my;
        EXPECT_EQ(p.tail_x, c.tail) << c.mx << "," << c.my;
        EXPECT_EQ(p.x, 8 * c.col);
        EXPECT_EQ(p.y, 16 * c.row);
        EXPECT_EQ(p.right, 8 * c.col + 8 * c.len + 7);
        EXPECT_EQ(p.bottom, 16 * c.row + 23);
        EXPECT_GE(p.tail_x, p.x);
        // With one character right - 16 is x - 1, so this limit and the one above cannot both
        // hold; the start of the text area wins.
        if (c.len > 1) {
            EXPECT_LE(p.tail_x, p.right - 16);
        }
        EXPECT_LE(p.right + 8, 639) << "the right end stays on the screen";
    }
}

TEST_F(Balloon, ShownWhileTheButtonIsHeldAndRemoved) {
    pc::host_mouse_position(300, 100);
    pc::host_mouse_button(0, true);
    // The held button has to be polled before show_balloon, which otherwise ends at once, as the
    // last test shows.
    mouse_poll();
    struct Shot {
        int taken;
        bool ok[6];
    } shot{};
    fe.set({up()});
    fe.on_hand_over(
        [](size_t, void* data) {
            auto* s = static_cast<Shot*>(data);
            ++s->taken;
            gallery("balloon");
            // Pointer (300, 100): column 37, row 8; text area x 296 ... 367, y 128 ... 151.
            s->ok[0] = count(296, 129, 367, 150, 15) > 1000;
            s->ok[1] = count(296, 128, 367, 128, 0) > 50;
            s->ok[2] = all(296, 151, 367, 151, 0);
            s->ok[3] = count(300, 132, 363, 147, 0) > 30;   // the text
            s->ok[4] = count(308, 113, 323, 127, 15) > 20;  // the tail above, towards the pointer
            // The ends reach 8 pixels beyond the text area on both sides, and their outermost
            // corners must not be white.
            s->ok[5] = count(288, 130, 295, 150, 15) > 60 && count(368, 130, 375, 150, 15) > 60 &&
                       pixel(288, 128) != 15 && pixel(375, 151) != 15;
        },
        &shot);
    show_balloon("The root");
    // The callback's data points to a local of this test, so it is detached before that goes out
    // of scope.
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_EQ(shot.taken, 1);
    EXPECT_TRUE(shot.ok[0]) << "white inside";
    EXPECT_TRUE(shot.ok[1]) << "the top line";
    EXPECT_TRUE(shot.ok[2]) << "the bottom line";
    EXPECT_TRUE(shot.ok[3]) << "the text";
    EXPECT_TRUE(shot.ok[4]) << "the tail";
    EXPECT_TRUE(shot.ok[5]) << "the rounded ends";
    EXPECT_FALSE(fe.starved());
    EXPECT_EQ(screen(), desktop) << "the screen under the balloon is back";
}

TEST_F(Balloon, AKeyRemovesItAtOnce) {
    pc::host_mouse_position(620, 460);
    pc::host_mouse_button(1, true);
    mouse_poll();
    struct Shot {
        const std::vector<uint8_t>* desktop;
        bool drawn_at_key, restored_at_release;
    } shot{&desktop, false, false};
    // Event 0 is the key and event 1 the release: the balloon must still be up when the key is
    // handed over and gone by the time the release is.
    fe.set({text('k'), up(1)});
    fe.on_hand_over(
        [](size_t i, void* data) {
            auto* s = static_cast<Shot*>(data);
            if (i == 0) s->drawn_at_key = screen() != *s->desktop;
            if (i == 1) s->restored_at_release = screen() == *s->desktop;
        },
        &shot);
    show_balloon("The OV_TMP.BAT file");
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_TRUE(shot.drawn_at_key);
    EXPECT_TRUE(shot.restored_at_release) << "gone before the button is let go";
    EXPECT_FALSE(pc::key_available()) << "the key is read and dropped";
    EXPECT_FALSE(fe.starved());
    EXPECT_EQ(screen(), desktop);
}

TEST_F(Balloon, NoButtonHeldEndsAtOnceAndTheTimedForm) {
    pc::host_mouse_position(100, 200);
    mouse_poll();
    show_balloon("Gone");
    EXPECT_EQ(screen(), desktop);
    // The sleep counter runs on through the test, so only the difference belongs to the timed
    // balloon.
    const uint64_t before = fe.slept_ms();
    show_balloon_timed("A second");
    EXPECT_EQ(fe.slept_ms() - before, 1000u);
    EXPECT_EQ(screen(), desktop);
}

}  // namespace
}  // namespace ui_test
