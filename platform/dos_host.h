// MS-DOS on the host file system: drives A: to Z: mapped to host directories, 8.3 names,
// directory search, attributes, file calls and free space. Every call takes DOS paths
// ("C:\\DIR\\FILE.TXT", relative paths, any letter case) and answers with DOS error codes;
// a DOS path always resolves inside its drive's host directory or fails.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pc {

// DOS error codes.
constexpr int DOS_OK = 0;
constexpr int DOS_INVALID_FUNCTION = 1;
constexpr int DOS_FILE_NOT_FOUND = 2;
constexpr int DOS_PATH_NOT_FOUND = 3;
constexpr int DOS_TOO_MANY_OPEN_FILES = 4;
constexpr int DOS_ACCESS_DENIED = 5;
constexpr int DOS_INVALID_HANDLE = 6;
constexpr int DOS_INVALID_ACCESS = 12;  // an open mode other than read, write, read/write
constexpr int DOS_INVALID_DRIVE = 15;
constexpr int DOS_CURRENT_DIRECTORY = 16;  // removing the current directory
constexpr int DOS_NOT_SAME_DEVICE = 17;
constexpr int DOS_NO_MORE_FILES = 18;
constexpr int DOS_WRITE_PROTECTED = 19;
constexpr int DOS_DRIVE_NOT_READY = 21;
constexpr int DOS_GENERAL_FAILURE = 31;  // the host reported an input/output error
constexpr int DOS_DISK_FULL = 39;        // no space (or no file entry) left on the disk
constexpr int DOS_FILE_EXISTS = 80;
// Not one of DOS's own: a copy whose destination is its source (the same device and inode).
constexpr int DOS_SAME_FILE = 0x100;

// Attribute bits.
constexpr uint8_t ATTR_READ_ONLY = 0x01;
constexpr uint8_t ATTR_HIDDEN = 0x02;
constexpr uint8_t ATTR_SYSTEM = 0x04;
constexpr uint8_t ATTR_VOLUME = 0x08;
constexpr uint8_t ATTR_DIRECTORY = 0x10;
constexpr uint8_t ATTR_ARCHIVE = 0x20;

constexpr int DOS_PATH_MAX = 64;  // a current directory longer than this cannot be entered
constexpr int DRIVE_COUNT = 26;   // A: to Z:

// The drive map: which letters exist and where they live. A drive map file holds lines
// "X: DIR" ("X: -" unmaps the letter), blank lines and lines starting with "#"; a relative DIR
// is taken from the file's directory, "~/" from the home directory. A missing file loads
// nothing and gives 0; otherwise the result is 0, the number of the first line that could not
// be used (the others are still applied), or -1 when the file cannot be read (errno says why).
int drive_map_load_file(const std::string& path);
bool drive_map_set(int drive /* 0 = A */, const std::string& host_dir);  // relative: from cwd
void drive_map_clear();
void drive_map_default();  // C: is the host's root, no other letter
bool drive_mapped(int drive);
std::string drive_host_root(int drive);  // empty when not mapped
int drive_ready(int drive);              // DOS_OK, DOS_INVALID_DRIVE or DOS_DRIVE_NOT_READY
uint8_t bios_floppy_type(int drive);     // INT 13h 08h: 4 for a mapped A: or B:, else 0

// A: and B: may also stand for a directory declared a floppy (map line "B: floppy DIR"), which
// format and Diskcopy may empty and overwrite, or for a FAT12 disk image file ("A: image
// FILE"), served by our own driver: every call of this header works on it, and an image that
// is missing, empty or not FAT12 is a drive without a disk (DOS_DRIVE_NOT_READY). An image
// drive has no host directory: drive_host_root gives "" and dos_host_path fails, so a host
// program cannot be started on one or given a path into it.
enum class DriveKind : uint8_t { DIRECTORY, FLOPPY, IMAGE };
// False for an empty path, and for a floppy or an image on a letter other than A: or B:.
bool drive_map_set_kind(int drive, DriveKind kind, const std::string& host_path);
DriveKind drive_kind(int drive);  // DIRECTORY for an unmapped letter
bool drive_is_image(int drive);
std::string drive_image_path(int drive);  // empty unless the letter is an image

// The drive map, every drive's current directory and the current drive as options for a
// companion program ("--clear-drives", "--drive=C:=/", "--image=A:=/x/a.img", "--cd=C:\\WORK",
// "--current=C:"), one argument each, to be put before the program's own arguments.
std::vector<std::string> drive_map_arguments();
// Reads one such option, also in the two-word form "--drive X:=DIR": true when argv[i] is one
// (i then stands on its last word), false when not; a malformed one is taken and sets error.
bool drive_map_take_option(int argc, char** argv, int& i, std::string& error);

// Drive and directory (INT 21h 0Eh, 19h, 3Bh, 47h, 39h, 3Ah). After the drive map changes,
// the first call takes the current drive and directory from the host's working directory
// (the deepest mapped drive that holds it), else C: or the first mapped letter at its root.
// Power-on state of drives and directories: every drive at its root, the current drive and
// directory taken again from the host's working directory at the next call.
void dos_reset_directories();
int dos_select_disk(int drive);  // returns the number of drives (the last drive + 1)
int dos_current_disk();
int dos_set_current_directory(const char* path);
int dos_get_current_directory(int drive /* 0 = default, 1 = A */, char out[DOS_PATH_MAX + 1]);
int dos_make_directory(const char* path);
int dos_remove_directory(const char* path);

// Directory search (INT 21h 4Eh, 4Fh). The find record keeps the search's own state.
struct DosFind {
    uint8_t attribute;
    uint16_t time, date;  // packed DOS time and date
    uint32_t size;        // clamped to 0xFFFFFFFF
    char name[13];        // 8.3 name in upper case
    uint32_t search_id;   // private to the platform
    uint32_t position;
    uint8_t search_attributes;
};
int dos_find_first(const char* pattern, uint8_t attributes, DosFind& find);
int dos_find_next(DosFind& find);
// The packed DOS date of a host time stamp (seconds since 1970) in local time, as a file's.
uint16_t dos_date_of_host_time(int64_t seconds);

// Attributes, delete, rename (INT 21h 43h, 41h, 56h).
int dos_get_attributes(const char* path, uint8_t& attributes);
int dos_set_attributes(const char* path, uint8_t attributes);
int dos_delete(const char* path);
int dos_rename(const char* from, const char* to);
// Moves a file or directory into an existing directory of the same drive under its host name
// (an image's long name), never over another entry: DOS_NOT_SAME_DEVICE for another drive,
// DOS_PATH_NOT_FOUND when the directory does not exist, and otherwise what dos_rename gives
// (DOS_ACCESS_DENIED for a read-only file, a name taken, a directory into itself).
int dos_move_into(const char* from, const char* directory);

// Files (INT 21h 3Ch, 3Dh, 3Eh, 3Fh, 40h, 42h). Handles DOS_FIRST_HANDLE to
// DOS_HANDLE_COUNT - 1 are given out; the ones below belong to the standard devices. Only
// regular files open. Writing 0 bytes sets the file's end at the current position, as on DOS.
constexpr int DOS_HANDLE_COUNT = 20;
constexpr int DOS_FIRST_HANDLE = 5;
constexpr int OPEN_READ = 0;
constexpr int OPEN_WRITE = 1;
constexpr int OPEN_READ_WRITE = 2;
constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_CURRENT = 1;
constexpr int SEEK_FROM_END = 2;
int dos_open(const char* path, int mode, int& handle);
int dos_create(const char* path, uint8_t attributes, int& handle);  // truncates
int dos_close(int handle);
int dos_read(int handle, void* buffer, uint32_t count, uint32_t& done);
int dos_write(int handle, const void* buffer, uint32_t count, uint32_t& done);
int dos_seek(int handle, int64_t offset, int whence, int64_t& position);

// Writes data as the whole new content of a file so that, whenever the program or the machine
// stops, the path holds either the old content or the new one, whole: the data goes into a
// new file under a unique name beside it (created exclusively, never through a link), is
// flushed to the disk, and the new file is renamed over the old one in one step; then the
// directory is flushed. A link inside the drive has its file replaced, and a new file keeps
// the old one's permissions. A read-only file, and a directory or anything else that is no
// file, is not replaced (DOS_ACCESS_DENIED). A full disk gives DOS_DISK_FULL. On any failure
// the path is as it was and the new file is gone.
int dos_replace_file(const char* path, const void* data, uint32_t size);

// The steps of dos_replace_file, in order, for tests that stop or fail it between two of them.
enum ReplaceStep {
    REPLACE_CREATE,
    REPLACE_WRITE,
    REPLACE_FLUSH,
    REPLACE_CLOSE,
    REPLACE_RENAME,
    REPLACE_FLUSH_DIRECTORY,
};
constexpr int REPLACE_GO = 0;
constexpr int REPLACE_STOP = -1;
// Asked before each step: REPLACE_GO carries on; REPLACE_STOP stops the writer there as if
// the program had been killed (nothing is tidied up); any other value is a host errno that
// the step fails with instead of running. nullptr takes the hook away.
using ReplaceStepHook = int (*)(ReplaceStep step);
void set_replace_step_hook(ReplaceStepHook hook);

// Copies one file: data, permission bits and times. `to` is a new name, an existing file, or
// a directory (a path ending in "\\", or one that exists), which the copy goes into under the
// source's host name, never its 8.3 alias. The data goes to a hidden temporary file in the
// destination directory that takes its name only when complete, so no partial file is ever
// seen and a failure leaves the destination as it was; the source is only read. An existing
// destination gives DOS_FILE_EXISTS unless `replace` (asked of the user first), which never
// replaces a read-only file (DOS_ACCESS_DENIED). `verify` syncs the copy and compares it with
// the source, byte for byte, before it takes its name. A full disk gives DOS_DISK_FULL, the
// source as destination DOS_SAME_FILE. `progress` is told the bytes done after each chunk.
struct DosCopyOptions {
    bool replace = false;
    bool verify = false;
};
using DosCopyProgress = std::function<void(uint64_t done, uint64_t total)>;
int dos_copy_file(const char* from, const char* to, DosCopyOptions options = {},
                  const DosCopyProgress& progress = {});

// For walks over directories: where an entry leads (device and inode of its target), whether
// it is a symbolic link, and whether it is pseudo: on a file system of the kernel's own (proc,
// sysfs, devpts, cgroup, debugfs, tracefs, securityfs, bpf, pstore, configfs) or the host's /dev.
struct DosWalkInfo {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool link = false;
    bool pseudo = false;
};
int dos_walk_info(const char* path, DosWalkInfo& info);

// A directory read once, for programs that resolve many names in it (a list of names) or walk
// a tree: its entries as DOS sees them, links that lead out of the drive left out, in the
// order of their host names. An entry is looked at only when it is found or the entries are
// walked, and a plain file only as the directory lists it. A subdirectory is read on from its
// entry, without resolving its path again.
enum class DosEntryKind : uint8_t {
    FILE,
    DIRECTORY,
    OTHER,  // neither (a pipe, a socket, a device): DOS shows it as a system file
};

struct DosDirectoryEntry {
    std::string dos_name;   // 8.3 name in upper case
    std::string host_name;  // the real name
    DosEntryKind kind = DosEntryKind::FILE;
    // Where the entry leads (a link: its target), to tell a file or directory met twice.
    uint64_t device = 0;
    uint64_t inode = 0;
    bool link = false;    // a symbolic link (inside the drive)
    bool pseudo = false;  // as DosWalkInfo says
};

class DosDirectory {
  public:
    // The directory a DOS path names: DOS_OK, DOS_PATH_NOT_FOUND (also when it is no
    // directory or cannot be read), DOS_INVALID_DRIVE, DOS_DRIVE_NOT_READY, or
    // DOS_ACCESS_DENIED on an image drive, which has no host directory.
    int read(const char* path);
    // A directory entry of this one, read into `into`; DOS_PATH_NOT_FOUND when it is no
    // directory, or is now a link that leads out of the drive.
    int read_subdirectory(const DosDirectoryEntry& entry, DosDirectory& into) const;

    const std::string& host_path() const { return host_path_; }
    // Every entry that is still there.
    const std::vector<DosDirectoryEntry>& entries() const;
    // The entry a name stands for, as a path component is looked up: its 8.3 name in any
    // case, else its host name, exactly, then in any case. Wildcards find nothing, nor a name
    // whose entry has gone since the directory was read.
    const DosDirectoryEntry* find(const std::string& name) const;

  private:
    struct Names;
    int fill(const std::string& host_path, const std::string& canonical_root);
    std::shared_ptr<Names> names_;
    std::string host_path_;
    mutable std::vector<DosDirectoryEntry> entries_;
    mutable bool all_looked_at_ = false;
};

// Where the file system type comes from: statfs of the host path unless a test sets its own
// source (nullptr puts statfs back). The source returns false when it cannot tell.
using FileSystemTypeSource = bool (*)(const std::string& host_path, uint32_t& type);
void set_file_system_type_source(FileSystemTypeSource source);

// Free space (INT 21h 36h): sectors per cluster, free clusters, bytes per sector, total
// clusters. The cluster is the smallest one (a power of two from 512 bytes) that counts the
// whole drive in 16 bits, so the products give the real figures rounded down to a cluster; a
// drive too large even for the largest cluster reports the largest counts instead of wrapping.
int dos_free_space(int drive /* 0 = default, 1 = A */, uint16_t& sectors_per_cluster,
                   uint16_t& free_clusters, uint16_t& bytes_per_sector, uint16_t& total_clusters);

struct DiskSpaceFigures {
    uint16_t sectors_per_cluster, free_clusters, bytes_per_sector, total_clusters;
};
DiskSpaceFigures disk_space_figures(uint64_t free_bytes, uint64_t total_bytes);

// Where the byte counts come from: statvfs of the drive's directory unless a test sets its
// own source (nullptr puts statvfs back). The source returns false when it cannot measure.
using DiskSpaceSource = bool (*)(const std::string& host_dir, uint64_t& free_bytes,
                                 uint64_t& total_bytes);
void set_disk_space_source(DiskSpaceSource source);

// The free and total bytes of the host file system that holds a DOS path, or its nearest
// existing parent while the path does not exist yet.
int dos_free_space_at(const char* path, uint64_t& free_bytes, uint64_t& total_bytes);

// The host's own text for a DOS error code ("No such file or directory").
const char* dos_error_text(int code);

// The host path a DOS path resolves to (for the command interpreter and for tests). The final
// component need not exist; it is then taken as given. DOS_ACCESS_DENIED on an image drive.
int dos_host_path(const char* path, std::string& host_path);

// The DOS path of a host file or directory ("C:\\USR\\BIN"): the deepest ready drive that
// holds it. DOS_PATH_NOT_FOUND when none does or it does not exist.
int dos_path_from_host(const std::string& host, std::string& dos_path);

// The host file a program was started as: argument 0 when it has a directory part, else the
// running executable (the program was found on the PATH). Empty when neither can be told.
std::string program_host_path(const char* argument0);

// Where a program keeps its own files (OV.INI, OV.APP, OV.DAT, drives.map ...). Started from
// where it was built, or from any directory that holds an OV.INI, it is the directory of the
// program's host path (above). An installed program (no OV.INI there, and the installation's
// shared files, OV.DAT among them, in share/orvane of the prefix that holds the real
// executable) keeps them in the user's own directory, $XDG_DATA_HOME/orvane or
// ~/.local/share/orvane, which is filled from those shared files.
struct ProgramPlace {
    std::string directory;  // host directory of the program's files; empty when unknown
    std::string shipped;    // an installed program's shared files; empty when not installed
};
ProgramPlace program_place(const char* argument0);

// Makes an installed program's user directory (and the parents it lacks) and copies in each
// shipped file it lacks (every file of `shipped` but the shell functions, *.sh). A file the user
// changed is never touched; one still as it was copied is replaced when the installation ships
// another. True at once when not installed; false with a message naming the file or directory that
// failed.
bool prepare_program_directory(const ProgramPlace& place, std::string& error);

// drives.map in the directory of the program's files, for drive_map_load_file; empty when it
// cannot be told.
std::string program_drive_map_path(const char* argument0);

// The program's own full DOS path ("C:\OV\OV"), as DOS gives it to a program: its host path
// (above) seen through the drive map. DOS_PATH_NOT_FOUND when no mapped drive holds it or it
// does not fit size bytes.
int dos_program_path(const char* argument0, char* out, size_t size);

// The directory of the program's files (program_place) as a DOS path ("C:\OV", "C:\" at a
// root), in the 8.3 names the drive shows. DOS_PATH_NOT_FOUND when no mapped drive holds it or
// it does not fit.
int dos_program_directory(const char* argument0, char* out, size_t size);

}  // namespace pc
