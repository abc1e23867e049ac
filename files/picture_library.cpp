/*
 * Loads a picture library into two shared memory blocks, the index for header and offsets and the
 * store for records, and answers lookups from them. Loading reads the parts in file order, clears
 * the entries whose record cannot be decoded, and only then works out the last frame, which
 * depends on the entries left. The lookups rely on that clearing and do not check a record again.
 */
#include "files/picture_library.h"

#include <cstdio>
#include <cstring>

#include "dos/bytes.h"
#include "dos/dos.h"
#include "dos/memory.h"
#include "files/ini.h"
#include "gfx/image.h"

PictureLibrary picture_library;
PictureErrorBox picture_error_box = nullptr;

namespace {

// The header takes the place of an entry 0, so frame 1 starts at byte 4. The frame is not checked
// here.
uint8_t* entry_at(int frame) {
    return memory_blocks.picture_index + 4 * frame;
}

// Reads up to count bytes; a failing read counts as the end of the file.
uint32_t read_some(int handle, uint8_t* buffer, uint32_t count) {
    uint32_t done = 0;
    if (dos_read(handle, buffer, count, done) != 0) return 0;
    return done;
}

// Whether the record at `offset` lies whole inside the data read and can be decoded.
bool record_fits(uint32_t offset) {
    const uint32_t size = picture_library.data_size;
    if (offset >= size) return false;
    return image_record_length(memory_blocks.picture_store + offset, size - offset) != 0;
}

// Clears every entry whose record is broken, so that it counts as a frame without a picture.
void check_records() {
    // For frame 1 an entry of 0 does not mean "no picture", so its state is kept in a flag instead
    // of by clearing the entry.
    picture_library.first_frame_ok = record_fits(picture_entry(1) & 0xFFFF);
    for (int frame = 2; frame <= PICTURE_FRAMES; ++frame) {
        uint32_t entry = picture_entry(frame);
        if (entry != 0 && !record_fits(entry & 0xFFFF)) std::memset(entry_at(frame), 0, 4);
    }
}

// Frame 1 is counted without a look at its entry. With a picture count of 3 and entries at frames
// 3 and 5, the count reaches 2 at frame 3 and 3 at frame 5, so last is 5. If fewer entries are
// left than the header promises, last is the highest one present.
void compute_last_frame() {
    int found = 1;
    int last = 1;
    for (int frame = 2; frame <= PICTURE_FRAMES && found < picture_library.picture_count; ++frame) {
        if (picture_entry(frame) != 0) {
            ++found;
            last = frame;
        }
    }
    picture_library.last_frame = last;
    picture_library.max_first_frame = last + picture_library.frames_per_slot;
}

}  // namespace

int load_picture_library(const char* path) {
    if (allocate_memory_blocks() != 0) return -1;
    int handle = -1;
    int error = dos_open(path, OPEN_READ, handle);
    if (error != 0) {
        if (picture_error_box != nullptr) {
            char text[FILE_ERROR_SIZE];
            std::snprintf(text, sizeof text, "%s, %s", dos_error_text(error), path);
            picture_error_box(text);
        }
        return -1;
    }

    uint8_t* index = memory_blocks.picture_index;
    std::memset(index, 0, PICTURE_INDEX_SIZE);
    // Cleared only after the open has succeeded; a file that ends before its data area then leaves
    // data_size at 0, and check_records finds no record that fits.
    picture_library = PictureLibrary{};

    uint32_t got = read_some(handle, index, PICTURE_HEADER_SIZE);
    if (got == PICTURE_HEADER_SIZE) {
        // The table: entries 1 to 1025 into the index, the reserved rest skipped.
        uint32_t kept = PICTURE_INDEX_SIZE - PICTURE_HEADER_SIZE;
        uint32_t table = read_some(handle, index + PICTURE_HEADER_SIZE, kept);
        if (table == kept) {
            // Four entries, 16 bytes, must be read past to reach the data area at 4 + 4 * 1029 =
            // 4120.
            uint8_t skipped[4 * (PICTURE_TABLE_ENTRIES - PICTURE_INDEX_ENTRIES)];
            if (read_some(handle, skipped, sizeof skipped) == sizeof skipped) {
                uint8_t* store = memory_blocks.picture_store;
                uint32_t data = read_some(handle, store, PICTURE_READ_CHUNK);
                // A short first chunk already means the end of the file, so only a full one is
                // followed by a second read, bounded by the room left in the store.
                if (data == PICTURE_READ_CHUNK) {
                    data += read_some(handle, store + data,
                                      static_cast<uint32_t>(PICTURE_STORE_SIZE) - data);
                }
                picture_library.data_size = data;
            }
        }
    }
    dos_close(handle);

    picture_library.picture_count = read_u16(index);
    picture_library.frames_per_slot = index[2] == 0 ? 1 : index[2];
    check_records();
    if (picture_library.picture_count != 0) compute_last_frame();
    return picture_library.picture_count;
}

int first_frame(int slot) {
    return slot * picture_library.frames_per_slot + 1;
}

int frames_in_slot(int slot) {
    int f = picture_library.frames_per_slot;
    // Keeps the whole slot within the frames: with 3 frames per slot the limit is (1024 - 3) / 3 =
    // 340, whose frames are 1021 to 1023. The test for f < 1 must come before the division.
    if (slot < 0 || f < 1 || slot > (PICTURE_FRAMES - f) / f) return 0;
    int first = first_frame(slot);
    int count = 0;
    // Frame 1 counts as present even when it cannot be drawn; any other empty entry ends the
    // count, whatever follows it.
    while (count < f && (first + count == 1 || picture_entry(first + count) != 0))
        ++count;
    return count;
}

int last_frame() {
    return picture_library.last_frame;
}

int max_first_frame() {
    return picture_library.max_first_frame;
}

uint32_t picture_entry(int frame) {
    if (memory_blocks.picture_index == nullptr || frame < 1 || frame > PICTURE_FRAMES) return 0;
    return read_u32(entry_at(frame));
}

const uint8_t* picture_record(int frame) {
    if (frame < 1 || frame > PICTURE_FRAMES || memory_blocks.picture_store == nullptr) {
        return nullptr;
    }
    uint32_t entry = picture_entry(frame);
    if (frame == 1 ? !picture_library.first_frame_ok : entry == 0) return nullptr;
    return memory_blocks.picture_store + (entry & 0xFFFF);
}

size_t picture_record_size(int frame) {
    if (picture_record(frame) == nullptr) return 0;
    // Cannot wrap below zero, as a frame that has a record passed the offset check against
    // data_size when loading.
    return picture_library.data_size - (picture_entry(frame) & 0xFFFF);
}
