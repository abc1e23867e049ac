#include "archive/zip_reader.h"

#include <cstring>

#include "archive/archive_bytes.h"
#include "archive/archive_message.h"
#include "dos/dos.h"
#include "dos/memory.h"
#include "filemgr/entry_table.h"
#include "gfx/draw.h"

namespace {

constexpr uint32_t END_RECORD_SIZE = 22;
constexpr uint32_t CENTRAL_HEADER_SIZE = 46;
constexpr uint8_t END_SIGNATURE[4] = {0x50, 0x4B, 0x05, 0x06};
constexpr uint8_t CENTRAL_SIGNATURE[4] = {0x50, 0x4B, 0x01, 0x02};

// Where the listing keeps its data in the shared work buffer.
constexpr size_t SEARCH_OFFSET = 0;
constexpr size_t HEADER_OFFSET = SEARCH_OFFSET + ZIP_SEARCH_SIZE;
constexpr size_t NAME_OFFSET = HEADER_OFFSET + CENTRAL_HEADER_SIZE;
static_assert(NAME_OFFSET + ZIP_NAME_SIZE <= WORK_BUFFER_SIZE);

// What the listing needs of a member name: its first path component and what follows it.
// As with a NUL-terminated name, a NUL byte ends the name.
struct MemberName {
    char component[ENTRY_NAME_SIZE];  // cut to 12 characters
    int component_length;
    bool component_ended;  // a separator came after the component
    bool ended;            // a NUL byte came
    char last;             // the name's last character, 0 for an empty name
};

void take_name_piece(MemberName& member, const char* piece, uint32_t length) {
    for (uint32_t i = 0; i < length && !member.ended; ++i) {
        char c = piece[i];
        if (c == '\0') {
            member.ended = true;
            break;
        }
        member.last = c;
        if (member.component_ended) continue;
        if (is_path_separator(c)) {
            member.component_ended = true;
        } else if (member.component_length < ENTRY_NAME_SIZE - 1) {
            member.component[member.component_length++] = c;
        }
    }
}

// Reads a name of `length` bytes in pieces through the name buffer, so that a name of any
// length is consumed whole. False when the file ends first.
bool read_member_name(int handle, uint32_t length, MemberName& member) {
    char* piece = reinterpret_cast<char*>(memory_blocks.work_buffer + NAME_OFFSET);
    std::memset(&member, 0, sizeof member);
    while (length > 0) {
        uint32_t wanted = length < ZIP_NAME_SIZE ? length : ZIP_NAME_SIZE;
        uint32_t done = 0;
        if (dos_read(handle, piece, wanted, done) != DOS_OK || done != wanted) return false;
        take_name_piece(member, piece, done);
        length -= done;
    }
    return true;
}

bool same_name_ignoring_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (ascii_lower(*a) != ascii_lower(*b)) return false;
        if (*a == '\0') return true;
    }
}

bool already_listed(const char* name, int count) {
    for (int slot = 0; slot < count; ++slot) {
        if (same_name_ignoring_case(entries.name[slot], name)) return true;
    }
    return false;
}

void make_entry(int slot, const MemberName& member, const uint8_t* header) {
    bool directory = member.component_ended;
    for (int i = 0; i <= member.component_length; ++i) {
        char c = member.component[i];
        entries.name[slot][i] = directory ? ascii_lower(c) : c;
    }
    entries.size[slot] = read_u32(header + 24);
    set_entry_date(slot, read_u16(header + 14));
    entries.kind[slot] = directory ? ZIP_MEMBER_DIRECTORY : ZIP_MEMBER_FILE;
    entries.read_only_mark[slot] = (read_u32(header + 38) & 0x01) ? '*' : ' ';
    entries.tag[slot] = TAG_NONE;
    entries.drive_number[slot] = 0;
}

// Reads the file's tail into the search block and returns the last end record in it, or null.
const uint8_t* find_end_record(int handle, int64_t length) {
    uint32_t block_size =
        length < ZIP_SEARCH_SIZE ? static_cast<uint32_t>(length) : ZIP_SEARCH_SIZE;
    if (block_size < END_RECORD_SIZE) return nullptr;
    int64_t block_start = length - block_size;
    int64_t position = 0;
    uint32_t done = 0;
    uint8_t* block = memory_blocks.work_buffer + SEARCH_OFFSET;
    if (dos_seek(handle, block_start, SEEK_FROM_START, position) != DOS_OK) return nullptr;
    if (dos_read(handle, block, block_size, done) != DOS_OK || done != block_size) {
        return nullptr;
    }
    // Every position where a whole record fits, from the end backwards: the last one wins.
    for (uint32_t at = block_size - END_RECORD_SIZE + 1; at-- > 0;) {
        if (std::memcmp(block + at, END_SIGNATURE, sizeof END_SIGNATURE) == 0) {
            return block + at;
        }
    }
    return nullptr;
}

int list_central_directory(int handle, uint16_t total, int64_t header_position) {
    uint8_t* header = memory_blocks.work_buffer + HEADER_OFFSET;
    int count = 0;
    MemberName member;
    for (uint32_t read_count = 0; read_count < total && count < ENTRY_SLOTS; ++read_count) {
        int64_t position = 0;
        uint32_t done = 0;
        if (dos_seek(handle, header_position, SEEK_FROM_START, position) != DOS_OK) break;
        if (dos_read(handle, header, CENTRAL_HEADER_SIZE, done) != DOS_OK ||
            done != CENTRAL_HEADER_SIZE) {
            break;
        }
        if (std::memcmp(header, CENTRAL_SIGNATURE, sizeof CENTRAL_SIGNATURE) != 0) break;
        uint16_t name_length = read_u16(header + 28);
        if (!read_member_name(handle, name_length, member)) break;
        // The next header lies past the name, the extra field and the comment: always
        // forward, so a damaged directory cannot make the walk go round.
        header_position +=
            CENTRAL_HEADER_SIZE + name_length + read_u16(header + 30) + read_u16(header + 32);
        if (is_path_separator(member.last)) continue;  // a directory record of its own
        if (already_listed(member.component, count)) continue;
        make_entry(count, member, header);
        ++count;
    }
    return count;
}

}  // namespace

int list_zip_directory(const char* archive_name) {
    int handle = 0;
    if (dos_open(archive_name, OPEN_READ, handle) != DOS_OK) {
        report_archive_message(MESSAGE_COLOUR_ERROR, "Enable to open %s", archive_name);
        return ZIP_CANNOT_OPEN;
    }
    claim_work_buffer(WORK_ARCHIVE);  // a window area saved there is lost now
    int64_t length = 0;
    const uint8_t* end_record = nullptr;
    if (dos_seek(handle, 0, SEEK_FROM_END, length) == DOS_OK) {
        end_record = find_end_record(handle, length);
    }
    if (end_record == nullptr) {
        dos_close(handle);
        report_archive_message(MESSAGE_COLOUR_ERROR, "Header no found, perhaps spaned");
        return ZIP_NO_END_RECORD;
    }
    int count =
        list_central_directory(handle, read_u16(end_record + 10), read_u32(end_record + 16));
    dos_close(handle);
    return count;
}
