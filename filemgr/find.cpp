#include "filemgr/find.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "dos/dos.h"
#include "dos/hooks.h"
#include "dos/keyboard.h"
#include "filemgr/location.h"
#include "filemgr/paths.h"
#include "ui/keys.h"
#include "ui/message_box.h"

namespace {

constexpr uint8_t ALL_ENTRIES = 0xFF;
constexpr uint8_t FOUND_COLOUR = 2;  // the closing box of a search that ran to its end
constexpr int PATTERN_SIZE = DOS_PATH_SIZE + 2;

struct Search {
    char pattern[PATTERN_SIZE];
    FindOutcome outcome;
    uint64_t status_ms;  // when "Searching %s" was drawn last
    // Directories searched, by device and inode: a directory reached twice (a bind mount,
    // a drive inside another) is searched once.
    std::set<std::pair<uint64_t, uint64_t>> seen;
};

void show_progress(Search& s, const char* path) {
    const uint64_t now = clock_ms();
    if (s.outcome.status_shown > 0 && now - s.status_ms < FIND_STATUS_INTERVAL_MS) return;
    status_box("Searching %s", path);
    s.status_ms = now;
    ++s.outcome.status_shown;
}

// Esc waiting is taken; any other key is left for the next box.
bool escape_waiting() {
    uint8_t ch = 0, scan = 0;
    if (!dos_peek_key(ch, scan) || ch != KEY_ESC) return false;
    read_key();
    return true;
}

// A subdirectory the walk may enter: no link, no file system of the kernel's own, not /dev,
// not searched before.
bool worth_entering(Search& s, const char* name) {
    DosWalkInfo info;
    if (dos_walk_info(name, info) != DOS_OK || info.link || info.pseudo) return false;
    return s.seen.insert({info.device, info.inode}).second;
}

// The current directory and every directory below it.
void search_here(Search& s) {
    char path[DOS_PATH_SIZE];
    read_location_path(path, sizeof path);
    show_progress(s, path);
    DosFind found{};
    for (int r = dos_find_first(s.pattern, ALL_ENTRIES, found); r == DOS_OK;
         r = dos_find_next(found)) {
        ++s.outcome.hits;
        if (message_box("%s (%s)", path, found.name) == KEY_ESC) {
            s.outcome.cancelled = true;
            return;
        }
    }
    if (escape_waiting()) {
        s.outcome.cancelled = true;
        return;
    }
    for (int r = dos_find_first("*.*", ATTR_DIRECTORY, found); r == DOS_OK;
         r = dos_find_next(found)) {
        if ((found.attribute & ATTR_DIRECTORY) == 0 || found.name[0] == '.') continue;
        if (!worth_entering(s, found.name)) continue;
        // Too deep for DOS, not allowed, gone: its whole subtree is left out.
        if (dos_set_current_directory(found.name) != DOS_OK) continue;
        search_here(s);
        if (s.outcome.cancelled) return;
        // A directory gone meanwhile: the one above goes on with its next subdirectory.
        if (dos_set_current_directory(path) != DOS_OK) return;
    }
}

// The drive a pattern names with its letter (0 for A), taken off into rest; -1 when it names
// none.
int pattern_drive(const char* text, const char*& rest) {
    rest = text;
    const char c = text[0];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter || text[1] != ':') return -1;
    rest = text[2] == '\\' ? text + 3 : text + 2;
    return (c & ~0x20) - 'A';
}

void search_drive(Search& s) {
    char root[] = "?:\\";
    root[0] = static_cast<char>('A' + dos_current_disk());
    if (dos_set_current_directory(root) != DOS_OK) return;
    DosWalkInfo info;
    if (dos_walk_info(root, info) == DOS_OK) s.seen.insert({info.device, info.inode});
    search_here(s);
}

}  // namespace

FindOutcome find_files(const char* text) {
    Search s{};
    const int start_drive = dos_current_disk();
    char start_path[DOS_PATH_SIZE];
    read_location_path(start_path, sizeof start_path);
    const char* rest = text;
    int drive = pattern_drive(text, rest);
    if (drive < 0) drive = start_drive;
    std::snprintf(s.pattern, sizeof s.pattern, "%s%s", rest,
                  std::strchr(rest, '.') == nullptr ? ".*" : "");
    char drive_path[DOS_PATH_SIZE] = "";
    bool on_drive = true;
    if (drive != start_drive) {
        dos_select_disk(drive);
        on_drive = dos_current_disk() == drive;
        if (on_drive) read_location_path(drive_path, sizeof drive_path);
    }
    if (on_drive) search_drive(s);
    if (!s.outcome.cancelled) box_state.box_colour = FOUND_COLOUR;
    message_box("Found: %d", s.outcome.hits);
    // The searched drive keeps its own current directory, too.
    if (drive_path[0] != '\0') dos_set_current_directory(drive_path);
    dos_select_disk(start_drive);
    dos_set_current_directory(start_path);
    return s.outcome;
}
