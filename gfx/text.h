// Fonts and text: the two built-in 8 x 16 fonts, the platform font, the current font and text
// colours, text at pixel positions and on the 80 x 30 cell grid, the hot-key underscore, the
// double-size character, the text reader's line output and the folding comparison.
// Text is a zero-terminated code page 437 byte string; every call clips to the screen.
#pragma once
#include <cstdint>

#include "gfx/screen.h"

constexpr int FONT_HEIGHT = 16;
constexpr int MAIN_FONT_GLYPHS = 256;
constexpr int BIG_FONT_GLYPHS = 141;  // ASCII and the accented letters 128-140

// A glyph table: count glyphs of height bytes, top row first, bit 7 the leftmost pixel.
struct Font {
    const uint8_t* glyphs;
    int height;
    int count;  // codes at or above count are drawn with the main font's glyph
    bool operator==(const Font&) const = default;
};

const Font& main_font();      // "DOS font"
const Font& big_font();       // "Big font"
const Font& platform_font();  // the video BIOS's 8 x 16 set

struct TextState {
    const uint8_t* font_glyphs;  // the current font
    int font_height;
    int font_count;
    Font saved_font;
    uint8_t text_bg;
    uint8_t text_fg;
    int text_cursor_col;  // 1-80
    int text_cursor_row;  // 1-30
    bool operator==(const TextState&) const = default;
};
extern TextState text_state;

// Every code to itself, except line ends to 0, letters to lower case without accents, and 255
// to 127.
extern const uint8_t fold_table[256];

// Back to the start: platform font, white on black, cursor at 1, 1.
void reset_text_state();

void use_font(const Font& font);
void use_platform_font();
void save_font();
void restore_font();

// Pixel positions: the first glyph's columns land on x + 1 ... x + 8, rows y ... y + height - 1.
void draw_text(int x, int y, const char* text);      // transparent, with the hot-key underscore
void draw_text_raw(int x, int y, const char* text);  // transparent, code 1 skipped
void draw_text_opaque(int x, int y, const char* text);
void draw_text_opaque_f(int x, int y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void draw_char(int x, int y, uint8_t code);
void draw_char_opaque(int x, int y, uint8_t code);

// 1-based cells: column 1-80, row 1-30; the glyph lies exactly on the cell.
void put_text(int col, int row, const char* text);
void put_text_f(int col, int row, const char* format, ...) __attribute__((format(printf, 3, 4)));
void put_text_transparent(int col, int row, const char* text);
void put_char(int col, int row, uint8_t code);  // code 0 draws nothing
void put_text_centred(int row, const char* text);

void set_text_colours(uint8_t bg, uint8_t fg);
void set_text_cursor(int col, int row);  // out of range becomes 1
void write_text(const char* text);
void write_char(uint8_t code);

// Twice the size, transparent, top-left pixel (8 col, 16 row) with 0-based cells.
void draw_char_double(int col, int row, uint8_t code);

// One line of the text reader at pixel row text_cursor_row * font_height (0-based row), with
// the reader's settings: each cell changes only the colour bits of plane_mask, and the first
// skip columns (tabs expanded) are scrolled off to the left.
void draw_reader_line(const char* text, uint8_t plane_mask, int skip);

// Compares through fold_table; 0 when equal, otherwise the difference at the first mismatch.
int compare_folded(const char* a, const char* b);

// Width in pixels of a label drawn with draw_text (the underscores take no cell).
int text_width(const char* text);
