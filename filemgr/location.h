// Where the shell works: DOS's current drive and directory, kept as the one path that the
// status line, the commands and the copies use ("C:\WORK\SRC", "C:\" at a root); the free
// space of that drive in the title bar; the drive keys of the panel; and the change to a drive
// and directory given as one string.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int TITLE_SPACE_SIZE = 40;
constexpr uint32_t FLOPPY_KILOBYTES_MAX = 2880;  // a 2.88 MB diskette; above it, megabytes

struct Location {
    char title_space[TITLE_SPACE_SIZE];  // the free-space text last drawn in the title bar
};
extern Location location;

void reset_location();

// current_path from DOS's current drive and directory.
void read_current_path();

// current_path, then the free space of the current drive.
void read_location();

// Makes the drive of a letter "A" to "Z" current without a check; a letter with no drive
// leaves the current drive as it is.
void change_drive(char letter);

// "%10lu free    %7lu megas" with the free bytes and the capacity in megabytes above 2,880 K,
// else "%10lu free    %7lu k    " with the capacity in kilobytes.
void format_space_text(char* out, size_t size);

// The status line shows current_path; the title bar the free space, black under a bright copy.
void show_location_and_space();

// Upper-cases the text (with is_command_line, takes its second blank-separated word), makes
// its drive current and then its directory. A drive or directory that cannot be entered, or
// a path too long for DOS, leaves the current drive and directory as they were. A DOS result.
int change_to_path(const char* text, bool is_command_line);
