// The tables the build makes from the picture sources in assets/gfx/ and the console face:
// both fonts, the built-in pictures (format 5 records) and the pointer images.
#pragma once
#include <cstddef>
#include <cstdint>

namespace gfx_generated {

extern const uint8_t main_font_glyphs[256][16];
extern const uint8_t big_font_glyphs[141][16];

struct GeneratedPicture {
    const char* name;
    const uint8_t* record;
    size_t size;
};
extern const GeneratedPicture pictures[];  // picture_count entries, then an empty one
extern const int picture_count;

struct GeneratedPointer {
    const char* name;
    uint16_t masks[32];  // screen mask, then pointer mask
};
extern const GeneratedPointer pointer_images[];
extern const int pointer_image_count;

}  // namespace gfx_generated
