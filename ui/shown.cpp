/*
 * Keeps plain copies of displayed texts; copy_shown drops underscores and cuts at 127 characters
 * plus the terminator.
 */
#include "ui/shown.h"

#include <cstring>

ShownTexts shown_texts;

void reset_shown_texts() {
    std::memset(&shown_texts, 0, sizeof shown_texts);
}

void copy_shown(char* out, const char* text) {
    int n = 0;
    for (; *text != '\0' && n < SHOWN_TEXT_SIZE - 1; ++text)
        if (*text != '_') out[n++] = *text;
    out[n] = '\0';
}
