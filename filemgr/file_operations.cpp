#include "filemgr/file_operations.h"

#include <cctype>
#include <cstring>

#include "dos/drives.h"
#include "dos/hooks.h"
#include "filemgr/entry_table.h"
#include "filemgr/paths.h"
#include "files/ini.h"
#include "files/settings.h"
#include "ui/keys.h"
#include "ui/message_box.h"

namespace {

constexpr uint64_t PROGRESS_REDRAW_MS = 200;  // at most five redraws of the box a second
// Room for a path of 80 characters joined with a name: nothing here is ever cut.
constexpr int JOINED_PATH_SIZE = 2 * DOS_PATH_SIZE;

bool drive_letter_path(const char* path) {
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// "X:" or "X:\": the drive's current directory or its root.
bool bare_drive(const char* path) {
    return drive_letter_path(path) &&
           (path[2] == '\0' || (is_separator(path[2]) && path[3] == '\0'));
}

bool is_directory(const char* path) {
    uint8_t attributes = 0;
    return dos_get_attributes(path, attributes) == DOS_OK && (attributes & ATTR_DIRECTORY) != 0;
}

// The drive a path names: its letter, else the current drive.
int path_drive(const char* path) {
    if (drive_letter_path(path)) return std::toupper(static_cast<unsigned char>(path[0])) - 'A';
    return dos_current_disk();
}

// Whether two paths lead to the same file or directory.
bool same_entry(const char* a, const char* b) {
    DosWalkInfo first, second;
    if (dos_walk_info(a, first) != DOS_OK || dos_walk_info(b, second) != DOS_OK) return false;
    return first.device == second.device && first.inode == second.inode;
}

// The engine's form of a directory to copy into: with a trailing separator, so that a name
// that does not exist is never taken for a new file; a bare "X:" stays the drive's current
// directory.
void copy_target(char* out, int size, const char* directory) {
    copy_setting(out, size, directory);
    if (!ends_with_separator(out) && !(drive_letter_path(out) && out[2] == '\0'))
        join_path(out, static_cast<size_t>(size), "\\");
}

// The DOS path of an entry of the directory.
void entry_path(char* out, int size, const char* directory, const char* name) {
    copy_setting(out, size, directory);
    join_path(out, static_cast<size_t>(size), name);
}

// Answers that turn a rename down before anything moved, as DOS turns it down; anything else
// failed once the data was under way.
bool refused(int result) {
    switch (result) {
        case DOS_FILE_NOT_FOUND:
        case DOS_PATH_NOT_FOUND:
        case DOS_ACCESS_DENIED:
        case DOS_INVALID_DRIVE:
        case DOS_CURRENT_DIRECTORY:
        case DOS_NOT_SAME_DEVICE:
        case DOS_WRITE_PROTECTED:
        case DOS_DRIVE_NOT_READY:
        case DOS_FILE_EXISTS:
        case DOS_SAME_FILE:
            return true;
        default:
            return false;
    }
}

// A file moved to another drive: copied, synced and compared, and only then the source
// deleted. A read-only file stays, as a rename leaves it. False when the move failed once it
// was under way (result says why); a refusal before it leaves result set and gives true.
bool move_across_drives(const char* source, const char* target, const char* name, int& result) {
    uint8_t attributes = 0;
    result = dos_get_attributes(source, attributes);
    if (result == DOS_OK && (attributes & ATTR_READ_ONLY) != 0) result = DOS_ACCESS_DENIED;
    if (result != DOS_OK) return true;
    DosCopyOptions options;
    options.verify = true;
    result = copy_with_progress(source, target, name, options);
    if (result != DOS_OK) return refused(result);
    result = dos_delete(source);
    return result == DOS_OK;
}

}  // namespace

bool check_destination(char* destination, DriveLetterPaths letters) {
    if (drive_letter_path(destination) &&
        (letters == DRIVE_PATHS_UNCHECKED || bare_drive(destination)))
        return true;
    if (is_directory(destination)) return true;
    box_state.box_colour = QUESTION_COLOUR;
    box_state.box_cancel = true;
    const int16_t answer = answer_key(message_box("%s no found, create (y/n)?", destination));
    strip_trailing_slash(destination);
    if (answer != KEY_ENTER) return false;
    if (dos_make_directory(destination) == DOS_OK) return true;
    box_state.box_colour = BOX_ERROR_COLOUR;
    message_box("Directory not made by DOS");
    return false;
}

bool check_free_space(const char* destination, uint32_t bytes) {
    const DriveSpace space = measure_free_space_at(destination);
    if (space.free_bytes >= bytes) return true;
    box_state.box_colour = BOX_ERROR_COLOUR;
    message_box("%lu b. to copy, available %lu", static_cast<unsigned long>(bytes),
                static_cast<unsigned long>(space.free_bytes));
    return false;
}

bool any_tagged() {
    for (int slot = entries.first_file; slot < entries.entry_count; ++slot)
        if (entries.tag[slot] != TAG_NONE) return true;
    return false;
}

void entry_name_upper(int slot, char* out, int size) {
    int n = 0;
    for (const char* p = entries.name[slot]; *p != '\0' && n < size - 1; ++p)
        out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    out[n] = '\0';
}

int copy_with_progress(const char* from, const char* to, const char* name, DosCopyOptions options) {
    uint64_t shown_at = 0;
    bool shown = false;
    const auto progress = [&](uint64_t done, uint64_t total) {
        if (total < COPY_PROGRESS_BYTES) return;
        const uint64_t now = clock_ms();
        if (shown && done < total && now - shown_at < PROGRESS_REDRAW_MS) return;
        status_box("Copying %s: %lu of %lu bytes", name, static_cast<unsigned long>(done),
                   static_cast<unsigned long>(total));
        shown = true;
        shown_at = now;
    };
    const int result = dos_copy_file(from, to, options, progress);
    if (shown) close_status_box();
    return result;
}

bool copy_tagged_files(const char* directory, const char* destination) {
    char target[JOINED_PATH_SIZE];
    copy_target(target, sizeof target, destination);
    for (int slot = entries.first_file; slot < entries.entry_count; ++slot) {
        if (entries.tag[slot] == TAG_NONE) continue;
        char name[ENTRY_NAME_SIZE];
        entry_name_upper(slot, name, sizeof name);
        char source[JOINED_PATH_SIZE];
        entry_path(source, sizeof source, directory, name);
        DosCopyOptions options;
        int result = copy_with_progress(source, target, name, options);
        if (result == DOS_FILE_EXISTS) {
            box_state.box_colour = QUESTION_COLOUR;
            box_state.box_cancel = true;
            const int16_t answer = answer_key(message_box("%s exists, overwrite (y/n)?", name));
            if (answer == KEY_ESC) return false;
            if (answer != KEY_ENTER) continue;
            options.replace = true;
            result = copy_with_progress(source, target, name, options);
        }
        if (result != DOS_OK) {
            report_file_error(result, source);
            return false;
        }
    }
    return true;
}

void rename_or_move(const char* directory, const char* name, const char* answer) {
    char target[JOINED_PATH_SIZE];
    copy_setting(target, sizeof target, answer);
    strip_trailing_slash(target);
    const bool into = is_directory(target) && !same_entry(target, name);
    int result = DOS_OK;
    bool fine = true;
    if (path_drive(target) == dos_current_disk()) {
        result = into ? dos_move_into(name, target) : dos_rename(name, target);
        fine = result == DOS_OK || refused(result);
    } else if (!is_directory(name)) {
        char source[JOINED_PATH_SIZE], to[JOINED_PATH_SIZE];
        entry_path(source, sizeof source, directory, name);
        if (into)
            copy_target(to, sizeof to, target);
        else
            copy_setting(to, sizeof to, target);
        fine = move_across_drives(source, to, name, result);
    }
    if (fine) return;
    char source[JOINED_PATH_SIZE];
    entry_path(source, sizeof source, directory, name);
    report_file_error(result, source);
}

void delete_tagged_files() {
    for (int slot = entries.first_file; slot < entries.entry_count; ++slot) {
        if (entries.tag[slot] == TAG_NONE) continue;
        char name[ENTRY_NAME_SIZE];
        entry_name_upper(slot, name, sizeof name);
        dos_delete(name);
    }
}

bool set_read_only(const char* name, bool lock) {
    uint8_t attributes = 0;
    if (dos_get_attributes(name, attributes) != DOS_OK || (attributes & ATTR_SYSTEM) != 0)
        return false;
    const uint8_t changed = lock ? static_cast<uint8_t>(attributes | ATTR_READ_ONLY)
                                 : static_cast<uint8_t>(attributes & ~ATTR_READ_ONLY);
    if (changed == attributes) return false;
    return dos_set_attributes(name, changed) == DOS_OK;
}

int set_read_only_of_tagged(bool lock) {
    int changed = 0;
    for (int slot = entries.first_file; slot < entries.entry_count; ++slot) {
        if (entries.tag[slot] == TAG_NONE) continue;
        char name[ENTRY_NAME_SIZE];
        entry_name_upper(slot, name, sizeof name);
        if (set_read_only(name, lock)) ++changed;
    }
    return changed;
}
