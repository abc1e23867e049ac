// Where the shell works: DOS's current drive and directory as the one path that the status
// line, the commands and the copies use ("C:\WORK\SRC", "C:\" at a root); the free space of
// that drive in the title bar; the drive keys of the panel; and the change to a drive and
// directory given as one string.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int LOCATION_TEXT_SIZE = 81;  // a path of 80 characters
constexpr int TITLE_SPACE_SIZE = 40;
constexpr uint32_t FLOPPY_KILOBYTES_MAX = 2880;  // a 2.88 MB diskette; above it, megabytes

struct Location {
    char title_space[TITLE_SPACE_SIZE];  // the free-space text last drawn in the title bar
    bool operator==(const Location&) const = default;
};
extern Location location;

void reset_location();

// The current drive and directory into path, cut to size.
void read_location_path(char* path, size_t size);

// The same, then the free space of the current drive is measured.
void read_location(char* path, size_t size);

// Makes the drive of a letter "A" to "Z" current without a check; a letter with no drive
// leaves the current drive as it is.
void change_drive(char letter);

// "%10lu free    %7lu megas" with the free bytes and the capacity in megabytes above 2,880 K,
// else "%10lu free    %7lu k    " with the capacity in kilobytes.
void format_space_text(char* out, size_t size);

// The status line shows the path; the title bar the free space, black under a bright copy.
void show_location_and_space(const char* path);

// Makes the drive and directory of a path current, the path upper-cased and cut to 80
// characters: with is_command_line it is the second blank-separated word of text (as in
// "JUV D:\GAMES"; without one nothing changes), else the text after any leading blanks. A
// drive in front is made current first, then the whole path is made the current directory.
// A drive that does not exist, or a directory that does not, leaves what is current. The DOS
// error of the directory change, 0 when it worked or there was nothing to change.
int change_to_path(const char* text, bool is_command_line);
