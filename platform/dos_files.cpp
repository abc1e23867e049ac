// File handles: open, create, read, write, seek and close, with a fixed table of handles as
// DOS has it. A handle stands for a host file or for a file on an image drive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

namespace {

// Keeps one static table of open files and turns each handle call into host system calls, or
// passes it to the image functions when the slot is marked as an image. Open and create find a
// free slot first and fill it only after the host open has succeeded, so a failure on the way
// leaves the table as it was. Read, write, seek and close check the handle before they touch its
// slot, then branch on the image flag. Results come back as DOS error codes, with errno translated
// where a host call failed.
struct OpenFile {
    int fd = -1;
    int mode = OPEN_READ;
    bool image = false;
};

// The index is not checked here: callers pass a handle that valid_handle accepted or free_handle
// returned. The handle is itself the index, so slots 0 to 4 exist but stay unused.
OpenFile& slot(int handle) {
    static OpenFile files[DOS_HANDLE_COUNT];
    return files[handle];
}

bool valid_handle(int handle) {
    // The range test must come first, since it keeps slot() from indexing outside the table for -1
    // or 20. An image slot has fd -1, so either mark alone means in use.
    return handle >= DOS_FIRST_HANDLE && handle < DOS_HANDLE_COUNT &&
           (slot(handle).fd >= 0 || slot(handle).image);
}

// Gives the lowest free handle but does not reserve it: with 5 and 7 in use it answers 6 until the
// caller fills that slot. A full table, 5 to 19 all taken, gives -1.
int free_handle() {
    for (int handle = DOS_FIRST_HANDLE; handle < DOS_HANDLE_COUNT; ++handle)
        if (slot(handle).fd < 0 && !slot(handle).image) return handle;
    return -1;
}

int open_flags(int mode) {
    if (mode == OPEN_WRITE) return O_WRONLY;
    if (mode == OPEN_READ_WRITE) return O_RDWR;
    return O_RDONLY;
}

}  // namespace

namespace dos_detail {

int take_image_handle(int mode) {
    int free = free_handle();
    // The fd stays -1 because the host descriptor is not kept in this table; the true flag is what
    // marks the slot as taken.
    if (free >= 0) slot(free) = {-1, mode, true};
    return free;
}

bool free_handle_left() {
    return free_handle() >= 0;
}

// The last component as typed, for the device names that DOS finds in any directory.
std::string typed_name(const char* path) {
    std::string text = path;
    // The colon counts as a separator too, so "A:NUL" gives "NUL". A path ending in a separator
    // gives an empty name.
    size_t separator = text.find_last_of("\\/:");
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

// NUL swallows what is written and reads as empty; the other devices are not there.
int open_device(const std::string& name, int access, int& handle) {
    // The extension is ignored, as DOS does for devices: "nul.txt" is compared as "NUL".
    if (upper_ascii(name.substr(0, name.find('.'))) != "NUL") return DOS_ACCESS_DENIED;
    int free = free_handle();
    if (free < 0) return DOS_TOO_MANY_OPEN_FILES;
    int fd = ::open("/dev/null", open_flags(access) | O_CLOEXEC);
    if (fd < 0) return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    slot(free) = {fd, access};
    handle = free;
    return DOS_OK;
}

}  // namespace dos_detail

int dos_open(const char* path, int mode, int& handle) {
    handle = -1;
    int access = mode & 0x07;  // the sharing and inheritance bits do not apply on the host
    // Three bits can hold 0 to 7, but only 0, 1 and 2 are access modes. A mode of 0x42 has become
    // 2 here and passes; 0x43 has become 3 and is refused.
    if (access > OPEN_READ_WRITE) return DOS_INVALID_ACCESS;
    if (on_image(path)) {
        if (device_name(typed_name(path))) return open_device(typed_name(path), access, handle);
        return image_open(path, access, handle);
    }
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    // Tested before target.exists, since a device needs no file of that name, but after resolve,
    // so a bad directory in front of the name still fails.
    if (device_name(typed_name(path))) return open_device(typed_name(path), access, handle);
    if (!target.exists) return DOS_FILE_NOT_FOUND;
    std::string host = target.path();
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    // A directory is no file; a pipe or device could block the shell for good.
    if (!S_ISREG(st.st_mode)) return DOS_ACCESS_DENIED;
    // The owner's write bit decides, even where the host would let the process write anyway, as it
    // does for root.
    if (access != OPEN_READ && (st.st_mode & S_IWUSR) == 0) return DOS_ACCESS_DENIED;
    int free = free_handle();
    if (free < 0) return DOS_TOO_MANY_OPEN_FILES;
    // Not blocking, and looked at again once open, in case a pipe took the file's place.
    int fd = ::open(host.c_str(), open_flags(access) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
    int flags = fcntl(fd, F_GETFL);
    // O_NONBLOCK was wanted for the open alone and is taken off again, leaving the other flags as
    // they were. If any of these steps fails the descriptor is closed here, because no slot holds
    // it yet.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return DOS_ACCESS_DENIED;
    }
    slot(free) = {fd, access};
    handle = free;
    return DOS_OK;
}

int dos_create(const char* path, uint8_t attributes, int& handle) {
    handle = -1;
    if (attributes & (ATTR_DIRECTORY | ATTR_VOLUME)) return DOS_ACCESS_DENIED;
    if (on_image(path)) {
        if (device_name(typed_name(path)))
            return open_device(typed_name(path), OPEN_READ_WRITE, handle);
        return image_create(path, attributes, handle);
    }
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (device_name(typed_name(path)))
        return open_device(typed_name(path), OPEN_READ_WRITE, handle);
    std::string host = target.path();
    int fd;
    int free = free_handle();
    if (target.exists) {
        struct stat st;
        if (stat(host.c_str(), &st) != 0) return dos_error_from_errno(errno, DOS_PATH_NOT_FOUND);
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return DOS_ACCESS_DENIED;
        // This has to come before the open, since O_TRUNC would empty the file even if no handle
        // were left for it.
        if (free < 0) return DOS_TOO_MANY_OPEN_FILES;
        fd = ::open(host.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    } else {
        if (!valid_new_name(target.name)) return DOS_PATH_NOT_FOUND;
        if (free < 0) return DOS_TOO_MANY_OPEN_FILES;
        // O_EXCL: a name that is not there for DOS (a link leading out) is never followed.
        fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) return dos_error_from_errno(errno, DOS_PATH_NOT_FOUND);
    // Only a new file changes which names the directory holds; truncating an existing one leaves
    // its listing right.
    if (!target.exists) forget_listing(target.dir_path());
    if (attributes & ATTR_READ_ONLY) {
        struct stat st;
        // Done after the open, so the new handle can still write although the file is now
        // read-only. Mode 0644 becomes 0444; the mask 07777 strips the file type bits from
        // st_mode.
        if (fstat(fd, &st) == 0) fchmod(fd, st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
    }
    slot(free) = {fd, OPEN_READ_WRITE};
    handle = free;
    return DOS_OK;
}

int dos_close(int handle) {
    if (!valid_handle(handle)) return DOS_INVALID_HANDLE;
    int fd = slot(handle).fd;
    if (slot(handle).image) image_close(handle);
    // The slot is freed before the host close, so the handle is gone even when that close reports
    // an error. The descriptor was copied out above for this reason.
    slot(handle) = OpenFile();
    if (fd < 0) return DOS_OK;
    // On Linux the descriptor is released even when close is interrupted, so EINTR counts as
    // closed and is not retried.
    if (::close(fd) != 0 && errno != EINTR) return dos_error_from_errno(errno, DOS_ACCESS_DENIED);
    return DOS_OK;
}

int dos_read(int handle, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!valid_handle(handle)) return DOS_INVALID_HANDLE;
    if (slot(handle).mode == OPEN_WRITE) return DOS_ACCESS_DENIED;
    if (slot(handle).image) return image_read(handle, buffer, count, done);
    char* out = static_cast<char*>(buffer);
    // One host read may return less than asked, so the loop goes on until count or the end of the
    // file. Asking 100 bytes of a 40-byte file gives DOS_OK with done at 40. After an error, done
    // still holds what was read before it.
    while (done < count) {
        ssize_t got = ::read(slot(handle).fd, out + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return dos_error_from_errno(errno, DOS_ACCESS_DENIED);
        if (got == 0) break;
        done += static_cast<uint32_t>(got);
    }
    return DOS_OK;
}

int dos_write(int handle, const void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (!valid_handle(handle)) return DOS_INVALID_HANDLE;
    if (slot(handle).mode == OPEN_READ) return DOS_ACCESS_DENIED;
    if (slot(handle).image) return image_write(handle, buffer, count, done);
    int fd = slot(handle).fd;
    if (count == 0) {
        // The length follows the handle's position: at 100 in a 300-byte file the last 200 bytes
        // go, and at 400 the file grows to 400 with zeros.
        off_t position = lseek(fd, 0, SEEK_CUR);
        if (position < 0 || ftruncate(fd, position) != 0)
            return dos_error_from_errno(errno, DOS_ACCESS_DENIED);
        return DOS_OK;
    }
    const char* in = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t put = ::write(fd, in + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        // A full disk is no error on DOS: the count written tells the caller.
        if (put < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) break;
        if (put < 0) return dos_error_from_errno(errno, DOS_ACCESS_DENIED);
        // A write that makes no progress ends the loop, which would otherwise spin forever.
        if (put == 0) break;
        done += static_cast<uint32_t>(put);
    }
    return DOS_OK;
}

int dos_seek(int handle, int64_t offset, int whence, int64_t& position) {
    if (!valid_handle(handle)) return DOS_INVALID_HANDLE;
    if (slot(handle).image) return image_seek(handle, offset, whence, position);
    int host_whence;
    // Each origin is mapped by hand, so the DOS values need not equal the host's and an unknown
    // one is refused before lseek.
    if (whence == SEEK_FROM_START)
        host_whence = SEEK_SET;
    else if (whence == SEEK_FROM_CURRENT)
        host_whence = SEEK_CUR;
    else if (whence == SEEK_FROM_END)
        host_whence = SEEK_END;
    else
        return DOS_INVALID_FUNCTION;
    off_t result = lseek(slot(handle).fd, static_cast<off_t>(offset), host_whence);
    // A target before the start of the file ends here, with position left unset and the file's own
    // position unmoved. Seeking past the end is allowed.
    if (result < 0) return DOS_INVALID_FUNCTION;
    position = result;
    return DOS_OK;
}

}  // namespace pc
