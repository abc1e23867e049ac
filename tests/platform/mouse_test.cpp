/*
 * Drives the emulated mouse from both sides and checks that they agree. Host calls deliver
 * positions and buttons, program calls such as mouse_state and mouse_set_limits_x query and steer,
 * and the results are read from the state behind pc::mouse() or from pixels that draw_pointer_over
 * puts into a frame. That state outlives a single test, so the fixture resets it before each one
 * and marks the mouse as present again afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace {

class Mouse : public testing::Test {
  protected:
    void SetUp() override {
        // Must come before the reset, which returns 0 when no mouse is present and would stop the
        // test at the assertion.
        pc::mouse().present = true;
        pc::mouse().buttons = 0;
        ASSERT_NE(pc::mouse_reset(), 0);
    }
    void TearDown() override { pc::mouse().present = true; }
};

// Visibility, horizontal limits and speeds are moved off their defaults first, so the checks hold
// only if the reset really restores them.
TEST_F(Mouse, ResetHidesAndGivesTheWholeScreen) {
    pc::mouse_show();
    pc::mouse_set_limits_x(10, 20);
    pc::mouse_set_speed(32, 64);
    pc::mouse_reset();
    auto& m = pc::mouse();
    EXPECT_FALSE(pc::mouse_visible());
    EXPECT_EQ(m.min_x, 0);
    EXPECT_EQ(m.max_x, 639);
    EXPECT_EQ(m.min_y, 0);
    EXPECT_EQ(m.max_y, 479);
    EXPECT_EQ(m.mickeys_x, 8);
    EXPECT_EQ(m.mickeys_y, 16);
    EXPECT_EQ(m.hot_x, 0);
    EXPECT_EQ(m.hot_y, 0);
}

// Counting from the reset: -1, the first show gives 0 (visible), three hides give -3, one show -2
// (still hidden), two more 0. Shows beyond that are not saved up, so a single hide at the end is
// enough to hide the pointer.
TEST_F(Mouse, ShowCounterNestsHidesAndStopsAtVisible) {
    pc::mouse_show();
    EXPECT_TRUE(pc::mouse_visible());
    pc::mouse_hide();
    pc::mouse_hide();
    pc::mouse_hide();
    pc::mouse_show();
    EXPECT_FALSE(pc::mouse_visible()) << "three hides need three shows";
    pc::mouse_show();
    pc::mouse_show();
    EXPECT_TRUE(pc::mouse_visible());
    pc::mouse_show();  // already visible: the counter stays at 0
    pc::mouse_show();
    pc::mouse_hide();
    EXPECT_FALSE(pc::mouse_visible());
}

struct LimitCase {
    int min_x, max_x, min_y, max_y;
    int host_x, host_y;
    int want_x, want_y;
};

TEST_F(Mouse, PositionStaysWithinTheLimits) {
    // In the last row the limits are sorted to 100..200 and 50..60, so the host position 10,1000
    // becomes 100,60.
    const LimitCase cases[] = {
        {0, 639, 0, 479, 639, 479, 639, 479},  // the whole screen reaches the corner
        {0, 625, 0, 463, 700, 500, 625, 463},  // the 16 x 16 shape kept on screen
        {0, 625, 0, 463, -4, -9, 0, 0},        {100, 200, 50, 60, 150, 55, 150, 55},
        {200, 100, 60, 50, 10, 1000, 100, 60},  // limits given the wrong way round
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host_x << "," << c.host_y);
        pc::mouse_set_limits_x(c.min_x, c.max_x);
        pc::mouse_set_limits_y(c.min_y, c.max_y);
        pc::host_mouse_position(c.host_x, c.host_y);
        int x = -1, y = -1;
        pc::mouse_state(x, y);
        EXPECT_EQ(x, c.want_x);
        EXPECT_EQ(y, c.want_y);
        // The same point again from the program's side: mouse_set_position has to clamp exactly as
        // a host movement does.
        pc::mouse_set_position(c.host_x, c.host_y);
        pc::mouse_state(x, y);
        EXPECT_EQ(x, c.want_x);
        EXPECT_EQ(y, c.want_y);
    }
}

// The pointer is moved as soon as a limit changes, with no host movement or query in between, so
// the state is read directly.
TEST_F(Mouse, NewLimitsPullThePointerIn) {
    pc::mouse_set_position(600, 400);
    pc::mouse_set_limits_x(0, 300);
    pc::mouse_set_limits_y(0, 200);
    EXPECT_EQ(pc::mouse().x, 300);
    EXPECT_EQ(pc::mouse().y, 200);
}

// Button n is bit n: button 1 alone gives 2, both give 3. Letting one up leaves the other's bit
// set.
TEST_F(Mouse, ButtonsAsBits) {
    int x, y;
    pc::host_mouse_button(1, true);
    EXPECT_EQ(pc::mouse_state(x, y), 2);
    pc::host_mouse_button(0, true);
    EXPECT_EQ(pc::mouse_state(x, y), 3);
    pc::host_mouse_button(1, false);
    EXPECT_EQ(pc::mouse_state(x, y), 1);
    pc::host_mouse_button(0, false);
    EXPECT_EQ(pc::mouse_state(x, y), 0);
}

// Records which kind of poll each query made; a release poll lets the left button up.
class PollLog : public pc::FrontEnd {
  public:
    void poll_input() override { log += 'L'; }
    void poll_release() override {
        log += 'R';
        // Changing the button inside the poll shows whether the query reads the state after
        // polling; reading it before would still return 1.
        pc::host_mouse_button(0, false);
    }
    uint64_t now_ms() override { return 0; }
    void sleep_ms(uint32_t) override {}
    void beep(int, int) override {}
    std::string log;
};

TEST_F(Mouse, ReleaseQueryPollsAsAReleaseWaitAndCountsAsARead) {
    PollLog front;
    pc::set_front_end(&front);
    pc::host_mouse_position(30, 40);
    pc::host_mouse_button(0, true);
    int x = 0, y = 0;
    const uint64_t reads = pc::mouse_state_reads();
    EXPECT_EQ(pc::mouse_state(x, y), 1);
    EXPECT_EQ(pc::mouse_release_state(x, y), 0) << "what the poll delivered is seen at once";
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // The front end is a local object, so it is taken out of use before it goes out of scope.
    pc::set_front_end(nullptr);
    EXPECT_EQ(front.log, "LR");
    EXPECT_EQ(pc::mouse_state_reads(), reads + 2);
    // Without a mouse the release query returns 0 and leaves the caller's coordinates untouched,
    // hence the -1 that must survive.
    pc::mouse().present = false;
    x = -1;
    EXPECT_EQ(pc::mouse_release_state(x, y), 0);
    EXPECT_EQ(x, -1);
}

TEST_F(Mouse, WithoutAMouseNothingAnswers) {
    pc::mouse_set_position(10, 10);
    pc::mouse().present = false;
    EXPECT_EQ(pc::mouse_reset(), 0);
    pc::mouse_show();
    EXPECT_FALSE(pc::mouse_visible());
    pc::mouse_set_position(50, 50);
    pc::host_mouse_button(0, true);
    // Values no query would deliver, so an unwanted write to x shows up.
    int x = -1, y = -1;
    EXPECT_EQ(pc::mouse_state(x, y), 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(pc::mouse().x, 10);
    pc::host_mouse_button(0, false);
}

TEST_F(Mouse, SpeedIsKeptAsState) {
    pc::mouse_set_speed(32, 64);
    EXPECT_EQ(pc::mouse().mickeys_x, 32);
    EXPECT_EQ(pc::mouse().mickeys_y, 64);
}

// A 16 x 16 shape: row 0 col 0 black, row 0 col 1 white, row 0 col 2 inverting, the rest
// transparent.
void set_test_shape(int hot_x, int hot_y) {
    // Sixteen rows of AND mask, then sixteen of XOR mask, with the top bit as column 0. AND 1 with
    // XOR 0 keeps the pixel below, which is how the loop starts every row.
    uint16_t masks[32];
    for (int i = 0; i < 16; ++i) {
        masks[i] = 0xFFFF;
        masks[16 + i] = 0;
    }
    // 0x3FFF clears the AND bits of columns 0 and 1; 0x6000 sets the XOR bits of columns 1 and 2.
    // The pairs are 0,0 for black, 0,1 for white and 1,1 for inverted.
    masks[0] = 0x3FFF;   // columns 0 and 1 not transparent
    masks[16] = 0x6000;  // columns 1 and 2 white / inverted
    pc::mouse_set_shape(hot_x, hot_y, masks);
}

TEST_F(Mouse, ShapeIsDrawnAtItsHotSpotOverTheFrameOnly) {
    pc::video_set_mode(pc::MODE_GRAPHICS);
    std::memset(pc::video().pixels, 4, sizeof pc::video().pixels);
    // Compared at the end to show that the pointer goes into the rendered frame and not into the
    // video memory the program draws in.
    std::vector<uint8_t> before(pc::video().pixels, pc::video().pixels + 640 * 480);
    set_test_shape(5, 3);
    pc::mouse_set_position(100, 50);
    pc::mouse_show();
    std::vector<uint32_t> frame(640 * 480);
    pc::render_frame(frame.data());
    pc::draw_pointer_over(frame.data(), 640, 480);
    const uint32_t red = 0xAA0000;
    // The shape's corner is the position less the hot spot: column 95, row 47.
    int left = 100 - 5, top = 50 - 3;
    EXPECT_EQ(frame[top * 640 + left], 0u);
    EXPECT_EQ(frame[top * 640 + left + 1], 0xFFFFFFu);
    EXPECT_EQ(frame[top * 640 + left + 2], red ^ 0xFFFFFFu);
    EXPECT_EQ(frame[top * 640 + left + 3], red);
    EXPECT_EQ(frame[(top + 1) * 640 + left], red);
    EXPECT_EQ(frame[top * 640 + left - 1], red);
    EXPECT_EQ(frame[(top - 1) * 640 + left], red);
    EXPECT_EQ(std::memcmp(before.data(), pc::video().pixels, before.size()), 0);
}

TEST_F(Mouse, HiddenPointerDrawsNothing) {
    set_test_shape(0, 0);
    pc::mouse_set_position(10, 10);
    std::vector<uint32_t> frame(640 * 480, 0x00FF00);
    pc::draw_pointer_over(frame.data(), 640, 480);
    for (uint32_t p : frame)
        ASSERT_EQ(p, 0x00FF00u);
}

struct ClipCase {
    int x, y, hot_x, hot_y, height;
};

TEST_F(Mouse, ShapeIsClippedAtTheFrameEdges) {
    // With position 0,0 and hot spot 15,15 the shape starts at -15,-15 and just its last pixel
    // lies in the frame. With hot spot 16 at column 639 it starts at 623 and fits in width.
    const ClipCase cases[] = {
        {639, 479, 0, 0, 480}, {0, 0, 15, 15, 480},   {639, 0, 16, 0, 480},
        {0, 479, 0, 16, 480},  {320, 399, 0, 0, 400},  // a text frame is 400 rows high
    };
    pc::mouse_show();
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        set_test_shape(c.hot_x, c.hot_y);
        pc::mouse_set_position(c.x, c.y);
        // Exactly the frame's size, so a write past it is caught by the sanitizer build.
        std::vector<uint32_t> frame(640 * c.height, 0x0000FF);
        pc::draw_pointer_over(frame.data(), 640, c.height);
        int left = c.x - c.hot_x, top = c.y - c.hot_y;
        // The black corner pixel can be checked only where it falls inside the frame; otherwise
        // the case tests that drawing stays in bounds.
        if (left >= 0 && left < 640 && top >= 0 && top < c.height) {
            EXPECT_EQ(frame[top * 640 + left], 0u);
        }
    }
}

// No shape is set here, so the reset in SetUp has to bring back the built-in arrow even after a
// test that set its own.
TEST_F(Mouse, DefaultArrowTipIsAtTheHotSpot) {
    pc::mouse_show();
    pc::mouse_set_position(200, 100);
    std::vector<uint32_t> frame(640 * 480, 0x0000AA);
    pc::draw_pointer_over(frame.data(), 640, 480);
    EXPECT_EQ(frame[100 * 640 + 200], 0u);         // outline at the tip
    EXPECT_EQ(frame[102 * 640 + 201], 0xFFFFFFu);  // white inside
    EXPECT_EQ(frame[100 * 640 + 199], 0x0000AAu);  // nothing left of the tip
    EXPECT_EQ(frame[99 * 640 + 200], 0x0000AAu);   // nor above it
}

}  // namespace
