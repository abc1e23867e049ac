// DOS paths on the host: every component is looked up by its 8.3 name (any case) or its host
// name inside the drive's root; ".." stops at the root, and a symbolic link whose target lies
// outside the root is not there at all. Also the current drive and directories.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/dos_internal.h"

namespace pc {
namespace dos_detail {

std::string join_host(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool inside_root(const std::string& canonical, const std::string& canonical_root) {
    if (canonical_root == "/") return !canonical.empty() && canonical[0] == '/';
    return canonical == canonical_root ||
           (canonical.size() > canonical_root.size() &&
            canonical.compare(0, canonical_root.size(), canonical_root) == 0 &&
            canonical[canonical_root.size()] == '/');
}

std::string canonical_path(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string result = resolved;
    std::free(resolved);
    return result;
}

namespace {

// A symbolic link counts only when its target exists inside the drive.
bool link_stays_inside(const std::string& path, const std::string& canonical_root) {
    std::string target = canonical_path(path);
    return !target.empty() && inside_root(target, canonical_root);
}

// Whether a host name found in a directory may be used: a link must stay inside the drive.
bool usable_entry(const std::string& path, const std::string& canonical_root) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    return !S_ISLNK(st.st_mode) || link_stays_inside(path, canonical_root);
}

bool is_directory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string path_of(const std::string& root, const std::vector<std::string>& dirs) {
    std::string path = root;
    for (const std::string& name : dirs)
        path = join_host(path, name);
    return path;
}

struct Step {
    std::string host;
    std::string dos;
};

// Finds one DOS component in a host directory.
bool look_up(const std::string& dir, const std::string& canonical_root, const std::string& name,
             Step& step) {
    std::vector<DirEntry> entries;
    if (list_directory(dir, canonical_root, entries)) {
        const DirEntry* entry = find_entry(entries, name);
        if (entry == nullptr) return false;
        step = {entry->host, entry->dos};
        return true;
    }
    // A directory that cannot be listed can still be passed through by its exact name.
    if (has_wildcards(name) || name.empty()) return false;
    if (!usable_entry(join_host(dir, name), canonical_root)) return false;
    step = {name, std::string()};
    return true;
}

// The stored current directory of a drive, cut back to the part that still exists.
std::vector<Step> current_steps(int drive, const std::string& canonical_root) {
    DriveState& state = dos_state().drives[drive];
    std::vector<Step> steps;
    std::string path = state.root;
    for (const std::string& name : state.current) {
        std::string next = join_host(path, name);
        if (!usable_entry(next, canonical_root) || !is_directory(next)) break;
        steps.push_back({name, std::string()});
        path = next;
    }
    if (steps.size() != state.current.size()) {
        state.current.resize(steps.size());
        if (drive == dos_state().current_drive) sync_host_directory();
    }
    return steps;
}

int drive_of(const char*& path) {
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        int drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
        path += 2;
        return drive;
    }
    return dos_state().current_drive;
}

}  // namespace

bool list_directory(const std::string& dir, const std::string& canonical_root,
                    std::vector<DirEntry>& entries) {
    entries.clear();
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) return false;
    while (const dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
            !usable_entry(join_host(dir, name), canonical_root))
            continue;
        entries.push_back({name, std::string()});
    }
    closedir(handle);
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.host < b.host; });
    assign_dos_names(entries);
    return true;
}

std::string Target::dir_path() const {
    return path_of(root, dirs);
}

std::string Target::path() const {
    return is_root ? root : join_host(dir_path(), name);
}

int resolve(const char* dos_path, Target& target) {
    ensure_placed();
    target = Target();
    if (dos_path == nullptr) return DOS_PATH_NOT_FOUND;
    const char* rest = dos_path;
    int drive = drive_of(rest);
    int ready = drive_ready(drive);
    if (ready != DOS_OK) return ready;
    target.drive = drive;
    target.root = dos_state().drives[drive].root;
    target.canonical_root = canonical_path(target.root);
    if (target.canonical_root.empty()) return DOS_DRIVE_NOT_READY;

    std::vector<std::string> tokens;
    std::string token;
    for (const char* p = rest;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
            if (*p == '\0') break;
        } else {
            token += *p;
        }
    }
    bool absolute = rest[0] == '\\' || rest[0] == '/';
    std::vector<Step> steps;
    if (!absolute) steps = current_steps(drive, target.canonical_root);

    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& name = tokens[i];
        bool last = i + 1 == tokens.size();
        if (name == ".") continue;
        if (name == "..") {
            if (!steps.empty()) steps.pop_back();
            continue;
        }
        std::vector<std::string> dirs;
        for (const Step& step : steps)
            dirs.push_back(step.host);
        std::string dir = path_of(target.root, dirs);
        Step step;
        if (!look_up(dir, target.canonical_root, name, step)) {
            if (!last) return DOS_PATH_NOT_FOUND;
            for (const Step& s : steps) {
                target.dirs.push_back(s.host);
                target.dos_dirs.push_back(s.dos);
            }
            target.name = strip_trailing_dots(name);
            return DOS_OK;
        }
        if (!last && !is_directory(join_host(dir, step.host))) return DOS_PATH_NOT_FOUND;
        steps.push_back(step);
    }
    target.exists = true;
    if (steps.empty()) {
        target.is_root = true;
        return DOS_OK;
    }
    target.name = steps.back().host;
    target.dos_name = steps.back().dos;
    steps.pop_back();
    for (const Step& s : steps) {
        target.dirs.push_back(s.host);
        target.dos_dirs.push_back(s.dos);
    }
    return DOS_OK;
}

std::string dos_directory_string(int drive, const std::vector<std::string>& host_dirs,
                                 const std::vector<std::string>& known_dos) {
    const std::string& root = dos_state().drives[drive].root;
    std::string canonical_root = canonical_path(root);
    std::string result;
    std::string dir = root;
    for (size_t i = 0; i < host_dirs.size(); ++i) {
        std::string dos = i < known_dos.size() ? known_dos[i] : std::string();
        if (dos.empty()) {
            std::vector<DirEntry> entries;
            if (list_directory(dir, canonical_root, entries)) {
                for (const DirEntry& entry : entries)
                    if (entry.host == host_dirs[i]) dos = entry.dos;
            }
            if (dos.empty()) dos = upper_ascii(host_dirs[i]).substr(0, 12);
        }
        if (!result.empty()) result += '\\';
        result += dos;
        dir = join_host(dir, host_dirs[i]);
    }
    return result;
}

bool holds_current_directory(const std::string& host_path, bool ancestors) {
    std::string canonical = canonical_path(host_path);
    if (canonical.empty()) return false;
    const DosState& state = dos_state();
    for (const DriveState& drive : state.drives) {
        if (drive.root.empty()) continue;
        std::string current = canonical_path(path_of(drive.root, drive.current));
        if (current.empty()) continue;
        if (current == canonical) return true;
        if (ancestors && inside_root(current, canonical)) return true;
    }
    return false;
}

}  // namespace dos_detail

using namespace dos_detail;

int dos_select_disk(int drive) {
    ensure_placed();
    DosState& state = dos_state();
    if (drive_mapped(drive)) {
        state.current_drive = drive;
        sync_host_directory();
    }
    int count = state.current_drive + 1;
    for (int d = 0; d < DRIVE_COUNT; ++d)
        if (drive_mapped(d)) count = std::max(count, d + 1);
    return count;
}

int dos_current_disk() {
    ensure_placed();
    return dos_state().current_drive;
}

int dos_set_current_directory(const char* path) {
    if (path == nullptr || path[0] == '\0') return DOS_PATH_NOT_FOUND;
    if (on_image(path)) return image_set_current_directory(path);
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (!target.exists || !is_directory(target.path())) return DOS_PATH_NOT_FOUND;
    std::vector<std::string> dirs = target.dirs;
    std::vector<std::string> dos = target.dos_dirs;
    if (!target.is_root) {
        dirs.push_back(target.name);
        dos.push_back(target.dos_name);
    }
    if (dos_directory_string(target.drive, dirs, dos).size() > DOS_PATH_MAX)
        return DOS_PATH_NOT_FOUND;
    DosState& state = dos_state();
    state.drives[target.drive].current = dirs;
    if (target.drive == state.current_drive) sync_host_directory();
    return DOS_OK;
}

int dos_get_current_directory(int drive, char out[DOS_PATH_MAX + 1]) {
    ensure_placed();
    out[0] = '\0';
    int index = drive == 0 ? dos_state().current_drive : drive - 1;
    if (!drive_mapped(index)) return DOS_INVALID_DRIVE;
    if (drive_is_image(index)) {
        image_current_directory(index, out);
        return DOS_OK;
    }
    if (drive_ready(index) == DOS_OK) {
        std::string canonical_root = canonical_path(dos_state().drives[index].root);
        current_steps(index, canonical_root);
    }
    std::string text = dos_directory_string(index, dos_state().drives[index].current, {});
    text = text.substr(0, DOS_PATH_MAX);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return DOS_OK;
}

int dos_host_path(const char* path, std::string& host_path) {
    host_path.clear();
    if (on_image(path)) return DOS_ACCESS_DENIED;  // a file on an image has no host path
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    host_path = target.path();
    return DOS_OK;
}

}  // namespace pc
