// The member list of a ZIP archive, read from its central directory into the entry table.
#pragma once
#include <cstdint>

constexpr int ZIP_CANNOT_OPEN = -1;
constexpr int ZIP_NO_END_RECORD = -3;

// Kinds the listing gives; the caller turns directories into KIND_DIRECTORY and classifies
// the files by name.
constexpr uint8_t ZIP_MEMBER_FILE = 0;
constexpr uint8_t ZIP_MEMBER_DIRECTORY = 1;

constexpr uint32_t ZIP_SEARCH_SIZE = 2048;  // tail of the file searched for the end record
constexpr int ZIP_NAME_SIZE = 81;           // a member name is read in pieces of this size

// Fills slots 0 onwards with one entry per top-level file and per top-level directory of the
// archive `archive_name` (a DOS path) and returns how many were made: 0 for an empty archive,
// ZIP_CANNOT_OPEN or ZIP_NO_END_RECORD after reporting the error through `archive_message`.
// Members beyond the table's last slot are dropped. The index ranges are left to the caller.
// Uses the shared work buffer.
int list_zip_directory(const char* archive_name);
