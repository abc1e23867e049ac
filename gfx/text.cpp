/*
 * Draws text straight into the 640 x 480 screen memory, one byte per pixel, and compares strings
 * without regard to case or accents. The pixel and cell calls end in glyph(), which takes the font
 * and colours from text_state and clips; the double-size character and the reader's line write
 * their own pixels. Font, colours and, for the write and reader calls, the cursor must therefore
 * be set before drawing. The font calls change only text_state, never what is already on the
 * screen.
 */
#include "gfx/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gfx/assets.h"
#include "platform/bios_font.h"
#include "platform/video.h"

namespace {

constexpr int FORMAT_BUFFER = 256;

// A struct around the array, because a constexpr function cannot return a bare array.
struct FoldTable {
    uint8_t map[256];
};

constexpr FoldTable make_fold_table() {
    FoldTable t{};
    for (int c = 0; c < 256; ++c)
        t.map[c] = static_cast<uint8_t>(c);
    // Line ends fold to 0 like the terminator, so compare_folded treats "abc" and "ABC" followed
    // by codes 13 and 10 as equal.
    t.map[10] = 0;
    t.map[13] = 0;
    for (int c = 'A'; c <= 'Z'; ++c)
        t.map[c] = static_cast<uint8_t>(c - 'A' + 'a');
    struct Group {
        uint8_t plain;
        uint8_t codes[9];
    };
    constexpr Group groups[] = {
        {'c', {128, 135}},
        {'u', {129, 150, 151, 154, 163}},
        {'e', {130, 136, 137, 138, 144}},
        {'a', {131, 132, 133, 134, 142, 143, 160, 166}},
        {'i', {139, 140, 141, 161}},
        {'o', {147, 148, 149, 153, 162, 167}},
        {'y', {152}},
        {'n', {164, 165}},
    };
    // Shorter code lists are padded with zeros. Without the test they would give map[0] a letter,
    // and compare_folded would run past the terminator.
    for (const Group& g : groups)
        for (uint8_t code : g.codes)
            if (code != 0) t.map[code] = g.plain;
    t.map[255] = 127;
    return t;
}

constexpr FoldTable FOLD = make_fold_table();

// The two tables have their own strides: the current font's height, or 16 for the main font. With
// the 141-glyph big font, code 150 comes from the main font at byte 150 * 16 = 2400, which holds
// all 256 codes.
const uint8_t* glyph_of(uint8_t code) {
    if (code < text_state.font_count && text_state.font_glyphs != nullptr)
        return text_state.font_glyphs + code * text_state.font_height;
    return main_font().glyphs + code * FONT_HEIGHT;
}

// No more than 16 rows are read from a glyph, even when the font is taller.
int glyph_rows() {
    return std::min(text_state.font_height, FONT_HEIGHT);
}

// Does not clip: the caller must have checked that y is 0 to 479.
uint8_t* pixel_row(int y) {
    return pc::video().pixels + y * SCREEN_W;
}

// One glyph with its top-left pixel at (x, y): ink in fg, and, when opaque, the rest in bg.
void glyph(int x, int y, uint8_t code, bool opaque) {
    const uint8_t* rows = glyph_of(code);
    // An opaque glyph fills the font's whole height, with background below row 15; a transparent
    // one has nothing to draw there.
    const int h = opaque ? text_state.font_height : glyph_rows();
    const uint8_t fg = text_state.text_fg & 15;
    const uint8_t bg = text_state.text_bg & 15;
    // A glyph wholly on the screen needs only this one check; one that crosses an edge takes the
    // loop below, which tests each row and pixel. Both paths must draw the same pixels.
    if (x >= 0 && x + CELL_WIDTH <= SCREEN_W && y >= 0 && y + h <= SCREEN_H) {
        uint8_t* row = pixel_row(y) + x;
        for (int r = 0; r < h; ++r, row += SCREEN_W) {
            const uint8_t bits = r < FONT_HEIGHT ? rows[r] : 0;
            if (opaque) {
                for (int i = 0; i < CELL_WIDTH; ++i)
                    row[i] = (bits & (0x80 >> i)) ? fg : bg;
            } else if (bits) {
                for (int i = 0; i < CELL_WIDTH; ++i)
                    if (bits & (0x80 >> i)) row[i] = fg;
            }
        }
        return;
    }
    for (int r = 0; r < h; ++r) {
        const int py = y + r;
        if (py < 0 || py >= SCREEN_H) continue;
        const uint8_t bits = r < FONT_HEIGHT ? rows[r] : 0;
        uint8_t* row = pixel_row(py);
        for (int i = 0; i < CELL_WIDTH; ++i) {
            const int px = x + i;
            if (px < 0 || px >= SCREEN_W) continue;
            if (bits & (0x80 >> i))
                row[px] = fg;
            else if (opaque)
                row[px] = bg;
        }
    }
}

const uint8_t* bytes(const char* text) {
    return reinterpret_cast<const uint8_t*>(text);
}

// Cell-grid text: the cell's top-left pixel is exact.
void cell_text(int col, int row, const char* text, bool opaque) {
    // Cells count from 1 and get no extra pixel, unlike the x + 1 of the pixel calls: column 3,
    // row 2 starts at pixel (16, 16).
    int x = CELL_WIDTH * (col - 1);
    const int y = CELL_HEIGHT * (row - 1);
    for (const uint8_t* p = bytes(text); *p; ++p, x += CELL_WIDTH)
        glyph(x, y, *p, opaque);
}

// A reader cell: only the colour bits of the mask change, to 1 under ink and 0 elsewhere.
void reader_cell(int cell, int y, uint8_t code, uint8_t plane_mask) {
    const uint8_t mask = plane_mask & 15;
    // Code 0 means a blank cell here, not the font's glyph 0. The caller keeps cell below 80,
    // since only rows are clipped.
    const uint8_t* rows = code ? glyph_of(code) : nullptr;
    for (int r = 0; r < text_state.font_height; ++r) {
        const int py = y + r;
        if (py < 0 || py >= SCREEN_H) continue;
        const uint8_t bits = rows && r < FONT_HEIGHT ? rows[r] : 0;
        uint8_t* p = pixel_row(py) + cell * CELL_WIDTH;
        for (int i = 0; i < CELL_WIDTH; ++i) {
            // With mask 2, a pixel of 5 becomes 7 under ink, and a pixel of 7 elsewhere goes back
            // to 5.
            if (bits & (0x80 >> i))
                p[i] = static_cast<uint8_t>(p[i] | mask);
            else
                p[i] = static_cast<uint8_t>(p[i] & ~mask);
        }
    }
}

}  // namespace

// The macros spell out FOLD's 256 entries as constants, because the header declares a plain array.
const uint8_t fold_table[256] = {
#define F(i) FOLD.map[i]
#define F8(i) F(i), F(i + 1), F(i + 2), F(i + 3), F(i + 4), F(i + 5), F(i + 6), F(i + 7)
#define F64(i) \
    F8(i), F8(i + 8), F8(i + 16), F8(i + 24), F8(i + 32), F8(i + 40), F8(i + 48), F8(i + 56)
    F64(0), F64(64), F64(128), F64(192)
#undef F64
#undef F8
#undef F
};

// The same state that reset_text_state() sets; keep the two in step.
TextState text_state = {&pc::bios_font()[0][0],
                        pc::BIOS_FONT_HEIGHT,
                        256,
                        {&pc::bios_font()[0][0], 16, 256},
                        0,
                        15,
                        1,
                        1};

const Font& main_font() {
    static const Font font{&gfx_generated::main_font_glyphs[0][0], FONT_HEIGHT, MAIN_FONT_GLYPHS};
    return font;
}

const Font& big_font() {
    static const Font font{&gfx_generated::big_font_glyphs[0][0], FONT_HEIGHT, BIG_FONT_GLYPHS};
    return font;
}

const Font& platform_font() {
    static const Font font{&pc::bios_font()[0][0], pc::BIOS_FONT_HEIGHT, 256};
    return font;
}

// The saved font is reset too, so a restore_font() without a new save gives the platform font.
void reset_text_state() {
    const Font& p = platform_font();
    text_state = TextState{p.glyphs, p.height, p.count, p, 0, 15, 1, 1};
}

// Only the pointer to the glyph bytes is kept, so they must outlive their use as the current or
// saved font.
void use_font(const Font& font) {
    text_state.font_glyphs = font.glyphs;
    text_state.font_height = font.height;
    text_state.font_count = font.count;
}

void use_platform_font() {
    use_font(platform_font());
}

// There is one slot: a second save overwrites the first, so pairs of save and restore cannot be
// nested. Colours and cursor are not saved.
void save_font() {
    text_state.saved_font =
        Font{text_state.font_glyphs, text_state.font_height, text_state.font_count};
}

void restore_font() {
    use_font(text_state.saved_font);
}

void draw_text(int x, int y, const char* text) {
    int at = x + 1;
    for (const uint8_t* p = bytes(text); *p; ++p) {
        if (*p == '_') {
            // The underscore goes under the character before it and takes no cell. With x = 100,
            // "F_ile" puts F at 101, the underscore also at 101 and i at 109. It must be
            // transparent, or it would wipe out the letter.
            glyph(at - CELL_WIDTH, y, '_', false);
        } else {
            glyph(at, y, *p, false);
            at += CELL_WIDTH;
        }
    }
}

void draw_text_raw(int x, int y, const char* text) {
    int at = x + 1;
    for (const uint8_t* p = bytes(text); *p; ++p) {
        if (*p == 1) continue;
        glyph(at, y, *p, false);
        at += CELL_WIDTH;
    }
}

void draw_text_opaque(int x, int y, const char* text) {
    int at = x + 1;
    for (const uint8_t* p = bytes(text); *p; ++p, at += CELL_WIDTH)
        glyph(at, y, *p, true);
}

void draw_text_opaque_f(int x, int y, const char* format, ...) {
    char buffer[FORMAT_BUFFER];
    va_list args;
    va_start(args, format);
    // Output longer than 255 characters is cut, and the buffer still ends in a zero.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    draw_text_opaque(x, y, buffer);
}

void draw_char(int x, int y, uint8_t code) {
    glyph(x + 1, y, code, false);
}

void draw_char_opaque(int x, int y, uint8_t code) {
    glyph(x + 1, y, code, true);
}

void put_text(int col, int row, const char* text) {
    cell_text(col, row, text, true);
}

void put_text_f(int col, int row, const char* format, ...) {
    char buffer[FORMAT_BUFFER];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    put_text(col, row, buffer);
}

void put_text_transparent(int col, int row, const char* text) {
    cell_text(col, row, text, false);
}

void put_char(int col, int row, uint8_t code) {
    if (code == 0) return;
    glyph(CELL_WIDTH * (col - 1), CELL_HEIGHT * (row - 1), code, true);
}

void put_text_centred(int row, const char* text) {
    // Ten characters start in column 35. An underscore counts as a character, as put_text gives it
    // a cell.
    put_text(40 - static_cast<int>(std::strlen(text)) / 2, row, text);
}

void set_text_colours(uint8_t bg, uint8_t fg) {
    text_state.text_bg = bg;
    text_state.text_fg = fg;
}

void set_text_cursor(int col, int row) {
    text_state.text_cursor_col = col >= 1 && col <= TEXT_COLS ? col : 1;
    text_state.text_cursor_row = row >= 1 && row <= TEXT_ROWS_GRAPHICS ? row : 1;
}

void write_text(const char* text) {
    put_text(text_state.text_cursor_col, text_state.text_cursor_row, text);
    // The cursor moves on by the text's length and carries into the next row: ten characters from
    // column 75 give 85, which becomes column 5 one row down. On row 30 the row stays at 30.
    int col = text_state.text_cursor_col + static_cast<int>(std::strlen(text));
    int row = text_state.text_cursor_row;
    while (col > TEXT_COLS) {
        col -= TEXT_COLS;
        ++row;
    }
    if (row > TEXT_ROWS_GRAPHICS) row = TEXT_ROWS_GRAPHICS;
    set_text_cursor(col, row);
}

void write_char(uint8_t code) {
    put_char(text_state.text_cursor_col, text_state.text_cursor_row, code);
    ++text_state.text_cursor_col;
}

void draw_char_double(int col, int row, uint8_t code) {
    const uint8_t* rows = glyph_of(code);
    const uint8_t fg = text_state.text_fg & 15;
    const int x0 = CELL_WIDTH * col;
    const int y0 = CELL_HEIGHT * row;
    // Each ink pixel becomes a 2 x 2 block, clipped pixel by pixel, so a 16-row glyph covers 16 x
    // 32 pixels.
    for (int r = 0; r < glyph_rows(); ++r) {
        for (int i = 0; i < CELL_WIDTH; ++i) {
            if (!(rows[r] & (0x80 >> i))) continue;
            for (int dy = 0; dy < 2; ++dy) {
                const int py = y0 + 2 * r + dy;
                if (py < 0 || py >= SCREEN_H) continue;
                for (int dx = 0; dx < 2; ++dx) {
                    const int px = x0 + 2 * i + dx;
                    if (px >= 0 && px < SCREEN_W) pixel_row(py)[px] = fg;
                }
            }
        }
    }
}

void draw_reader_line(const char* text, uint8_t plane_mask, int skip) {
    const int y = text_state.text_cursor_row * text_state.font_height;
    // column counts positions in the expanded line, cell those on the screen. They differ once
    // skip has hidden something.
    int column = 0;
    int cell = 0;
    for (const uint8_t* p = bytes(text); *p && cell < TEXT_COLS; ++p) {
        const uint8_t c = *p;
        if (c == 13 || c == 10 || c == 26) continue;
        if (c == 9) {
            // Tab stops follow column, so scrolling does not shift them. For "ab", a tab and "c"
            // with skip 5, the tab is 6 blanks: three use up the skip, three fill cells 0 to 2,
            // and c lands in cell 3.
            for (int blanks = 8 - column % 8; blanks > 0 && cell < TEXT_COLS; --blanks) {
                ++column;
                if (skip > 0)
                    --skip;
                else
                    reader_cell(cell++, y, 0, plane_mask);
            }
            continue;
        }
        ++column;
        if (skip > 0)
            --skip;
        else
            reader_cell(cell++, y, c, plane_mask);
    }
    // Blanks the rest of the row, so that no ink of a longer line drawn there before remains in
    // these colour bits.
    while (cell < TEXT_COLS)
        reader_cell(cell++, y, 0, plane_mask);
    text_state.text_cursor_col = 1;
    ++text_state.text_cursor_row;
}

int compare_folded(const char* a, const char* b) {
    const uint8_t* p = bytes(a);
    const uint8_t* q = bytes(b);
    // Testing one side for 0 is enough: when both folded values are equal and not 0, neither
    // string has ended.
    while (fold_table[*p] != 0 && fold_table[*p] == fold_table[*q]) {
        ++p;
        ++q;
    }
    return fold_table[*p] - fold_table[*q];
}

int text_width(const char* text) {
    int cells = 0;
    // Must skip the same character as draw_text: "F_ile" is four cells, 32 pixels.
    for (const uint8_t* p = bytes(text); *p; ++p)
        if (*p != '_') ++cells;
    return cells * CELL_WIDTH;
}
