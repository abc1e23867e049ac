#include "files/extensions.h"

#include <cstring>

#include "files/settings.h"

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int describe_file(const char* name) {
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr || dot[1] == '\0') return 0;
    const char* extension = dot + 1;
    const size_t length = std::strlen(extension);
    for (int j = 0; j < TYPE_DESCRIPTION_COUNT; ++j) {
        const char* entry = settings.type_descriptions[j];
        // The entry must be long enough to hold the extension and the blank after it.
        if (std::strlen(entry) <= length) continue;
        bool same = true;
        for (size_t k = 0; k < length && same; ++k)
            same = upper(entry[k]) == upper(extension[k]);
        if (same && entry[length] == ' ') return j;
    }
    return 0;
}
