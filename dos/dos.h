// The shell's boundary to DOS: the INT 21h services of the emulated PC by their DOS names
// (program start and the session included), with DOS's own error codes, attribute bits and
// modes. Everything above dos/ calls DOS through these; the keyboard and critical-error hooks,
// drive checks, free space and delay are built on them beside this file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// DOS error codes.
constexpr int DOS_OK = 0;
constexpr int DOS_INVALID_FUNCTION = 1;
constexpr int DOS_FILE_NOT_FOUND = 2;
constexpr int DOS_PATH_NOT_FOUND = 3;
constexpr int DOS_TOO_MANY_OPEN_FILES = 4;
constexpr int DOS_ACCESS_DENIED = 5;
constexpr int DOS_INVALID_HANDLE = 6;
constexpr int DOS_BAD_FORMAT = 11;      // a program that cannot be run ("Exec format error")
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

// Open modes and seek origins.
constexpr int OPEN_READ = 0;
constexpr int OPEN_WRITE = 1;
constexpr int OPEN_READ_WRITE = 2;
constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_CURRENT = 1;
constexpr int SEEK_FROM_END = 2;

// Drive and directory (INT 21h 0Eh, 19h, 3Bh, 47h, 39h, 3Ah).
int dos_select_disk(int drive);  // returns the number of drives (the last drive + 1)
int dos_current_disk();
int dos_set_current_directory(const char* path);
int dos_get_current_directory(int drive /* 0 = default, 1 = A */, char out[DOS_PATH_MAX + 1]);
int dos_make_directory(const char* path);
int dos_remove_directory(const char* path);

// Directory search (INT 21h 4Eh, 4Fh), the disk transfer area of one search. The last three
// fields are the search's own state: pass the record back unchanged to find the next entry.
struct DosFind {
    uint8_t attribute;
    uint16_t time, date;  // packed DOS time and date
    uint32_t size;        // clamped to 0xFFFFFFFF
    char name[13];        // 8.3 name in upper case
    uint32_t search_id;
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
// Moves a file or directory into an existing directory of the same drive under its host name,
// never over another entry: DOS_NOT_SAME_DEVICE for another drive, DOS_PATH_NOT_FOUND when the
// directory does not exist, else what dos_rename gives.
int dos_move_into(const char* from, const char* directory);

// Files (INT 21h 3Ch, 3Dh, 3Eh, 3Fh, 40h, 42h). Writing 0 bytes sets the file's end at the
// current position.
int dos_open(const char* path, int mode, int& handle);
int dos_create(const char* path, uint8_t attributes, int& handle);  // truncates
int dos_close(int handle);
int dos_read(int handle, void* buffer, uint32_t count, uint32_t& done);
int dos_write(int handle, const void* buffer, uint32_t count, uint32_t& done);
int dos_seek(int handle, int64_t offset, int whence, int64_t& position);

// The whole new content of a file, put in place so that a crash at any moment leaves the old
// content or the new one, whole (a new file under a unique name, flushed, renamed over the
// old one in one step). A read-only file, and a directory or anything else that is no file,
// is not replaced (DOS_ACCESS_DENIED); a full disk gives DOS_DISK_FULL. On failure the file is
// as it was.
int dos_replace_file(const char* path, const void* data, uint32_t size);

// Free space (INT 21h 36h): sectors per cluster, free clusters, bytes per sector, total
// clusters.
int dos_free_space(int drive /* 0 = default, 1 = A */, uint16_t& sectors_per_cluster,
                   uint16_t& free_clusters, uint16_t& bytes_per_sector, uint16_t& total_clusters);

// Today's date (INT 21h 2Ah) in the host's local time: year, month 1-12, day 1-31.
void dos_get_date(uint16_t& year, uint8_t& month, uint8_t& day);

// The host's own text for a DOS error code ("No such file or directory").
const char* dos_error_text(int code);

// The host path a DOS path resolves to; the final component need not exist.
int dos_host_path(const char* path, std::string& host_path);

// The directory of the program's own files as a DOS path ("C:\OV", "C:\" at a root): the
// directory of argument 0 when it has a directory part, else of the running executable; for an
// installed program the user's own directory for it. DOS_PATH_NOT_FOUND when no mapped drive
// holds it or it does not fit size bytes.
int dos_program_directory(const char* argument0, char* out, size_t size);

// Copies one file: data, permission bits and times. `to` is a new name, an existing file, or a
// directory (a path ending in "\\", or one that exists), which the copy goes into under the
// source's host name, never its 8.3 alias. No partial file is ever seen and a failure leaves
// the destination as it was; the source is only read. An existing destination gives
// DOS_FILE_EXISTS unless `replace` (asked of the user first), which never replaces a
// read-only file (DOS_ACCESS_DENIED). `verify` syncs the copy and compares it with the source,
// byte for byte, before it takes its name. A full disk gives DOS_DISK_FULL, the source as
// destination DOS_SAME_FILE. `progress` is told the bytes done after each chunk.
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

// The session's environment (COMSPEC, PATH, ORVANE). False when the name is not set or its
// value does not fit size bytes (out is then empty).
bool dos_getenv(const char* name, char* out, size_t size);

// Program start (INT 21h 4Bh). Whether the program could be started from the current
// directory: 0, or DOS_FILE_NOT_FOUND, DOS_PATH_NOT_FOUND, DOS_ACCESS_DENIED or DOS_BAD_FORMAT.
int dos_find_program(const char* program);
// Starts the program with the command tail args and waits: 0 with its exit status, or the DOS
// error.
int dos_exec(const char* program, const char* args, int& status);
// Checks the program and records it to run in the shell's place once the shell has ended: 0
// (the shell then ends its run), else the DOS error and nothing is recorded.
int dos_exec_in_place(const char* program, const char* args);
// Why the last of the three calls above could not start a program it found ("dosbox is not
// installed", "Exec format error"); empty when the program was not found at all.
const char* dos_exec_reason();

// The shell leaves for good (quit, or no memory): the session ends with the command that
// started it instead of returning to the prompt.
void note_shell_left();

// What the session has run since it booted, for the state dump.
struct SessionFigures {
    int shell_starts;
    std::string last_program;
    int last_status;
};
SessionFigures session_figures();
