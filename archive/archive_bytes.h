// Fields of archive headers: little-endian numbers (dos/bytes.h) and name characters.
#pragma once
#include "dos/bytes.h"

inline bool is_path_separator(char c) {
    return c == '/' || c == '\\';
}

inline char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
