#include "archive/lzh_reader.h"

#include <cstdint>

#include "archive/archive_bytes.h"
#include "dos/dos.h"
#include "dos/memory.h"
#include "filemgr/entry_table.h"
#include "gfx/draw.h"

namespace {

constexpr uint32_t FIXED_HEADER_SIZE = 22;  // up to and with the name length
constexpr uint32_t AFTER_NAME_SIZE = 5;     // CRC-16, system byte, first extended header size
constexpr int64_t TAIL_SIZE = 34;           // a header starting this near the end is not read
constexpr uint32_t NAME_BUFFER_SIZE = 256;  // the name length is one byte: every name fits

// Where the walk keeps its data in the shared work buffer.
constexpr size_t HEADER_OFFSET = 0;
constexpr size_t NAME_OFFSET = HEADER_OFFSET + FIXED_HEADER_SIZE;
static_assert(NAME_OFFSET + NAME_BUFFER_SIZE <= WORK_BUFFER_SIZE);

// The member name without its directory part, cut to 12 characters. A NUL byte ends the name.
void make_entry(int slot, const char* name, const uint8_t* header) {
    const char* base = name;
    for (const char* c = name; *c != '\0'; ++c) {
        if (is_path_separator(*c)) base = c + 1;
    }
    int length = 0;
    while (length < ENTRY_NAME_SIZE - 1 && base[length] != '\0') {
        entries.name[slot][length] = base[length];
        ++length;
    }
    entries.name[slot][length] = '\0';
    entries.size[slot] = read_u32(header + 11);
    set_entry_date(slot, read_u16(header + 17));
    entries.kind[slot] = KIND_OTHER;
    entries.read_only_mark[slot] = ' ';
    entries.tag[slot] = TAG_NONE;
    entries.drive_number[slot] = 0;
}

int walk_headers(int handle, int64_t limit) {
    uint8_t* header = memory_blocks.work_buffer + HEADER_OFFSET;
    char* name = reinterpret_cast<char*>(memory_blocks.work_buffer + NAME_OFFSET);
    int count = 0;
    int64_t position = 0;
    do {
        int64_t reached = 0;
        uint32_t done = 0;
        if (dos_seek(handle, position, SEEK_FROM_START, reached) != DOS_OK) break;
        if (dos_read(handle, header, FIXED_HEADER_SIZE, done) != DOS_OK ||
            done != FIXED_HEADER_SIZE) {
            break;
        }
        if (header[0] == 0) break;  // the end mark
        uint32_t name_length = header[21];
        if (dos_read(handle, name, name_length, done) != DOS_OK || done != name_length) break;
        name[name_length] = '\0';
        make_entry(count, name, header);
        ++count;
        // Every term is unsigned and the sum is taken in 64 bits, so each header moves the
        // position forward by at least 27 bytes: the walk always reaches the limit.
        position += FIXED_HEADER_SIZE + name_length + AFTER_NAME_SIZE + read_u32(header + 7);
    } while (position < limit && count < ENTRY_SLOTS);
    return count;
}

}  // namespace

int list_lzh_archive(const char* archive_name) {
    int handle = 0;
    if (dos_open(archive_name, OPEN_READ, handle) != DOS_OK) return LZH_CANNOT_OPEN;
    int64_t length = 0;
    int count = 0;
    if (dos_seek(handle, 0, SEEK_FROM_END, length) == DOS_OK && length - TAIL_SIZE >= 1) {
        claim_work_buffer(WORK_ARCHIVE);  // a window area saved there is lost now
        count = walk_headers(handle, length - TAIL_SIZE);
    }
    dos_close(handle);
    return count;
}
