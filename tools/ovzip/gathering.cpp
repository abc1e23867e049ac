#include "tools/ovzip/gathering.h"

#include <cstring>

#include "tools/ovzip/companion.h"

namespace ovzip {

using companion::printable;
using companion::unusable_name;

const char* const PROGRAM = "ovzip";
const std::string NOTHING_CHANGED = "; nothing was changed.";

namespace {

std::string host_join(const std::string& directory, const std::string& name) {
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string upper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

int Gathering::open() {
    pc::DosDirectory current;
    int result = current.read(".");
    if (result != pc::DOS_OK) return result;
    std::string host = current.host_path();
    here_ = &by_host_.emplace(host, std::move(current)).first->second;
    by_typed_[""] = here_;
    return pc::DOS_OK;
}

// A directory part ("", "SUB\\", "D:\\") read once: by what was typed, then by where it leads.
int Gathering::directory_of(const std::string& directory, const pc::DosDirectory*& found) {
    std::string key = upper(directory);
    if (auto typed = by_typed_.find(key); typed != by_typed_.end()) {
        found = typed->second;
        return pc::DOS_OK;
    }
    std::string path = companion::directory_path(directory);
    std::string host;
    int result = pc::dos_host_path(path.c_str(), host);
    if (result != pc::DOS_OK) return result;
    auto known = by_host_.find(host);
    if (known == by_host_.end()) {
        pc::DosDirectory read;
        result = read.read(path.c_str());
        if (result != pc::DOS_OK) return result;
        known = by_host_.emplace(read.host_path(), std::move(read)).first;
    }
    found = &known->second;
    by_typed_[key] = found;
    return pc::DOS_OK;
}

int Gathering::locate(const std::string& dos_path, Located& located) {
    located = Located();
    std::string directory, last;
    companion::split_dos_path(dos_path, directory, last);
    const pc::DosDirectory* parent = nullptr;
    int result = directory_of(directory, parent);
    if (result != pc::DOS_OK) return result;
    located.entry = parent->find(last);
    if (located.entry != nullptr) {
        located.host = host_join(parent->host_path(), located.entry->host_name);
    } else {
        // A new file takes the name as given; DOS drops trailing dots.
        size_t kept = last.find_last_not_of('.');
        located.host = host_join(parent->host_path(), last.substr(0, kept + 1));
    }
    return pc::DOS_OK;
}

void Gathering::leave_out(const pc::DosDirectoryEntry& entry) {
    left_out_.insert({entry.device, entry.inode});
}

bool Gathering::add_name(const std::string& name) {
    if (unusable_name(name)) return missing(name, pc::DOS_FILE_NOT_FOUND);
    std::string trimmed = name;
    while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/') &&
           !(trimmed.size() == 3 && trimmed[1] == ':'))
        trimmed.pop_back();
    std::string directory, last;
    companion::split_dos_path(trimmed, directory, last);
    if (last.empty() || last == "." || last == "..") return add_named_directory(name, trimmed);
    const pc::DosDirectory* parent = nullptr;
    int result = directory_of(directory, parent);
    if (result != pc::DOS_OK) return missing(name, result);
    if (companion::has_wildcards(last)) return add_pattern(name, trimmed, *parent, last);
    const pc::DosDirectoryEntry* entry = parent->find(last);
    if (entry == nullptr) return missing(name, pc::DOS_FILE_NOT_FOUND);
    return add_entry(name, *parent, *entry, false);
}

bool Gathering::missing(const std::string& name, int code) {
    companion::say(PROGRAM,
                   printable(name) + ": " + companion::error_text(name, code) + NOTHING_CHANGED);
    return false;
}

// "SUB\\", "..", "D:\\": a directory named by its path alone.
bool Gathering::add_named_directory(const std::string& name, const std::string& path) {
    pc::DosDirectory directory;
    int result = directory.read(path.c_str());
    if (result != pc::DOS_OK) return missing(name, result);
    if (!choices_.recurse) return not_without_recurse(name);
    if (!add_path(name, directory.host_path(), true)) return false;
    return add_contents(directory);
}

// A real name that holds a wildcard is that entry; else the pattern takes the entries whose
// 8.3 names it matches, as a directory search finds them.
bool Gathering::add_pattern(const std::string& name, const std::string& pattern,
                            const pc::DosDirectory& parent, const std::string& last) {
    for (const pc::DosDirectoryEntry& entry : parent.entries())
        if (entry.host_name == last) return add_entry(name, parent, entry, false);
    pc::DosFind find;
    const uint8_t mask = pc::ATTR_HIDDEN | pc::ATTR_DIRECTORY;
    bool any = false;
    for (int r = pc::dos_find_first(pattern.c_str(), mask, find); r == pc::DOS_OK;
         r = pc::dos_find_next(find)) {
        if (std::strcmp(find.name, ".") == 0 || std::strcmp(find.name, "..") == 0) continue;
        const pc::DosDirectoryEntry* entry = parent.find(find.name);
        if (entry == nullptr) continue;
        any = true;
        if (!add_entry(name, parent, *entry, true)) return false;
    }
    return any || missing(name, pc::DOS_FILE_NOT_FOUND);
}

// A pattern passes over what it cannot pack; a name says why it cannot be packed.
bool Gathering::add_entry(const std::string& name, const pc::DosDirectory& parent,
                          const pc::DosDirectoryEntry& entry, bool from_pattern) {
    std::string path = host_join(parent.host_path(), entry.host_name);
    if (entry.kind == pc::DosEntryKind::DIRECTORY) {
        if (!choices_.recurse) return from_pattern || not_without_recurse(name);
        pc::DosDirectory directory;
        int result = parent.read_subdirectory(entry, directory);
        if (result != pc::DOS_OK) return missing(name, result);
        if (!enter(entry)) return true;
        if (!add_path(name, path, true)) return false;
        return add_contents(directory);
    }
    if (entry.kind == pc::DosEntryKind::OTHER) {
        if (from_pattern) return true;
        companion::say(PROGRAM, printable(name) + " is no file" + NOTHING_CHANGED);
        return false;
    }
    if (left_out_.count({entry.device, entry.inode}) != 0) return true;
    return add_path(name, path, false);
}

// The files of a directory and, with -r, its subdirectories: links to directories are not
// entered (a walk goes through each directory once), nor the kernel's own file systems.
bool Gathering::add_contents(const pc::DosDirectory& directory) {
    for (const pc::DosDirectoryEntry& entry : directory.entries()) {
        if (entry.kind == pc::DosEntryKind::OTHER) continue;
        std::string path = host_join(directory.host_path(), entry.host_name);
        if (entry.kind == pc::DosEntryKind::FILE) {
            if (left_out_.count({entry.device, entry.inode}) != 0) continue;
            if (!add_path(entry.host_name, path, false)) return false;
            continue;
        }
        if (!choices_.recurse || entry.link || entry.pseudo || !enter(entry)) continue;
        pc::DosDirectory sub;
        if (directory.read_subdirectory(entry, sub) != pc::DOS_OK) continue;
        if (!add_path(entry.host_name, path, true)) return false;
        if (!add_contents(sub)) return false;
    }
    return true;
}

bool Gathering::enter(const pc::DosDirectoryEntry& entry) {
    return entered_.insert({entry.device, entry.inode}).second;
}

bool Gathering::not_without_recurse(const std::string& name) {
    companion::say(PROGRAM,
                   printable(name) + " is a directory (-r packs directories)" + NOTHING_CHANGED);
    return false;
}

// Below the current directory a path is given relative to it (one that zip would read as an
// option or as standard input starts with "./"); elsewhere whole, which -p cannot keep. A
// directory counts only where -p keeps paths (zip stores it as an entry of its own).
bool Gathering::add_path(const std::string& name, const std::string& host, bool directory) {
    if (directory && !choices_.paths) return true;
    const std::string& base = here();
    if (host == base) return true;  // the current directory itself: its contents follow
    std::string given = host;
    bool below = false;
    if (base == "/") {
        below = host.size() > 1 && host[0] == '/';
        if (below) given = host.substr(1);
    } else if (host.size() > base.size() && host.compare(0, base.size(), base) == 0 &&
               host[base.size()] == '/') {
        below = true;
        given = host.substr(base.size() + 1);
    }
    if (!below && choices_.paths) {
        companion::say(PROGRAM, printable(name) +
                                    " lies outside the current directory, and -p keeps only "
                                    "paths below it" +
                                    NOTHING_CHANGED);
        return false;
    }
    if (choices_.action == 'd') {
        // zip deletes members by their stored names.
        size_t slash = given.rfind('/');
        if (!choices_.paths && slash != std::string::npos) given = given.substr(slash + 1);
        if (directory) given += '/';
    }
    if (!given.empty() && given[0] == '-') given = "./" + given;
    if (taken_.insert(given).second) names_.push_back(given);
    return true;
}

}  // namespace ovzip
