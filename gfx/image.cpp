/*
 * Decodes packed, run-length and masked pictures straight into the one-byte-per-pixel screen, and
 * moves a drag image over it without losing the background. The drawing routines turn nibbles into
 * pixels through plot, which does the clipping, so a picture may hang over a screen edge. The drag
 * routines share drag_state: a block of background is saved before the image is drawn and must be
 * put back before the next block is saved, or the old image would become part of the background.
 * Built-in pictures are looked up by name in the generated table.
 */
#include "gfx/image.h"

#include <algorithm>
#include <cstring>

#include "dos/bytes.h"
#include "dos/memory.h"
#include "gfx/assets.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "platform/video.h"

DragState drag_state;

namespace {

// In packed and run-length pictures this colour means leave the screen as it is, so they cannot
// paint colour 9.
constexpr uint8_t TRANSPARENT_NIBBLE = 9;
// Five bytes cover a 32-pixel image at any x: starting at bit 7 of its first byte it ends at pixel
// 7 + 32 = 39 of the 40 saved.
constexpr int DRAG_BLOCK_BYTES = 5;
constexpr int DRAG_BLOCK_ROWS = 32;

// Rounds down to a multiple of 8 for negative x too: 13 gives 8 and -3 gives -8, where plain
// division would round towards zero.
int floor8(int x) {
    return x >= 0 ? x & ~7 : -((-x + 7) & ~7);
}

void plot(int x, int y, uint8_t colour) {
    if (x < 0 || x >= SCREEN_W || y < 0 || y >= SCREEN_H) return;
    pc::video().pixels[y * SCREEN_W + x] = colour & 15;
}

void plot_nibble(int x, int y, uint8_t nibble) {
    if (nibble != TRANSPARENT_NIBBLE) plot(x, y, nibble);
}

size_t record_size(size_t size) {
    return size == IMAGE_SIZE_UNCHECKED ? SIZE_MAX : size;
}

// Packed rows of bytes_per_row bytes, bottom first; pixels_per_row nibbles drawn of each.
void draw_packed(int x, int bottom, const uint8_t* image, size_t size, int bytes_per_row,
                 int pixels_per_row, int rows) {
    if (image == nullptr || size < IMAGE_HEADER || bytes_per_row <= 0) return;
    // Only whole rows that the record holds are drawn: 106 bytes at 10 bytes a row leave (106 - 6)
    // / 10 = 10 rows, whatever height the header claims.
    const size_t available = (record_size(size) - IMAGE_HEADER) / bytes_per_row;
    rows = static_cast<int>(std::min<size_t>(rows, available));
    const uint8_t* data = image + IMAGE_HEADER;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* row = data + static_cast<size_t>(r) * bytes_per_row;
        const int y = bottom - r;
        // Rows run upwards, so once one is above the screen the rest are too; a row below the
        // screen is only skipped, because later ones may still be visible.
        if (y < 0) break;
        if (y >= SCREEN_H) continue;
        for (int p = 0; p < pixels_per_row; ++p) {
            const uint8_t b = row[p / 2];
            plot_nibble(x + p, y, p % 2 == 0 ? b >> 4 : b & 15);
        }
    }
}

// Falls back to the shared work buffer when no caller has supplied one, and remembers the choice
// so that save and restore use the same memory. The result is null if neither exists.
uint8_t* block_buffer() {
    if (drag_state.drag_block == nullptr) drag_state.drag_block = memory_blocks.work_buffer;
    return drag_state.drag_block;
}

// The 40 x 32 block whose bottom-left byte is at byte column col, row bottom.
void save_drag_block(int col, int bottom) {
    uint8_t* out = block_buffer();
    if (out == nullptr) return;
    // Claiming marks a window area saved in the work buffer as stale, since the block is about to
    // overwrite it. A separate buffer leaves that area valid.
    if (out == memory_blocks.work_buffer) claim_work_buffer(WORK_DRAG_IMAGE);
    const uint8_t* screen = pc::video().pixels;
    for (int plane = 3; plane >= 0; --plane)
        for (int r = 0; r < DRAG_BLOCK_ROWS; ++r)
            for (int c = 0; c < DRAG_BLOCK_BYTES; ++c) {
                const int y = bottom - r;
                const int bc = col + c;
                uint8_t bits = 0;
                // Bytes off the screen are stored as 0 instead of being left out, which keeps the
                // block at its fixed 640 bytes and lets the restore walk it in the same order.
                if (y >= 0 && y < SCREEN_H && bc >= 0 && bc < BYTE_COLUMNS) {
                    const uint8_t* p = screen + y * SCREEN_W + bc * 8;
                    for (int i = 0; i < 8; ++i)
                        bits = static_cast<uint8_t>(bits << 1 | ((p[i] >> plane) & 1));
                }
                *out++ = bits;
            }
    // Packs row and column into one number: with 80 byte columns, row 100 and column 12 give 8012,
    // which the restore splits again by remainder and division.
    drag_state.drag_block_pos = bottom * BYTE_COLUMNS + col;
    drag_state.drag_block_held = true;
}

// Rebuilds each pixel one colour bit at a time, in the plane, row and byte order of
// save_drag_block. Clearing the held flag at the end makes a second call do nothing, so an old
// block cannot overwrite newer drawing.
void restore_drag_block() {
    const uint8_t* in = block_buffer();
    if (in == nullptr || !drag_state.drag_block_held) return;
    const int col = drag_state.drag_block_pos % BYTE_COLUMNS;
    const int bottom = drag_state.drag_block_pos / BYTE_COLUMNS;
    uint8_t* screen = pc::video().pixels;
    for (int plane = 3; plane >= 0; --plane)
        for (int r = 0; r < DRAG_BLOCK_ROWS; ++r)
            for (int c = 0; c < DRAG_BLOCK_BYTES; ++c) {
                const uint8_t bits = *in++;
                const int y = bottom - r;
                const int bc = col + c;
                // The input pointer has already moved past this byte, so skipping it keeps the
                // rest of the block in step.
                if (y < 0 || y >= SCREEN_H || bc < 0 || bc >= BYTE_COLUMNS) continue;
                uint8_t* p = screen + y * SCREEN_W + bc * 8;
                const uint8_t mask = static_cast<uint8_t>(1 << plane);
                for (int i = 0; i < 8; ++i) {
                    if (bits & (0x80 >> i))
                        p[i] |= mask;
                    else
                        p[i] &= static_cast<uint8_t>(~mask);
                }
            }
    drag_state.drag_block_held = false;
}

// Indexed by BuiltinPicture, so the order must match that enum, and each string must match a name
// in the generated table.
const char* const PICTURE_NAMES[BUILTIN_PICTURE_COUNT] = {
    "corner_top_left", "corner_top_right", "corner_bottom_left", "corner_bottom_right",
    "floppy_drive",    "hard_disk",        "check_mark",         "balloon_left",
    "balloon_right",   "balloon_tail",     "stop_sign",          "close_x",
};

}  // namespace

int image_height(const uint8_t* image) {
    return read_u16(image);
}
int image_width(const uint8_t* image) {
    return read_u16(image + 2);
}
uint8_t image_format(const uint8_t* image) {
    return image[4];
}

// Measures a record without drawing it. A plain picture 33 wide and 32 high needs 17 bytes a row,
// so 6 + 32 * 17 = 550 bytes.
size_t image_record_length(const uint8_t* image, size_t size) {
    if (image == nullptr || size < IMAGE_HEADER) return 0;
    switch (image_format(image)) {
        case IMAGE_FORMAT_MASKED:
            return size >= IMAGE_MASKED_SIZE ? IMAGE_MASKED_SIZE : 0;
        case IMAGE_FORMAT_PLAIN:
        case IMAGE_FORMAT_PLAIN_ALT: {
            const uint64_t rows = image_height(image);
            const uint64_t need = IMAGE_HEADER + rows * ((image_width(image) + 1) / 2);
            return need <= size ? static_cast<size_t>(need) : 0;
        }
        case IMAGE_FORMAT_RLE: {
            // Rows of runs, each ended by a zero; a zero where a row would begin ends the
            // picture.
            size_t at = IMAGE_HEADER;
            bool row_start = true;
            while (at < size) {
                const uint8_t n = image[at];
                if (n == 0) {
                    ++at;
                    if (row_start) return at;
                    row_start = true;
                    continue;
                }
                row_start = false;
                // A count below 128 is followed by that many bytes, a larger one by a single
                // repeated byte. The data 2, a, b, 0, 0 moves from 6 to 9, then past both zeros to
                // a length of 11. A run that passes the end leaves the loop and gives 0.
                at += n >= 128 ? 2 : static_cast<size_t>(n) + 1;
            }
            return 0;
        }
        default:
            return 0;
    }
}

// The left edge drops to a byte boundary, so x = 13 draws from 8.
void draw_image(int x, int bottom, const uint8_t* image, size_t size) {
    if (image == nullptr || record_size(size) < IMAGE_HEADER) return;
    const int w = image_width(image);
    draw_packed(floor8(x), bottom, image, size, w / 2, w / 2 * 2, image_height(image));
}

// Keeps the exact x and draws at most 255 rows. An odd width uses half of the last byte: 33 pixels
// take 17 bytes and the final nibble is not drawn.
void draw_image_any_x(int x, int bottom, const uint8_t* image, size_t size) {
    if (image == nullptr || record_size(size) < IMAGE_HEADER) return;
    const int w = image_width(image);
    draw_packed(x, bottom, image, size, (w + 1) / 2, w, std::min(image_height(image), 255));
}

// The rows come from the data alone; the header's height and width are not consulted.
void draw_image_rle(int x, int bottom, const uint8_t* image, size_t size) {
    const size_t end = record_size(size);
    if (image == nullptr || end < IMAGE_HEADER) return;
    size_t at = IMAGE_HEADER;
    int y = bottom;
    while (at < end && image[at] != 0) {
        int px = x;
        while (at < end) {
            const uint8_t n = image[at++];
            if (n == 0) break;
            if (n < 128) {
                for (int i = 0; i < n && at < end; ++i, ++at) {
                    plot_nibble(px++, y, image[at] >> 4);
                    plot_nibble(px++, y, image[at] & 15);
                }
            } else {
                if (at >= end) return;
                const uint8_t b = image[at++];
                // A count of 130 repeats the byte 130 - 127 = 3 times, which is six pixels.
                for (int i = 0; i < n - 127; ++i) {
                    plot_nibble(px++, y, b >> 4);
                    plot_nibble(px++, y, b & 15);
                }
            }
        }
        --y;
    }
}

void draw_icon_masked(int x, int bottom, const uint8_t* image, size_t size) {
    if (image == nullptr || record_size(size) < IMAGE_MASKED_SIZE) return;
    const int left = floor8(x);
    const uint8_t* pixels = image + IMAGE_HEADER;
    const uint8_t* mask = pixels + 512;
    for (int r = 0; r < 32; ++r) {
        const int y = bottom - r;
        for (int p = 0; p < 32; ++p) {
            // A set mask bit keeps the screen pixel. For row 1, pixel 10, the mask is bit 0x20 of
            // byte 5 and the colour is the high nibble of byte 21. Nibble 9 is an ordinary colour
            // here because plot is called directly.
            if (mask[r * 4 + p / 8] & (0x80 >> (p % 8))) continue;
            const uint8_t b = pixels[r * 16 + p / 2];
            plot(left + p, y, p % 2 == 0 ? b >> 4 : b & 15);
        }
    }
}

void draw_image_by_format(int format, int x, int bottom, const uint8_t* image, size_t size) {
    switch (format) {
        case IMAGE_FORMAT_RLE:
            draw_image_rle(x, bottom, image, size);
            break;
        case IMAGE_FORMAT_PLAIN:
            draw_image_any_x(x, bottom, image, size);
            break;
        case IMAGE_FORMAT_MASKED:
            draw_icon_masked(x, bottom, image, size);
            break;
        default:
            break;
    }
}

// Forgets a held block without putting it back, and drops the buffer pointer so that the next save
// chooses its buffer again.
void reset_drag_state() {
    drag_state = DragState{};
}

// While a block is held, the same buffer must be passed again, because the restore reads from
// whichever buffer was set last. A null image still saves the background.
void drag_move(uint8_t* block, const uint8_t* image) {
    if (block != nullptr) drag_state.drag_block = block;
    const int col = mouse_state.mouse_x / 8;
    const int bottom = mouse_state.mouse_y;
    if (drag_state.drag_running && drag_state.drag_block_held) {
        // Erase and redraw right after a frame is shown, so the move does not tear.
        pc::video_wait_retrace();
        restore_drag_block();
    }
    save_drag_block(col, bottom);
    if (image != nullptr)
        draw_image_by_format(image_format(image), mouse_state.mouse_x, mouse_state.mouse_y, image);
}

// The pointer stays hidden afterwards; passing true arms one later drag_show.
void drag_hide(bool again) {
    hide_pointer();
    restore_drag_block();
    drag_state.drag_redraw = again;
}

void drag_show(const uint8_t* image) {
    if (!drag_state.drag_redraw) return;
    hide_pointer();
    save_drag_block(drag_state.drag_x / 8, drag_state.drag_y);
    if (image != nullptr)
        draw_image_by_format(image_format(image), drag_state.drag_x, drag_state.drag_y, image);
    // Disarms the redraw, so a repeated drag_show cannot save the image itself as background.
    drag_state.drag_redraw = false;
}

// Returns null for a number out of range or a name that the generated table lacks.
const uint8_t* builtin_picture(BuiltinPicture which) {
    if (which >= BUILTIN_PICTURE_COUNT) return nullptr;
    for (int i = 0; i < gfx_generated::picture_count; ++i)
        if (std::strcmp(gfx_generated::pictures[i].name, PICTURE_NAMES[which]) == 0)
            return gfx_generated::pictures[i].record;
    return nullptr;
}

const char* builtin_picture_name(BuiltinPicture which) {
    return which < BUILTIN_PICTURE_COUNT ? PICTURE_NAMES[which] : "";
}
