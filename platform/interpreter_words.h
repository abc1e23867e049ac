// The words of the interpreter's command lines and the DOS paths in them, shared by its
// built-in commands.
#pragma once
#include <cctype>
#include <string>
#include <vector>

#include "platform/dos_exec.h"
#include "platform/dos_host.h"

namespace pc {
namespace interpreter_detail {

inline std::string upper(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

inline std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Words of a built-in's arguments, switches ("/W", also glued: "A.TXT/V") apart, each with
// its slash.
inline void split_arguments(const std::string& rest, std::vector<std::string>& words,
                            std::vector<std::string>& switches) {
    for (const std::string& w : split_tail(rest)) {
        size_t slash = w.find('/');
        if (slash != 0 && slash != std::string::npos) words.push_back(w.substr(0, slash));
        if (slash == std::string::npos) {
            words.push_back(w);
            continue;
        }
        while (slash != std::string::npos) {
            size_t next = w.find('/', slash + 1);
            std::string one = w.substr(slash, next == std::string::npos ? next : next - slash);
            if (one.size() > 1) switches.push_back(upper(one));
            slash = next;
        }
    }
}

inline bool has_switch(const std::vector<std::string>& switches, const char* name) {
    for (const std::string& s : switches)
        if (s == name) return true;
    return false;
}

// The directory part of a DOS pattern, with its separator ("C:\A\", "C:", "").
inline std::string directory_part(const std::string& pattern) {
    size_t sep = pattern.find_last_of("\\/");
    if (sep != std::string::npos) return pattern.substr(0, sep + 1);
    if (pattern.size() >= 2 && pattern[1] == ':') return pattern.substr(0, 2);
    return std::string();
}

inline std::string in_directory(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    char last = dir.back();
    return last == '\\' || last == '/' || last == ':' ? dir + name : dir + "\\" + name;
}

// A path that names a directory by its form: ending in a separator, or a bare drive ("D:").
inline bool directory_form(const std::string& path) {
    if (path.empty()) return false;
    char last = path.back();
    return last == '\\' || last == '/' || (path.size() == 2 && last == ':');
}

// An existing directory, on any kind of drive.
inline bool dos_directory(const std::string& path) {
    uint8_t attributes = 0;
    return !path.empty() && dos_get_attributes(path.c_str(), attributes) == DOS_OK &&
           (attributes & ATTR_DIRECTORY) != 0;
}

// NUL, the device that takes what is written to it, in any case and with any extension.
inline bool is_device_nul(const std::string& target) {
    std::string u = upper(target);
    size_t dot = u.find('.');
    if (dot != std::string::npos) u = u.substr(0, dot);
    return u == "NUL" || u == "\\DEV\\NUL";
}

// What DOS says when a file named on a command line cannot be opened.
inline const char* open_failure_text(int code) {
    switch (code) {
        case DOS_FILE_NOT_FOUND:
        case DOS_PATH_NOT_FOUND:
            return "File not found";
        case DOS_ACCESS_DENIED:
            return "Access denied";
        case DOS_INVALID_DRIVE:
            return "Invalid drive specification";
        default:
            return dos_error_text(code);
    }
}

}  // namespace interpreter_detail
}  // namespace pc
