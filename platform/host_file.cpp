#include "platform/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pc {

namespace {

constexpr size_t MEGABYTE = 1024 * 1024;

std::string larger_than(size_t max_bytes) {
    if (max_bytes > 0 && max_bytes % MEGABYTE == 0)
        return "larger than " + std::to_string(max_bytes / MEGABYTE) + " MB";
    return "larger than " + std::to_string(max_bytes) + " bytes";
}

// The reason a file of this kind is not read; empty for a regular file.
std::string refusal(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return std::string();
}

}  // namespace

bool read_regular_file(const std::string& path, size_t max_bytes, std::string& out,
                       std::string& error) {
    out.clear();
    error.clear();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    error = refusal(st);
    if (!error.empty()) return false;
    // Not blocking, in case a pipe took the file's place since it was looked at.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (fstat(fd, &st) != 0) {
        error = std::strerror(errno);
    } else {
        error = refusal(st);
        if (error.empty() && static_cast<unsigned long long>(st.st_size) > max_bytes)
            error = larger_than(max_bytes);
    }
    char buffer[65536];
    while (error.empty()) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = std::strerror(errno);
        if (got <= 0) break;
        // A file that grows while it is read is held to the same limit.
        if (out.size() + static_cast<size_t>(got) > max_bytes) {
            error = larger_than(max_bytes);
            break;
        }
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (!error.empty()) out.clear();
    return error.empty();
}

}  // namespace pc
