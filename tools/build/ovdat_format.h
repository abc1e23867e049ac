// Writing and reading picture libraries (OV.DAT) on the host: frames of colour numbers are
// encoded as run-length (4), plain (5) or masked 32 x 32 (16) records, laid out behind the
// header and the offset table, and read back from any file the way the shell reads it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dos/memory.h"
#include "files/picture_library.h"

namespace ovdat {

// The file's layout as the shell reads it.
constexpr int FRAMES = PICTURE_FRAMES;
constexpr int TABLE_ENTRIES = PICTURE_TABLE_ENTRIES;
constexpr uint32_t DATA_OFFSET = PICTURE_DATA_OFFSET;
constexpr uint32_t DATA_LIMIT = PICTURE_STORE_SIZE;  // what the shell reads of the data area
constexpr uint8_t TRANSPARENT = 255;

// One picture: colour numbers 0-15 or TRANSPARENT, top row first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return pixels.empty(); }
};

struct Library {
    int frames_per_slot = 4;
    std::vector<Frame> frames = std::vector<Frame>(FRAMES + 1);  // index 1 to 1024
};

// The encoding a frame needs: 16 when it uses colour 9 (only a 32 x 32 frame can), else the
// smaller of 4 and 5. Returns 0 with a message when the frame cannot be stored.
uint8_t choose_encoding(const Frame& frame, std::string& error);

// The whole record (header and pixel data) of a frame in the given encoding.
std::vector<uint8_t> encode_frame(const Frame& frame, uint8_t encoding);

// The file's bytes. Fails with a message when the data area would pass DATA_LIMIT or a frame
// cannot be encoded. `encodings` (when given) receives the encoding chosen per frame.
bool write_library(const Library& library, std::vector<uint8_t>& bytes, std::string& error,
                   std::vector<uint8_t>* encodings = nullptr);

// One frame's record as it lies in a file's data area.
struct StoredFrame {
    uint32_t offset = 0;
    uint8_t encoding = 0;
    std::vector<uint8_t> record;  // empty when the frame has no picture
};

struct StoredLibrary {
    int picture_count = 0;
    int frames_per_slot = 1;
    uint32_t data_size = 0;
    std::vector<StoredFrame> frames = std::vector<StoredFrame>(FRAMES + 1);
};

// Reads any file's bytes as the shell does: the table as far as it goes, at most DATA_LIMIT
// bytes of data, and only records that lie whole inside them.
StoredLibrary read_library(const std::vector<uint8_t>& bytes);

// Decodes a whole record; false for a record that is damaged or of an unknown encoding.
bool decode_record(const std::vector<uint8_t>& record, Frame& frame);

// The 16 colours as the shell shows them (6-bit components scaled to 8 bits), 0x00RRGGBB.
uint32_t shell_colour(int index);

// The palette colour nearest to an RGB value.
uint8_t nearest_colour(uint8_t r, uint8_t g, uint8_t b);

}  // namespace ovdat
