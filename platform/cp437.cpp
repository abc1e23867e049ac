#include "platform/cp437_table.h"
#include "platform/keyboard.h"

namespace pc {

char32_t cp437_to_unicode(uint8_t c) {
    return CP437_TO_UNICODE[c];
}

uint8_t unicode_to_cp437(char32_t c) {
    // Control codes and ASCII stand for themselves; the picture glyphs of 1-31 and 127 and
    // the upper half are found in the table.
    if (c < 0x80) return static_cast<uint8_t>(c);
    for (int code = 1; code < 256; ++code) {
        if (CP437_TO_UNICODE[code] == c) return static_cast<uint8_t>(code);
    }
    return 0;
}

}  // namespace pc
