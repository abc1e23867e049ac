// The program's own host path, the directory of its own files with the drive map in it, and
// the DOS paths of both as DOS hands them to a program in its environment: the host paths seen
// through the drive map.
//
// Run from where it was built, a program keeps its files beside its executable. Installed,
// the executable lies in a directory that every user shares and none may write, so each user
// gets a program directory of their own, filled from the files the installation ships.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

namespace {

// The shipped files a user's program directory is filled with: every file of the
// installation's shared directory but the shell functions (*.sh), which are sourced from
// there, and hidden ones. Sorted, so that a failure is met in the same place each time.
std::vector<std::string> shipped_names(const std::string& shipped) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(shipped, error)) {
        const std::string name = entry.path().filename().string();
        const bool function = name.size() > 3 && name.compare(name.size() - 3, 3, ".sh") == 0;
        if (!function && name[0] != '.' && entry.is_regular_file(error)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What was copied in, one line "HASH NAME" each: a file whose content still has its hash is
// the shipped one, unchanged by the user.
constexpr const char* SHIPPED_RECORD = ".shipped";

bool regular_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string parent_of(const std::string& host) {
    size_t slash = host.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : host.substr(0, slash);
}

// The user's data directory: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share; empty when there is no home to be found.
std::string user_data_home() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    std::string base;
    if (home != nullptr && home[0] == '/') {
        base = home;
    } else if (const struct passwd* entry = getpwuid(getuid())) {
        if (entry->pw_dir != nullptr && entry->pw_dir[0] == '/') base = entry->pw_dir;
    }
    if (base.empty()) return std::string();
    if (base.size() > 1 && base.back() == '/') base.pop_back();
    return join_host(base, ".local/share");
}

// 64-bit FNV-1a of a file's bytes; false when it cannot be read.
bool file_hash(const std::string& path, uint64_t& hash) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    hash = 14695981039346656037ull;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            hash ^= buffer[i];
            hash *= 1099511628211ull;
        }
    }
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

std::string failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Writes bytes as the file target, whole or not at all: into a new file beside it, then moved
// over it. The file gets the permissions a new file of the user's gets.
bool write_whole(const std::string& target, const std::string& bytes, std::string& error) {
    std::string temporary = join_host(parent_of(target), ".ov-new.XXXXXX");
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = failure("cannot write in", parent_of(target));
        return false;
    }
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    if (!ok) error = failure("cannot write", target);
    if (close(fd) != 0 && ok) {
        error = failure("cannot write", target);
        ok = false;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        error = failure("cannot write", target);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool read_whole(const std::string& path, std::string& bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error = failure("cannot read", path);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok) error = failure("cannot read", path);
    return ok;
}

// The directory and the parents it lacks, new ones for the user alone as the user's data
// directories are.
bool make_directories(const std::string& directory, std::string& error) {
    struct stat st;
    if (stat(directory.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        error = failure("cannot use", directory);
        return false;
    }
    const std::string parent = parent_of(directory);
    if (!parent.empty() && parent != directory && !make_directories(parent, error)) return false;
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        error = failure("cannot make", directory);
        return false;
    }
    return true;
}

using ShippedRecord = std::map<std::string, uint64_t>;

ShippedRecord read_record(const std::string& path) {
    ShippedRecord record;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return record;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long hash = 0;
        char name[200];
        if (std::sscanf(line, "%16llx %199s", &hash, name) == 2) record[name] = hash;
    }
    std::fclose(f);
    return record;
}

// One shipped file into the user's directory: copied when the user has none, replaced when
// the user's is still the one copied before and the installation now ships another. A file the
// user changed, or made before the first start, is the user's.
bool refresh_file(const std::string& shipped, const std::string& mine, ShippedRecord& record,
                  const std::string& name, bool& changed, std::string& error) {
    if (!regular_file(shipped)) return true;
    uint64_t shipped_hash = 0;
    if (!file_hash(shipped, shipped_hash)) {
        error = failure("cannot read", shipped);
        return false;
    }
    struct stat st;
    if (lstat(mine.c_str(), &st) == 0) {
        auto copied = record.find(name);
        uint64_t mine_hash = 0;
        if (!S_ISREG(st.st_mode) || copied == record.end() || copied->second == shipped_hash ||
            !file_hash(mine, mine_hash) || mine_hash != copied->second)
            return true;
    } else if (errno != ENOENT) {
        error = failure("cannot use", mine);
        return false;
    }
    std::string bytes;
    if (!read_whole(shipped, bytes, error) || !write_whole(mine, bytes, error)) return false;
    record[name] = shipped_hash;
    changed = true;
    return true;
}

int copy_out(const std::string& text, char* out, size_t size) {
    if (text.empty() || text.size() >= size) return DOS_PATH_NOT_FOUND;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return DOS_OK;
}

}  // namespace

std::string program_host_path(const char* argument0) {
    std::error_code ec;
    if (argument0 != nullptr && std::strchr(argument0, '/') != nullptr) {
        std::filesystem::path given = std::filesystem::absolute(argument0, ec);
        if (!ec) {
            std::string directory = canonical_path(given.parent_path().string());
            if (!directory.empty()) return join_host(directory, given.filename().string());
        }
    }
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

ProgramPlace program_place(const char* argument0) {
    ProgramPlace place;
    const std::string host = program_host_path(argument0);
    place.directory = parent_of(host);
    if (place.directory.empty() || regular_file(join_host(place.directory, "OV.INI"))) return place;
    const std::string real = canonical_path(host);
    if (real.empty()) return place;
    const std::filesystem::path shipped =
        (std::filesystem::path(parent_of(real)) / OV_SHIPPED_FROM_PROGRAMS).lexically_normal();
    if (!regular_file((shipped / "OV.DAT").string())) return place;
    place.shipped = shipped.string();
    if (place.shipped.size() > 1 && place.shipped.back() == '/') place.shipped.pop_back();
    const std::string data_home = user_data_home();
    place.directory = data_home.empty() ? std::string() : join_host(data_home, "orvane");
    return place;
}

bool prepare_program_directory(const ProgramPlace& place, std::string& error) {
    error.clear();
    if (place.shipped.empty()) return true;
    if (place.directory.empty()) {
        error = "cannot tell your home directory for the program's files (HOME is not set)";
        return false;
    }
    if (!make_directories(place.directory, error)) return false;
    const std::string record_path = join_host(place.directory, SHIPPED_RECORD);
    ShippedRecord record = read_record(record_path);
    bool changed = false;
    for (const std::string& name : shipped_names(place.shipped)) {
        if (!refresh_file(join_host(place.shipped, name), join_host(place.directory, name), record,
                          name, changed, error))
            return false;
    }
    if (!changed) return true;
    std::string text;
    for (const auto& [name, hash] : record) {
        char line[256];
        std::snprintf(line, sizeof line, "%016llx %s\n", static_cast<unsigned long long>(hash),
                      name.c_str());
        text += line;
    }
    return write_whole(record_path, text, error);
}

std::string program_drive_map_path(const char* argument0) {
    const ProgramPlace place = program_place(argument0);
    if (place.directory.empty()) return std::string();
    return join_host(place.directory, "drives.map");
}

int dos_path_from_host(const std::string& host, std::string& dos_path) {
    dos_path.clear();
    std::string canonical = canonical_path(host);
    if (canonical.empty()) return DOS_PATH_NOT_FOUND;
    int best = -1;
    std::string best_root;
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        std::string root;
        if (ready_root(drive, root) != DOS_OK || !inside_root(canonical, root)) continue;
        if (best < 0 || root.size() > best_root.size()) {
            best = drive;
            best_root = root;
        }
    }
    if (best < 0) return DOS_PATH_NOT_FOUND;
    std::vector<std::string> names;
    size_t start = best_root == "/" ? 1 : best_root.size() + 1;
    while (start < canonical.size()) {
        size_t end = canonical.find('/', start);
        if (end == std::string::npos) end = canonical.size();
        names.push_back(canonical.substr(start, end - start));
        start = end + 1;
    }
    dos_path = std::string(1, static_cast<char>('A' + best)) + ":\\" +
               dos_directory_string(best, names, {});
    return DOS_OK;
}

int dos_program_path(const char* argument0, char* out, size_t size) {
    if (size == 0) return DOS_PATH_NOT_FOUND;
    out[0] = '\0';
    std::string host = program_host_path(argument0);
    size_t slash = host.rfind('/');
    if (slash == std::string::npos) return DOS_PATH_NOT_FOUND;
    std::string directory = slash == 0 ? std::string("/") : host.substr(0, slash);
    std::string file = host.substr(slash + 1);
    std::string text;
    if (dos_path_from_host(directory, text) != DOS_OK) return DOS_PATH_NOT_FOUND;
    if (text.back() != '\\') text += '\\';
    std::string dos_file = upper_ascii(file);
    std::string root;
    if (ready_root(text[0] - 'A', root) != DOS_OK) return DOS_PATH_NOT_FOUND;
    if (Listing entries = list_directory(directory, root)) {
        for (const DirEntry& entry : *entries)
            if (entry.host == file) dos_file = entry.dos;
    }
    text += dos_file;
    if (text.size() >= size) return DOS_PATH_NOT_FOUND;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return DOS_OK;
}

int dos_program_directory(const char* argument0, char* out, size_t size) {
    if (size == 0) return DOS_PATH_NOT_FOUND;
    out[0] = '\0';
    const std::string directory = program_place(argument0).directory;
    std::string text;
    if (directory.empty() || dos_path_from_host(directory, text) != DOS_OK)
        return DOS_PATH_NOT_FOUND;
    return copy_out(text, out, size);
}

}  // namespace pc
