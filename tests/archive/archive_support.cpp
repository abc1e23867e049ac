/*
 * Builds LZH archives byte by byte, runs shell commands in a test directory, and judges what an
 * archive reader left in the global entry table. A listing check has a fixed order: fill the table
 * with the pattern and clear the last message, run the reader, then pass its result to the ZIP or
 * LZH fault function. That function checks the listed slots, then that the rest still holds the
 * pattern, then the message. An empty string means no fault; otherwise the text names the first
 * one found.
 */
#include "tests/archive/archive_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "archive/archive_bytes.h"
#include "archive/archive_message.h"
#include "archive/lzh_reader.h"
#include "archive/zip_reader.h"
#include "dos/dos.h"
#include "filemgr/entry_table.h"

namespace archive_test {

namespace fs = std::filesystem;

namespace {

// Not zero, so that a slot the reader merely cleared also counts as written. A write of this same
// byte value would go unseen.
constexpr uint8_t PATTERN = 0xA5;

// Low byte first, as the LZH header stores its numbers: 0x1234 becomes 34 12.
void append_u16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void append_u32(std::string& out, uint32_t value) {
    append_u16(out, static_cast<uint16_t>(value & 0xFFFF));
    append_u16(out, static_cast<uint16_t>(value >> 16));
}

// CRC-16 worked bit by bit from the low end, starting at 0, without a table. Empty data gives 0,
// and the single byte 0x01 gives 0xC0C1.
uint16_t crc16(const std::string& data) {
    uint16_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// Size and checksum bytes in front of the header's body.
std::string with_size_and_checksum(const std::string& body) {
    unsigned checksum = 0;
    for (unsigned char byte : body)
        checksum += byte;
    std::string header;
    // The size has one byte, so the body may be at most 255 bytes long. Neither this byte nor the
    // checksum is counted in it.
    header += static_cast<char>(body.size());
    header += static_cast<char>(checksum & 0xFF);
    return header + body;
}

// Common front part of level 0 and level 1 headers, 20 bytes plus the name. The method -lh0- means
// stored, so the data can follow as it is, with no compressor needed.
std::string header_start(const std::string& name, uint32_t packed, uint32_t size, uint16_t date,
                         uint8_t level) {
    std::string body = "-lh0-";
    append_u32(body, packed);
    append_u32(body, size);
    append_u16(body, 0);  // time
    append_u16(body, date);
    body += '\x20';
    body += static_cast<char>(level);
    body += static_cast<char>(name.size());
    return body + name;
}

}  // namespace

ArchiveDrive::ArchiveDrive(bool make_current) : TempDrive(DEFAULT_MAP) {
    // A constructor cannot return a failure, and without the drive no later step would mean
    // anything, so the whole test program stops.
    if (!map(static_cast<char>('A' + TEST_DRIVE))) std::abort();
    if (make_current) dos_select_disk(TEST_DRIVE);
}

// Inside single quotes the shell takes every character literally except the quote itself. That one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int run_in(const fs::path& dir, const std::string& command, std::string* output) {
    // The braces make the redirection cover the whole command, not just its last part. A semicolon
    // is added here, so the command must not end in one.
    std::string line = "cd " + shell_quote(dir.string()) + " && { " + command + "; }";
    // The captured output lies in the directory the command runs in, so a command that takes in
    // all files there, hidden ones too, meets it. It is removed once read.
    fs::path captured = dir / ".output";
    line += output ? " > " + shell_quote(captured.string()) + " 2>&1" : " > /dev/null 2>&1";
    int status = std::system(line.c_str());
    if (output) {
        std::ifstream in(captured);
        std::ostringstream text;
        text << in.rdbuf();
        *output = text.str();
        fs::remove(captured);
    }
    // The exit code sits in the second byte of the status, so 0x0100 gives 1. A status of -1 means
    // that no child process could be started.
    return status == -1 ? -1 : (status >> 8) & 0xFF;
}

// Years from 1980 to 2107 fit: seven bits of year, four of month, five of day. 14 March 1995 is 15
// << 9 | 3 << 5 | 14, or 0x1E6E.
uint16_t dos_date(int year, int month, int day) {
    return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}

std::string lzh_level1_member(const std::string& name, const std::string& data, uint16_t date,
                              const std::string& extended_headers) {
    std::string body =
        header_start(name, static_cast<uint32_t>(extended_headers.size() + data.size()),
                     static_cast<uint32_t>(data.size()), date, 1);
    append_u16(body, crc16(data));
    body += 'M';  // MS-DOS
    // This is the size of the first extended header, yet the whole string's length is written, so
    // pass one header at most. An empty string gives 0, which ends the chain at once.
    append_u16(body, static_cast<uint16_t>(extended_headers.size()));
    return with_size_and_checksum(body) + extended_headers + data;
}

std::string lzh_level0_member(const std::string& name, const std::string& data, uint16_t date) {
    std::string body = header_start(name, static_cast<uint32_t>(data.size()),
                                    static_cast<uint32_t>(data.size()), date, 0);
    append_u16(body, crc16(data));
    return with_size_and_checksum(body) + data;
}

// Level 2 has no checksum byte, and its time is a count of seconds instead of a DOS time and date.
std::string lzh_level2_member(const std::string& name, const std::string& data, uint32_t seconds,
                              const std::string& directory) {
    std::string base = "-lh0-";
    append_u32(base, static_cast<uint32_t>(data.size()));
    append_u32(base, static_cast<uint32_t>(data.size()));
    append_u32(base, seconds);
    base += '\x20';
    base += '\x02';
    append_u16(base, crc16(data));
    base += 'U';
    // Extended headers: the type, its data, then the size of the next one (0 ends the chain).
    std::vector<std::string> extended = {"\x01" + name};
    if (!directory.empty()) {
        std::string path = "\x02";
        // Directory parts are separated by 0xFF in the archive, with one more at the end: sub\dir
        // is stored as sub, FF, dir, FF.
        for (char c : directory)
            path += c == '\\' ? '\xFF' : c;
        extended.push_back(path + '\xFF');
    }
    std::string chain;
    // Each size covers the type byte, the data and the two bytes of the next size. For a.txt that
    // is 1 + 5 + 2 = 8.
    append_u16(chain, static_cast<uint16_t>(extended[0].size() + 2));
    for (size_t i = 0; i < extended.size(); ++i) {
        chain += extended[i];
        append_u16(chain, i + 1 < extended.size()
                              ? static_cast<uint16_t>(extended[i + 1].size() + 2)
                              : static_cast<uint16_t>(0));
    }
    std::string header;
    // The total includes its own two bytes. With a.txt and no directory it is 2 + 22 + 10 = 34;
    // the member's data is not counted.
    append_u16(header, static_cast<uint16_t>(2 + base.size() + chain.size()));
    return header + base + chain + data;
}

std::string lzh_time_stamp_header(uint32_t seconds) {
    std::string header = "\x54";
    append_u32(header, seconds);
    // The zero ends the chain, so this header must be the last one.
    append_u16(header, 0);
    return header;
}

std::vector<ArchivedMember> lha_listing(const ArchiveDrive& drive, const std::string& name) {
    std::string output;
    std::vector<ArchivedMember> members;
    // A failed command gives an empty list, the same as an archive without members.
    if (run_in(drive.root(), "lha v " + shell_quote(name), &output) != 0) return members;
    // Member lines: [system] packed size ratio method crc month day year-or-time name
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '[') continue;
        std::istringstream fields(line);
        std::string system, packed, size, ratio, method, crc, month, day, year, member;
        // Reading by fields ends the name at its first space, so use member names without spaces.
        // A line with too few fields is passed over.
        if (fields >> system >> packed >> size >> ratio >> method >> crc >> month >> day >> year >>
            member) {
            members.push_back({member, static_cast<uint32_t>(std::stoul(size))});
        }
    }
    return members;
}

std::vector<Listed> listed_entries(int count) {
    std::vector<Listed> listed;
    // A negative count gives an empty list, and one beyond the table stops at its last slot. The
    // bounded length below keeps a name without its NUL inside its slot.
    for (int slot = 0; slot < count && slot < ENTRY_SLOTS; ++slot) {
        listed.push_back(
            {std::string(entries.name[slot], strnlen(entries.name[slot], ENTRY_NAME_SIZE)),
             entries.kind[slot], entries.size[slot], entries.day[slot], entries.month[slot],
             entries.year[slot], static_cast<char>(entries.read_only_mark[slot])});
    }
    return listed;
}

void fill_entry_table_with_pattern() {
    std::memset(&entries, PATTERN, sizeof entries);
}

bool entry_table_untouched_from(int count) {
    auto untouched = [](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            if (bytes[i] != PATTERN) return false;
        }
        return true;
    };
    // A negative count, such as an error result, checks the table from slot 0.
    for (int slot = count < 0 ? 0 : count; slot < ENTRY_SLOTS; ++slot) {
        if (!untouched(entries.name[slot], ENTRY_NAME_SIZE) ||
            !untouched(&entries.size[slot], sizeof entries.size[slot]) ||
            !untouched(&entries.day[slot], 1) || !untouched(&entries.month[slot], 1) ||
            !untouched(&entries.year[slot], 1) || !untouched(&entries.kind[slot], 1) ||
            !untouched(&entries.read_only_mark[slot], 1) || !untouched(&entries.tag[slot], 1) ||
            !untouched(&entries.drive_number[slot], 1)) {
            return false;
        }
    }
    // The fields outside the slots must keep the pattern whatever the count is: a reader returns
    // its count and leaves the table's own counters alone.
    return untouched(&entries.icon_count, sizeof entries.icon_count) &&
           untouched(&entries.first_dir, sizeof entries.first_dir) &&
           untouched(&entries.first_file, sizeof entries.first_file) &&
           untouched(&entries.entry_count, sizeof entries.entry_count) &&
           untouched(&entries.first_shown, sizeof entries.first_shown) &&
           untouched(&entries.top_index, sizeof entries.top_index) &&
           untouched(&entries.last_shown, sizeof entries.last_shown) &&
           untouched(&entries.current_entry, sizeof entries.current_entry) &&
           untouched(&entries.tagged_bytes, sizeof entries.tagged_bytes) &&
           untouched(&entries.archive_view, sizeof entries.archive_view);
}

namespace {

// Faults every listing must be free of: a slot that is not a plain entry.
std::string slot_fault(int slot, bool zip) {
    const char* name = entries.name[slot];
    size_t length = strnlen(name, ENTRY_NAME_SIZE);
    std::string at = "slot " + std::to_string(slot) + ": ";
    // Checked before anything else, because the comparison with earlier slots further down walks
    // the names up to their NUL.
    if (length == ENTRY_NAME_SIZE) return at + "name without its NUL";
    for (size_t i = 0; i < length; ++i) {
        if (is_path_separator(name[i])) return at + "name with a separator";
        if (zip && entries.kind[slot] == ZIP_MEMBER_DIRECTORY && name[i] != ascii_lower(name[i])) {
            return at + "directory not in lower case";
        }
    }
    uint8_t kind = entries.kind[slot];
    if (zip ? kind != ZIP_MEMBER_FILE && kind != ZIP_MEMBER_DIRECTORY : kind != KIND_OTHER) {
        return at + "kind " + std::to_string(kind);
    }
    uint8_t mark = entries.read_only_mark[slot];
    if (mark != ' ' && (!zip || mark != '*')) return at + "read-only mark " + std::to_string(mark);
    if (entries.tag[slot] != TAG_NONE) return at + "tagged";
    if (entries.drive_number[slot] != 0) return at + "drive number set";
    if (zip) {
        // Looking back only at earlier slots compares each pair once, and those names have already
        // passed the NUL check.
        for (int other = 0; other < slot; ++other) {
            const char* a = entries.name[other];
            const char* b = name;
            while (*a != '\0' && ascii_lower(*a) == ascii_lower(*b))
                ++a, ++b;
            // The loop stops at the end of the first name or at a difference, so the names match
            // only if both end here: SUB equals sub, but ab differs from abc.
            if (ascii_lower(*a) == ascii_lower(*b)) {
                return at + "same name as slot " + std::to_string(other);
            }
        }
    }
    return "";
}

std::string listing_fault(int result, bool zip) {
    bool no_end_record = zip && result == ZIP_NO_END_RECORD;
    if (!no_end_record && (result < 0 || result > ENTRY_SLOTS)) {
        return "result " + std::to_string(result);
    }
    // Without an end record nothing may be listed, so the count becomes 0 and the whole table must
    // still hold the pattern.
    int count = no_end_record ? 0 : result;
    for (int slot = 0; slot < count; ++slot) {
        std::string fault = slot_fault(slot, zip);
        if (!fault.empty()) return fault;
    }
    if (!entry_table_untouched_from(count)) return "written beyond the listing";
    if (no_end_record) {
        // Exactly one message is allowed here and none after a normal listing. The count is only
        // read, so messages left from an earlier step would be reported as a fault.
        if (last_archive_message.count != 1 ||
            std::strcmp(last_archive_message.text, "Header no found, perhaps spaned") != 0 ||
            last_archive_message.colour != MESSAGE_COLOUR_ERROR) {
            return "wrong message for a missing end record";
        }
    } else if (last_archive_message.count != 0) {
        return std::string("unexpected message ") + last_archive_message.text;
    }
    return "";
}

}  // namespace

std::string zip_listing_fault(int result) {
    return listing_fault(result, true);
}

std::string lzh_listing_fault(int result) {
    return listing_fault(result, false);
}

}  // namespace archive_test
