// The program's own host path, the drive map beside it, and its full DOS path as DOS hands it
// to a program in its environment: the host path seen through the drive map.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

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

std::string program_drive_map_path(const char* argument0) {
    std::string host = program_host_path(argument0);
    size_t slash = host.rfind('/');
    if (slash == std::string::npos) return std::string();
    return host.substr(0, slash + 1) + "drives.map";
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

}  // namespace pc
