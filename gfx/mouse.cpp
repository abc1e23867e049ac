/*
 * Wraps the mouse driver and keeps a copy of its state in mouse_state, so the shell can ask about
 * the pointer without calling the driver again. mouse_init has to run first: until it finds a
 * mouse, the calls that would reach the driver return early. mouse_poll refreshes the stored
 * position, which pointer_in then tests. The shape table serves both the live pointer and the
 * pictures painted into the screen for the tool selector.
 */
#include "gfx/mouse.h"

#include <cstring>

#include "gfx/assets.h"
#include "gfx/draw.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"

MouseState mouse_state;

namespace {

struct ShapeEntry {
    const char* image;
    int hot_x, hot_y;
};

// Several entries share an image; the hot spot is where a click acts.
constexpr ShapeEntry SHAPES[POINTER_SHAPES] = {
    {"arrow", 0, 0},        {"question", 0, 0},      {"hand", 0, 0},        {"short_arrow", 0, 0},
    {"move_cross", 0, 0},   {"arrow_up", 0, 0},      {"arrow_left", 0, 0},  {"arrow_down", 0, 16},
    {"arrow_right", 16, 0}, {"diagonal_down", 0, 0}, {"diagonal_up", 0, 0}, {"diagonal_down", 0, 0},
    {"diagonal_up", 0, 0},  {"question", 0, 8},      {"tag_cross", 0, 8},   {"hand", 0, 8},
    {"key", 0, 8},
};

// The slow values are four times the normal ones on both axes (32 / 8 and 64 / 16), so the hand
// must travel four times as far for the same pointer movement.
constexpr int NORMAL_MICKEYS_X = 8;
constexpr int NORMAL_MICKEYS_Y = 16;
constexpr int SLOW_MICKEYS_X = 32;
constexpr int SLOW_MICKEYS_Y = 64;

struct ShapeTable {
    PointerShape shapes[POINTER_SHAPES];
    ShapeTable() {
        for (int n = 0; n < POINTER_SHAPES; ++n) {
            PointerShape& s = shapes[n];
            s.hot_x = SHAPES[n].hot_x;
            s.hot_y = SHAPES[n].hot_y;
            // A missing image shows as a fully transparent pointer; the tests name it.
            for (int i = 0; i < 16; ++i) {
                // The driver ANDs the screen with the first 16 words and XORs it with the last 16,
                // so all ones followed by zeros changes no pixel.
                s.masks[i] = 0xFFFF;
                s.masks[16 + i] = 0;
            }
            for (int i = 0; i < gfx_generated::pointer_image_count; ++i)
                if (std::strcmp(gfx_generated::pointer_images[i].name, SHAPES[n].image) == 0)
                    std::memcpy(s.masks, gfx_generated::pointer_images[i].masks, sizeof s.masks);
        }
    }
};

// Built on the first call and kept for the whole run, so references to its entries stay valid.
const ShapeTable& shape_table() {
    static const ShapeTable table;
    return table;
}

}  // namespace

const PointerShape& pointer_shape_entry(int n) {
    return shape_table().shapes[n >= 0 && n < POINTER_SHAPES ? n : 0];
}

const char* pointer_image_name(int n) {
    return SHAPES[n >= 0 && n < POINTER_SHAPES ? n : 0].image;
}

// The state is cleared before the reset, so if no mouse answers, mouse_present stays false and the
// other calls do nothing.
void mouse_init() {
    mouse_state = MouseState{};
    if (pc::mouse_reset() == 0) return;
    mouse_state.mouse_present = true;  // the reset leaves the pointer hidden
    mouse_state.pointer_visible = false;
    pc::mouse_set_limits_x(0, POINTER_MAX_X);
    pc::mouse_set_limits_y(0, POINTER_MAX_Y);
}

// Hides do not nest: the flag lets one driver call through, and a single show_pointer undoes any
// number of hides.
void hide_pointer() {
    if (!mouse_state.mouse_present || !mouse_state.pointer_visible) return;
    pc::mouse_hide();
    mouse_state.pointer_visible = false;
}

void show_pointer() {
    if (!mouse_state.mouse_present || mouse_state.pointer_visible) return;
    pc::mouse_show();
    mouse_state.pointer_visible = true;
}

uint8_t mouse_poll() {
    if (!mouse_state.mouse_present) return 0;
    mouse_state.mouse_input = true;
    int x = 0, y = 0;
    const uint8_t buttons = pc::mouse_state(x, y);
    mouse_state.mouse_x = static_cast<int16_t>(x);
    mouse_state.mouse_y = static_cast<int16_t>(y);
    // Keeps the left and right bits only, so a driver value of 5 is reported as 1.
    return buttons & 3;
}

bool pointer_in(const Rect& r) {
    return r.contains(mouse_state.mouse_x, mouse_state.mouse_y);
}

// Returns once every button in mask is up. The position goes into locals, so mouse_state still
// holds the last polled one.
void wait_button_release(uint8_t mask) {
    if (!mouse_state.mouse_present) return;
    int x = 0, y = 0;
    // The release query lets the front end deliver what completes the release, but no new
    // press or key; a closed window ends the wait.
    while ((pc::mouse_release_state(x, y) & mask) != 0 && !pc::quit_requested())
        continue;
}

void wait_buttons_released() {
    wait_button_release(1);
    wait_button_release(2);
}

// The stored position does not follow until the next mouse_poll.
void set_pointer_position(int x, int y) {
    if (mouse_state.mouse_present) pc::mouse_set_position(x, y);
}

// A number out of range is ignored here, whereas pointer_shape_entry replaces it with shape 0.
void set_pointer_shape(int n) {
    if (!mouse_state.mouse_present || n < 0 || n >= POINTER_SHAPES) return;
    mouse_state.pointer_shape = static_cast<uint8_t>(n);
    const PointerShape& s = pointer_shape_entry(n);
    pc::mouse_set_shape(s.hot_x, s.hot_y, s.masks);
}

void slow_pointer_on() {
    if (!mouse_state.mouse_present || mouse_state.slow_pointer) return;
    pc::mouse_set_speed(SLOW_MICKEYS_X, SLOW_MICKEYS_Y);
    mouse_state.slow_pointer = true;
}

// Sends the normal speed even if slow mode was not on, unlike slow_pointer_on, which skips a
// repeated call.
void slow_pointer_off() {
    if (!mouse_state.mouse_present) return;
    pc::mouse_set_speed(NORMAL_MICKEYS_X, NORMAL_MICKEYS_Y);
    mouse_state.slow_pointer = false;
}

void draw_pointer_picture(int col, int y, int n) {
    const PointerShape& s = pointer_shape_entry(n);
    uint8_t* screen = pc::video().pixels;
    const int x0 = 8 * col;
    for (int r = 0; r < 16; ++r) {
        const int py = y + r;
        if (py < 0 || py >= SCREEN_H) continue;
        // A pixel is black only where both masks are 0. Transparent pixels (1 and 0) and white
        // pointer pixels (0 and 1) both come out white, so the picture stands on a solid white
        // square.
        const uint16_t bits = s.masks[r] | s.masks[16 + r];
        for (int i = 0; i < 16; ++i) {
            const int px = x0 + i;
            if (px < 0 || px >= SCREEN_W) continue;
            screen[py * SCREEN_W + px] = (bits & (0x8000 >> i)) ? 15 : 0;
        }
    }
}

void draw_tool_mode_bar() {
    constexpr int TOOLS[] = {POINTER_ARROW, POINTER_QUERY, POINTER_DRAG, POINTER_INFO, POINTER_TAG};
    hide_pointer();
    // The five boxes start at 464, 496, 528, 560 and 592. Start and step must stay multiples of 8,
    // because the picture is placed by byte column.
    int x = 464;
    for (int n : TOOLS) {
        draw_pointer_picture(x / 8, 23, n);
        frame_rounded(x - 1, 22, x + 17, 40);
        x += 32;
    }
}
