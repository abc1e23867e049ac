#include "gfx/mouse.h"

#include <cstring>
#include <set>

#include "gfx_fixture.h"
#include "platform/machine.h"

namespace {

using Mouse = GfxTest;

TEST_F(Mouse, InitFindsTheMouseHidesThePointerAndOpensTheWholeScreen) {
    EXPECT_TRUE(mouse_state.mouse_present);
    EXPECT_FALSE(mouse_state.pointer_visible);
    EXPECT_FALSE(pc::mouse_visible());
    EXPECT_EQ(pc::mouse().min_x, 0);
    EXPECT_EQ(pc::mouse().max_x, 639);
    EXPECT_EQ(pc::mouse().min_y, 0);
    EXPECT_EQ(pc::mouse().max_y, 479);
    set_pointer_position(700, 600);
    EXPECT_EQ(mouse_poll(), 0);
    EXPECT_EQ(mouse_state.mouse_x, 639);
    EXPECT_EQ(mouse_state.mouse_y, 479);
}

TEST_F(Mouse, WithoutAMouseNothingHappens) {
    pc::mouse().present = false;
    mouse_init();
    pc::mouse().present = true;  // the driver state below must stay untouched
    const int count = pc::mouse().show_count;
    const int hot = pc::mouse().hot_y;
    mouse_state.mouse_x = 12;
    mouse_state.mouse_y = 34;
    pc::host_mouse_button(0, true);
    EXPECT_EQ(mouse_poll(), 0);
    EXPECT_EQ(mouse_state.mouse_x, 12);
    EXPECT_EQ(mouse_state.mouse_y, 34);
    EXPECT_FALSE(mouse_state.mouse_input);
    show_pointer();
    hide_pointer();
    set_pointer_shape(7);
    set_pointer_position(5, 5);
    slow_pointer_on();
    wait_buttons_released();  // returns although a button is down
    EXPECT_EQ(pc::mouse().show_count, count);
    EXPECT_EQ(pc::mouse().hot_y, hot);
    EXPECT_NE(pc::mouse().x, 5);
    EXPECT_FALSE(mouse_state.slow_pointer);
    EXPECT_FALSE(mouse_state.pointer_visible);
}

TEST_F(Mouse, HideAndShowAreFlagsNotACount) {
    show_pointer();
    EXPECT_TRUE(pc::mouse_visible());
    hide_pointer();
    hide_pointer();
    hide_pointer();
    EXPECT_FALSE(pc::mouse_visible());
    show_pointer();
    EXPECT_TRUE(pc::mouse_visible());
    EXPECT_TRUE(mouse_state.pointer_visible);
    show_pointer();
    hide_pointer();
    EXPECT_FALSE(pc::mouse_visible());
}

TEST_F(Mouse, PollReadsPositionAndButtons) {
    pc::host_mouse_position(123, 45);
    pc::host_mouse_button(1, true);
    mouse_state.mouse_input = false;
    EXPECT_EQ(mouse_poll(), 2);
    EXPECT_TRUE(mouse_state.mouse_input);
    EXPECT_EQ(mouse_state.mouse_x, 123);
    EXPECT_EQ(mouse_state.mouse_y, 45);
    pc::host_mouse_button(0, true);
    EXPECT_EQ(mouse_poll(), 3);
}

TEST_F(Mouse, WaitingForReleaseLooksOnlyAtTheButtonsAsked) {
    wait_buttons_released();  // nothing down: returns at once
    pc::host_mouse_button(1, true);
    wait_button_release(1);  // the right button is down, the left one is asked for
    EXPECT_EQ(mouse_poll(), 2);
}

// Lets the held left button up after a few polls, and counts how the program polled.
class ReleasingFrontEnd : public pc::FrontEnd {
  public:
    void poll_input() override { count(looks); }
    void poll_release() override { count(release_polls); }
    uint64_t now_ms() override { return 0; }
    void sleep_ms(uint32_t) override {}
    void beep(int, int) override {}
    int looks = 0, release_polls = 0;

  private:
    void count(int& n) {
        ++n;
        if (looks + release_polls == 3) pc::host_mouse_button(0, false);
    }
};

TEST_F(Mouse, WaitingForReleaseIsNotALookForInput) {
    // A front end that feeds a script must be able to tell the wait from a look for input,
    // or it hands the next press over inside the wait, where it is lost.
    ReleasingFrontEnd front;
    pc::set_front_end(&front);
    pc::host_mouse_button(0, true);
    wait_button_release(1);
    pc::set_front_end(nullptr);
    EXPECT_EQ(front.looks, 0);
    EXPECT_EQ(front.release_polls, 3);
    EXPECT_EQ(pc::mouse().buttons, 0);
}

TEST_F(Mouse, SlowPointerChangesTheSpeedOnce) {
    slow_pointer_on();
    EXPECT_EQ(pc::mouse().mickeys_x, 32);
    EXPECT_EQ(pc::mouse().mickeys_y, 64);
    pc::mouse().mickeys_x = 99;
    slow_pointer_on();
    EXPECT_EQ(pc::mouse().mickeys_x, 99);
    slow_pointer_off();
    EXPECT_EQ(pc::mouse().mickeys_x, 8);
    EXPECT_EQ(pc::mouse().mickeys_y, 16);
    EXPECT_FALSE(mouse_state.slow_pointer);
}

TEST_F(Mouse, ShapesCarryTheirHotSpotsToTheDriver) {
    const int hot[POINTER_SHAPES][2] = {{0, 0}, {0, 0},  {0, 0},  {0, 0}, {0, 0}, {0, 0},
                                        {0, 0}, {0, 16}, {16, 0}, {0, 0}, {0, 0}, {0, 0},
                                        {0, 0}, {0, 8},  {0, 8},  {0, 8}, {0, 8}};
    for (int n = 0; n < POINTER_SHAPES; ++n) {
        set_pointer_shape(n);
        EXPECT_EQ(mouse_state.pointer_shape, n);
        EXPECT_EQ(pc::mouse().hot_x, hot[n][0]) << n;
        EXPECT_EQ(pc::mouse().hot_y, hot[n][1]) << n;
        const PointerShape& s = pointer_shape_entry(n);
        EXPECT_EQ(std::memcmp(pc::mouse().screen_mask, s.masks, 32), 0) << n;
        EXPECT_EQ(std::memcmp(pc::mouse().pointer_mask, s.masks + 16, 32), 0) << n;
    }
    set_pointer_shape(17);
    EXPECT_EQ(mouse_state.pointer_shape, 16);
}

bool same_image(int a, int b) {
    return std::memcmp(pointer_shape_entry(a).masks, pointer_shape_entry(b).masks, 64) == 0;
}

TEST_F(Mouse, SeventeenShapesShareThirteenImages) {
    EXPECT_TRUE(same_image(9, 11));
    EXPECT_TRUE(same_image(10, 12));
    EXPECT_TRUE(same_image(1, 13));
    EXPECT_TRUE(same_image(2, 15));
    std::set<std::vector<uint16_t>> distinct;
    for (int n = 0; n < POINTER_SHAPES; ++n) {
        const PointerShape& s = pointer_shape_entry(n);
        distinct.insert(std::vector<uint16_t>(s.masks, s.masks + 32));
    }
    EXPECT_EQ(distinct.size(), 13u);
}

// A pixel of the image is part of the pointer unless it is transparent (screen 1, pointer 0).
bool drawn_pixel(const PointerShape& s, int x, int y) {
    const uint16_t bit = static_cast<uint16_t>(0x8000 >> x);
    return !(s.masks[y] & bit) || (s.masks[16 + y] & bit);
}

TEST_F(Mouse, EveryShapeHasItsTipAtTheHotSpot) {
    // The shapes the shell selects whose hot spot is a tip (the move cross and the diagonal
    // pointers act wherever they are; 1 to 3 are not selected).
    for (int n : {0, 5, 6, 7, 8, 9, 11, 13, 14, 15, 16}) {
        const PointerShape& s = pointer_shape_entry(n);
        // On the image's edge for 7 and 8: the tip is the last row or column.
        EXPECT_TRUE(drawn_pixel(s, std::min(s.hot_x, 15), std::min(s.hot_y, 15)))
            << n << " " << pointer_image_name(n);
    }
    // The down arrow's tip is the only drawn pixel of its bottom row, and likewise the right
    // arrow's in its last column.
    const PointerShape& down = pointer_shape_entry(POINTER_DOWN);
    const PointerShape& right = pointer_shape_entry(POINTER_RIGHT);
    for (int i = 1; i < 16; ++i) {
        EXPECT_FALSE(drawn_pixel(down, i, 15)) << i;
        EXPECT_FALSE(drawn_pixel(right, 15, i)) << i;
    }
}

TEST_F(Mouse, PointerPictureIsWhiteWhereEitherMaskIsSet) {
    clear_screen(5);
    draw_pointer_picture(10, 30, POINTER_ARROW);
    const PointerShape& s = pointer_shape_entry(POINTER_ARROW);
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 16; ++i) {
            const uint16_t bit = static_cast<uint16_t>(0x8000 >> i);
            const bool set = (s.masks[r] & bit) || (s.masks[16 + r] & bit);
            EXPECT_EQ(px(80 + i, 30 + r), set ? 15 : 0);
        }
    EXPECT_EQ(px(79, 30), 5);
    EXPECT_EQ(px(96, 30), 5);
    EXPECT_EQ(px(80, 46), 5);
}

TEST_F(Mouse, ToolModeBarDrawsFiveFramedPictures) {
    clear_screen(7);
    show_pointer();
    draw_tool_mode_bar();
    EXPECT_FALSE(pc::mouse_visible());
    const int shapes[] = {0, 13, 15, 16, 14};
    for (int k = 0; k < 5; ++k) {
        const int x = 464 + 32 * k;
        const PointerShape& s = pointer_shape_entry(shapes[k]);
        for (int r = 0; r < 16; ++r)
            for (int i = 0; i < 16; ++i) {
                const uint16_t bit = static_cast<uint16_t>(0x8000 >> i);
                const bool set = (s.masks[r] & bit) || (s.masks[16 + r] & bit);
                ASSERT_EQ(px(x + i, 23 + r), set ? 15 : 0) << k;
            }
        EXPECT_EQ(px(x - 1, 22), 7);  // rounded: no corner pixel
        EXPECT_EQ(px(x, 22), 0);
        EXPECT_EQ(px(x - 1, 23), 0);
        EXPECT_EQ(px(x + 17, 39), 0);
        EXPECT_EQ(px(x + 16, 40), 0);
        EXPECT_EQ(px(x + 17, 40), 7);
    }
}

}  // namespace
