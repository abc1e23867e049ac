#include "filemgr/location.h"

#include "dos/dos.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

const char* skip_blanks(const char* p) {
    while (is_blank(*p))
        ++p;
    return p;
}

}  // namespace

int change_to_path(const char* text, bool is_command_line) {
    const char* p = skip_blanks(text);
    if (is_command_line) {
        while (*p != '\0' && !is_blank(*p))
            ++p;
        p = skip_blanks(p);
    }
    char path[LOCATION_TEXT_SIZE];
    int length = 0;
    for (; length < LOCATION_TEXT_SIZE - 1 && p[length] != '\0'; ++length) {
        if (is_command_line && is_blank(p[length])) break;
        path[length] = upper(p[length]);
    }
    path[length] = '\0';
    if (length == 0) return DOS_OK;
    // The directory is changed on the drive the path names: a letter that does not exist
    // must not send the change to whichever drive is current.
    if (length >= 2 && path[1] == ':' && path[0] >= 'A' && path[0] <= 'Z') {
        dos_select_disk(path[0] - 'A');
        if (length == 2) return DOS_OK;
    }
    return dos_set_current_directory(path);
}
