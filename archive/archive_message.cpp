/*
 * Formats a reader's message into a local buffer and passes it through a replaceable hook, which
 * by default stores it in one global record.
 */
#include "archive/archive_message.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

ArchiveMessageHook archive_message = record_archive_message;
ArchiveMessageRecord last_archive_message;

void record_archive_message(const char* text, uint8_t colour) {
    std::snprintf(last_archive_message.text, sizeof last_archive_message.text, "%s", text);
    last_archive_message.colour = colour;
    ++last_archive_message.count;
}

void clear_last_archive_message() {
    std::memset(&last_archive_message, 0, sizeof last_archive_message);
}

void report_archive_message(uint8_t colour, const char* format, ...) {
    char text[ARCHIVE_MESSAGE_SIZE + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // With a null hook the message is dropped. `text` ends with this call, so a hook that needs it
    // later must copy it.
    if (archive_message != nullptr) archive_message(text, colour);
}
