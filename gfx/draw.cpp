/*
 * Draws lines, fills and inversions straight into a screen of one byte per pixel, and saves and
 * restores screen areas. The fills and lines end in span or plot, which clip, keep the low four
 * bits of the colour and obey the shared combine mode. Saved areas are packed as four bit planes,
 * and restore_area unpacks them in the same order. Window and menu saves use separate buffers,
 * with position and validity kept in save_under between the save and its restore.
 */
#include "gfx/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dos/bytes.h"
#include "dos/memory.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "platform/video.h"

// Row addresses are y * SCREEN_W throughout, so a different adapter width would skew the picture.
static_assert(SCREEN_W == pc::SCREEN_WIDTH && SCREEN_H == pc::SCREEN_HEIGHT,
              "the shell's screen size is the adapter's");

DrawState draw_state;
SaveUnderState save_under;

namespace {

uint8_t* screen() {
    return pc::video().pixels;
}

// Rounds down where plain division rounds toward zero: -1 gives -1 and not 0, -8 gives -1, -9
// gives -2. An area that starts left of the screen thus gets the right byte column.
int floor_div8(int v) {
    return v >= 0 ? v / 8 : -((7 - v) / 8);
}

// Row y from x1 to x2 (x1 <= x2), clipped, in the current combine mode.
void span(int x1, int x2, int y, uint8_t colour) {
    if (y < 0 || y >= SCREEN_H) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, SCREEN_W - 1);
    if (x1 > x2) return;
    uint8_t* row = screen() + y * SCREEN_W;
    colour &= 15;
    if (draw_state.combine == COMBINE_XOR) {
        for (int x = x1; x <= x2; ++x)
            row[x] ^= colour;
    } else {
        std::memset(row + x1, colour, static_cast<size_t>(x2 - x1 + 1));
    }
}

void plot(int x, int y, uint8_t colour) {
    if (x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return;
    uint8_t& p = screen()[y * SCREEN_W + x];
    if (draw_state.combine == COMBINE_XOR)
        p ^= colour & 15;
    else
        p = colour & 15;
}

// Low byte first, as restore_area reads it back.
void put16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// The eight pixels of byte column col in row y as one plane byte (bit 7 leftmost); bytes off
// the screen read as colour 0.
uint8_t plane_byte(int col, int y, int plane) {
    if (col < 0 || col >= BYTE_COLUMNS || y < 0 || y >= SCREEN_H) return 0;
    const uint8_t* p = screen() + y * SCREEN_W + col * 8;
    uint8_t b = 0;
    // The leftmost pixel goes in first and ends up in bit 7. A pixel of colour 5 (binary 0101)
    // gives a 1 in planes 0 and 2 and a 0 in planes 1 and 3.
    for (int i = 0; i < 8; ++i)
        b = static_cast<uint8_t>(b << 1 | ((p[i] >> plane) & 1));
    return b;
}

// Changes one bit of each of the eight pixels, so the full colour is back only after a call for
// each of the four planes.
void set_plane_byte(int col, int y, int plane, uint8_t bits) {
    if (col < 0 || col >= BYTE_COLUMNS || y < 0 || y >= SCREEN_H) return;
    uint8_t* p = screen() + y * SCREEN_W + col * 8;
    const uint8_t mask = static_cast<uint8_t>(1 << plane);
    for (int i = 0; i < 8; ++i) {
        if (bits & (0x80 >> i))
            p[i] |= mask;
        else
            p[i] &= static_cast<uint8_t>(~mask);
    }
}

}  // namespace

void reset_draw_state() {
    draw_state = DrawState{0, COMBINE_REPLACE};
    save_under = SaveUnderState{};
}

// Replaces whatever claim stood before. Once another user has claimed the buffer,
// restore_under_window draws nothing.
void claim_work_buffer(WorkBufferUser user) {
    save_under.work_user = user;
}

void clear_screen(uint8_t colour) {
    std::memset(screen(), colour & 15, static_cast<size_t>(SCREEN_W) * SCREEN_H);
}

// Columns are eight pixels wide but y counts single rows, and both ends are included: columns 2 to
// 3 cover x 16 to 31.
void fill_cells(int col1, int y1, int col2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        span(8 * col1, 8 * col2 + 7, y, colour);
}

// The two y values may come in either order, but x1 beyond x2 draws nothing.
void fill_rect(int x1, int y1, int x2, int y2, uint8_t colour) {
    if (x1 > x2) return;
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), SCREEN_H - 1);
    for (int y = top; y <= bottom; ++y)
        span(x1, x2, y, colour);
}

void hline(int x1, int y, int x2) {
    span(std::min(x1, x2), std::max(x1, x2), y, draw_state.line_colour);
}

void vline(int x, int y1, int y2) {
    if (x < 0 || x >= SCREEN_W) return;
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), SCREEN_H - 1);
    for (int y = top; y <= bottom; ++y)
        plot(x, y, draw_state.line_colour);
}

void rect_outline(int x1, int y1, int x2, int y2, uint8_t colour) {
    // hline and vline take their colour from draw_state, so the caller's line colour is put aside
    // and set back at the end.
    const uint8_t previous = draw_state.line_colour;
    draw_state.line_colour = colour;
    hline(x1, y1, x2);
    vline(x1, y1, y2);
    hline(x1, y2, x2);
    vline(x2, y1, y2);
    draw_state.line_colour = previous;
}

// Each side stops one pixel short of its corners, which keep what was on the screen. The line
// colour stays 0 afterwards.
void frame_rounded(int x1, int y1, int x2, int y2) {
    draw_state.line_colour = 0;
    hline(x1 + 1, y1, x2 - 1);
    vline(x1, y1 + 1, y2 - 1);
    hline(x1 + 1, y2, x2 - 1);
    vline(x2, y1 + 1, y2 - 1);
}

void dotted_hline(int x1, int y, int x2) {
    if (y < 0 || y >= SCREEN_H) return;
    int from = std::max(std::min(x1, x2), 0);
    const int to = std::min(std::max(x1, x2), SCREEN_W - 1);
    // Dots fall on even x only, whatever the start: from 5 to 10 they are at 6, 8 and 10.
    from += from & 1;
    for (int x = from; x <= to; x += 2)
        plot(x, y, draw_state.line_colour);
}

// Unlike dotted_hline, the dots count from the upper end, not from even positions: 10 to 15 gives
// 10, 12 and 14, while 10 to 14 gives only 10 and 12.
void dotted_vline(int x, int y1, int y2) {
    const int m = std::min(y1, y2);
    const int n = (std::abs(y2 - y1) + 1) / 2;
    for (int k = 0; k < n; ++k)
        plot(x, m + 2 * k, draw_state.line_colour);
}

// The horizontal sides leave out the corner columns, so that the vertical sides do not flip those
// pixels a second time. On return the line colour is 15 and the combine mode COMBINE_REPLACE,
// whatever they were before.
void xor_dotted_rect(int x1, int y1, int x2, int y2) {
    draw_state.line_colour = 15;
    draw_state.combine = COMBINE_XOR;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, SCREEN_W - 1);
    dotted_hline(x1 + 1, y1, x2 - 1);
    dotted_hline(x1 + 1, y2, x2 - 1);
    dotted_vline(x1, y1, y2);
    dotted_vline(x2, y1, y2);
    draw_state.combine = COMBINE_REPLACE;
}

// Two outlines, the second one pixel outside the first: x 20 and w 10 give 20 to 29 and 19 to 30.
// A second call with the same values flips the same pixels back and so removes the band. The
// pointer is left hidden.
void rubber_band(int x, int y, int w, int h) {
    hide_pointer();
    xor_dotted_rect(x, y, x + w - 1, y + h - 1);
    xor_dotted_rect(x - 1, y - 1, x + w, y + h);
}

// Column and width count bytes of eight pixels, bottom and rows count pixel rows, and the block
// grows upward. Column 2, bottom 31, width 3 and 16 rows cover x 16 to 39 and y 16 to 31. Colour c
// becomes 15 - c whatever the combine mode, so a second call undoes the first.
void invert_block(int col, int bottom, int width, int rows) {
    if (col > BYTE_COLUMNS - 1 || bottom < 0 || width < 1 || rows < 1) return;
    const int x1 = std::max(col, 0) * 8;
    const int x2 = std::min(col + width - 1, BYTE_COLUMNS - 1) * 8 + 7;
    const int top = std::max(bottom - rows + 1, 0);
    const int last = std::min(bottom, SCREEN_H - 1);
    for (int y = top; y <= last; ++y) {
        uint8_t* row = screen() + y * SCREEN_W;
        for (int x = x1; x <= x2; ++x)
            row[x] ^= 15;
    }
}

// The cleared area lies one pixel to the right of x: two cells from x 0 clear 1 to 16.
void clear_text_span(int x, int y, int cells) {
    if (cells < 1) return;
    fill_rect(x + 1, y, x + 8 * cells, y + 15, text_state.text_bg);
}

size_t save_area(int x1, int top, int x2, int bottom, uint8_t* buffer, size_t buffer_size) {
    // The pixel width rounded up to whole bytes: x 16 to 23 gives 1 and x 16 to 24 gives 2. An x2
    // left of x1 gives less than 1 and is refused below.
    const int bytes_per_row = (x2 - x1 + 8) / 8;
    const int rows = std::abs(bottom - top) + 1;
    if (buffer == nullptr || bytes_per_row < 1 || bytes_per_row > 0xFFFF || rows > 0xFFFF) return 0;
    const size_t size = saved_area_size(bytes_per_row, rows);
    if (size > buffer_size) return 0;
    put16(buffer, rows);
    put16(buffer + 2, bytes_per_row);
    // restore_area refuses a buffer in which this byte is not 3.
    buffer[4] = 3;
    const int col0 = floor_div8(x1);
    // Rows are stored from the lowest upward, so restoring needs only the bottom row as its
    // anchor.
    const int lowest = std::max(top, bottom);
    uint8_t* out = buffer + SAVED_AREA_HEADER;
    for (int r = 0; r < rows; ++r) {
        const int y = lowest - r;
        for (int plane = 3; plane >= 0; --plane)
            for (int c = 0; c < bytes_per_row; ++c)
                *out++ = plane_byte(col0 + c, y, plane);
    }
    return size;
}

bool restore_area(int x1, int bottom, const uint8_t* buffer, size_t buffer_size) {
    if (buffer == nullptr || buffer_size < SAVED_AREA_HEADER) return false;
    const int rows = read_u16(buffer);
    const int bytes_per_row = read_u16(buffer + 2);
    // The size comes from the buffer's own header, so it is checked against the real buffer before
    // any data is read.
    if (buffer[4] != 3 || saved_area_size(bytes_per_row, rows) > buffer_size) return false;
    const int col0 = floor_div8(x1);
    const uint8_t* in = buffer + SAVED_AREA_HEADER;
    for (int r = 0; r < rows; ++r) {
        const int y = bottom - r;
        for (int plane = 3; plane >= 0; --plane)
            for (int c = 0; c < bytes_per_row; ++c)
                set_plane_byte(col0 + c, y, plane, *in++);
    }
    return true;
}

bool save_under_window(int left, int top, int right, int bottom) {
    hide_pointer();
    const int x1 = 8 * left;
    // Reaches one pixel past the right cell, which adds a byte column: left 2 and right 10 give x
    // 16 to 88, or 10 bytes instead of 9. At the last column there is no further one to add.
    const int x2 = right >= BYTE_COLUMNS - 1 ? SCREEN_W - 1 : 8 * right + 8;
    const int y1 = 16 * top;
    const int y2 = 16 * bottom + 15;
    if (save_area(x1, y1, x2, y2, memory_blocks.work_buffer,
                  memory_blocks.work_buffer ? WORK_BUFFER_SIZE : 0) == 0) {
        // An earlier window save is given up too, so that a later restore does not paint the old
        // window's background. Another user's claim stands, since a failed save writes nothing to
        // the buffer.
        if (save_under.work_user == WORK_WINDOW_SAVE) save_under.work_user = WORK_NONE;
        return false;
    }
    save_under.work_user = WORK_WINDOW_SAVE;
    save_under.window_x = x1;
    save_under.window_bottom = y2;
    return true;
}

bool restore_under_window() {
    hide_pointer();
    wait_buttons_released();
    if (save_under.work_user != WORK_WINDOW_SAVE) return false;
    // Given up before restoring, so each save is restored at most once.
    save_under.work_user = WORK_NONE;
    return restore_area(save_under.window_x, save_under.window_bottom, memory_blocks.work_buffer,
                        WORK_BUFFER_SIZE);
}

bool save_under_menu(int x1, int top, int x2, int bottom) {
    if (memory_blocks.popup_save == nullptr) return false;
    save_under.menu_x = x1;
    // save_area takes top and bottom in either order, but restore_area needs the lower one.
    save_under.menu_bottom = std::max(top, bottom);
    hide_pointer();
    save_under.menu_saved =
        save_area(x1, top, x2, bottom, memory_blocks.popup_save, POPUP_SAVE_SIZE) != 0;
    return save_under.menu_saved;
}

void restore_under_menu() {
    hide_pointer();
    if (save_under.menu_saved)
        restore_area(save_under.menu_x, save_under.menu_bottom, memory_blocks.popup_save,
                     POPUP_SAVE_SIZE);
    // A second call then only hides the pointer.
    save_under.menu_saved = false;
}
