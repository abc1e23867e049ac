// Test support for the UI toolkit: a front end that hands scripted keys and mouse changes to
// the program one at a time, each when the one before has been taken, as the headless runner
// does; a fixture that starts the emulated PC in graphics mode with a mouse; pixel and gallery
// helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace ui_test {

struct Event {
    enum Kind { KEY, TEXT, MOVE, BUTTON, PRESS_AT } kind;
    pc::HostKey key = pc::HostKey::NONE;
    bool ctrl = false, alt = false, shift = false;
    uint8_t ch = 0;
    int x = 0, y = 0;
    int button = 0;
    bool down = false;
};

Event key(pc::HostKey k);
Event alt(pc::HostKey k);
Event ctrl(pc::HostKey k);
Event text(uint8_t ch);
// Each character of s as typed text, then the events of then.
std::vector<Event> typed(const std::string& s, std::vector<Event> then = {});
Event move(int x, int y);
Event down(int button = 0);
Event up(int button = 0);
// The pointer moved and the left button pressed in one hand-over, as a script's click does.
Event press_at(int x, int y);

class ScriptedFrontEnd : public pc::FrontEnd {
  public:
    void set(std::vector<Event> events);
    void add(const Event& e) { events_.push_back(e); }
    void add_text(const std::string& s);
    void add_click(int x, int y, int button = 0);

    void poll_input() override;
    // As the headless runner: a wait for a release with no button held takes no input; with
    // one held it takes what comes next (the release).
    void poll_release() override;
    uint64_t now_ms() override { return ms_; }
    void sleep_ms(uint32_t ms) override { ms_ += ms; }
    void beep(int, int) override {}

    // True when the program kept waiting after the script ran out, or never took an input
    // (it was then sent Esc and the buttons were let go).
    bool starved() const { return starved_; }
    bool finished() const { return next_ >= events_.size(); }  // every event handed over
    uint64_t slept_ms() const { return ms_; }
    // Called once each time an event is handed over, with its index.
    void on_hand_over(void (*hook)(size_t, void*), void* data) {
        hook_ = hook;
        hook_data_ = data;
    }

  private:
    bool consumed() const;
    void unstick();
    void hand_over(const Event& e);

    std::vector<Event> events_;
    size_t next_ = 0;
    bool outstanding_ = false;
    bool key_event_ = false;
    bool press_event_ = false;
    uint64_t reads_at_hand_over_ = 0;
    uint64_t idle_polls_ = 0;
    bool starved_ = false;
    uint64_t ms_ = 0;
    void (*hook_)(size_t, void*) = nullptr;
    void* hook_data_ = nullptr;
};

class UiTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static uint8_t pixel(int x, int y);
    // Every pixel of the rectangle has colour c.
    static bool all(int x1, int y1, int x2, int y2, uint8_t c);
    static int count(int x1, int y1, int x2, int y2, uint8_t c);
    static std::vector<uint8_t> screen();
    // Writes the screen (pointer included when shown) as OV_GALLERY_DIR/ui_<name>.png and
    // compares it with its reference sheet ui_<name>.
    static void gallery(const std::string& name);

    ScriptedFrontEnd fe;
};

}  // namespace ui_test
