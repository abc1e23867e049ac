#include "filemgr/location.h"

#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "dos/drives.h"
#include "filemgr/panel_view.h"
#include "filemgr/paths.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"

Location location;

namespace {

constexpr uint8_t BLACK = 0;
constexpr int SPACE_X = 272, SPACE_Y = 1;  // the bright copy; the black one a pixel lower right

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The text upper-cased into out, or with one_word only its first blank-separated word; false
// when it does not fit (a cut path would name another directory).
bool take_upper(const char* text, bool one_word, char* out, size_t size) {
    if (one_word) {
        while (is_blank(*text))
            ++text;
    }
    size_t n = 0;
    for (; text[n] != '\0' && !(one_word && is_blank(text[n])); ++n) {
        if (n + 1 >= size) return false;
        out[n] = upper(text[n]);
    }
    out[n] = '\0';
    return true;
}

const char* after_word(const char* text) {
    while (is_blank(*text))
        ++text;
    while (*text != '\0' && !is_blank(*text))
        ++text;
    return text;
}

}  // namespace

void reset_location() {
    location = Location{};
}

void read_current_path() {
    char* path = shell_state.current_path;
    const char drive[3] = {static_cast<char>('A' + dos_current_disk()), ':', '\0'};
    char directory[DOS_PATH_MAX + 1] = "";
    if (dos_get_current_directory(0, directory) != DOS_OK) directory[0] = '\0';
    copy_setting(path, SETTING_TEXT_SIZE, drive);
    join_path(path, SETTING_TEXT_SIZE, directory);
}

void read_location() {
    read_current_path();
    measure_free_space(dos_current_disk());
}

void change_drive(char letter) {
    if (letter < 'A' || letter > 'Z') return;
    dos_select_disk(letter - 'A');
}

void format_space_text(char* out, size_t size) {
    const auto free_bytes = static_cast<unsigned long>(drive_space.free_bytes);
    const uint32_t total = drive_space.total_kilobytes;
    if (total > FLOPPY_KILOBYTES_MAX) {
        std::snprintf(out, size, "%10lu free    %7lu megas", free_bytes,
                      static_cast<unsigned long>(total / 1024));
    } else {
        std::snprintf(out, size, "%10lu free    %7lu k    ", free_bytes,
                      static_cast<unsigned long>(total));
    }
}

void show_location_and_space() {
    show_status(shell_state.current_path);
    format_space_text(location.title_space, sizeof location.title_space);
    hide_pointer();
    const uint8_t title = scheme_colour(COLOUR_TITLE_BAR);
    set_text_colours(title, BLACK);
    draw_text_opaque(SPACE_X + 1, SPACE_Y + 1, location.title_space);
    set_text_colours(title, highlight_colour(title & 15));
    draw_text_raw(SPACE_X, SPACE_Y, location.title_space);
}

int change_to_path(const char* text, bool is_command_line) {
    char path[DOS_PATH_SIZE];
    const bool taken = is_command_line ? take_upper(after_word(text), true, path, sizeof path)
                                       : take_upper(text, false, path, sizeof path);
    if (!taken) return DOS_PATH_NOT_FOUND;
    if (path[0] == '\0') return DOS_PATH_NOT_FOUND;
    const int before = dos_current_disk();
    if (path[1] == ':') {
        const int drive = path[0] - 'A';
        if (drive < 0 || drive >= DRIVE_COUNT) return DOS_INVALID_DRIVE;
        dos_select_disk(drive);
        if (dos_current_disk() != drive) return DOS_INVALID_DRIVE;
    }
    if (path[1] != ':' || path[2] != '\0') {
        const int result = dos_set_current_directory(path);
        if (result != DOS_OK) {
            dos_select_disk(before);
            return result;
        }
    }
    read_current_path();
    return DOS_OK;
}
