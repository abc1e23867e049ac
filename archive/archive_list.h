// The list file handed to the archiver: the names of the tagged files of the panel, one a
// line, or no name at all when the archiver is to pack every file of the current directory.
#pragma once
#include <cstdint>

constexpr uint8_t ARCHIVE_TAGGED_FILES = 1;  // the list names the tagged files
constexpr uint8_t ARCHIVE_ALL_FILES = 2;     // the list is empty

struct ArchiveState {
    uint8_t archive_mode;
    bool stale_list;  // an old list could neither be removed nor replaced: nothing is to run
    bool operator==(const ArchiveState&) const = default;
};
extern ArchiveState archive_state;

void reset_archive_state();

// Sets archive_mode from the tags of the file entries, deletes the old list and writes the
// new one at path: each tagged file's name and CR LF, in panel order. When it cannot be made,
// the message "Enable to make %s" with the path in the default box. The result is 13.
int write_archive_list(const char* path);
