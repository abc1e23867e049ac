// The emulated VGA adapter: a 640 x 480 index buffer for mode 12h, an 80 x 25 text buffer for
// mode 3, 16 palette registers and 256 DAC registers of 6-bit RGB.
#pragma once
#include <cstdint>

namespace pc {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;
constexpr int TEXT_FRAME_HEIGHT = 400;  // a text screen is shown as 640 x 400
constexpr int MODE_TEXT = 3;
constexpr int MODE_GRAPHICS = 18;

struct Rgb6 {
    uint8_t r, g, b;  // 0-63 each
};

struct TextScreen {
    // Character in the low byte, attribute (background << 4 | foreground) in the high byte.
    uint16_t cells[TEXT_ROWS * TEXT_COLUMNS];
    int cursor_col, cursor_row;
    bool cursor_visible;
};

struct VideoAdapter {
    int mode;
    uint8_t pixels[SCREEN_WIDTH * SCREEN_HEIGHT];  // colour indices 0-15, row by row
    uint8_t palette_registers[16];                 // index -> DAC register
    Rgb6 dac[256];
    TextScreen text;
};

VideoAdapter& video();

int video_mode();                         // INT 10h AH=0Fh
void video_set_mode(int mode);            // INT 10h AH=00h: clears the screen, resets the palette
uint8_t video_palette_register(int reg);  // AX=1007h
void video_set_palette_register(int reg, uint8_t value);  // AX=1000h
Rgb6 video_dac(int reg);                                  // AX=1015h
void video_set_dac(int reg, Rgb6 rgb);                    // AX=1010h, ports 3C8h/3C9h

// The vertical retrace: returns once the screen as drawn so far has been shown (at most one
// frame's wait; at once without a window).
void video_wait_retrace();

// The standard VGA values every mode set restores.
uint8_t standard_palette_register(int reg);
Rgb6 standard_dac(int reg);

// 6-bit component to 8-bit: v * 255 / 63.
inline uint8_t dac_to_8bit(uint8_t v) {
    return static_cast<uint8_t>(v * 255 / 63);
}

// The current mode as a true-colour frame, 0x00RRGGBB per pixel, without the pointer.
// Graphics: 640 x 480; text: 640 x 400 (8 x 16 cells). Returns the height written.
int render_frame(uint32_t* out /* SCREEN_WIDTH * SCREEN_HEIGHT */);

}  // namespace pc
