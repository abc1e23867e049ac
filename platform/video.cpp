/*
 * Keeps one display adapter's state in memory and turns it into 32-bit pixels on demand. The text
 * functions change cells and cursor, the palette functions change the two colour tables, and
 * render_frame reads them all without altering them. Setting a mode clears screen, cursor, page
 * start and both colour tables, so custom colours have to be loaded after it. Text output and
 * scrolling stay at or below the page start row, leaving the rows above it as they were.
 */
#include "platform/video.h"

#include <cstring>

#include "platform/bios_font.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace pc {

namespace {

// Must stay defined ahead of adapter_powered_on, whose initialiser writes to it: objects in one
// file are initialised in order of definition.
VideoAdapter adapter;

// Colour c of the EGA's 64: bits 0-2 blue, green, red at two thirds, bits 3-5 at one third.
Rgb6 ega_colour(int c) {
    // Colour 20 has bits 2 and 4 set, giving red 42, green 21 and blue 0, a brown.
    auto level = [c](int bit) {
        return static_cast<uint8_t>(((c >> bit) & 1) * 42 + ((c >> (bit + 3)) & 1) * 21);
    };
    return Rgb6{level(2), level(1), level(0)};
}

void reset_palette() {
    for (int r = 0; r < 16; ++r)
        adapter.palette_registers[r] = standard_palette_register(r);
    for (int d = 0; d < 256; ++d)
        adapter.dac[d] = standard_dac(d);
}

// Two lookups: the colour index picks a palette register, whose value picks the DAC entry.
// Changing either table therefore recolours what is already on the screen at the next render.
uint32_t rgb_of(int index) {
    Rgb6 c = adapter.dac[adapter.palette_registers[index & 15]];
    return static_cast<uint32_t>(dac_to_8bit(c.r)) << 16 |
           static_cast<uint32_t>(dac_to_8bit(c.g)) << 8 | dac_to_8bit(c.b);
}

}  // namespace

// Hands out the live adapter, so a caller can change its fields without the clamping done by the
// setters here.
VideoAdapter& video() {
    return adapter;
}

int video_mode() {
    return adapter.mode;
}

void video_set_mode(int mode) {
    if (mode != MODE_TEXT && mode != MODE_GRAPHICS) return;  // the adapter knows these two
    adapter.mode = mode;
    reset_palette();
    std::memset(adapter.pixels, 0, sizeof adapter.pixels);
    for (uint16_t& cell : adapter.text.cells)
        cell = TEXT_NORMAL_ATTRIBUTE << 8 | ' ';
    adapter.text.cursor_col = 0;
    adapter.text.cursor_row = 0;
    adapter.text.cursor_visible = mode == MODE_TEXT;
    adapter.text.page_start = 0;
}

void video_set_text_page_start(int bytes) {
    // An offset inside a row is rounded down to that row's start, and a negative one counts as 0.
    int row = bytes < 0 ? 0 : bytes / TEXT_ROW_BYTES;
    // At least the last row always remains in the page.
    if (row > TEXT_ROWS - 1) row = TEXT_ROWS - 1;
    adapter.text.page_start = row * TEXT_ROW_BYTES;
    if (adapter.text.cursor_row < row) {
        adapter.text.cursor_row = row;
        adapter.text.cursor_col = 0;
    }
}

int text_page_top_row() {
    return adapter.text.page_start / TEXT_ROW_BYTES;
}

namespace {

constexpr int BELL_HZ = 800;
constexpr int BELL_MS = 100;

uint16_t blank_cell() {
    return static_cast<uint16_t>(TEXT_NORMAL_ATTRIBUTE << 8 | ' ');
}

void scroll_page_up() {
    TextScreen& t = adapter.text;
    int top = text_page_top_row();
    // Source and destination overlap, hence memmove. With the page start on the last row the count
    // is 0 and that row is just blanked.
    std::memmove(t.cells + top * TEXT_COLUMNS, t.cells + (top + 1) * TEXT_COLUMNS,
                 sizeof(uint16_t) * TEXT_COLUMNS * (TEXT_ROWS - 1 - top));
    for (int col = 0; col < TEXT_COLUMNS; ++col)
        t.cells[(TEXT_ROWS - 1) * TEXT_COLUMNS + col] = blank_cell();
}

// The column is kept; only a carriage return or a wrap sets it back to 0.
void line_feed() {
    TextScreen& t = adapter.text;
    if (t.cursor_row < TEXT_ROWS - 1)
        ++t.cursor_row;
    else
        scroll_page_up();
}

}  // namespace

void text_write(const char* text, size_t length) {
    TextScreen& t = adapter.text;
    int top = text_page_top_row();
    if (t.cursor_row < top || t.cursor_row >= TEXT_ROWS) t.cursor_row = top;
    // A column equal to TEXT_COLUMNS is valid here: it means the row is full and the wrap is still
    // owed.
    if (t.cursor_col < 0 || t.cursor_col > TEXT_COLUMNS) t.cursor_col = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == '\r') {
            t.cursor_col = 0;
        } else if (c == '\n') {
            line_feed();
        } else if (c == 8) {
            // Moves back without erasing, and never to the previous row.
            if (t.cursor_col > 0) --t.cursor_col;
        } else if (c == 7) {
            beep(BELL_HZ, BELL_MS);
        } else {
            // The wrap waits for the next printable character, so 80 characters followed by CR LF
            // go down one row, not two.
            if (t.cursor_col >= TEXT_COLUMNS) {
                t.cursor_col = 0;
                line_feed();
            }
            t.cells[t.cursor_row * TEXT_COLUMNS + t.cursor_col] =
                static_cast<uint16_t>(TEXT_NORMAL_ATTRIBUTE << 8 | c);
            ++t.cursor_col;
        }
    }
}

void text_clear_page() {
    TextScreen& t = adapter.text;
    int top = text_page_top_row();
    for (int i = top * TEXT_COLUMNS; i < TEXT_ROWS * TEXT_COLUMNS; ++i)
        t.cells[i] = blank_cell();
    t.cursor_row = top;
    t.cursor_col = 0;
}

// Clamps to the whole screen, not the page: a cursor set above the page start stays there for
// text_put, while text_write first moves it to the page's top row.
void text_set_cursor(int col, int row) {
    TextScreen& t = adapter.text;
    t.cursor_col = col < 0 ? 0 : col >= TEXT_COLUMNS ? TEXT_COLUMNS - 1 : col;
    t.cursor_row = row < 0 ? 0 : row >= TEXT_ROWS ? TEXT_ROWS - 1 : row;
}

// Stores any code as a character, control codes included, and neither wraps nor scrolls: once the
// cursor has passed the last column, further calls do nothing.
void text_put(uint8_t character, uint8_t attribute) {
    TextScreen& t = adapter.text;
    if (t.cursor_col < 0 || t.cursor_col >= TEXT_COLUMNS || t.cursor_row < 0 ||
        t.cursor_row >= TEXT_ROWS)
        return;
    t.cells[t.cursor_row * TEXT_COLUMNS + t.cursor_col] =
        static_cast<uint16_t>(attribute << 8 | character);
    ++t.cursor_col;
}

// Returns at once when there is no front end.
void video_wait_retrace() {
    if (FrontEnd* f = front_end()) f->wait_frame();
}

uint8_t video_palette_register(int reg) {
    return adapter.palette_registers[reg & 15];
}

void video_set_palette_register(int reg, uint8_t value) {
    // The mask keeps the value within DAC registers 0-63.
    adapter.palette_registers[reg & 15] = value & 63;
}

Rgb6 video_dac(int reg) {
    return adapter.dac[reg & 255];
}

void video_set_dac(int reg, Rgb6 rgb) {
    adapter.dac[reg & 255] =
        Rgb6{static_cast<uint8_t>(rgb.r & 63), static_cast<uint8_t>(rgb.g & 63),
             static_cast<uint8_t>(rgb.b & 63)};
}

// 0-5 and 7 select the DAC register of their own number, 6 the brown of 20 (the EGA's dim
// yellow), 8-15 the bright colours 56-63.
uint8_t standard_palette_register(int reg) {
    reg &= 15;
    if (reg == 6) return 20;
    if (reg >= 8) return static_cast<uint8_t>(48 + reg);
    return static_cast<uint8_t>(reg);
}

// The 16-colour modes load the EGA's 64 colours into DAC registers 0-63 and repeat them in
// the three blocks above, so any colour-select page shows the same colours.
Rgb6 standard_dac(int reg) {
    return ega_colour(reg & 63);
}

// The machine starts in the text mode, as a PC leaves its BIOS.
const bool adapter_powered_on = (video_set_mode(MODE_TEXT), true);

// Returns the number of rows drawn, which depends on the mode; out needs room for that many rows
// of SCREEN_WIDTH pixels.
int render_frame(uint32_t* out) {
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = rgb_of(i);
    if (adapter.mode == MODE_GRAPHICS) {
        for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
            out[i] = colours[adapter.pixels[i] & 15];
        return SCREEN_HEIGHT;
    }
    const auto& font = bios_font();
    const TextScreen& t = adapter.text;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLUMNS; ++col) {
            uint16_t cell = t.cells[row * TEXT_COLUMNS + col];
            // Cell 0x1F41 is character 0x41 in colour 15 on colour 1. All four upper bits select
            // the background, so none is left for blinking.
            uint32_t fg = colours[(cell >> 8) & 15];
            uint32_t bg = colours[(cell >> 12) & 15];
            const uint8_t* glyph = font[cell & 0xFF];
            // After a full row the cursor column matches no cell, so no cursor is drawn.
            bool cursor = t.cursor_visible && row == t.cursor_row && col == t.cursor_col;
            for (int y = 0; y < BIOS_FONT_HEIGHT; ++y) {
                uint8_t bits = glyph[y];
                // The cursor is the hardware's underline on the cell's two lowest rows.
                if (cursor && y >= BIOS_FONT_HEIGHT - 2) bits = 0xFF;
                uint32_t* p = out + (row * BIOS_FONT_HEIGHT + y) * SCREEN_WIDTH + col * 8;
                for (int x = 0; x < 8; ++x)
                    p[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
    }
    return TEXT_FRAME_HEIGHT;
}

}  // namespace pc
