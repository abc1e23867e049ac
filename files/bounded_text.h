// Text appended to a caller's buffer of fixed size, as the configuration writers build a file.
#pragma once
#include <cstddef>
#include <cstring>

// A text that does not fit whole marks the buffer full and is left out, as is all after it;
// the buffer always holds a terminated string.
struct BoundedText {
    char* data;
    size_t size, length;
    bool full;
    void add(const char* text) {
        const size_t n = std::strlen(text);
        if (full || length + n + 1 > size) {
            full = true;
            return;
        }
        std::memcpy(data + length, text, n);
        length += n;
        data[length] = '\0';
    }
    // One line of the file: the key, its value and the line's end.
    void line(const char* key, const char* value = "") {
        add(key);
        add(value);
        add("\r\n");
    }
};
