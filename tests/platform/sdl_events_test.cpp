// The window's event handling, on SDL's dummy video driver: what the program reads when
// several events arrive between two of its looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_front_end.h"

namespace {

class SdlEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        pc::WindowOptions options;
        options.scale = 1;
        ASSERT_TRUE(window.open(options, error)) << error;
        pc::set_front_end(&window);
        pc::mouse_reset();
        pc::key_flush();
    }
    void TearDown() override { pc::set_front_end(nullptr); }

    static void push_button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    static uint8_t read_buttons() {
        int x = 0, y = 0;
        return pc::mouse_state(x, y);
    }

    pc::SdlFrontEnd window;
};

TEST_F(SdlEvents, AQuickTapIsSeenDownBeforeItIsSeenUp) {
    struct Case {
        Uint8 button;
        uint8_t bit;
    } cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}};
    for (const Case& c : cases) {
        push_button(SDL_MOUSEBUTTONDOWN, c.button, 100, 50);
        push_button(SDL_MOUSEBUTTONUP, c.button, 100, 50);
        EXPECT_EQ(read_buttons(), c.bit) << "the press of a tap is read first";
        EXPECT_EQ(read_buttons(), 0) << "then its release";
    }
}

TEST_F(SdlEvents, TwoTapsInOneBatchAreTwoPresses) {
    for (int i = 0; i < 2; ++i) {
        push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
        push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    }
    uint8_t seen[4];
    for (uint8_t& s : seen)
        s = read_buttons();
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 0);
    EXPECT_EQ(seen[2], 1);
    EXPECT_EQ(seen[3], 0);
}

TEST_F(SdlEvents, APressDuringASleepIsStillDownAfterIt) {
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 30);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 30);
    pc::sleep_ms(30);
    int x = 0, y = 0;
    EXPECT_EQ(pc::mouse_state(x, y), 1);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(read_buttons(), 0);
}

}  // namespace
