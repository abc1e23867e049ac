// The window's event handling, on SDL's dummy video driver: what the program reads when
// several events arrive between two of its looks, how an idle program waits, and when the
// speaker holds an audio device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/video.h"

namespace {

// Pushes an empty event every period from another thread, so that a look that sleeps wakes
// again, until it is stopped.
class Ticker {
  public:
    explicit Ticker(std::chrono::milliseconds period)
        : thread_([this, period] {
              while (!done_) {
                  std::this_thread::sleep_for(period);
                  SDL_Event e{};
                  e.type = SDL_USEREVENT;
                  SDL_PushEvent(&e);
              }
          }) {}
    ~Ticker() { stop(); }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    void stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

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

    static SDL_Event key_press(SDL_Scancode scancode, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        return e;
    }

    // Pushes a key press from another thread after a while, as the user would.
    static std::thread press_enter_after(std::chrono::milliseconds delay) {
        return std::thread([delay] {
            std::this_thread::sleep_for(delay);
            SDL_Event e = key_press(SDL_SCANCODE_RETURN, SDLK_RETURN);
            SDL_PushEvent(&e);
        });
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

// A program that keeps looking for a key with nothing happening sleeps in its looks until the
// key comes: a few looks, not one every few milliseconds.
TEST_F(SdlEvents, AnIdleLookSleepsUntilTheNextEvent) {
    std::thread user = press_enter_after(std::chrono::milliseconds(300));
    int looks = 1;
    while (!pc::key_available())
        ++looks;
    user.join();
    EXPECT_LE(looks, 10);
    pc::BiosKey key{};
    ASSERT_TRUE(pc::key_take(key));
    EXPECT_EQ(key.ch, 13);
}

// Two keys typed in one batch of events: after the first is read, the program's looks at the
// mouse (as drawing makes them) and at the keyboard do not sleep while the second is queued.
TEST_F(SdlEvents, NoLookSleepsWhileAKeyIsQueued) {
    for (int i = 0; i < 2; ++i) {
        SDL_Event e = key_press(SDL_SCANCODE_TAB, SDLK_TAB);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    pc::BiosKey key{};
    ASSERT_TRUE(pc::key_take(key));
    EXPECT_EQ(key.ch, 9);
    // A wrong sleep ends with the next of these events instead of never.
    Ticker ticker(std::chrono::milliseconds(300));
    auto start = std::chrono::steady_clock::now();
    for (int looks = 0; looks < 10; ++looks)
        read_buttons();
    const bool waiting = pc::key_available();
    const bool taken = pc::key_take(key);
    auto took = std::chrono::steady_clock::now() - start;
    ticker.stop();
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(taken);
    EXPECT_EQ(key.ch, 9) << "the second Tab";
    EXPECT_LT(took, std::chrono::milliseconds(250)) << "a look slept with a key queued";
}

// The program checks that no button is held (as every redraw does) after it has looked for
// input in vain: the check answers at once, it does not sleep until the next event.
TEST_F(SdlEvents, AReleaseCheckWithNoButtonHeldDoesNotSleep) {
    Ticker ticker(std::chrono::milliseconds(300));
    pc::key_available();  // an idle look: it sleeps until the first event
    auto start = std::chrono::steady_clock::now();
    int x = 0, y = 0;
    uint8_t buttons = 0;
    for (int checks = 0; checks < 10; ++checks)
        buttons |= pc::mouse_release_state(x, y);
    auto took = std::chrono::steady_clock::now() - start;
    ticker.stop();
    EXPECT_EQ(buttons, 0);
    EXPECT_LT(took, std::chrono::milliseconds(250)) << "a release check slept";
}

// A frame changed just after one was shown is shown when its turn comes, even while the
// program sleeps in a look with no event coming.
TEST_F(SdlEvents, AChangedFrameIsShownWhileALookSleeps) {
    window.present_now();
    uint64_t shown = window.frames_shown();
    pc::video().pixels[0] ^= 1;
    std::thread user = press_enter_after(std::chrono::seconds(2));
    auto start = std::chrono::steady_clock::now();
    for (int looks = 0; looks < 50 && window.frames_shown() == shown; ++looks)
        pc::poll_input();
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(window.frames_shown(), shown + 1);
    EXPECT_LT(took, std::chrono::seconds(1)) << "the look waited for an event";
    user.join();
}

// While a program runs on the terminal the platform waits on the program's output itself: the
// window's looks beside it, busy or quiet, take its events and show a changed frame, but never
// sleep (the program's next output is no event of the window).
TEST_F(SdlEvents, LooksBesideARunningProgramNeverSleep) {
    // Something happens now and then, so that a look that sleeps wakes again.
    Ticker ticker(std::chrono::milliseconds(200));
    const auto limit = std::chrono::milliseconds(500);
    auto start = std::chrono::steady_clock::now();
    int looks = 0;
    for (; looks < 100 && std::chrono::steady_clock::now() - start < limit; ++looks) {
        pc::poll_quiet();
        pc::poll_busy();
    }
    EXPECT_EQ(looks, 100) << "looks waited for events";

    window.present_now();
    uint64_t shown = window.frames_shown();
    pc::video().pixels[0] ^= 1;
    start = std::chrono::steady_clock::now();
    while (window.frames_shown() == shown && std::chrono::steady_clock::now() - start < limit)
        pc::poll_busy();
    EXPECT_EQ(window.frames_shown(), shown + 1) << "the changed frame was not shown";
    ticker.stop();

    pc::key_flush();
    SDL_Event e = key_press(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    pc::poll_quiet();
    pc::BiosKey key{};
    ASSERT_TRUE(pc::key_take_queued(key)) << "the quiet look took no key";
    EXPECT_EQ(key.ch, 13);
}

// The window opens no audio device; a beep does.
TEST_F(SdlEvents, TheWindowOpensTheSpeakerForTheFirstBeep) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio was started with the window";
    pc::beep(1000, 10);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the beep opened no device";
}

// The speaker lets its device go once it has been quiet for a while after the last beep;
// without a device a beep is silent. Ticks are given, not waited for.
TEST(SdlSpeaker, HoldsItsDeviceOnlyAroundBeeps) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pc::SdlSpeaker speaker;
    speaker.beep(1000, 40, 5000);
    ASSERT_TRUE(speaker.is_open());
    speaker.close_if_quiet(5000 + 40 + 1999);
    EXPECT_TRUE(speaker.is_open());
    speaker.beep(500, 10, 6000);  // a second beep keeps it open longer
    speaker.close_if_quiet(5000 + 40 + 2000);
    EXPECT_TRUE(speaker.is_open());
    EXPECT_EQ(speaker.close_due(), 6000u + 10 + 2000);
    speaker.close_if_quiet(6000 + 10 + 2000);
    EXPECT_FALSE(speaker.is_open());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(speaker.close_due(), UINT64_MAX);
    speaker.beep(1000, 40, 9000);
    EXPECT_TRUE(speaker.is_open()) << "a later beep opens it again";
    speaker.close();

    setenv("SDL_AUDIODRIVER", "orvane-no-such-driver", 1);
    pc::SdlSpeaker silent;
    silent.beep(1000, 40, 0);
    EXPECT_FALSE(silent.is_open());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    silent.beep(1000, 40, 100);
    EXPECT_FALSE(silent.is_open()) << "a speaker that found no device stays silent";
}

}  // namespace
