// The text file reader. Its settings last for the run of the shell, from one reading to the
// next; draw_reader_line (gfx/text.h) draws each line with them.
#pragma once
#include <cstdint>

struct ReaderSettings {
    uint8_t reader_plane_mask;  // colour bits a reader cell changes
    int reader_skip;            // leading columns scrolled off to the left
    bool operator==(const ReaderSettings&) const = default;
};
extern ReaderSettings reader_settings;

// At each start of the shell: mask 15, no skip.
void reset_reader_settings();
