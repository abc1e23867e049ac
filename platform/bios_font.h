// The video BIOS's own 8 x 16 character set (code page 437), used to draw the text screen and
// by programs that ask for the graphics mode's character set before loading a font of their own.
#pragma once
#include <cstdint>

namespace pc {

constexpr int BIOS_FONT_HEIGHT = 16;

// 256 glyphs of 16 bytes, top row first, bit 7 the leftmost pixel.
const uint8_t (&bios_font())[256][BIOS_FONT_HEIGHT];

}  // namespace pc
