// Drawing primitives on the 640 x 480, 16-colour screen: filled rectangles, lines, outlines,
// dotted exclusive-or lines for rubber bands, inverted blocks, and saved screen areas.
// Every primitive clips to the screen; nothing is ever written outside it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/screen.h"

enum CombineMode : uint8_t { COMBINE_REPLACE = 0, COMBINE_XOR = 1 };

struct DrawState {
    uint8_t line_colour;  // colour of hline, vline and the dotted lines
    CombineMode combine;  // how single-colour drawing meets the screen
    bool operator==(const DrawState&) const = default;
};
extern DrawState draw_state;

// Who last wrote into the shared work buffer (dos/memory.h). A saved window area is put back
// only while the buffer still holds it.
enum WorkBufferUser : uint8_t {
    WORK_NONE = 0,
    WORK_WINDOW_SAVE,  // save_under_window
    WORK_DRAG_IMAGE,   // the block under a dragged image
    WORK_FILE_READ,    // a file read buffer
    WORK_ARCHIVE,      // archive listings
    WORK_TREE,         // the tree window
};

struct SaveUnderState {
    WorkBufferUser work_user;  // last user of the shared work buffer
    int window_x;              // left pixel and bottom row of the saved window area
    int window_bottom;
    int menu_x;  // left pixel and bottom row of the saved menu area
    int menu_bottom;
    bool menu_saved;
    bool operator==(const SaveUnderState&) const = default;
};
extern SaveUnderState save_under;

// Resets the drawing state and forgets any saved areas (at each start of the shell).
void reset_draw_state();

// Takes the shared work buffer for another use; a window area saved in it is then stale.
void claim_work_buffer(WorkBufferUser user);

void clear_screen(uint8_t colour);
void fill_cells(int col1, int y1, int col2, int y2, uint8_t colour);
void fill_rect(int x1, int y1, int x2, int y2, uint8_t colour);
void hline(int x1, int y, int x2);
void vline(int x, int y1, int y2);
void rect_outline(int x1, int y1, int x2, int y2, uint8_t colour);
void frame_rounded(int x1, int y1, int x2, int y2);  // leaves line_colour 0
void dotted_hline(int x1, int y, int x2);
void dotted_vline(int x, int y1, int y2);
void xor_dotted_rect(int x1, int y1, int x2, int y2);  // leaves line_colour 15
void rubber_band(int x, int y, int w, int h);
void invert_block(int col, int bottom, int width, int rows);
void clear_text_span(int x, int y, int cells);  // in the current text background

// Saved areas: 16-bit rows, 16-bit bytes per row per plane, the byte 3, a reserved byte, then
// the rows from the bottom up, each as four runs of bytes for colour bits 3, 2, 1, 0.
constexpr size_t SAVED_AREA_HEADER = 6;
constexpr size_t saved_area_size(int bytes_per_row, int rows) {
    return SAVED_AREA_HEADER + 4 * static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows);
}

// Copies byte columns x1 div 8 onwards, (x2 - x1 + 8) div 8 bytes a row, rows top ... bottom.
// Returns the bytes written, or 0 (writing nothing) when the area does not fit the buffer or
// is empty. Bytes of the area off the screen are saved as colour 0.
size_t save_area(int x1, int top, int x2, int bottom, uint8_t* buffer, size_t buffer_size);
// Writes a saved area back with its bottom row at y = bottom and its left byte at x1 div 8.
// Returns false, changing nothing, when the block is damaged or larger than buffer_size.
bool restore_area(int x1, int bottom, const uint8_t* buffer, size_t buffer_size);

// Save-under of dialogs (in the shared work buffer) and of the window-control menu (in the
// pop-up save area). Cells for windows, pixels for menus. The window code adds
// save_under_current_window on top, with its own geometry.
bool save_under_window(int left, int top, int right, int bottom);
// Puts the saved window area back, once; false when the buffer no longer holds it.
bool restore_under_window();
bool save_under_menu(int x1, int top, int x2, int bottom);
void restore_under_menu();
