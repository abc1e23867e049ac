// The drive map: letters A: to Z: and the host directories or disk images they stand for, the
// drive map file and the options that carry the map to a companion program, and the readiness
// of a drive.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/dos_internal.h"

namespace pc {
namespace dos_detail {

// Holds the one DosState that the map functions here change and read. Setting a drive replaces its
// whole entry, and a mapped drive has either a host directory or an image path, never both. The
// current drive and directory are worked out late: ensure_placed derives them once from the
// process's working directory, and loading, clearing or resetting drops the placed flag so that it
// happens again. After placement, sync_host_directory makes the host's working directory follow
// the current drive.
DosState& dos_state() {
    static DosState state;
    return state;
}

}  // namespace dos_detail

using namespace dos_detail;

namespace {

// An absolute host path with "." and ".." and doubled slashes taken out.
std::string normalize_absolute(const std::string& dir, const std::string& base) {
    // Works on the text alone and never asks the host, so the path need not exist and links are
    // not followed. "../games//x/." against "/home/u" gives "/home/games/x".
    std::string path = dir;
    if (path[0] != '/') path = base + "/" + path;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." above the top is dropped, as the root is its own parent.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? "/" : result;
}

std::string working_directory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
    return buffer;
}

std::string trim(const std::string& text) {
    size_t first = 0, last = text.size();
    // The cast matters: isspace is undefined for the negative values a plain char can have.
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

bool floppy_letter(int drive) {
    return drive == 0 || drive == 1;
}

void set_drive(int drive, DriveKind kind, const std::string& path) {
    DosState& state = dos_state();
    DriveState& entry = state.drives[drive];
    // A fresh entry also drops the current directory and the cached canonical root, which belonged
    // to the old mapping.
    entry = DriveState();
    entry.root = kind == DriveKind::IMAGE ? std::string() : path;
    entry.image = kind == DriveKind::IMAGE ? path : std::string();
    // An empty path means unmapped, and such a drive counts as a plain directory whatever kind was
    // asked for.
    entry.kind = path.empty() ? DriveKind::DIRECTORY : kind;
    // Before placement the host directory is left alone, since ensure_placed still has to read it.
    if (state.placed && drive == state.current_drive) sync_host_directory();
}

void set_root(int drive, const std::string& root) {
    set_drive(drive, DriveKind::DIRECTORY, root);
}

// "floppy DIR" or "image FILE" after the letter: the kind, and the rest for the path. A lone
// word, or any other first word, is a plain directory.
DriveKind take_kind(std::string& dir) {
    for (auto [word, kind] :
         {std::pair{"floppy", DriveKind::FLOPPY}, std::pair{"image", DriveKind::IMAGE}}) {
        size_t length = std::strlen(word);
        if (dir.size() > length && dir.compare(0, length, word) == 0 &&
            std::isspace(static_cast<unsigned char>(dir[length]))) {
            // The caller has trimmed dir, so white space after the word means that a path follows
            // and the rest is not empty.
            dir = trim(dir.substr(length));
            return kind;
        }
    }
    return DriveKind::DIRECTORY;
}

// One line of the drive map file; false when it does not say "X: DIR".
bool apply_map_line(const std::string& line, const std::string& file_dir) {
    // A NUL byte would end the directory's name early: the host would be given another path.
    if (line.find('\0') != std::string::npos) return false;
    if (line.size() < 2 || !std::isalpha(static_cast<unsigned char>(line[0])) || line[1] != ':')
        return false;
    int drive = std::toupper(static_cast<unsigned char>(line[0])) - 'A';
    std::string dir = trim(line.substr(2));
    // An equals sign is optional: "C:=/dos" reads like "C: /dos".
    if (!dir.empty() && dir[0] == '=') dir = trim(dir.substr(1));
    if (dir.empty()) return false;
    if (dir == "-") {
        set_root(drive, "");
        return true;
    }
    // The kind comes off before the tilde is looked at, so that "A: image ~/a.img" finds its home
    // directory.
    DriveKind kind = take_kind(dir);
    if (kind != DriveKind::DIRECTORY && !floppy_letter(drive)) return false;
    // Only the user's own home is expanded; "~bob" is an ordinary name beside the map file.
    if (dir == "~" || dir.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return false;
        dir = std::string(home) + dir.substr(1);
    }
    // Relative paths count from the map file's directory, not from where the program was started.
    set_drive(drive, kind, normalize_absolute(dir, file_dir));
    return true;
}

}  // namespace

// Returns 0 when all went well or there is no such file, -1 when it cannot be read, else the
// number of the first bad line. Good lines after a bad one still take effect, and drives the file
// does not name keep their mapping.
int drive_map_load_file(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : -1;
    // A directory can be opened but not read as text, so it is refused here with an errno the
    // caller can print.
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    std::ifstream file(path);
    if (!file) return -1;
    // The cut keeps the slash: for "/drives.map" it leaves "/", where an empty string would be
    // taken for the working directory.
    std::string file_dir =
        path.find('/') == std::string::npos
            ? working_directory()
            : normalize_absolute(path.substr(0, path.rfind('/') + 1), working_directory());
    // Cleared before the first line, so that no mapping below moves the host's working directory.
    dos_state().placed = false;
    int first_failing = 0;
    int number = 0;
    std::string line;
    while (std::getline(file, line)) {
        // Blank lines and remarks count too, so the number matches what an editor shows.
        ++number;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#') continue;
        if (!apply_map_line(text, file_dir) && first_failing == 0) first_failing = number;
    }
    if (file.bad()) return -1;
    return first_failing;
}

// Checks only the range and that a path was given; whether the directory exists is found out by
// drive_ready.
bool drive_map_set(int drive, const std::string& host_dir) {
    if (drive < 0 || drive >= DRIVE_COUNT || host_dir.empty()) return false;
    set_root(drive, normalize_absolute(host_dir, working_directory()));
    return true;
}

bool drive_map_set_kind(int drive, DriveKind kind, const std::string& host_path) {
    if (drive < 0 || drive >= DRIVE_COUNT || host_path.empty()) return false;
    if (kind != DriveKind::DIRECTORY && !floppy_letter(drive)) return false;
    set_drive(drive, kind, normalize_absolute(host_path, working_directory()));
    return true;
}

void drive_map_clear() {
    DosState& state = dos_state();
    for (DriveState& drive : state.drives)
        drive = DriveState();
    // The current drive keeps its number until ensure_placed chooses again.
    state.placed = false;
}

// Keeps the mappings and forgets only where each drive stands.
void dos_reset_directories() {
    DosState& state = dos_state();
    for (DriveState& drive : state.drives)
        drive.current.clear();
    state.placed = false;
}

void drive_map_default() {
    drive_map_clear();
    dos_state().drives[2].root = "/";
}

// The range check here guards the getters below, which index the array only after it has passed.
bool drive_mapped(int drive) {
    if (drive < 0 || drive >= DRIVE_COUNT) return false;
    const DriveState& state = dos_state().drives[drive];
    return !state.root.empty() || !state.image.empty();
}

// Empty for an image drive as well as for an unmapped one.
std::string drive_host_root(int drive) {
    return drive_mapped(drive) ? dos_state().drives[drive].root : std::string();
}

DriveKind drive_kind(int drive) {
    return drive_mapped(drive) ? dos_state().drives[drive].kind : DriveKind::DIRECTORY;
}

bool drive_is_image(int drive) {
    return drive_kind(drive) == DriveKind::IMAGE;
}

std::string drive_image_path(int drive) {
    return drive_is_image(drive) ? dos_state().drives[drive].image : std::string();
}

int drive_ready(int drive) {
    if (drive_is_image(drive)) {
        if (!drive_mapped(drive)) return DOS_INVALID_DRIVE;
        return image_ready(dos_state().drives[drive].image);
    }
    std::string canonical_root;
    return ready_root(drive, canonical_root);
}

uint8_t bios_floppy_type(int drive) {
    return (drive == 0 || drive == 1) && drive_mapped(drive) ? 4 : 0;
}

namespace dos_detail {

// Asks the host at each call, so a directory that vanished is noticed, but resolves links again
// only when device or inode differ, as when something else is mounted there.
int ready_root(int drive, std::string& canonical_root) {
    canonical_root.clear();
    if (!drive_mapped(drive)) return DOS_INVALID_DRIVE;
    DriveState& state = dos_state().drives[drive];
    struct stat st;
    if (stat(state.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOS_DRIVE_NOT_READY;
    if (state.canonical_root.empty() || state.root_device != st.st_dev ||
        state.root_inode != st.st_ino) {
        state.canonical_root = canonical_path(state.root);
        state.root_device = st.st_dev;
        state.root_inode = st.st_ino;
    }
    // A failed resolution stays empty in the cache, so the next call tries again.
    if (state.canonical_root.empty()) return DOS_DRIVE_NOT_READY;
    canonical_root = state.canonical_root;
    return DOS_OK;
}

void sync_host_directory() {
    const DosState& state = dos_state();
    const DriveState& drive = state.drives[state.current_drive];
    // An image drive has no host directory, so the host stays where it was.
    if (drive.root.empty()) return;
    std::string path = drive.root;
    for (const std::string& name : drive.current)
        path = join_host(path, name);
    if (chdir(path.c_str()) != 0) return;  // a drive not ready keeps the old directory
}

void ensure_placed() {
    DosState& state = dos_state();
    if (state.placed) return;
    state.placed = true;
    // Made canonical like the drive roots, or a link in either path would hide that one holds the
    // other.
    std::string cwd = canonical_path(working_directory());
    int best = -1;
    size_t best_length = 0;
    std::string best_root;
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        std::string root;
        if (ready_root(drive, root) != DOS_OK) continue;
        if (cwd.empty() || !inside_root(cwd, root)) continue;
        // The deepest root wins: in /home/u/dos/GAMES, a D: at /home/u/dos beats a C: at "/". For
        // equal roots the earlier letter stays.
        if (best < 0 || root.size() > best_length) {
            best = drive;
            best_length = root.size();
            best_root = root;
        }
    }
    if (best >= 0) {
        state.current_drive = best;
        std::vector<std::string> dirs;
        // Skips the root and its slash: for /home/u/dos that is 12, so /home/u/dos/GAMES leaves
        // "GAMES". The root "/" is its own slash, hence 1.
        size_t start = best_root == "/" ? 1 : best_root.size() + 1;
        while (start < cwd.size()) {
            size_t end = cwd.find('/', start);
            if (end == std::string::npos) end = cwd.size();
            dirs.push_back(cwd.substr(start, end - start));
            start = end + 1;
        }
        // A directory too deep for a DOS path gives way to its nearest parent that fits.
        while (!dirs.empty() && dos_directory_string(best, dirs, {}).size() > DOS_PATH_MAX)
            dirs.pop_back();
        state.drives[best].current = dirs;
    } else if (drive_mapped(2)) {
        state.current_drive = 2;
    } else {
        for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
            if (drive_mapped(drive)) {
                state.current_drive = drive;
                break;
            }
        }
    }
    // Needed even when a drive matched, since shortening may have left DOS in a higher directory
    // than the host.
    sync_host_directory();
}

}  // namespace dos_detail
}  // namespace pc
