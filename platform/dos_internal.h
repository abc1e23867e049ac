// What the DOS services share among their source files: the drive state, host directory
// listings with their 8.3 names, and the resolution of DOS paths inside a drive's root.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_host.h"

namespace pc::dos_detail {

struct DriveState {
    std::string root;                  // absolute host directory; empty when not mapped
    std::vector<std::string> current;  // host names from the root down to the current directory
    // The root's real path, kept while the root leads to the same directory.
    std::string canonical_root;
    dev_t root_device = 0;
    ino_t root_inode = 0;
    // The host path of the current directory as last checked step by step, and where it led:
    // while it leads there still, the steps need no new check.
    std::string checked_current;
    dev_t current_device = 0;
    ino_t current_inode = 0;
};

struct DosState {
    DriveState drives[DRIVE_COUNT];
    int current_drive = 2;
    bool placed = false;  // current drive and directory have been taken from the host's
};

DosState& dos_state();

// Takes the current drive and directory from the host's working directory once after the
// drive map changed; keeps the host's working directory on the current DOS directory.
void ensure_placed();
void sync_host_directory();
// DOS_OK with the real path of a ready drive's root, else DOS_INVALID_DRIVE or
// DOS_DRIVE_NOT_READY.
int ready_root(int drive, std::string& canonical_root);

// One entry of a host directory as DOS sees it.
struct DirEntry {
    std::string host;
    std::string dos;  // 8.3 name in upper case
};

// 8.3 names (dos_names.cpp).
bool plain_dos_name(const std::string& host, std::string& dos);
void assign_dos_names(std::vector<DirEntry>& entries);  // sorted by host name on entry
const DirEntry* find_entry(const std::vector<DirEntry>& entries, const std::string& name);
bool has_wildcards(const std::string& name);
// CON, PRN, AUX, NUL, COM1-9, LPT1-9 and CLOCK$, with any extension: DOS devices, never files.
bool device_name(const std::string& name);
bool valid_new_name(const std::string& name);
std::string strip_trailing_dots(const std::string& name);
std::string upper_ascii(const std::string& text);

// Host paths (dos_path.cpp).
std::string join_host(const std::string& dir, const std::string& name);
bool inside_root(const std::string& canonical, const std::string& canonical_root);
std::string canonical_path(const std::string& path);  // empty when it does not resolve
// Whether a host name found in a directory may be used: a link must lead inside the drive.
bool usable_entry(const std::string& path, const std::string& canonical_root);

// A host directory listed without "." and "..", sorted by host name, leaving out symbolic
// links that do not resolve inside the drive; empty when the directory cannot be read.
// Listings are kept for reuse (dos_listing.cpp) and never change once made.
using Listing = std::shared_ptr<const std::vector<DirEntry>>;
// `known` is the directory's stat when the caller has just made it.
Listing list_directory(const std::string& dir, const std::string& canonical_root,
                       const struct stat* known = nullptr);
// Drops the kept listing of a directory whose names the layer itself changed.
void forget_listing(const std::string& dir);

// A DOS path resolved inside its drive.
struct Target {
    int drive = 0;
    std::string root;
    std::string canonical_root;
    std::vector<std::string> dirs;      // host names of the containing directory
    std::vector<std::string> dos_dirs;  // their DOS names; empty where not looked up
    std::string name;                   // host name of the final entry, or the name as given
    std::string dos_name;               // its 8.3 name; empty for a name not found
    bool exists = false;
    bool is_root = false;  // the path names the drive's root itself
    // The path is the current directory, whose stat the lookup made.
    bool stat_known = false;
    struct stat stat_made {};
    std::string dir_path() const;
    std::string path() const;
};
// DOS_OK (the final component may be missing: exists is false), or DOS_PATH_NOT_FOUND,
// DOS_INVALID_DRIVE, DOS_DRIVE_NOT_READY.
int resolve(const char* dos_path, Target& target);
// The DOS form of a drive's directory, without drive and leading backslash.
// The drive's real root is looked up when not given.
std::string dos_directory_string(int drive, const std::vector<std::string>& host_dirs,
                                 const std::vector<std::string>& known_dos,
                                 std::string canonical_root = {});
// True when the host path is the current directory of a drive, or (with ancestors) holds one.
bool holds_current_directory(const std::string& host_path, bool ancestors);

// The copy engine on host paths (dos_copy.cpp): the source to the entry `name` of `dir`.
int copy_host_file(const std::string& source, const std::string& dir, const std::string& name,
                   DosCopyOptions options, const DosCopyProgress& progress);

// Attributes, dates and errors.
uint8_t host_attributes(const struct stat& st, const std::string& host_name);
void dos_date_time(time_t mtime, uint16_t& date, uint16_t& time);
int dos_error_from_errno(int err, int missing_code);

}  // namespace pc::dos_detail
