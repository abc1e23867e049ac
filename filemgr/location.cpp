/*
 * Asks DOS for the current drive and directory each time they are needed, so no copy of the path
 * can go stale. Only the drawn free-space text is kept, in location. The figures in that text come
 * from drive_space, so read_location, which measures the drive, belongs before
 * show_location_and_space.
 */
#include "filemgr/location.h"

#include <cstdio>

#include "dos/dos.h"
#include "dos/drives.h"
#include "filemgr/panel_view.h"
#include "filemgr/paths.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"

Location location;

namespace {

constexpr uint8_t BLACK = 0;
constexpr int SPACE_X = 272, SPACE_Y = 1;  // the bright copy; the black one a pixel lower right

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

void reset_location() {
    location = Location{};
}

void read_location_path(char* path, size_t size) {
    if (size == 0) return;
    const char drive[3] = {static_cast<char>('A' + dos_current_disk()), ':', '\0'};
    char directory[DOS_PATH_MAX + 1] = "";
    // A failed call counts as the root: join_path turns "C:" and an empty directory into "C:\".
    if (dos_get_current_directory(0, directory) != DOS_OK) directory[0] = '\0';
    concatenate(path, size, drive, "");
    join_path(path, size, directory);
}

void read_location(char* path, size_t size) {
    read_location_path(path, size);
    measure_free_space(dos_current_disk());
}

void change_drive(char letter) {
    if (letter < 'A' || letter > 'Z') return;
    dos_select_disk(letter - 'A');
}

void format_space_text(char* out, size_t size) {
    const auto free_bytes = static_cast<unsigned long>(drive_space.free_bytes);
    const uint32_t total = drive_space.total_kilobytes;
    // 2880 still prints as "2880 k", 2881 as "2 megas". The blanks after "k" make both forms
    // equally long, so one drawn opaque covers the other.
    if (total > FLOPPY_KILOBYTES_MAX) {
        std::snprintf(out, size, "%10lu free    %7lu megas", free_bytes,
                      static_cast<unsigned long>(total / 1024));
    } else {
        std::snprintf(out, size, "%10lu free    %7lu k    ", free_bytes,
                      static_cast<unsigned long>(total));
    }
}

void show_location_and_space(const char* path) {
    show_status(path);
    format_space_text(location.title_space, sizeof location.title_space);
    hide_pointer();
    const uint8_t title = scheme_colour(COLOUR_TITLE_BAR);
    set_text_colours(title, BLACK);
    // The shadow goes first: it is the opaque copy that wipes the old text, and the bright copy
    // must lie over it.
    draw_text_opaque(SPACE_X + 1, SPACE_Y + 1, location.title_space);
    set_text_colours(title, highlight_colour(title & 15));
    draw_text_raw(SPACE_X, SPACE_Y, location.title_space);
}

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
        // Only a command line ends at a blank; otherwise blanks inside or after the path stay part
        // of it.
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
    // The path still carries its drive, so DOS itself refuses one that does not exist.
    return dos_set_current_directory(path);
}
