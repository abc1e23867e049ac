// OV.DAT, the picture library: a header, a table of frame offsets and a data area of picture
// records (in the format of gfx/image.h). The header and entries 1 to 1025 live in the picture
// index block, the data area in the picture store block (dos/memory.h). A slot s covers frames
// s * F + 1 to s * F + F.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PICTURE_FRAMES = 1024;         // frames 1 to 1024 carry pictures
constexpr int PICTURE_TABLE_ENTRIES = 1029;  // entries in the file's offset table
constexpr int PICTURE_INDEX_ENTRIES = 1025;  // entries kept in the index block
constexpr uint32_t PICTURE_HEADER_SIZE = 4;
constexpr uint32_t PICTURE_DATA_OFFSET = 4120;  // header and table
constexpr uint32_t PICTURE_READ_CHUNK = 32768;

struct PictureLibrary {
    int picture_count;    // from the header; 0 when nothing is loaded
    int frames_per_slot;  // F; a 0 in the file counts as 1
    int last_frame;       // entry of the picture-count-th picture
    int max_first_frame;  // last_frame + F: the icon dialog offers no slot beyond it
    uint32_t data_size;   // bytes of the data area read into the store
    bool first_frame_ok;  // entry 1 is "present" by its position; this says it can be drawn
    bool operator==(const PictureLibrary&) const = default;
};

extern PictureLibrary picture_library;

// Shows the text of a failed open to the user (a kind 4 message box). The shell points it at
// its message box once the toolkit can draw; while it is unset the failure is only returned.
using PictureErrorBox = void (*)(const char* text);
extern PictureErrorBox picture_error_box;

// Reads OV.DAT into the index and the store. Returns the picture count (0 for none), or -1
// when the file cannot be opened (after the error box "%s, %s": error text, path) or when the
// memory blocks cannot be had. Frames whose records do not lie whole inside the data read,
// or whose encoding is not one of 4, 5, 7 and 16, are cleared: they have no picture.
int load_picture_library(const char* path);

int first_frame(int slot);     // slot * F + 1
int frames_in_slot(int slot);  // consecutive present frames from the first, at most F
int last_frame();
int max_first_frame();

// The frame's table entry (its store offset in the low 16 bits); 0 for none or out of range.
uint32_t picture_entry(int frame);

// The frame's record in the picture store, or nullptr when the frame has no picture.
const uint8_t* picture_record(int frame);

// The bytes from the frame's record to the end of the data read (0 without a picture): the
// bound to hand to the drawing routines.
size_t picture_record_size(int frame);
