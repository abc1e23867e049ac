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

int dos_program_path(const char* argument0, char* out, size_t size) {
    if (size == 0) return DOS_PATH_NOT_FOUND;
    out[0] = '\0';
    std::string host = program_host_path(argument0);
    size_t slash = host.rfind('/');
    if (slash == std::string::npos) return DOS_PATH_NOT_FOUND;
    std::string directory = slash == 0 ? std::string("/") : host.substr(0, slash);
    std::string file = host.substr(slash + 1);

    int best = -1;
    std::string best_root;
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        std::string root;
        if (ready_root(drive, root) != DOS_OK || !inside_root(directory, root)) continue;
        if (best < 0 || root.size() > best_root.size()) {
            best = drive;
            best_root = root;
        }
    }
    if (best < 0) return DOS_PATH_NOT_FOUND;

    std::vector<std::string> dirs;
    size_t start = best_root == "/" ? 1 : best_root.size() + 1;
    while (start < directory.size()) {
        size_t end = directory.find('/', start);
        if (end == std::string::npos) end = directory.size();
        dirs.push_back(directory.substr(start, end - start));
        start = end + 1;
    }
    std::string text = std::string(1, static_cast<char>('A' + best)) + ":\\";
    std::string dos_directory = dos_directory_string(best, dirs, {});
    if (!dos_directory.empty()) text += dos_directory + "\\";
    std::string dos_file = upper_ascii(file);
    if (Listing entries = list_directory(directory, best_root)) {
        for (const DirEntry& entry : *entries)
            if (entry.host == file) dos_file = entry.dos;
    }
    text += dos_file;
    if (text.size() >= size) return DOS_PATH_NOT_FOUND;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return DOS_OK;
}

}  // namespace pc
