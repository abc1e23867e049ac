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
                                       // (the 8.3 names on an image)
    DriveKind kind = DriveKind::DIRECTORY;
    std::string image;  // absolute path of the image file; root is then empty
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
// A name is looked up by its 8.3 name first (compared as this key), then by its host name,
// exactly and then in any case; wildcards and an empty name find nothing.
const DirEntry* find_entry(const std::vector<DirEntry>& entries, const std::string& name);
std::string dos_lookup_key(const std::string& name);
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
// Where a copy to a DOS path on a directory drive goes: into a directory under the source's
// name, to NUL, or to the path itself.
int copy_destination(const char* to, const std::string& source_name, std::string& dir,
                     std::string& name, bool& to_nul);

// Searches (dos_find.cpp): names and patterns in the 11-character form of a directory entry,
// and the attribute mask as DOS applies it.
std::string entry_form(const std::string& name);
std::string pattern_form(const std::string& pattern);
bool form_matches(const std::string& pattern, const std::string& entry);
bool mask_allows(uint8_t attribute, uint8_t mask);
// A pattern's directory part (with its separator or drive colon) and its last component.
void split_pattern(const std::string& pattern, std::string& dir_part, std::string& name);
constexpr uint32_t IMAGE_SEARCH = 0x80000000u;  // the bit that marks a search on an image

// Searches under way at once, for either kind of drive. A search run to its end frees its slot;
// one given up half-way keeps it until the slot is needed and it is the one left alone longest,
// so the open outer searches of a tree walk survive any number of inner ones. Slot needs `id`
// (0: free) and `last_used`.
template <typename Slot>
struct SearchTable {
    static constexpr int SLOTS = 64;
    Slot slots[SLOTS];
    uint32_t next_id = 1;
    uint64_t clock = 0;

    // A fresh id, never 0 and never with IMAGE_SEARCH set.
    uint32_t new_id() {
        const uint32_t id = next_id++;
        if (next_id & IMAGE_SEARCH) next_id = 1;
        return id;
    }
    Slot& take_slot() {
        Slot* chosen = &slots[0];
        for (Slot& slot : slots) {
            if (slot.id == 0) return slot;
            if (slot.last_used < chosen->last_used) chosen = &slot;
        }
        return *chosen;
    }
    Slot* slot_of(uint32_t id) {
        if (id == 0) return nullptr;
        for (Slot& slot : slots)
            if (slot.id == id) return &slot;
        return nullptr;
    }
    void touch(Slot& slot) { slot.last_used = ++clock; }
};

// Aliases (dos_names.cpp): the parts an alias is made of, and the alias with a number.
void split_for_alias(const std::string& host, std::string& base, std::string& extension);
std::string alias_candidate(const std::string& base, const std::string& extension, unsigned number);

// Handles (dos_files.cpp). A handle of a file on an image has no host descriptor; the image
// driver keeps the file's place under the same number.
int take_image_handle(int mode);  // -1 when every handle is in use
bool free_handle_left();
std::string typed_name(const char* path);  // the last component as typed
int open_device(const std::string& name, int access, int& handle);

// Image drives (dos_fat12_*.cpp): every call above on a path or handle of an image drive.
int image_ready(const std::string& image);  // DOS_OK when the image holds a FAT12 disk
bool on_image(const char* dos_path);        // the path's drive is an image
int image_find_first(const char* pattern, uint8_t attributes, DosFind& find);
int image_find_next(DosFind& find);
int image_get_attributes(const char* path, uint8_t& attributes);
int image_set_attributes(const char* path, uint8_t attributes);
int image_delete(const char* path);
int image_rename(const char* from, const char* to);
int image_move_into(const char* from, const char* directory);
int image_make_directory(const char* path);
int image_remove_directory(const char* path);
int image_set_current_directory(const char* path);
// The full DOS path ("A:\\SUB\\FILE.TXT") in the disk's 8.3 names; a missing last name as given,
// upper-cased.
int image_full_path(const char* path, std::string& full);
void image_current_directory(int drive, char out[DOS_PATH_MAX + 1]);
int image_free_space(int drive, uint16_t& sectors_per_cluster, uint16_t& free_clusters,
                     uint16_t& bytes_per_sector, uint16_t& total_clusters);
int image_open(const char* path, int access, int& handle);
int image_create(const char* path, uint8_t attributes, int& handle);
void image_close(int handle);
int image_read(int handle, void* buffer, uint32_t count, uint32_t& done);
int image_write(int handle, const void* buffer, uint32_t count, uint32_t& done);
int image_seek(int handle, int64_t offset, int whence, int64_t& position);
// The file at `temporary` takes the place of the one at `path` in the same directory, with the
// attribute and stamp given: a new name in place of its own, or the old entry made over to it
// in one write of the directory, the old clusters freed after.
int image_take_place(const char* temporary, const char* path, uint8_t attribute, uint16_t date,
                     uint16_t time);
int image_replace_file(const char* path, const void* data, uint32_t size);
int image_copy_file(const char* from, const char* to, DosCopyOptions options,
                    const DosCopyProgress& progress);
int image_walk_info(const char* path, DosWalkInfo& info);
int image_free_space_at(const char* path, uint64_t& free_bytes, uint64_t& total_bytes);

// A host file's contents replaced in one step (dos_replace.cpp): 0, the host's errno, or
// REPLACE_STOP when a test stopped it between two steps.
int replace_host_contents(const std::string& host, mode_t mode, bool keep_mode, const void* data,
                          uint32_t size);

// Whether a walk must leave the entry out: it lies on a file system of the kernel's own, or it
// is the host's /dev (dos_walk.cpp). `st` is the stat of where the path leads.
bool pseudo_entry(const std::string& host_path, const struct stat& st);

// Attributes, dates and errors.
uint8_t host_attributes(const struct stat& st, const std::string& host_name);
void dos_date_time(time_t mtime, uint16_t& date, uint16_t& time);
int dos_error_from_errno(int err, int missing_code);

}  // namespace pc::dos_detail
