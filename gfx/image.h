// Pictures with the 6-byte header (height, width, format), stored bottom row first, two pixels
// a byte: format 5 (plain, nibble 9 transparent), 4 (run-length) and 16 (32 x 32 with a mask);
// the drag image that follows the pointer; the built-in pictures of the user interface.
// All routines take the left x and the bottom row and draw upwards, clipped to the screen.
// None of them hides the pointer; their callers do.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t IMAGE_FORMAT_RLE = 4;
constexpr uint8_t IMAGE_FORMAT_PLAIN = 5;
constexpr uint8_t IMAGE_FORMAT_PLAIN_ALT = 7;  // drawn like 5 where a caller accepts it
constexpr uint8_t IMAGE_FORMAT_MASKED = 16;
constexpr size_t IMAGE_HEADER = 6;
constexpr size_t IMAGE_MASKED_SIZE = 646;  // header, 512 bytes of pixels, 128 of mask
// For pictures whose record length the caller does not know (the built-in ones).
constexpr size_t IMAGE_SIZE_UNCHECKED = static_cast<size_t>(-1);

int image_height(const uint8_t* image);
int image_width(const uint8_t* image);
uint8_t image_format(const uint8_t* image);

// The bytes of the whole record at image (header and pixel data), or 0 when it does not lie
// whole inside size bytes (a real bound, not IMAGE_SIZE_UNCHECKED) or its format is none of
// 4, 5, 7 and 16. A run-length record ends with the zero that follows its last row's zero.
size_t image_record_length(const uint8_t* image, size_t size);

// Each stops at the end of the record's size bytes, so a damaged record draws what it holds.
void draw_image(int x, int bottom, const uint8_t* image, size_t size = IMAGE_SIZE_UNCHECKED);
void draw_image_any_x(int x, int bottom, const uint8_t* image, size_t size = IMAGE_SIZE_UNCHECKED);
void draw_image_rle(int x, int bottom, const uint8_t* image, size_t size = IMAGE_SIZE_UNCHECKED);
void draw_icon_masked(int x, int bottom, const uint8_t* image, size_t size = IMAGE_SIZE_UNCHECKED);
// 4 run-length, 5 at the exact x (draw_image_any_x), 16 masked; other codes draw nothing.
void draw_image_by_format(int format, int x, int bottom, const uint8_t* image,
                          size_t size = IMAGE_SIZE_UNCHECKED);

// The 40 x 32 block under the drag image: 640 bytes, colour bit 3, 2, 1, 0, each 32 rows of 5
// bytes, bottom row first.
constexpr size_t DRAG_BLOCK_SIZE = 640;

struct DragState {
    int drag_x, drag_y;    // pointer position the image was last drawn at
    int drag_block_pos;    // bottom row * 80 + byte column of the saved block
    bool drag_block_held;  // a block is saved (so position 0 is a real position)
    bool drag_redraw;      // drag_show draws the image again
    bool drag_running;     // set by the dragging code while a drag is under way
    uint8_t* drag_block;   // where the block is kept (in the shared work buffer)
    bool operator==(const DragState&) const = default;
};
extern DragState drag_state;

void reset_drag_state();
// Puts the last block back (while the drag runs), saves the block at the pointer and draws the
// image there, its bottom row at mouse_y. The block is kept in block_buffer.
void drag_move(uint8_t* block_buffer, const uint8_t* image);
// Puts the saved block back where it was taken, whatever drag_x and drag_y say by now.
void drag_hide(bool again);
// Only after drag_hide(true): saves the block at (drag_x, drag_y) and draws the image there.
void drag_show(const uint8_t* image);

enum BuiltinPicture : uint8_t {
    PICTURE_CORNER_TOP_LEFT,
    PICTURE_CORNER_TOP_RIGHT,
    PICTURE_CORNER_BOTTOM_LEFT,
    PICTURE_CORNER_BOTTOM_RIGHT,
    PICTURE_FLOPPY,
    PICTURE_HARD_DISK,
    PICTURE_CHECK_MARK,
    PICTURE_BALLOON_LEFT,
    PICTURE_BALLOON_RIGHT,
    PICTURE_BALLOON_TAIL,
    PICTURE_STOP,
    PICTURE_X,
    BUILTIN_PICTURE_COUNT
};

// The format 5 record of a built-in picture; its name in the picture source.
const uint8_t* builtin_picture(BuiltinPicture which);
const char* builtin_picture_name(BuiltinPicture which);
