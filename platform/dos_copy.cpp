// The copy engine behind COPY, XCOPY, the shell's copies and a move between host file
// systems. The data goes to a hidden temporary file beside the destination, by the kernel's
// own copy where it can (as fast as the host's copy command) and by plain reads and writes
// where it cannot; the copy takes its final name only when it is complete, with its source's
// permission bits and times, so a failure never leaves a partial file or harms the
// destination. The source is only read.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/dos_internal.h"

namespace pc {
namespace dos_detail {

namespace {

constexpr size_t KERNEL_CHUNK = 8 << 20;
constexpr size_t BUFFER_SIZE = 1 << 20;

// File descriptors closed on every way out.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int close() {
        int result = ::close(fd);
        fd = -1;
        return result;
    }
};

// The temporary file, removed unless it took its name.
struct Temporary {
    std::string path;
    bool placed = false;
    ~Temporary() {
        if (!path.empty() && !placed) unlink(path.c_str());
    }
};

int failure(int missing_code = DOS_PATH_NOT_FOUND) {
    return dos_error_from_errno(errno, missing_code);
}

bool write_all(int fd, const char* data, size_t count) {
    while (count > 0) {
        ssize_t put = ::write(fd, data, count);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        data += put;
        count -= static_cast<size_t>(put);
    }
    return true;
}

bool kernel_copy_unsupported(int err) {
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// Copies from the files' present positions to the end of the source.
int copy_data(int in, int out, uint64_t total, const DosCopyProgress& progress) {
    uint64_t done = 0;
    for (;;) {
        ssize_t copied = copy_file_range(in, nullptr, out, nullptr, KERNEL_CHUNK, 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && kernel_copy_unsupported(errno)) break;
        if (copied < 0) return failure(DOS_ACCESS_DENIED);
        if (copied == 0 && done > 0) return DOS_OK;
        // Nothing at all: an empty file, or one of the kernel's own that shows size 0 and
        // gives its bytes only to reads.
        if (copied == 0) break;
        done += static_cast<uint64_t>(copied);
        if (progress) progress(done, total);
    }
    std::unique_ptr<char[]> buffer(new char[BUFFER_SIZE]);
    for (;;) {
        ssize_t got = ::read(in, buffer.get(), BUFFER_SIZE);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failure(DOS_ACCESS_DENIED);
        if (got == 0) return DOS_OK;
        if (!write_all(out, buffer.get(), static_cast<size_t>(got)))
            return failure(DOS_ACCESS_DENIED);
        done += static_cast<uint64_t>(got);
        if (progress) progress(done, total);
    }
}

bool read_at(int fd, char* data, size_t count, off_t offset, size_t& got) {
    got = 0;
    while (got < count) {
        ssize_t n = pread(fd, data + got, count - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return true;
}

// The copy on the disk, read back past the host's cache, against the source.
int verify_copy(int in, int out) {
    if (fsync(out) != 0) return failure(DOS_ACCESS_DENIED);
    posix_fadvise(out, 0, 0, POSIX_FADV_DONTNEED);
    std::unique_ptr<char[]> source(new char[BUFFER_SIZE]);
    std::unique_ptr<char[]> copy(new char[BUFFER_SIZE]);
    for (off_t offset = 0;;) {
        size_t got_source, got_copy;
        if (!read_at(in, source.get(), BUFFER_SIZE, offset, got_source) ||
            !read_at(out, copy.get(), BUFFER_SIZE, offset, got_copy))
            return failure(DOS_ACCESS_DENIED);
        if (got_source != got_copy || std::memcmp(source.get(), copy.get(), got_source) != 0)
            return DOS_GENERAL_FAILURE;
        if (got_source == 0) return DOS_OK;
        offset += static_cast<off_t>(got_source);
    }
}

// Gives the temporary its final name; DOS_FILE_EXISTS when the name is taken meanwhile.
int place(const std::string& temporary, const std::string& final_path, bool over) {
    if (over) return ::rename(temporary.c_str(), final_path.c_str()) == 0 ? DOS_OK : failure();
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final_path.c_str(), RENAME_NOREPLACE) == 0)
        return DOS_OK;
    if (errno == EEXIST) return DOS_FILE_EXISTS;
    if (errno != EINVAL && errno != ENOSYS) return failure();
    // A host file system without the no-replace form: a hard link cannot replace either.
    if (link(temporary.c_str(), final_path.c_str()) == 0) {
        unlink(temporary.c_str());
        return DOS_OK;
    }
    if (errno == EEXIST) return DOS_FILE_EXISTS;
    if (access(final_path.c_str(), F_OK) == 0) return DOS_FILE_EXISTS;
    return ::rename(temporary.c_str(), final_path.c_str()) == 0 ? DOS_OK : failure();
}

// Set-user and set-group bits only stay on a copy that keeps the source's owner and group.
mode_t copied_mode(const struct stat& st) {
    bool ours = st.st_uid == geteuid() && st.st_gid == getegid();
    return st.st_mode & (ours ? 07777 : 01777);
}

}  // namespace

int copy_host_file(const std::string& source, const std::string& dir, const std::string& name,
                   DosCopyOptions options, const DosCopyProgress& progress) {
    // Not blocking: a pipe must not hold the copy up before it is turned away.
    Descriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) return failure(DOS_FILE_NOT_FOUND);
    struct stat st;
    if (fstat(in.fd, &st) != 0) return failure(DOS_FILE_NOT_FOUND);
    if (!S_ISREG(st.st_mode)) return DOS_ACCESS_DENIED;

    std::string final_path = join_host(dir, name);
    // What the name holds now, through a link: only a file that may be written is replaced.
    struct stat existing;
    bool over = false;
    if (lstat(final_path.c_str(), &existing) == 0) {
        if (stat(final_path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
            return DOS_ACCESS_DENIED;
        if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) return DOS_SAME_FILE;
        if (!options.replace) return DOS_FILE_EXISTS;
        if ((existing.st_mode & S_IWUSR) == 0) return DOS_ACCESS_DENIED;
        over = true;
    }

    Temporary temporary;
    std::string pattern = join_host(dir, ".ovcopy.XXXXXX");
    Descriptor out(mkostemp(pattern.data(), O_CLOEXEC));
    if (out.fd < 0) return failure();
    temporary.path = pattern;
    int result = copy_data(in.fd, out.fd, static_cast<uint64_t>(st.st_size), progress);
    if (result != DOS_OK) return result;
    fchmod(out.fd, copied_mode(st));
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out.fd, times);
    if (options.verify && (result = verify_copy(in.fd, out.fd)) != DOS_OK) return result;
    if (out.close() != 0) return failure(DOS_ACCESS_DENIED);
    result = place(temporary.path, final_path, over);
    if (result != DOS_OK) return result;
    temporary.placed = true;
    forget_listing(dir);
    if (options.verify) {
        Descriptor directory(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.fd >= 0) fsync(directory.fd);
    }
    return DOS_OK;
}

}  // namespace dos_detail

using namespace dos_detail;

namespace {

bool ends_in_separator(const char* path) {
    size_t length = std::strlen(path);
    return length > 0 && (path[length - 1] == '\\' || path[length - 1] == '/');
}

bool bare_drive(const char* path) {
    return path[0] != '\0' && path[1] == ':' && path[2] == '\0';
}

bool is_directory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// NUL takes a copy and keeps nothing, which reads the whole source.
int copy_to_nul(const std::string& source) {
    Descriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) return failure(DOS_FILE_NOT_FOUND);
    struct stat st;
    if (fstat(in.fd, &st) != 0) return failure(DOS_FILE_NOT_FOUND);
    if (!S_ISREG(st.st_mode)) return DOS_ACCESS_DENIED;
    Descriptor out(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (out.fd < 0) return failure();
    return copy_data(in.fd, out.fd, static_cast<uint64_t>(st.st_size), {});
}

}  // namespace

namespace dos_detail {

int copy_destination(const char* to, const std::string& source_name, std::string& dir,
                     std::string& name, bool& to_nul) {
    to_nul = false;
    Target destination;
    int result = resolve(to, destination);
    if (result != DOS_OK) return result;
    if (ends_in_separator(to) || bare_drive(to) ||
        (destination.exists && is_directory(destination.path()))) {
        if (!destination.exists || !is_directory(destination.path())) return DOS_PATH_NOT_FOUND;
        dir = destination.path();
        name = source_name;
        return DOS_OK;
    }
    std::string typed = to;
    std::string last = typed.substr(typed.find_last_of("\\/:") + 1);
    if (device_name(last)) {
        if (upper_ascii(last.substr(0, last.find('.'))) != "NUL") return DOS_ACCESS_DENIED;
        to_nul = true;
        return DOS_OK;
    }
    if (!destination.exists && !valid_new_name(destination.name)) return DOS_PATH_NOT_FOUND;
    dir = destination.dir_path();
    name = destination.name;
    return DOS_OK;
}

}  // namespace dos_detail

int dos_copy_file(const char* from, const char* to, DosCopyOptions options,
                  const DosCopyProgress& progress) {
    if (from == nullptr || to == nullptr) return DOS_PATH_NOT_FOUND;
    if (on_image(from) || on_image(to)) return image_copy_file(from, to, options, progress);
    Target source;
    int result = resolve(from, source);
    if (result != DOS_OK) return result;
    if (!source.exists) return DOS_FILE_NOT_FOUND;
    if (source.is_root) return DOS_ACCESS_DENIED;
    std::string dir, name;
    bool to_nul = false;
    result = copy_destination(to, source.name, dir, name, to_nul);
    if (result != DOS_OK) return result;
    if (to_nul) return copy_to_nul(source.path());
    return copy_host_file(source.path(), dir, name, options, progress);
}

}  // namespace pc
