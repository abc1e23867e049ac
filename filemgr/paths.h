// String operations on DOS paths, used to build path names and command lines. Each works in
// place on a NUL-terminated buffer whose size the caller gives; a result that does not fit is
// cut, never written past the buffer.
#pragma once
#include <cstddef>

constexpr int DOS_PATH_SIZE = 81;        // 80 characters and the NUL
constexpr int INSERT_TAIL_SIZE = 162;    // the tail held while text is inserted
constexpr int PATH_DRIVE_SIZE = 3;       // "C:"
constexpr int PATH_DIRECTORY_SIZE = 66;  // "\DIR\SUB\"
constexpr int PATH_NAME_SIZE = 9;        // eight characters
constexpr int PATH_EXTENSION_SIZE = 5;   // ".EXT"

// A path taken apart the DOS way: the directory ends at the last separator, the extension
// begins at the last dot after it. Parts longer than their buffers are cut.
struct PathParts {
    char drive[PATH_DRIVE_SIZE];
    char directory[PATH_DIRECTORY_SIZE];
    char name[PATH_NAME_SIZE];
    char extension[PATH_EXTENSION_SIZE];
};

bool is_separator(char c);  // backslash or slash

// Exactly one backslash between path and name: "C:" or "C:\" with "WORK" give "C:\WORK",
// "" with "WORK" gives "\WORK", a name of "\" leaves one trailing backslash.
void join_path(char* path, size_t size, const char* name);

// Removes one trailing separator, except from the root ("\") or a drive root ("A:\").
// Returns 1 when something was removed.
int strip_trailing_slash(char* path);

bool ends_with_separator(const char* text);

void split_path(const char* path, PathParts& parts);

// Name and extension of the path into out; returns the length written.
int file_name_part(const char* path, char* out, size_t size);

// Keeps only the drive and directory, with the directory's trailing separator.
void directory_part(char* path);

// out = first followed by second.
void concatenate(char* out, size_t size, const char* first, const char* second);

// Inserts text before the character at position (the end when position is past it).
void insert_text(char* text_buffer, size_t size, size_t position, const char* text);
