/*
 * Matches a file name's extension against the settings' table of type descriptions and gives back
 * an entry's number, from which type_description takes the text.
 */
#include "files/extensions.h"

#include <cstring>

#include "files/settings.h"

namespace {

char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first length characters of entry equal extension without regard to case, and a blank
// follows them.
bool names_extension(const char* entry, const char* extension, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (entry[i] == '\0' || fold(entry[i]) != fold(extension[i])) return false;
    // The blank makes the match whole: "C" does not match an entry beginning "CPP ".
    return entry[length] == ' ';
}

}  // namespace

int describe_file(const char* name) {
    // The first dot counts: "a.b.c" has the extension "b.c".
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr || dot[1] == '\0') return 0;
    const char* extension = dot + 1;
    const size_t length = std::strlen(extension);
    for (int j = 0; j < TYPE_DESCRIPTION_COUNT; ++j)
        if (names_extension(settings.type_descriptions[j], extension, length)) return j;
    return 0;
}

const char* type_description(int entry) {
    constexpr size_t TEXT_START = 4;
    if (entry < 0 || entry >= TYPE_DESCRIPTION_COUNT) return "";
    const char* text = settings.type_descriptions[entry];
    return std::strlen(text) > TEXT_START ? text + TEXT_START : "";
}
