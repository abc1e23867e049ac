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

// An empty directory gives the name alone, so a relative path does not turn into an absolute one.
// A directory that already ends in a slash gets no second one: "/" and "tmp" give "/tmp".
std::string join_host(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Both arguments must already be canonical, because the test is purely textual. The character
// after the prefix must be a slash: with root "/srv/dos", "/srv/dos/a" is inside but "/srv/dos2"
// is not. The root "/" needs its own case, since it ends in the slash that the general test looks
// for after the prefix.
bool inside_root(const std::string& canonical, const std::string& canonical_root) {
    if (canonical_root == "/") return !canonical.empty() && canonical[0] == '/';
    return canonical == canonical_root ||
           (canonical.size() > canonical_root.size() &&
            canonical.compare(0, canonical_root.size(), canonical_root) == 0 &&
            canonical[canonical_root.size()] == '/');
}

// Empty when the path does not exist or cannot be resolved, so callers test for an empty result.
// With a null buffer realpath allocates the result, which has to be freed here.
std::string canonical_path(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// Only the last component is examined: lstat does not follow it, but it does follow links in the
// directories before it, so those must have been checked first. A dangling link has no canonical
// path and is refused.
bool usable_entry(const std::string& path, const std::string& canonical_root) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISLNK(st.st_mode)) return true;
    std::string target = canonical_path(path);
    return !target.empty() && inside_root(target, canonical_root);
}

namespace {

// Follows links, so a link to a directory counts wherever it points; whether it stays inside the
// root is for usable_entry to tell.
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

// The host name is set in every step that is kept; the DOS name stays empty where no listing was
// consulted, and dos_directory_string then looks it up when it is needed.
struct Step {
    std::string host;
    std::string dos;
};

// The two failures differ for resolve: a MISSING last component is still a usable target, while
// NOT_A_DIRECTORY fails the whole path.
enum class Found { ENTRY, MISSING, NOT_A_DIRECTORY };

// Finds one DOS component in a host directory (which is checked to be one on the way), whose
// stat may be known already.
Found look_up(const std::string& dir, const std::string& canonical_root, const std::string& name,
              Step& step, const struct stat* known) {
    // A listing settles both questions at once; only when there is none does a separate stat tell
    // a file from a directory that cannot be read.
    if (Listing entries = list_directory(dir, canonical_root, known)) {
        const DirEntry* entry = find_entry(*entries, name);
        if (entry == nullptr) return Found::MISSING;
        step = {entry->host, entry->dos};
        return Found::ENTRY;
    }
    if (!is_directory(dir)) return Found::NOT_A_DIRECTORY;
    // A directory that cannot be listed can still be passed through by its exact name.
    if (has_wildcards(name) || name.empty()) return Found::MISSING;
    if (!usable_entry(join_host(dir, name), canonical_root)) return Found::MISSING;
    step = {name, std::string()};
    return Found::ENTRY;
}

// The stored current directory of a drive, cut back to the part that still exists, and what
// the directory's stat said (when `here` is given and it could be read).
std::vector<Step> current_steps(int drive, const std::string& canonical_root,
                                struct stat* here = nullptr, bool* here_known = nullptr) {
    DriveState& state = dos_state().drives[drive];
    std::vector<Step> steps;
    std::string full = path_of(state.root, state.current);
    struct stat st;
    bool there = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // The quick way: the same path, still with the device and inode noted at the last full check,
    // needs no walk through its components. The inode test catches a directory that was removed
    // and made again under the same name.
    if (there && full == state.checked_current && st.st_dev == state.current_device &&
        st.st_ino == state.current_inode) {
        for (const std::string& name : state.current)
            steps.push_back({name, std::string()});
        if (here != nullptr) *here = st;
        if (here_known != nullptr) *here_known = true;
        return steps;
    }
    if (here_known != nullptr) *here_known = false;
    std::string path = state.root;
    for (const std::string& name : state.current) {
        std::string next = join_host(path, name);
        // Stops at the first component that fails: if A\B\C is stored and B is gone, only A
        // remains. The root check comes as well as the directory check because is_directory alone
        // would accept a link leading outside.
        if (!usable_entry(next, canonical_root) || !is_directory(next)) break;
        steps.push_back({name, std::string()});
        path = next;
    }
    // The cut is stored, so a lost directory that reappears later does not become current again by
    // itself.
    if (steps.size() != state.current.size()) {
        state.current.resize(steps.size());
        if (drive == dos_state().current_drive) sync_host_directory();
    }
    // Cleared first, so that a failing stat leaves nothing for the quick way above to match.
    state.checked_current.clear();
    if (stat(path.c_str(), &st) == 0) {
        state.checked_current = path;
        state.current_device = st.st_dev;
        state.current_inode = st.st_ino;
        if (here != nullptr) *here = st;
        if (here_known != nullptr) *here_known = true;
    }
    return steps;
}

// Moves the caller's pointer past a drive prefix: "c:x" gives 2 and leaves "x". The letter may
// name a drive that is not mapped; resolve leaves that to ready_root.
int drive_of(const char*& path) {
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        int drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
        path += 2;
        return drive;
    }
    return dos_state().current_drive;
}

}  // namespace

std::string Target::dir_path() const {
    return path_of(root, dirs);
}

std::string Target::path() const {
    return is_root ? root : join_host(dir_path(), name);
}

// DOS_OK does not mean that the target exists: when only the last component is missing, the result
// is DOS_OK with exists false and the name to create. Callers that need an existing file must test
// exists. A missing component earlier in the path is DOS_PATH_NOT_FOUND.
int resolve(const char* dos_path, Target& target) {
    ensure_placed();
    target = Target();
    if (dos_path == nullptr) return DOS_PATH_NOT_FOUND;
    const char* rest = dos_path;
    int drive = drive_of(rest);
    int ready = ready_root(drive, target.canonical_root);
    if (ready != DOS_OK) return ready;
    target.drive = drive;
    target.root = dos_state().drives[drive].root;

    std::vector<std::string> tokens;
    std::string token;
    // Runs on to the terminator so that the last component is stored too. Empty components are
    // dropped, so doubled and trailing separators have no effect.
    for (const char* p = rest;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
            if (*p == '\0') break;
        } else {
            token += *p;
        }
    }
    // Judged after the drive prefix: "C:\X" starts at the root of C, "C:X" in C's own current
    // directory.
    bool absolute = rest[0] == '\\' || rest[0] == '/';
    std::vector<Step> steps;
    struct stat here;
    bool at_current = false;  // the steps are still the current directory, whose stat is known
    if (!absolute) steps = current_steps(drive, target.canonical_root, &here, &at_current);

    auto dir_of = [&target](const std::vector<Step>& steps) {
        std::string dir = target.root;
        for (const Step& step : steps)
            dir = join_host(dir, step.host);
        return dir;
    };
    // The last step leads on, but the next lookup in it checks that it is a directory.
    bool unchecked = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& name = tokens[i];
        bool last = i + 1 == tokens.size();
        if (name == "." || name == "..") {
            // Without this check "FILE.TXT\.." would succeed, because the step is dropped before
            // any lookup inside it could find that it is a file.
            if (unchecked && !is_directory(dir_of(steps))) return DOS_PATH_NOT_FOUND;
            unchecked = false;
            // At the root ".." is passed over, so "\..\X" means "\X". After a step is dropped, the
            // stat in here describes a different directory and must not be used.
            if (name == ".." && !steps.empty()) {
                steps.pop_back();
                at_current = false;
            }
            continue;
        }
        Step step;
        Found found =
            look_up(dir_of(steps), target.canonical_root, name, step, at_current ? &here : nullptr);
        if (found == Found::NOT_A_DIRECTORY) return DOS_PATH_NOT_FOUND;
        if (found == Found::MISSING) {
            if (!last) return DOS_PATH_NOT_FOUND;
            for (const Step& s : steps) {
                target.dirs.push_back(s.host);
                target.dos_dirs.push_back(s.dos);
            }
            target.name = strip_trailing_dots(name);
            return DOS_OK;
        }
        steps.push_back(step);
        at_current = false;
        // The last component may be a file, so only a step with more to follow is marked for
        // checking.
        unchecked = !last;
    }
    target.exists = true;
    // Still true only when the path led nowhere else, as "." or an empty relative path does.
    target.stat_known = at_current;
    if (at_current) target.stat_made = here;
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

// Gives the path without drive or leading backslash, so the root is an empty string. The canonical
// root may be passed empty; it is then fetched only if some DOS name has to be looked up.
std::string dos_directory_string(int drive, const std::vector<std::string>& host_dirs,
                                 const std::vector<std::string>& known_dos,
                                 std::string canonical_root) {
    const std::string& root = dos_state().drives[drive].root;
    bool root_known = !canonical_root.empty();
    std::string result;
    std::string dir = root;
    for (size_t i = 0; i < host_dirs.size(); ++i) {
        // The known names may be fewer than the directories, or empty in places; either way the
        // name is looked up in the parent's listing.
        std::string dos = i < known_dos.size() ? known_dos[i] : std::string();
        if (dos.empty()) {
            if (!root_known) root_known = ready_root(drive, canonical_root) == DOS_OK;
            if (Listing entries = list_directory(dir, canonical_root)) {
                for (const DirEntry& entry : *entries)
                    if (entry.host == host_dirs[i]) dos = entry.dos;
            }
            // Last resort when no listing gives a name: the upper-cased host name, cut to the 12
            // characters of a full 8.3 name (8 + 1 + 3).
            if (dos.empty()) dos = upper_ascii(host_dirs[i]).substr(0, 12);
        }
        if (!result.empty()) result += '\\';
        result += dos;
        dir = join_host(dir, host_dirs[i]);
    }
    return result;
}

// Looks at every drive with a root, since each keeps its own current directory.
bool holds_current_directory(const std::string& host_path, bool ancestors) {
    std::string canonical = canonical_path(host_path);
    if (canonical.empty()) return false;
    const DosState& state = dos_state();
    for (const DriveState& drive : state.drives) {
        if (drive.root.empty()) continue;
        std::string current = canonical_path(path_of(drive.root, drive.current));
        if (current.empty()) continue;
        if (current == canonical) return true;
        // Here the given path plays the root: with "/d/A" given and "/d/A/B" current, the answer
        // is true.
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
    // One more than the highest mapped drive index, not the number of drives: with A and C mapped
    // the result is 3. An unmapped drive asked for leaves the selection as it was.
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
    std::string host = target.path();
    struct stat st;
    if (!target.exists || stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return DOS_PATH_NOT_FOUND;
    std::vector<std::string> dirs = target.dirs;
    std::vector<std::string> dos = target.dos_dirs;
    if (!target.is_root) {
        dirs.push_back(target.name);
        dos.push_back(target.dos_name);
    }
    // Tested before any state changes, so a path that is too long leaves the old directory in
    // place.
    if (dos_directory_string(target.drive, dirs, dos, target.canonical_root).size() > DOS_PATH_MAX)
        return DOS_PATH_NOT_FOUND;
    DosState& state = dos_state();
    DriveState& drive = state.drives[target.drive];
    drive.current = dirs;
    // Every step was just looked up inside the drive.
    drive.checked_current = host;
    // Together with the path, these let current_steps take its quick way next time.
    drive.current_device = st.st_dev;
    drive.current_inode = st.st_ino;
    if (target.drive == state.current_drive) sync_host_directory();
    return DOS_OK;
}

int dos_get_current_directory(int drive, char out[DOS_PATH_MAX + 1]) {
    ensure_placed();
    out[0] = '\0';
    // Drive 0 is the current one and 1 is A, so 3 gives index 2.
    int index = drive == 0 ? dos_state().current_drive : drive - 1;
    if (!drive_mapped(index)) return DOS_INVALID_DRIVE;
    if (drive_is_image(index)) {
        image_current_directory(index, out);
        return DOS_OK;
    }
    std::string canonical_root;
    // Called for its side effect: it cuts the stored directory back to what still exists before
    // the text is built.
    if (ready_root(index, canonical_root) == DOS_OK) current_steps(index, canonical_root);
    std::string text =
        dos_directory_string(index, dos_state().drives[index].current, {}, canonical_root);
    // Aliases can change with a directory's contents, so the text may have outgrown the limit
    // checked when it was set; the cut keeps the copy and its terminator within out.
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
    // May name a file that does not exist yet, as resolve accepts a missing last component.
    host_path = target.path();
    return DOS_OK;
}

}  // namespace pc
