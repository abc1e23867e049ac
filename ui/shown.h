// The texts the user is being shown, kept for the headless runner's state dump.
#pragma once
#include <cstdint>

constexpr int SHOWN_TEXT_SIZE = 128;

struct ShownTexts {
    char message[SHOWN_TEXT_SIZE];       // the message box waiting for an answer; "" when none
    uint8_t message_colour;              // its frame colour
    char last_message[SHOWN_TEXT_SIZE];  // the last message box of this run
    char last_status[SHOWN_TEXT_SIZE];   // the last status box of this run
    char prompt[SHOWN_TEXT_SIZE];        // the label of the prompt waiting; "" when none
    char dialog[SHOWN_TEXT_SIZE];        // the title of the dialog window open; "" on the desktop
    char balloon[SHOWN_TEXT_SIZE];       // the last pointer balloon's note
    bool operator==(const ShownTexts&) const = default;
};
extern ShownTexts shown_texts;

void reset_shown_texts();

// Copies a label or title as it is drawn: a hot-key underscore takes no cell.
void copy_shown(char* out, const char* text);
