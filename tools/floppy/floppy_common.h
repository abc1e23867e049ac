// What format and Diskcopy share: the drives of the session (the default map, drives.map
// beside the program, then the drive options the session puts first), the drive letters and
// switches of their command lines, their one-line messages, and the work on directories
// declared floppies, done so that a failure leaves a directory as it was.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace floppy {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_REFUSED = 1;  // nothing was changed
constexpr int EXIT_USAGE = 2;

// Prints one line of the program's own.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sets up the drives and takes the drive options off the front; the program's own arguments
// remain. False after a message for a bad option or drive map.
bool take_drive_options(int argc, char** argv, const char* program,
                        std::vector<std::string>& arguments);

// "A:" (any case) at the start of an argument: the drive (0 = A) and the rest, which may be
// switches touching the colon ("A:/q"). -1 when the argument names no drive.
int drive_argument(const std::string& argument, std::string& rest);
// Splits "/q/f:720" into "/q" and "/f:720", lower-cased up to any colon.
std::vector<std::string> split_switches(const std::string& text);

std::string letter(int drive);         // "A:"
std::string grouped(uint64_t number);  // 1457664 -> "1,457,664"

// The two lines of a disk's space, from DOS's figures of the drive.
void report_space(int drive);

namespace fs = std::filesystem;

// A hidden directory of its own inside dir, for work in progress.
bool make_work_directory(const fs::path& dir, const std::string& purpose, fs::path& made,
                         std::string& error);
// Every entry of dir, the work directories given left out.
std::vector<fs::path> entries_of(const fs::path& dir, const std::vector<fs::path>& leave_out,
                                 std::string& error);
// Moves entries into another directory of the same disk; on a failure the ones moved are put
// back. False with the reason.
bool move_entries(const std::vector<fs::path>& entries, const fs::path& into, std::string& error);
// Copies a tree: directories, regular files (bytes, permissions, times) and symbolic links as
// links. Entries of any other kind are skipped and counted.
bool copy_tree(const fs::path& from, const fs::path& to, int& skipped, std::string& error);
// Whether two trees hold the same names, kinds, bytes and link targets; the first difference.
bool same_tree(const fs::path& a, const fs::path& b, std::string& difference);
// The contents of dir replaced by those of staged (a directory inside dir): the old entries
// moved aside, the new ones moved in, the old ones removed. A failure before the old ones are
// gone puts everything back.
bool replace_contents(const fs::path& dir, const fs::path& staged, std::string& error);

}  // namespace floppy
