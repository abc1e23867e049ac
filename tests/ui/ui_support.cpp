/*
 * Plays a script of input events to the program under test and gives the tests their view of the
 * screen. The program's own polling drives it: poll_input() hands over one event, then holds the
 * next until consumed() says that the program has taken it. This keeps a script in step with the
 * program without real time. Two poll limits end a wait that would never finish; unstick() then
 * sets starved_, which the tests check. UiTest installs the front end, brings the program to a
 * known state before each test and offers pixel helpers.
 */
#include "ui_support.h"

#include <filesystem>

#include "dos/hooks.h"
#include "dos/memory.h"
#include "gfx/draw.h"
#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/mouse.h"
#include "platform/png.h"
#include "platform/video.h"
#include "tests/support/gallery_reference.h"
#include "ui/ui.h"

namespace ui_test {

namespace {

// Polls with the script used up before the program counts as stuck waiting.
constexpr uint64_t STARVED_POLLS = 20000;
// Polls with a handed-over input not taken before the program counts as stuck.
constexpr uint64_t STUCK_POLLS = 200000;

}  // namespace

// Stands for a whole key stroke, press and release; hand_over() sends both.
Event key(pc::HostKey k) {
    Event e{Event::KEY};
    e.key = k;
    return e;
}
Event alt(pc::HostKey k) {
    Event e = key(k);
    e.alt = true;
    return e;
}
Event ctrl(pc::HostKey k) {
    Event e = key(k);
    e.ctrl = true;
    return e;
}
Event text(uint8_t ch) {
    Event e{Event::TEXT};
    e.ch = ch;
    return e;
}

std::vector<Event> typed(const std::string& s, std::vector<Event> then) {
    std::vector<Event> v;
    for (char c : s)
        v.push_back(text(static_cast<uint8_t>(c)));
    v.insert(v.end(), then.begin(), then.end());
    return v;
}
Event move(int x, int y) {
    Event e{Event::MOVE};
    e.x = x;
    e.y = y;
    return e;
}
Event down(int button) {
    Event e{Event::BUTTON};
    e.button = button;
    e.down = true;
    return e;
}
Event up(int button) {
    Event e{Event::BUTTON};
    e.button = button;
    e.down = false;
    return e;
}

// The move and the press form a single event, so the program cannot poll between them as it can
// with move() and down().
Event press_at(int x, int y) {
    Event e{Event::PRESS_AT};
    e.x = x;
    e.y = y;
    e.down = true;
    return e;
}

// Starts over with a new script and clears the starved mark. A hook stays in place until it is
// replaced.
void ScriptedFrontEnd::set(std::vector<Event> events) {
    events_ = std::move(events);
    next_ = 0;
    outstanding_ = false;
    idle_polls_ = 0;
    starved_ = false;
}

void ScriptedFrontEnd::add_text(const std::string& s) {
    for (char c : s)
        add(text(static_cast<uint8_t>(c)));
}

void ScriptedFrontEnd::add_click(int x, int y, int button) {
    add(move(x, y));
    add(down(button));
    add(up(button));
}

// A key is taken once the keyboard queue is empty again. The mouse has no queue, so the number of
// times its state was read since the hand-over is used instead.
bool ScriptedFrontEnd::consumed() const {
    if (key_event_) {
        const pc::Keyboard& k = pc::keyboard();
        return k.head == k.tail;
    }
    // A press counts as seen after two reads: a single read may be the check of the other
    // button that ends a wait for release, which passes a left press by.
    return pc::mouse_state_reads() >= reads_at_hand_over_ + (press_event_ ? 2 : 1);
}

void ScriptedFrontEnd::hand_over(const Event& e) {
    // Noted first, so that only reads made after this event count towards it.
    reads_at_hand_over_ = pc::mouse_state_reads();
    key_event_ = e.kind == Event::KEY || e.kind == Event::TEXT;
    press_event_ = (e.kind == Event::BUTTON && e.down) || e.kind == Event::PRESS_AT;
    switch (e.kind) {
        case Event::KEY:
            // The modifiers go down before the key and come up after it in reverse order, so they
            // are held for the whole stroke.
            if (e.ctrl) pc::host_key_event(pc::HostKey::LEFT_CTRL, true);
            if (e.alt) pc::host_key_event(pc::HostKey::LEFT_ALT, true);
            if (e.shift) pc::host_key_event(pc::HostKey::LEFT_SHIFT, true);
            pc::host_key_event(e.key, true);
            pc::host_key_event(e.key, false);
            if (e.shift) pc::host_key_event(pc::HostKey::LEFT_SHIFT, false);
            if (e.alt) pc::host_key_event(pc::HostKey::LEFT_ALT, false);
            if (e.ctrl) pc::host_key_event(pc::HostKey::LEFT_CTRL, false);
            // The whole press is handed over: no text follows for it.
            if (e.ctrl || e.alt) pc::host_text_input(0);
            break;
        case Event::TEXT:
            pc::host_text_input(e.ch);
            break;
        case Event::MOVE:
            pc::host_mouse_position(e.x, e.y);
            break;
        case Event::BUTTON:
            pc::host_mouse_button(e.button, e.down);
            break;
        case Event::PRESS_AT:
            pc::host_mouse_position(e.x, e.y);
            pc::host_mouse_button(0, true);
            break;
    }
}

// Ends whichever wait the program is in: both buttons come up for a wait for release, and an empty
// queue gets a key for a wait for input. The poll count starts again, so a program that goes on
// waiting is pushed again later.
void ScriptedFrontEnd::unstick() {
    starved_ = true;
    idle_polls_ = 0;
    pc::host_mouse_button(0, false);
    pc::host_mouse_button(1, false);
    pc::Keyboard& k = pc::keyboard();
    // A key already waiting is enough to end a wait, so nothing is added on top of it.
    if (k.head == k.tail) {
        k.queue[k.tail] = pc::BiosKey{27, 1, 0, 0};
        k.tail = (k.tail + 1) % pc::KEY_QUEUE_SIZE;
    }
}

void ScriptedFrontEnd::poll_input() {
    if (outstanding_) {
        // An input the program never takes: the test fails instead of hanging.
        if (!consumed() && ++idle_polls_ <= STUCK_POLLS) return;
        // True only when the event was given up, because a consumed one does not raise the count.
        // Either way the next event can follow in this same poll.
        if (idle_polls_ > STUCK_POLLS) unstick();
        outstanding_ = false;
        idle_polls_ = 0;
    }
    if (next_ < events_.size()) {
        const size_t index = next_++;
        hand_over(events_[index]);
        outstanding_ = true;
        // Called before the program can react to the new event, so a hook sees the screen as the
        // earlier events left it.
        if (hook_) hook_(index, hook_data_);
        return;
    }
    // The program waits for more than the script holds: end whatever it waits in.
    if (++idle_polls_ > STARVED_POLLS) unstick();
}

// Moves the script on only while a button is down. A wait for release thus gets its up event, but
// with no button held it cannot use up the next press.
void ScriptedFrontEnd::poll_release() {
    if (pc::mouse().buttons != 0) poll_input();
}

// The mouse is marked present before mouse_init() runs. The resets come after the graphics are set
// up, and the clearing to colour 3 comes last, as the tests take that colour for untouched
// background.
void UiTest::SetUp() {
    pc::set_front_end(&fe);
    pc::keyboard_reset();
    pc::mouse().present = true;
    pc::mouse().buttons = 0;
    pc::host_mouse_position(0, 0);
    ASSERT_EQ(allocate_memory_blocks(), 0);
    set_default_colour_scheme();
    enter_graphics();
    mouse_init();
    reset_dos_state();
    reset_gfx_state();
    reset_ui_state();
    clear_screen(3);
}

// Takes back the pointer given in SetUp(), so the platform does not keep it past the test.
void UiTest::TearDown() {
    pc::set_front_end(nullptr);
}

// Gives the colour number, not an RGB value. The position must be on the screen: an x past the
// right edge would land in the next row.
uint8_t UiTest::pixel(int x, int y) {
    return pc::video().pixels[y * pc::SCREEN_WIDTH + x];
}

// Both corners belong to the area, hence the + 1: x 205 to 350 is 146 pixels.
bool UiTest::all(int x1, int y1, int x2, int y2, uint8_t c) {
    return count(x1, y1, x2, y2, c) == (x2 - x1 + 1) * (y2 - y1 + 1);
}

int UiTest::count(int x1, int y1, int x2, int y2, uint8_t c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += pixel(x, y) == c;
    return n;
}

// Returns a copy, so a screen taken earlier stays as it was while the program draws on.
std::vector<uint8_t> UiTest::screen() {
    const uint8_t* p = pc::video().pixels;
    return std::vector<uint8_t>(p, p + pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT);
}

void UiTest::gallery(const std::string& name) {
    // Sized for the full height, as the real one is known only after rendering. The pointer is
    // drawn into this copy and never reaches the pixels that screen() compares.
    std::vector<uint32_t> frame(static_cast<size_t>(pc::SCREEN_WIDTH) * pc::SCREEN_HEIGHT);
    const int height = pc::render_frame(frame.data());
    pc::draw_pointer_over(frame.data(), pc::SCREEN_WIDTH, height);
    std::filesystem::create_directories(OV_GALLERY_DIR);
    const std::string path = std::string(OV_GALLERY_DIR) + "/ui_" + name + ".png";
    // The picture is written before the comparison, so it is there to look at when that fails.
    EXPECT_TRUE(pc::write_png(path, frame.data(), pc::SCREEN_WIDTH, height)) << path;
    // Cuts off the unused rows, so that the data matches the height given with it.
    frame.resize(static_cast<size_t>(pc::SCREEN_WIDTH) * height);
    const std::string problem =
        check_against_reference("ui_" + name, Sheet{pc::SCREEN_WIDTH, height, frame});
    EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace ui_test
