/*
 * Emulates the mouse driver on one shared driver state. The front end writes position and buttons
 * through the host functions, the program reads them after a poll that may deliver new events, and
 * the pointer is drawn over a finished frame from the same state. Position changes are clamped to
 * the program's current limits, so tightening a limit can move the pointer at once.
 */
#include "platform/mouse.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/video.h"

namespace pc {

namespace {

// The driver's default pointer: an arrow pointing up and left, white with a black outline.
// 'B' black, 'W' white, '.' the screen shows through.
constexpr const char* DEFAULT_ARROW[16] = {
    "B...............", "BB..............", "BWB.............", "BWWB............",
    "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
    "BWWWWWWWB.......", "BWWWWWBBBB......", "BWWBWWB.........", "BWB.BWWB........",
    "BB..BWWB........", "B....BWWB.......", ".....BWWB.......", "......BB........",
};

// Turns the picture into the two masks, leftmost column in bit 15. Row 2, "BWB" followed by dots,
// gives screen mask 0x1FFF (three pixels cleared) and pointer mask 0x4000 (the middle one turned
// white).
void load_default_shape(MouseDriver& m) {
    for (int row = 0; row < 16; ++row) {
        uint16_t screen = 0, pointer = 0;
        for (int col = 0; col < 16; ++col) {
            uint16_t bit = static_cast<uint16_t>(0x8000 >> col);
            char c = DEFAULT_ARROW[row][col];
            if (c == '.') screen |= bit;
            if (c == 'W') pointer |= bit;
        }
        m.screen_mask[row] = screen;
        m.pointer_mask[row] = pointer;
    }
    m.hot_x = 0;
    m.hot_y = 0;
}

// std::clamp requires min not above max; the limit setters sort their arguments to keep that true.
void clamp_position(MouseDriver& m) {
    m.x = std::clamp(m.x, m.min_x, m.max_x);
    m.y = std::clamp(m.y, m.min_y, m.max_y);
}

// Leaves present and buttons alone, so a button held during a reset still reads as held.
void reset_driver(MouseDriver& m) {
    m.show_count = -1;
    m.min_x = 0;
    m.max_x = SCREEN_WIDTH - 1;
    m.min_y = 0;
    m.max_y = SCREEN_HEIGHT - 1;
    m.x = SCREEN_WIDTH / 2;
    m.y = SCREEN_HEIGHT / 2;
    m.mickeys_x = 8;
    m.mickeys_y = 16;
    load_default_shape(m);
}

MouseDriver driver = [] {
    MouseDriver m{};
    m.present = true;
    reset_driver(m);
    return m;
}();

uint64_t state_reads = 0;

uint8_t read_buttons(int& x, int& y) {
    // Counted even when no mouse is present, because the window front end watches this counter to
    // learn that the program has seen a button event before it delivers the next one.
    ++state_reads;
    // Without a mouse x and y keep whatever the caller put in them.
    if (!driver.present) return 0;
    x = driver.x;
    y = driver.y;
    return driver.buttons;
}

}  // namespace

MouseDriver& mouse() {
    return driver;
}

int mouse_reset() {
    if (!driver.present) return 0;
    reset_driver(driver);
    return 0xFFFF;
}

void mouse_show() {
    // Never rises above 0, while hides go on counting down: after two hides from 0 the counter is
    // -2 and two shows are needed.
    if (driver.present && driver.show_count < 0) ++driver.show_count;
}

void mouse_hide() {
    if (driver.present) --driver.show_count;
}

bool mouse_visible() {
    return driver.present && driver.show_count >= 0;
}

uint64_t mouse_state_reads() {
    return state_reads;
}

uint8_t mouse_state(int& x, int& y) {
    poll_input();
    return read_buttons(x, y);
}

uint8_t mouse_release_state(int& x, int& y) {
    if (FrontEnd* f = front_end()) f->poll_release();
    return read_buttons(x, y);
}

void mouse_set_position(int x, int y) {
    if (!driver.present) return;
    driver.x = x;
    driver.y = y;
    clamp_position(driver);
}

// As the real driver, limits given the wrong way round are swapped.
void mouse_set_limits_x(int min, int max) {
    if (!driver.present) return;
    driver.min_x = std::min(min, max);
    driver.max_x = std::max(min, max);
    clamp_position(driver);
}

void mouse_set_limits_y(int min, int max) {
    if (!driver.present) return;
    driver.min_y = std::min(min, max);
    driver.max_y = std::max(min, max);
    clamp_position(driver);
}

void mouse_set_shape(int hot_x, int hot_y, const uint16_t masks[32]) {
    if (!driver.present) return;
    driver.hot_x = hot_x;
    driver.hot_y = hot_y;
    // The first 16 words are the screen mask, the last 16 the pointer mask.
    for (int i = 0; i < 16; ++i) {
        driver.screen_mask[i] = masks[i];
        driver.pointer_mask[i] = masks[16 + i];
    }
}

void mouse_set_speed(int mickeys_x, int mickeys_y) {
    if (!driver.present) return;
    driver.mickeys_x = mickeys_x;
    driver.mickeys_y = mickeys_y;
}

void host_mouse_position(int x, int y) {
    driver.x = x;
    driver.y = y;
    clamp_position(driver);
}

void host_mouse_button(int button, bool down) {
    if (button < 0 || button > 1) return;
    uint8_t bit = static_cast<uint8_t>(1 << button);
    driver.buttons = down ? (driver.buttons | bit) : (driver.buttons & ~bit);
}

// Screen mask AND, then pointer mask XOR, pixel by pixel: 1/0 keeps the frame, 0/0 is black,
// 0/1 white, 1/1 inverts.
void draw_pointer_over(uint32_t* frame, int width, int height) {
    if (!mouse_visible()) return;
    int left = driver.x - driver.hot_x;
    int top = driver.y - driver.hot_y;
    for (int row = 0; row < 16; ++row) {
        int y = top + row;
        if (y < 0 || y >= height) continue;
        for (int col = 0; col < 16; ++col) {
            int x = left + col;
            // Clipping is per pixel, so a pointer partly over an edge, even with a negative left
            // or top, still shows its remaining part.
            if (x < 0 || x >= width) continue;
            uint16_t bit = static_cast<uint16_t>(0x8000 >> col);
            uint32_t& p = frame[y * width + x];
            if (!(driver.screen_mask[row] & bit)) p = 0;
            if (driver.pointer_mask[row] & bit) p ^= 0xFFFFFF;
        }
    }
}

}  // namespace pc
