/*
 * Holds the colour scheme and loads it into the video adapter. A colour index selects a palette
 * register, which in turn selects the DAC entry holding the actual colour, so the functions here
 * go through both steps. Setting a mode must come before apply_palette, because a mode set loads
 * its own palette.
 */
#include "gfx/palette.h"

#include "gfx/mouse.h"
#include "platform/video.h"

static_assert(GRAPHICS_MODE == pc::MODE_GRAPHICS && TEXT_MODE == pc::MODE_TEXT,
              "the shell's mode numbers are the adapter's");

ColourScheme colour_scheme;

// Listed in the same item order as DEFAULT_ITEMS, so a new item needs its place in both.
const char* const COLOUR_ITEM_NAMES[COLOUR_ITEM_COUNT] = {
    "Title bar",        "Panel background",  "Panel text",       "Desktop",
    "Icon text",        "Text dir bckgrnd",  "Text dir text",    "Message bar",
    "Message text",     "Dir message bar",   "Dir message text", "Input background",
    "Input text",       "Window background", "Window title",     "Info window",
    "DOS window color", "DOS window text",
};

const char* const FONT_NAMES[2] = {"DOS font", "Big font"};

namespace {

constexpr uint8_t DEFAULT_ITEMS[COLOUR_ITEM_COUNT] = {4, 7, 0,  2, 0, 2, 0, 2, 0,
                                                      2, 0, 15, 0, 7, 3, 2, 2, 0};

constexpr pc::Rgb6 OLIVE = {42, 42, 16};
constexpr pc::Rgb6 SHADOW_GREY = {32, 32, 32};

}  // namespace

void set_default_colour_scheme() {
    for (int i = 0; i < COLOUR_ITEM_COUNT; ++i)
        colour_scheme.items[i] = DEFAULT_ITEMS[i];
    colour_scheme.font_choice = FONT_DOS;
    colour_scheme.desktop_rgb = {0, 42, 0};
}

// Mode 0 only asks: nothing is set and the current mode is returned. Otherwise the result is the
// mode before the change.
int set_video_mode(int mode) {
    int previous = pc::video_mode();
    if (mode != 0) pc::video_set_mode(mode);
    return previous;
}

void apply_palette() {
    // Start from the standard palette, so an index that stopped being the desktop colour gets
    // its standard colour back.
    for (int reg = 0; reg < 16; ++reg) {
        uint8_t dac = pc::standard_palette_register(reg);
        pc::video_set_palette_register(reg, dac);
        pc::video_set_dac(dac, pc::standard_dac(dac));
    }
    // Register 6 must point at DAC entry 6 for the colour stored there to show; the same holds for
    // 8.
    pc::video_set_palette_register(6, 6);
    pc::video_set_dac(6, OLIVE);
    pc::video_set_palette_register(8, 8);
    pc::video_set_dac(8, SHADOW_GREY);
    const PaletteRgb& rgb = colour_scheme.desktop_rgb;
    // Comes last, so a desktop colour of 6 or 8 replaces the special shade set above.
    set_palette_rgb(colour_scheme.items[COLOUR_DESKTOP], rgb.r, rgb.g, rgb.b);
}

void enter_graphics() {
    set_video_mode(GRAPHICS_MODE);
    apply_palette();
}

// Leaves the pointer hidden, and sets the mode only if the screen is not already in graphics mode.
void refresh_graphics() {
    hide_pointer();
    if (set_video_mode(0) == GRAPHICS_MODE) {
        apply_palette();
    } else {
        enter_graphics();
    }
}

void set_palette_rgb(int index, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t dac = pc::video_palette_register(index & 15);
    // Components are 6 bits wide and wrap instead of saturating: 70 becomes 6.
    pc::video_set_dac(dac, pc::Rgb6{static_cast<uint8_t>(r & 63), static_cast<uint8_t>(g & 63),
                                    static_cast<uint8_t>(b & 63)});
}

PaletteRgb get_palette_rgb(int index) {
    const pc::Rgb6 rgb = pc::video_dac(pc::video_palette_register(index & 15));
    return PaletteRgb{rgb.r, rgb.g, rgb.b};
}

// Changes which DAC entry the index uses, not the colour stored in that entry.
void set_palette_register(int reg, uint8_t value) {
    pc::video_set_palette_register(reg & 15, static_cast<uint8_t>(value & 63));
}
