#include "archive/archive_list.h"

#include <cstring>

#include "archive/archive_message.h"
#include "dos/dos.h"
#include "filemgr/entry_table.h"

ArchiveState archive_state;

namespace {

constexpr uint8_t MESSAGE_COLOUR_DEFAULT = 7;
constexpr int LIST_RESULT = 13;

bool any_file_tagged() {
    for (int slot = entries.first_file; slot < entries.entry_count && slot < ENTRY_SLOTS; ++slot)
        if (entries.tag[slot] != TAG_NONE) return true;
    return false;
}

// The names as the table stores them (lower case), each ended by CR LF.
int write_names(int handle) {
    for (int slot = entries.first_file; slot < entries.entry_count && slot < ENTRY_SLOTS; ++slot) {
        if (entries.tag[slot] == TAG_NONE) continue;
        char line[ENTRY_NAME_SIZE + 2];
        size_t n = 0;
        for (const char* c = entries.name[slot]; *c != '\0' && n < ENTRY_NAME_SIZE - 1; ++c)
            line[n++] = *c;
        line[n++] = '\r';
        line[n++] = '\n';
        uint32_t done = 0;
        const int result = dos_write(handle, line, static_cast<uint32_t>(n), done);
        if (result != DOS_OK) return result;
        if (done != n) return DOS_DISK_FULL;
    }
    return DOS_OK;
}

}  // namespace

void reset_archive_state() {
    archive_state = ArchiveState{};
}

int write_archive_list(const char* path) {
    // The mode follows the tags before the file exists, so the dialog's title is right even
    // when the list cannot be made.
    archive_state.archive_mode = any_file_tagged() ? ARCHIVE_TAGGED_FILES : ARCHIVE_ALL_FILES;
    archive_state.stale_list = false;
    const int removed = dos_delete(path);
    const bool old_list_left =
        removed != DOS_OK && removed != DOS_FILE_NOT_FOUND && removed != DOS_PATH_NOT_FOUND;
    int handle = -1;
    if (dos_create(path, 0, handle) != DOS_OK) {
        archive_state.stale_list = old_list_left;
        report_archive_message(MESSAGE_COLOUR_DEFAULT, "Enable to make %s", path);
        return LIST_RESULT;
    }
    const int written = write_names(handle);
    const int closed = dos_close(handle);
    if (written != DOS_OK || closed != DOS_OK) {
        // A list cut short would name fewer files than were tagged.
        dos_delete(path);
        report_archive_message(MESSAGE_COLOUR_DEFAULT, "Enable to make %s", path);
    }
    return LIST_RESULT;
}
