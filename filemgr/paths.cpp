/*
 * Takes DOS paths apart and puts them together in buffers that belong to the caller. A size counts
 * the terminator, and whatever does not fit is cut without a report; append and copy_cut do that
 * cutting for the others. The functions without a size work in place and only ever shorten the
 * string.
 */
#include "filemgr/paths.h"

#include <cstring>

namespace {

// Appends text to the string in a buffer of size bytes, cutting what does not fit.
void append(char* out, size_t size, const char* text) {
    // out must already hold a terminated string. "AB" and "CDEF" in 5 bytes give "ABCD".
    if (size == 0) return;
    size_t length = std::strlen(out);
    while (*text != '\0' && length + 1 < size)
        out[length++] = *text++;
    out[length] = '\0';
}

void copy_cut(char* out, size_t size, const char* from, size_t count) {
    // Without this test size - 1 would wrap round to a huge limit.
    if (size == 0) return;
    if (count > size - 1) count = size - 1;
    std::memcpy(out, from, count);
    out[count] = '\0';
}

}  // namespace

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

void join_path(char* path, size_t size, const char* name) {
    if (size == 0) return;
    size_t length = std::strlen(path);
    while (length > 0 && path[length - 1] == '\\')
        path[--length] = '\0';
    // "C:\" and "WORK" give "C:\WORK", as the backslashes at the end are gone by now. An empty
    // name leaves "C:\", which read_location_path needs for a root.
    if (name[0] != '\\') append(path, size, "\\");
    append(path, size, name);
}

int strip_trailing_slash(char* path) {
    size_t length = std::strlen(path);
    if (length == 0 || !is_separator(path[length - 1])) return 0;
    // "\" and "C:\" keep their separator, since without it they would no longer name the root.
    if (length == 1) return 0;
    if (length == 3 && path[1] == ':') return 0;
    path[length - 1] = '\0';
    return 1;
}

bool ends_with_separator(const char* text) {
    size_t length = std::strlen(text);
    return length > 0 && is_separator(text[length - 1]);
}

// "C:\WORK\MAIN.C" becomes "C:", "\WORK\", "MAIN" and ".C". The separators and the dot stay with
// their parts, so joining the four gives the path again if none was cut.
void split_path(const char* path, PathParts& parts) {
    const char* rest = path;
    if (path[0] != '\0' && path[1] == ':') {
        copy_cut(parts.drive, sizeof parts.drive, path, 2);
        rest = path + 2;
    } else {
        parts.drive[0] = '\0';
    }
    const char* name = rest;
    for (const char* p = rest; *p != '\0'; ++p) {
        if (is_separator(*p)) name = p + 1;
    }
    copy_cut(parts.directory, sizeof parts.directory, rest, static_cast<size_t>(name - rest));

    // "." and ".." are names, not extensions.
    size_t name_length = std::strlen(name);
    bool only_dots = name_length > 0 && std::strspn(name, ".") == name_length;
    // The last dot counts: "A.B.C" is "A.B" and ".C". Without a dot the pointer moves to the
    // terminator, and the extension comes out empty.
    const char* dot = only_dots ? nullptr : std::strrchr(name, '.');
    if (dot == nullptr) dot = name + name_length;
    copy_cut(parts.name, sizeof parts.name, name, static_cast<size_t>(dot - name));
    copy_cut(parts.extension, sizeof parts.extension, dot, std::strlen(dot));
}

int file_name_part(const char* path, char* out, size_t size) {
    if (size == 0) return 0;
    PathParts parts;
    split_path(path, parts);
    out[0] = '\0';
    append(out, size, parts.name);
    append(out, size, parts.extension);
    return static_cast<int>(std::strlen(out));
}

// Keeps everything up to the last separator: "C:\WORK\MAIN.C" becomes "C:\WORK\", "C:MAIN.C"
// becomes "C:" and "MAIN.C" becomes empty.
void directory_part(char* path) {
    char* end = path;
    if (path[0] != '\0' && path[1] == ':') end = path + 2;
    for (char* p = end; *p != '\0'; ++p) {
        if (is_separator(*p)) end = p + 1;
    }
    *end = '\0';
}

void concatenate(char* out, size_t size, const char* first, const char* second) {
    if (size == 0) return;
    // out may be first itself, which is then simply extended. It must not be second, because out
    // is changed before second is read.
    if (out != first) {
        out[0] = '\0';
        append(out, size, first);
    }
    append(out, size, second);
}

void insert_text(char* text_buffer, size_t size, size_t position, const char* text) {
    if (size == 0) return;
    size_t length = std::strlen(text_buffer);
    if (position > length) position = length;
    char tail[INSERT_TAIL_SIZE];
    // The tail is saved first, as the inserted text overwrites it. "CD" put into "ABEF" at 2 gives
    // "ABCDEF"; with a size of 6 the end is lost and "ABCDE" remains.
    copy_cut(tail, sizeof tail, text_buffer + position, length - position);
    text_buffer[position] = '\0';
    append(text_buffer, size, text);
    append(text_buffer, size, tail);
}
