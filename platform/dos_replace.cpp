// Replacing a whole file without a moment at which it is missing or cut: a new file under a
// unique name, flushed, then renamed over the old one, which the host does in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

namespace {

constexpr int UNIQUE_TRIES = 100;
constexpr size_t UNIQUE_STEM_MAX = 64;  // of the old name, so the new one fits the host's limit

ReplaceStepHook step_hook = nullptr;

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// ".OV.INI.k3J9xQ": hidden beside the old file, and new at every try.
std::string unique_name(const std::string& name) {
    static uint64_t counter = 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t bits = mix(++counter ^ mix(static_cast<uint64_t>(getpid())) ^
                        mix(static_cast<uint64_t>(now.tv_sec) * 1000000000ull +
                            static_cast<uint64_t>(now.tv_nsec)));
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string result = "." + name.substr(0, UNIQUE_STEM_MAX) + ".";
    for (int i = 0; i < 6; ++i) {
        result += LETTERS[bits % 62];
        bits /= 62;
    }
    return result;
}

// The new file, made exclusively: an existing name, a link among them, is never opened.
int create_unique(const std::string& dir, const std::string& name, mode_t mode, std::string& path,
                  int& fd) {
    for (int i = 0; i < UNIQUE_TRIES; ++i) {
        path = join_host(dir, unique_name(name));
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return 0;
        if (errno != EEXIST) break;
    }
    const int err = errno;
    path.clear();
    return err;
}

int write_all(int fd, const void* data, uint32_t size) {
    const char* in = static_cast<const char*>(data);
    uint32_t done = 0;
    while (done < size) {
        ssize_t put = ::write(fd, in + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return ENOSPC;
        done += static_cast<uint32_t>(put);
    }
    return 0;
}

int flush_directory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// Runs one step unless the hook answers for it: 0, REPLACE_STOP or an errno.
template <class Operation>
int step(ReplaceStep which, Operation operation) {
    const int answer = step_hook != nullptr ? step_hook(which) : REPLACE_GO;
    return answer != REPLACE_GO ? answer : operation();
}

}  // namespace

void set_replace_step_hook(ReplaceStepHook hook) {
    step_hook = hook;
}

namespace dos_detail {

int replace_host_contents(const std::string& host, mode_t mode, bool keep_mode, const void* data,
                          uint32_t size) {
    const size_t slash = host.rfind('/');
    const std::string dir = slash == 0 ? std::string("/") : host.substr(0, slash);
    const std::string name = host.substr(slash + 1);

    std::string temporary;
    int fd = -1;
    int err = step(REPLACE_CREATE, [&] { return create_unique(dir, name, mode, temporary, fd); });
    if (err == 0 && keep_mode) fchmod(fd, mode);  // the mask of new files took bits away
    if (err == 0) err = step(REPLACE_WRITE, [&] { return write_all(fd, data, size); });
    if (err == 0) err = step(REPLACE_FLUSH, [&] { return fsync(fd) == 0 ? 0 : errno; });
    if (err == 0) {
        err = step(REPLACE_CLOSE, [&] {
            const int closed = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
            fd = -1;
            return closed;
        });
    }
    if (err == 0) {
        err = step(REPLACE_RENAME,
                   [&] { return ::rename(temporary.c_str(), host.c_str()) == 0 ? 0 : errno; });
    }
    if (err == 0) {
        forget_listing(dir);
        // The new content is in place; a directory that cannot be flushed changes nothing the
        // program could still mend.
        step(REPLACE_FLUSH_DIRECTORY, [&] { return flush_directory(dir); });
        return 0;
    }
    if (fd >= 0) ::close(fd);
    if (err == REPLACE_STOP) return err;  // stopped as a crash would stop it
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return err;
}

}  // namespace dos_detail

int dos_replace_file(const char* path, const void* data, uint32_t size) {
    if (on_image(path)) return image_replace_file(path, data, size);
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    const std::string given = path;
    const size_t separator = given.find_last_of("\\/:");
    const std::string typed = separator == std::string::npos ? given : given.substr(separator + 1);
    if (target.is_root || device_name(typed)) return DOS_ACCESS_DENIED;
    std::string host = target.path();
    mode_t mode = 0666;
    bool keep_mode = false;
    struct stat st;
    if (target.exists) {
        host = canonical_path(host);
        if (host.empty() || stat(host.c_str(), &st) != 0)
            return dos_error_from_errno(errno, DOS_FILE_NOT_FOUND);
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return DOS_ACCESS_DENIED;
        mode = st.st_mode & 07777;
        keep_mode = true;
    } else {
        // Something DOS does not see there (a link leading out of the drive) stays.
        if (lstat(host.c_str(), &st) == 0) return DOS_ACCESS_DENIED;
        if (!valid_new_name(target.name)) return DOS_PATH_NOT_FOUND;
    }
    int err = replace_host_contents(host, mode, keep_mode, data, size);
    if (err == REPLACE_STOP) return DOS_GENERAL_FAILURE;
    return err == 0 ? DOS_OK : dos_error_from_errno(err, DOS_PATH_NOT_FOUND);
}

}  // namespace pc
