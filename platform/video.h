// The emulated VGA adapter: a 640 x 480 index buffer for mode 12h, an 80 x 25 text buffer for
// mode 3, 16 palette registers and 256 DAC registers of 6-bit RGB.
#pragma once
#include <cstddef>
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

constexpr int TEXT_ROW_BYTES = TEXT_COLUMNS * 2;
constexpr uint8_t TEXT_NORMAL_ATTRIBUTE = 0x07;  // light grey on black

struct TextScreen {
    // Character in the low byte, attribute (background << 4 | foreground) in the high byte.
    uint16_t cells[TEXT_ROWS * TEXT_COLUMNS];
    int cursor_col, cursor_row;
    bool cursor_visible;
    // The page start word at 0040:004Eh in bytes: rows above it are kept out of teletype
    // output, the command interpreter and the programs' terminal. Reset by every mode set.
    int page_start;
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

// Sets the page start (whole rows, at most the last row's start).
void video_set_text_page_start(int bytes);
// The first row that teletype output and programs may use.
int text_page_top_row();
// Teletype output (INT 10h AH=0Eh) below the page start, in light grey on black: CR returns
// to the line's start, LF moves down a line, BS moves back a cell, BEL beeps, every other
// byte is a code page 437 character; the page scrolls at the bottom.
void text_write(const char* text, size_t length);
// Clears the rows from the page start down and puts the cursor on its first row.
void text_clear_page();
// The cursor (INT 10h AH=02h): 0-based column and row, held on the screen.
void text_set_cursor(int col, int row);
// A character with its attribute at the cursor (INT 10h AH=09h), any row, the page start
// ignored; the cursor moves one cell on, and stays after the last column of its row.
void text_put(uint8_t character, uint8_t attribute);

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
