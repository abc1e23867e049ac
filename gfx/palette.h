// Screen modes, the 16-colour palette with the shell's own changes, and the user's colour
// scheme: eighteen named colour items, the font choice and the desktop RGB.
#pragma once
#include <cstdint>

// The adapter's two modes (gfx/palette.cpp checks them against it).
constexpr int GRAPHICS_MODE = 18;  // BIOS mode 12h: 640 x 480, 16 colours
constexpr int TEXT_MODE = 3;       // 80 x 25 colour text

// The colour items in the order the setup dialog shows them.
enum ColourItem : uint8_t {
    COLOUR_TITLE_BAR = 0,
    COLOUR_PANEL_BACKGROUND,
    COLOUR_PANEL_TEXT,
    COLOUR_DESKTOP,
    COLOUR_ICON_TEXT,
    COLOUR_TEXT_DIR_BACKGROUND,
    COLOUR_TEXT_DIR_TEXT,
    COLOUR_MESSAGE_BAR,
    COLOUR_MESSAGE_TEXT,
    COLOUR_DIR_MESSAGE_BAR,
    COLOUR_DIR_MESSAGE_TEXT,
    COLOUR_INPUT_BACKGROUND,
    COLOUR_INPUT_TEXT,
    COLOUR_WINDOW_BACKGROUND,
    COLOUR_WINDOW_TITLE,
    COLOUR_INFO_WINDOW,
    COLOUR_DOS_WINDOW,
    COLOUR_DOS_WINDOW_TEXT,
    COLOUR_ITEM_COUNT,
};

extern const char* const COLOUR_ITEM_NAMES[COLOUR_ITEM_COUNT];

constexpr uint8_t FONT_DOS = 0;  // the 8 x 16 font
constexpr uint8_t FONT_BIG = 1;
extern const char* const FONT_NAMES[2];

// A palette colour: red, green and blue, 0-63 each.
struct PaletteRgb {
    uint8_t r, g, b;
    bool operator==(const PaletteRgb&) const = default;
};

struct ColourScheme {
    uint8_t items[COLOUR_ITEM_COUNT];  // colour indices, only the low four bits draw
    uint8_t font_choice;               // icon titles: FONT_DOS or FONT_BIG
    PaletteRgb desktop_rgb;            // the shade of the Desktop item's index
    bool operator==(const ColourScheme&) const = default;
};

extern ColourScheme colour_scheme;

// The scheme before the configuration is read.
void set_default_colour_scheme();

inline uint8_t scheme_colour(ColourItem item) {
    return colour_scheme.items[item];
}

// The lighter shade of a scheme colour: c + 8 for 0-7, else white.
inline uint8_t highlight_colour(uint8_t c) {
    return c < 8 ? static_cast<uint8_t>(c + 8) : 15;
}

// The mode that was current; a non-zero mode is switched to. set_video_mode(0) only asks.
int set_video_mode(int mode);

// The standard palette, then olive for 6 and grey for 8, then the desktop RGB on the Desktop
// index, in that order, so a desktop index of 6 or 8 shows the user's shade.
void apply_palette();

void enter_graphics();    // graphics mode and the shell's palette
void refresh_graphics();  // the same, without a mode switch when the mode is already set

// One index's colour, in the DAC register that the index's palette register selects.
void set_palette_rgb(int index, uint8_t r, uint8_t g, uint8_t b);
PaletteRgb get_palette_rgb(int index);

// The text screen's palette register, given a 6-bit EGA colour number.
void set_palette_register(int reg, uint8_t value);

// The EGA colour number that shows scheme index c on the text screen as the standard
// registers do: c for 0-7, c + 48 for 8-15.
inline uint8_t text_palette_value(uint8_t c) {
    c &= 15;
    return c <= 7 ? c : static_cast<uint8_t>(c + 48);
}
