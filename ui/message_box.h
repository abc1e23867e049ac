// The three small dialogs of the whole shell: the message box that shows one line and waits
// for an answer, the status box shown while a long operation runs, and the movable, sizable
// input prompt; and answer_key, which turns an answer into yes, no or cancel.
#pragma once
#include <cstdint>

constexpr int BOX_TEXT_BUFFER = 128;
constexpr int BOX_TEXT_MAX = 76;
constexpr uint8_t BOX_ERROR_COLOUR = 4;  // the red frame of an error box

struct BoxState {
    uint8_t box_colour;  // style of the next message box, reset after each
    bool box_cancel;
    int box_left, box_top, box_width, box_height;  // cells; box_top is kept between boxes
    bool box_shown;
    uint8_t remembered_shape;
    bool operator==(const BoxState&) const = default;
};
extern BoxState box_state;

struct PromptGeometry {
    int prompt_left, prompt_top, prompt_width, prompt_height;  // cells, kept for the run
    bool operator==(const PromptGeometry&) const = default;
};
extern PromptGeometry prompt_geometry;

void reset_box_state();

int16_t message_box(const char* format, ...) __attribute__((format(printf, 1, 2)));
void status_box(const char* format, ...) __attribute__((format(printf, 1, 2)));
void close_status_box();
void reset_box_style();
int16_t answer_key(int16_t key);
// 13 accepted a non-empty text, 0 an empty one, 27 cancelled, or the key that ended the edit.
int16_t prompt(const char* label, char* text, int length);
