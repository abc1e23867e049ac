// The entry table shared by the icon bar, the file panel and the archive listings: 4,096 slots
// of parallel arrays, and the index ranges that divide it. Host directories of more than 500
// entries are common, and a listing must not drop them silently.
#pragma once
#include <cstdint>

constexpr int ENTRY_SLOTS = 4096;
constexpr int ENTRY_NAME_SIZE = 13;  // 12 characters and the NUL

enum EntryKind : uint8_t {
    KIND_OTHER = 0,
    KIND_BAT = 1,
    KIND_COM = 2,
    KIND_EXE = 3,
    KIND_ZIP = 4,  // the user extension, ZIP unless changed
    KIND_LZH = 5,
    KIND_FLOPPY = 64,
    KIND_DRIVE = 65,
    KIND_DIRECTORY = 128,
    KIND_PARENT = 129,
};

constexpr uint8_t TAG_NONE = 0;
constexpr uint8_t TAG_TAGGED = 3;

struct EntryTable {
    char name[ENTRY_SLOTS][ENTRY_NAME_SIZE];
    uint32_t size[ENTRY_SLOTS];
    uint8_t day[ENTRY_SLOTS];             // 1-31
    uint8_t month[ENTRY_SLOTS];           // 0-11; a damaged date gives another value
    uint8_t year[ENTRY_SLOTS];            // years since 1980
    uint8_t kind[ENTRY_SLOTS];            // EntryKind
    uint8_t read_only_mark[ENTRY_SLOTS];  // '*' or ' '
    uint8_t tag[ENTRY_SLOTS];
    uint8_t drive_number[ENTRY_SLOTS];  // drive entries: 0 = A

    // Index ranges: icons, drives, directories, files.
    int16_t icon_count;
    int16_t first_dir;
    int16_t first_file;
    int16_t entry_count;
    int16_t first_shown;
    int16_t top_index;
    int16_t last_shown;
    int16_t current_entry;
    uint32_t tagged_bytes;
    bool archive_view;
    char archive_name[ENTRY_NAME_SIZE];  // the archive listed in the archive view
    bool operator==(const EntryTable&) const = default;
};

extern EntryTable entries;

// Fills a slot's date fields from a packed DOS date word.
void set_entry_date(int slot, uint16_t dos_date);

// The three letters of a month field, "Jan" for 0 to "Dec" for 11; "???" for any other value
// (a damaged date), so that nothing reads past the table.
const char* month_name(int month);
