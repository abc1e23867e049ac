// What the panel does to files: the destination and free-space checks of copies and of the
// unpacking, the copy of the tagged files through the copy engine, rename and move, the delete
// of the tagged files, lock and unlock. Names are DOS paths, relative to the current directory
// unless they say otherwise; the caller passes what the shell holds (the current path, the
// destination, the name the user chose).
#pragma once
#include <cstdint>

#include "dos/dos.h"

constexpr int DESTINATION_LENGTH = 67;  // characters of the "Destination:" answer
constexpr int COPY_PROMPT_LENGTH = 60;  // the copy and rename prompts
constexpr int MAKE_DIR_LENGTH = 67;
// A copy of a file this large shows how far it has come.
constexpr uint64_t COPY_PROGRESS_BYTES = 8u << 20;
constexpr uint8_t QUESTION_COLOUR = 12;

// Which destinations that begin with a drive letter the destination check looks at.
enum DriveLetterPaths : uint8_t {
    // Copies: every destination but a bare "X:" or "X:\" (a drive's current directory or
    // root, which always exists), so that no copy pours its files into one new file.
    DRIVE_PATHS_CHECKED,
    // The unpacking: "X:..." is used as it is; the unarchiver makes it with its parents.
    DRIVE_PATHS_UNCHECKED,
};

// The destination check of the tagged copy and the unpacking: a destination that is no
// directory is asked for with "%s no found, create (y/n)?" (light red, with STOP); on yes it
// is made without a trailing separator, which leaves destination shortened in place; when DOS
// refuses, "Directory not made by DOS". The current drive and directory stay as they are.
// True when the destination may be used.
bool check_destination(char* destination, DriveLetterPaths letters);

// The free-space check of the tagged copy: the free space of the host file system that holds
// the destination (or its nearest existing parent), against bytes. False after the box
// "%lu b. to copy, available %lu" when the space is short.
bool check_free_space(const char* destination, uint32_t bytes);

// Whether a file from first_file to entry_count - 1 is tagged.
bool any_tagged();

// A slot's name in upper case, the form DOS paths and messages use.
void entry_name_upper(int slot, char* out, int size);

// One file copied by the engine, with the status box "Copying %s: %lu of %lu bytes" while a
// file of COPY_PROGRESS_BYTES or more is on its way (name is what the box calls it). The
// engine's result.
int copy_with_progress(const char* from, const char* to, const char* name, DosCopyOptions options);

// The tagged files of the current directory (directory is its DOS path), in table order, into
// the destination directory under their host names. A file that exists there is asked for
// with "%s exists, overwrite (y/n)?" (light red, with STOP): yes replaces it, no skips it,
// cancel stops. The first failure shows "%s, %s" (the host's text, the file) and stops; the
// copies made stay. True when the copy ran to the end.
bool copy_tagged_files(const char* directory, const char* destination);

// Renames the entry `name` of the current directory (directory is its DOS path) as the user
// answered: an existing directory (not the entry itself) takes the entry in under its host
// name; another drive takes a file by a verified copy, the source deleted after it; a
// directory is not moved to another drive. A refused rename is not reported; a move that
// fails once under way shows "%s, %s" and keeps the source.
void rename_or_move(const char* directory, const char* name, const char* answer);

// Deletes each tagged file, in table order; errors are ignored.
void delete_tagged_files();

// Sets (lock) or clears the read-only bit of the file, unless its attributes cannot be read or
// it is a system file. True when the bit changed.
bool set_read_only(const char* name, bool lock);

// The same for each tagged file; the number of files that changed.
int set_read_only_of_tagged(bool lock);
