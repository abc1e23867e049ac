/*
 * Puts the shell's own DOS names in front of the platform's, so that callers need not use the pc
 * types. Plain arguments pass straight through, and structures are copied field by field on the
 * way in, out or both. Many file and directory calls hand their result to note_dos_result and
 * return what it gives back; the others return the platform's code directly. Codes, attribute bits
 * and modes cross without translation, which is sound only because the static_asserts hold both
 * sides to equal values. A search must begin with dos_find_first, and the same struct then goes to
 * each dos_find_next.
 */
#include "dos/dos.h"

#include <cstring>

#include "dos/hooks.h"
#include "platform/clock.h"
#include "platform/dos_exec.h"
#include "platform/dos_host.h"
#include "platform/machine.h"

// The shell's names carry the platform's values; a change on either side must show here.
static_assert(
    DOS_OK == pc::DOS_OK && DOS_INVALID_FUNCTION == pc::DOS_INVALID_FUNCTION &&
    DOS_FILE_NOT_FOUND == pc::DOS_FILE_NOT_FOUND && DOS_PATH_NOT_FOUND == pc::DOS_PATH_NOT_FOUND &&
    DOS_TOO_MANY_OPEN_FILES == pc::DOS_TOO_MANY_OPEN_FILES &&
    DOS_ACCESS_DENIED == pc::DOS_ACCESS_DENIED && DOS_INVALID_HANDLE == pc::DOS_INVALID_HANDLE &&
    DOS_BAD_FORMAT == pc::DOS_BAD_FORMAT && DOS_INVALID_ACCESS == pc::DOS_INVALID_ACCESS &&
    DOS_INVALID_DRIVE == pc::DOS_INVALID_DRIVE &&
    DOS_CURRENT_DIRECTORY == pc::DOS_CURRENT_DIRECTORY &&
    DOS_NOT_SAME_DEVICE == pc::DOS_NOT_SAME_DEVICE && DOS_NO_MORE_FILES == pc::DOS_NO_MORE_FILES &&
    DOS_WRITE_PROTECTED == pc::DOS_WRITE_PROTECTED &&
    DOS_DRIVE_NOT_READY == pc::DOS_DRIVE_NOT_READY &&
    DOS_GENERAL_FAILURE == pc::DOS_GENERAL_FAILURE && DOS_DISK_FULL == pc::DOS_DISK_FULL &&
    DOS_FILE_EXISTS == pc::DOS_FILE_EXISTS && DOS_SAME_FILE == pc::DOS_SAME_FILE);
// Attribute bytes are passed on unchanged, in searches as well as for single files, so each bit
// must mean the same on both sides.
static_assert(ATTR_READ_ONLY == pc::ATTR_READ_ONLY && ATTR_HIDDEN == pc::ATTR_HIDDEN &&
              ATTR_SYSTEM == pc::ATTR_SYSTEM && ATTR_VOLUME == pc::ATTR_VOLUME &&
              ATTR_DIRECTORY == pc::ATTR_DIRECTORY && ATTR_ARCHIVE == pc::ATTR_ARCHIVE);
// Callers size their path buffers by the shell's constant, and the platform fills them by its own.
static_assert(DOS_PATH_MAX == pc::DOS_PATH_MAX);
// dos_open and dos_seek pass mode and whence as bare integers, where the compiler would not notice
// a mismatch.
static_assert(OPEN_READ == pc::OPEN_READ && OPEN_WRITE == pc::OPEN_WRITE &&
              OPEN_READ_WRITE == pc::OPEN_READ_WRITE && SEEK_FROM_START == pc::SEEK_FROM_START &&
              SEEK_FROM_CURRENT == pc::SEEK_FROM_CURRENT && SEEK_FROM_END == pc::SEEK_FROM_END);

namespace {

// Carries over the search's own fields (search_id, position, search_attributes) as well as the
// entry found, so the platform can go on where the last call stopped. A field added to the structs
// has to be added here and in from_platform.
pc::DosFind to_platform(const DosFind& f) {
    pc::DosFind p{};
    p.attribute = f.attribute;
    p.time = f.time;
    p.date = f.date;
    p.size = f.size;
    // Equal sizes, checked at compile time, keep this memcpy and the one in from_platform within
    // both names.
    static_assert(sizeof p.name == sizeof f.name);
    std::memcpy(p.name, f.name, sizeof p.name);
    p.search_id = f.search_id;
    p.position = f.position;
    p.search_attributes = f.search_attributes;
    return p;
}

void from_platform(const pc::DosFind& p, DosFind& f) {
    f.attribute = p.attribute;
    f.time = p.time;
    f.date = p.date;
    f.size = p.size;
    std::memcpy(f.name, p.name, sizeof f.name);
    f.search_id = p.search_id;
    f.position = p.position;
    f.search_attributes = p.search_attributes;
}

}  // namespace

int dos_select_disk(int drive) {
    return pc::dos_select_disk(drive);
}

int dos_current_disk() {
    return pc::dos_current_disk();
}

int dos_set_current_directory(const char* path) {
    return note_dos_result(pc::dos_set_current_directory(path));
}

// An array parameter is only a pointer in C++, so the compiler does not check the size: the caller
// must provide DOS_PATH_MAX + 1 bytes, the last for the ending null.
int dos_get_current_directory(int drive, char out[DOS_PATH_MAX + 1]) {
    return note_dos_result(pc::dos_get_current_directory(drive, out));
}

int dos_make_directory(const char* path) {
    return note_dos_result(pc::dos_make_directory(path));
}

int dos_remove_directory(const char* path) {
    return note_dos_result(pc::dos_remove_directory(path));
}

int dos_find_first(const char* pattern, uint8_t attributes, DosFind& find) {
    // find is read as well as written: what it holds goes to the platform even for a new search.
    pc::DosFind found = to_platform(find);
    int result = note_dos_result(pc::dos_find_first(pattern, attributes, found));
    // Copied back whatever the result, so after a failure find holds what the platform left in it,
    // not the caller's earlier contents.
    from_platform(found, find);
    return result;
}

int dos_find_next(DosFind& find) {
    pc::DosFind found = to_platform(find);
    // Unlike dos_find_first, this does not go through note_dos_result, so the code that ends a
    // listing does not reach it either. The search fields in find tell the platform which search
    // to continue, so the caller must keep them unchanged between calls.
    int result = pc::dos_find_next(found);
    from_platform(found, find);
    return result;
}

int dos_get_attributes(const char* path, uint8_t& attributes) {
    return note_dos_result(pc::dos_get_attributes(path, attributes));
}

int dos_set_attributes(const char* path, uint8_t attributes) {
    return note_dos_result(pc::dos_set_attributes(path, attributes));
}

int dos_delete(const char* path) {
    return note_dos_result(pc::dos_delete(path));
}

int dos_rename(const char* from, const char* to) {
    return note_dos_result(pc::dos_rename(from, to));
}

int dos_move_into(const char* from, const char* directory) {
    return note_dos_result(pc::dos_move_into(from, directory));
}

int dos_open(const char* path, int mode, int& handle) {
    return note_dos_result(pc::dos_open(path, mode, handle));
}

int dos_create(const char* path, uint8_t attributes, int& handle) {
    return note_dos_result(pc::dos_create(path, attributes, handle));
}

int dos_close(int handle) {
    // The result skips note_dos_result, so a failed close shows only in the returned code. The
    // same goes for dos_seek.
    return pc::dos_close(handle);
}

int dos_read(int handle, void* buffer, uint32_t count, uint32_t& done) {
    return note_dos_result(pc::dos_read(handle, buffer, count, done));
}

int dos_write(int handle, const void* buffer, uint32_t count, uint32_t& done) {
    return note_dos_result(pc::dos_write(handle, buffer, count, done));
}

int dos_seek(int handle, int64_t offset, int whence, int64_t& position) {
    return pc::dos_seek(handle, offset, whence, position);
}

int dos_replace_file(const char* path, const void* data, uint32_t size) {
    return note_dos_result(pc::dos_replace_file(path, data, size));
}

// The figures are given separately, and the free bytes are the product of the first three: 8
// sectors, 1000 clusters and 512 bytes make 4,096,000, so a caller must multiply in a type wider
// than 16 bits.
int dos_free_space(int drive, uint16_t& sectors_per_cluster, uint16_t& free_clusters,
                   uint16_t& bytes_per_sector, uint16_t& total_clusters) {
    return note_dos_result(pc::dos_free_space(drive, sectors_per_cluster, free_clusters,
                                              bytes_per_sector, total_clusters));
}

const char* dos_error_text(int code) {
    return pc::dos_error_text(code);
}

int dos_host_path(const char* path, std::string& host_path) {
    return pc::dos_host_path(path, host_path);
}

int dos_program_directory(const char* argument0, char* out, size_t size) {
    return pc::dos_program_directory(argument0, out, size);
}

int dos_copy_file(const char* from, const char* to, DosCopyOptions options,
                  const DosCopyProgress& progress) {
    // The options are copied one by one, so a new one has no effect until it is copied here too;
    // progress is passed on as it is.
    pc::DosCopyOptions platform_options;
    platform_options.replace = options.replace;
    platform_options.verify = options.verify;
    return note_dos_result(pc::dos_copy_file(from, to, platform_options, progress));
}

int dos_walk_info(const char* path, DosWalkInfo& info) {
    pc::DosWalkInfo found;
    int result = pc::dos_walk_info(path, found);
    // The fields are copied whatever the result, so a caller should test the returned code before
    // relying on them.
    info.device = found.device;
    info.inode = found.inode;
    info.link = found.link;
    info.pseudo = found.pseudo;
    return result;
}

bool dos_getenv(const char* name, char* out, size_t size) {
    return pc::dos_getenv(name, out, size);
}

int dos_find_program(const char* program) {
    return pc::dos_find_program(program);
}

int dos_exec(const char* program, const char* args, int& status) {
    // None of the calls that find or run programs goes through note_dos_result. The program's
    // status comes back in its own parameter, apart from the returned code.
    return pc::dos_exec(program, args, status);
}

int dos_exec_in_place(const char* program, const char* args) {
    // There is no status parameter here, so the returned code is the only result the caller gets
    // from this call.
    return pc::dos_exec_in_place(program, args);
}

const char* dos_exec_reason() {
    return pc::dos_exec_reason();
}

void note_shell_left() {
    pc::note_shell_left();
}

SessionFigures session_figures() {
    const pc::SessionFigures& f = pc::session_figures();
    // Filled by position, so the order must stay that of the shell's SessionFigures: starts, last
    // program, last status.
    return SessionFigures{f.shell_starts, f.last_program, f.last_status};
}

uint16_t dos_date_of_host_time(int64_t seconds) {
    return pc::dos_date_of_host_time(seconds);
}

void dos_get_date(uint16_t& year, uint8_t& month, uint8_t& day) {
    // A single reading gives year, month and day, so a call at midnight cannot mix two dates.
    const pc::DateTime now = pc::local_time();
    // The year needs 16 bits, as 1999 is 7CFh, while the month and the day each fit a byte.
    year = static_cast<uint16_t>(now.year);
    month = static_cast<uint8_t>(now.month);
    day = static_cast<uint8_t>(now.day);
}
