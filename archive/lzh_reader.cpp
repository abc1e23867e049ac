#include "archive/lzh_reader.h"

#include <cstdint>

#include "archive/archive_bytes.h"
#include "dos/dos.h"
#include "dos/memory.h"
#include "filemgr/entry_table.h"
#include "gfx/draw.h"

namespace {

constexpr uint32_t FIXED_HEADER_SIZE = 22;  // levels 0 and 1: up to and with the name length
constexpr uint32_t LEVEL_2_BASE_SIZE = 26;  // up to and with the first extended header's size
constexpr int LEVEL_OFFSET = 20;
constexpr uint8_t EXTENDED_FILE_NAME = 1;
constexpr uint32_t EXTENDED_MIN_SIZE = 3;  // the type byte and the next header's size
constexpr int64_t TAIL_SIZE = 34;          // a header starting this near the end is not read
constexpr uint32_t NAME_PIECE_SIZE = 256;  // a name is read in pieces of this size

// Where the walk keeps its data in the shared work buffer.
constexpr size_t HEADER_OFFSET = 0;
constexpr size_t PIECE_OFFSET = HEADER_OFFSET + LEVEL_2_BASE_SIZE;
static_assert(PIECE_OFFSET + NAME_PIECE_SIZE <= WORK_BUFFER_SIZE);

// A member's name as the listing keeps it: what follows the last separator, cut to 12
// characters. A NUL byte ends the name.
struct MemberName {
    char text[ENTRY_NAME_SIZE];
    int length;
    bool ended;
};

void take_name_piece(MemberName& name, const char* piece, uint32_t size) {
    for (uint32_t i = 0; i < size && !name.ended; ++i) {
        const char c = piece[i];
        if (c == '\0') {
            name.ended = true;
        } else if (is_path_separator(c)) {
            name.length = 0;
        } else if (name.length < ENTRY_NAME_SIZE - 1) {
            name.text[name.length++] = c;
        }
    }
    name.text[name.length] = '\0';
}

// Reads `size` name bytes from the file's position in pieces, so that a name of any length
// is consumed whole. False when the file ends first.
bool read_name(int handle, uint32_t size, MemberName& name) {
    char* piece = reinterpret_cast<char*>(memory_blocks.work_buffer + PIECE_OFFSET);
    while (size > 0) {
        const uint32_t wanted = size < NAME_PIECE_SIZE ? size : NAME_PIECE_SIZE;
        uint32_t done = 0;
        if (dos_read(handle, piece, wanted, done) != DOS_OK || done != wanted) return false;
        take_name_piece(name, piece, done);
        size -= done;
    }
    return true;
}

bool read_at(int handle, int64_t position, void* buffer, uint32_t size) {
    int64_t reached = 0;
    uint32_t done = 0;
    return dos_seek(handle, position, SEEK_FROM_START, reached) == DOS_OK &&
           dos_read(handle, buffer, size, done) == DOS_OK && done == size;
}

// One member header read: the name, the sizes and date, and how far the next header lies.
struct Member {
    MemberName name;
    uint32_t size;
    uint16_t date;
    int64_t step;
};

// Levels 0 and 1: the name follows the fixed fields; the header's size byte does not count
// itself and the checksum, and a level-1 packed size also counts its extended headers.
bool read_level_0_or_1(int handle, const uint8_t* header, Member& member) {
    const uint32_t name_length = header[21];
    const int64_t header_length = header[0] + 2;
    if (header_length < FIXED_HEADER_SIZE + name_length) return false;
    if (!read_name(handle, name_length, member.name)) return false;
    member.date = read_u16(header + 17);
    member.step = header_length + read_u32(header + 7);
    return true;
}

// Level 2: the 16-bit total header size comes first and the packed size counts the data
// only; the name is in the extended header of type 1 (the directory, type 2, is not listed),
// and the time is a host time stamp.
bool read_level_2(int handle, int64_t position, uint8_t* header, Member& member) {
    const uint32_t header_length = read_u16(header);
    if (header_length < LEVEL_2_BASE_SIZE) return false;
    if (!read_at(handle, position + FIXED_HEADER_SIZE, header + FIXED_HEADER_SIZE,
                 LEVEL_2_BASE_SIZE - FIXED_HEADER_SIZE))
        return false;
    const int64_t end = position + header_length;
    int64_t at = position + LEVEL_2_BASE_SIZE;
    uint32_t size = read_u16(header + LEVEL_2_BASE_SIZE - 2);
    while (size >= EXTENDED_MIN_SIZE && at + size <= end) {
        uint8_t type = 0;
        if (!read_at(handle, at, &type, 1)) return false;
        if (type == EXTENDED_FILE_NAME && !read_name(handle, size - EXTENDED_MIN_SIZE, member.name))
            return false;
        uint8_t next[2];
        if (!read_at(handle, at + size - 2, next, 2)) return false;
        at += size;
        size = read_u16(next);
    }
    member.date = dos_date_of_host_time(read_u32(header + 15));
    member.step = static_cast<int64_t>(header_length) + read_u32(header + 7);
    return true;
}

void make_entry(int slot, const Member& member) {
    for (int i = 0; i <= member.name.length; ++i)
        entries.name[slot][i] = member.name.text[i];
    entries.size[slot] = member.size;
    set_entry_date(slot, member.date);
    entries.kind[slot] = KIND_OTHER;
    entries.read_only_mark[slot] = ' ';
    entries.tag[slot] = TAG_NONE;
    entries.drive_number[slot] = 0;
}

// Each header is stepped over by its own size; a level the walk does not know, or a header
// too short for its own fields, ends it.
int walk_headers(int handle, int64_t limit) {
    uint8_t* header = memory_blocks.work_buffer + HEADER_OFFSET;
    int count = 0;
    int64_t position = 0;
    do {
        if (!read_at(handle, position, header, FIXED_HEADER_SIZE)) break;
        if (header[0] == 0) break;  // the end mark
        Member member{};
        member.size = read_u32(header + 11);
        bool read = false;
        switch (header[LEVEL_OFFSET]) {
            case 0:
            case 1:
                read = read_level_0_or_1(handle, header, member);
                break;
            case 2:
                read = read_level_2(handle, position, header, member);
                break;
            default:
                break;
        }
        if (!read) break;
        make_entry(count, member);
        ++count;
        position += member.step;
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
