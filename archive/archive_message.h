// How the archive readers tell the user something. The readers do not draw: they hand a
// finished one-line text and its box colour to `archive_message`, which the shell points at
// its message box. Without it (in tests, for one) the last message is only recorded.
#pragma once
#include <cstdint>

constexpr uint8_t MESSAGE_COLOUR_ERROR = 4;  // red box interior, as for every error
constexpr int ARCHIVE_MESSAGE_SIZE = 128;    // the message box formats into 128 characters

// `text` is finished and may hold any character of a file name, '%' included: show it as it
// stands, never use it as a format.
using ArchiveMessageHook = void (*)(const char* text, uint8_t colour);

struct ArchiveMessageRecord {
    char text[ARCHIVE_MESSAGE_SIZE + 1];
    uint8_t colour;
    int count;  // messages recorded since the last clear
};

extern ArchiveMessageHook archive_message;
extern ArchiveMessageRecord last_archive_message;

// The default hook: keeps the text and colour in `last_archive_message`.
void record_archive_message(const char* text, uint8_t colour);
void clear_last_archive_message();

// Formats like printf into a bounded buffer (a longer text is cut) and hands it to the hook.
void report_archive_message(uint8_t colour, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
