// ovzip: makes and updates ZIP archives with the archiver conventions of the shell (-a, -u,
// -d, -p, -r, @LIST) over Info-ZIP's zip. Every name is a DOS path resolved on the drives:
// short names and real names both work, nothing leaves its drive, and zip is handed the real
// host names, literally, in an argument vector.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dos_host.h"
#include "platform/host_file.h"
#include "tools/ovzip/companion.h"

namespace {

using companion::say;
using companion::STATUS_BAD_INPUT;
using companion::STATUS_FAILED;

const char* const PROGRAM = "ovzip";
const char* const USAGE = "ovzip [-a|-u|-d] [-p] [-r] ARCHIVE [@LIST|NAME...]";
const char* const HELP =
    "Makes or updates the ZIP archive ARCHIVE (.ZIP is added to a name without extension)\n"
    "with the files named, or those named one a line in the file LIST, or without either\n"
    "every file of the current directory.\n"
    "  -a   add files, replacing members of the same name (the default)\n"
    "  -u   add only files that are new or newer than their members\n"
    "  -d   delete the members that the names stand for\n"
    "  -p   keep the paths below the current directory (else only the names)\n"
    "  -r   take the files of named directories and of all their subdirectories\n"
    "Options come before ARCHIVE; a name spelled like an option is written .\\-a.\n"
    "  --drive X:=DIR   map drive X: to the host directory DIR for this run\n";

constexpr size_t LIST_MAX_BYTES = 64u * 1024 * 1024;
const std::string NOTHING_CHANGED = "; nothing was changed.";

struct Request {
    char action = 0;  // 'a', 'u' or 'd'; 0 until one is given
    bool paths = false;
    bool recurse = false;
    bool span = false;
    std::string archive;
    bool listed = false;  // the names come from the list file `list`
    std::string list;
    std::vector<std::string> names;
};

int bad_usage(const std::string& why) {
    say(PROGRAM, why + "; usage: " + USAGE);
    return STATUS_BAD_INPUT;
}

// Options first, only the known ones; the first other word is the archive.
int read_request(int argc, char** argv, int first, Request& request) {
    int i = first;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-a" || a == "-u" || a == "-d") {
            if (request.action != 0 && request.action != a[1])
                return bad_usage("only one of -a, -u and -d");
            request.action = a[1];
        } else if (a == "-p") {
            request.paths = true;
        } else if (a == "-r") {
            request.recurse = true;
        } else if (a == "-&" || a == "-&w") {
            request.span = true;
        } else {
            break;
        }
    }
    if (request.action == 0) request.action = 'a';
    if (i == argc) return bad_usage("no archive named");
    request.archive = argv[i++];
    if (i < argc && argv[i][0] == '@') {
        request.listed = true;
        request.list = argv[i] + 1;
        if (request.list.empty()) return bad_usage("\"@\" names no list file");
        if (i + 1 < argc) return bad_usage("a list takes no names beside it");
        return 0;
    }
    for (; i < argc; ++i)
        request.names.emplace_back(argv[i]);
    return 0;
}

// The lines of the list file: CR LF or LF line ends, a Ctrl-Z ends the text, blank lines are
// skipped; the blanks of a line belong to its name.
int read_list(const std::string& list, std::vector<std::string>& names) {
    std::string host, text, error;
    int result = pc::dos_host_path(list.c_str(), host);
    if (result == pc::DOS_OK && !pc::read_regular_file(host, LIST_MAX_BYTES, text, error)) {
        say(PROGRAM, "cannot read the list " + list + ": " + error + NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    if (result != pc::DOS_OK) {
        say(PROGRAM,
            "cannot read the list " + list + ": " + pc::dos_error_text(result) + NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    text = text.substr(0, text.find('\x1a'));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) names.push_back(line);
    }
    return 0;
}

// A line or word that no DOS path can hold: a control character (a NUL would cut the name
// short and name another file).
bool unusable_name(const std::string& name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
    return false;
}

std::string printable(const std::string& name) {
    std::string out;
    for (char c : name)
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out;
}

// What zip is to be given: the names found, as host paths below the current directory (or
// whole ones), without repeats, the archive and the list themselves left out.
class Gathering {
  public:
    Gathering(const Request& request, const pc::DosDirectory& here)
        : request_(request), here_(here) {}

    void leave_out(const std::string& dos_path) {
        pc::DosWalkInfo info;
        if (pc::dos_walk_info(dos_path.c_str(), info) == pc::DOS_OK)
            left_out_.insert({info.device, info.inode});
    }

    // One name as typed or listed. False after a message when it cannot be packed.
    bool add_name(const std::string& name) {
        if (unusable_name(name)) return missing(name, pc::DOS_FILE_NOT_FOUND);
        std::string trimmed = name;
        while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/') &&
               !(trimmed.size() == 3 && trimmed[1] == ':'))
            trimmed.pop_back();
        std::string directory, last;
        companion::split_dos_path(trimmed, directory, last);
        if (last.empty() || last == "." || last == "..") return add_named_directory(name, trimmed);
        const pc::DosDirectory* parent = nullptr;
        int result = parent_of(directory, parent);
        if (result != pc::DOS_OK) return missing(name, result);
        if (companion::has_wildcards(last)) return add_pattern(name, trimmed, *parent, last);
        const pc::DosDirectoryEntry* entry = parent->find(last);
        if (entry == nullptr) return missing(name, pc::DOS_FILE_NOT_FOUND);
        return add_entry(name, *parent, *entry, false);
    }

    // Every file of the current directory (-r: and of its subdirectories).
    bool add_everything() { return add_contents(here_); }

    const std::vector<std::string>& names() const { return names_; }

  private:
    bool missing(const std::string& name, int code) {
        say(PROGRAM, printable(name) + ": " + pc::dos_error_text(code) + NOTHING_CHANGED);
        return false;
    }

    int parent_of(const std::string& directory, const pc::DosDirectory*& parent) {
        std::string key;
        for (char c : directory)
            key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        auto found = parents_.find(key);
        if (found == parents_.end()) {
            pc::DosDirectory read;
            int result = read.read(companion::directory_path(directory).c_str());
            if (result != pc::DOS_OK) return result;
            found = parents_.emplace(key, std::move(read)).first;
        }
        parent = &found->second;
        return pc::DOS_OK;
    }

    // "SUB\\", "..", "D:\\": a directory named by its path alone.
    bool add_named_directory(const std::string& name, const std::string& path) {
        pc::DosDirectory directory;
        int result = directory.read(path.c_str());
        if (result != pc::DOS_OK) return missing(name, result);
        if (!request_.recurse) return not_without_recurse(name);
        if (!add_own_path(name, directory.host_path(), true)) return false;
        return add_contents(directory);
    }

    // A real name that holds a wildcard is that entry; else the pattern takes the entries
    // whose 8.3 names it matches, as a directory search finds them.
    bool add_pattern(const std::string& name, const std::string& pattern,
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
    bool add_entry(const std::string& name, const pc::DosDirectory& parent,
                   const pc::DosDirectoryEntry& entry, bool from_pattern) {
        std::string path = host_join(parent.host_path(), entry.host_name);
        if (entry.attribute & pc::ATTR_DIRECTORY) {
            if (!request_.recurse) return from_pattern || not_without_recurse(name);
            pc::DosDirectory directory;
            int result = parent.read_subdirectory(entry, directory);
            if (result != pc::DOS_OK) return missing(name, result);
            if (!enter(entry)) return true;
            if (!add_own_path(name, path, true)) return false;
            return add_contents(directory);
        }
        if (entry.attribute & pc::ATTR_SYSTEM) {
            if (from_pattern) return true;
            say(PROGRAM, printable(name) + " is no file" + NOTHING_CHANGED);
            return false;
        }
        if (left_out_.count({entry.device, entry.inode}) != 0) return true;
        return add_own_path(name, path, false);
    }

    // The files of a directory and, with -r, its subdirectories: links to directories are not
    // entered (a walk goes through each directory once), nor the kernel's own file systems.
    bool add_contents(const pc::DosDirectory& directory) {
        for (const pc::DosDirectoryEntry& entry : directory.entries()) {
            if (entry.attribute & pc::ATTR_SYSTEM) continue;
            std::string path = host_join(directory.host_path(), entry.host_name);
            if ((entry.attribute & pc::ATTR_DIRECTORY) == 0) {
                if (left_out_.count({entry.device, entry.inode}) != 0) continue;
                if (!add_own_path(entry.host_name, path, false)) return false;
                continue;
            }
            if (!request_.recurse || entry.link || entry.pseudo || !enter(entry)) continue;
            pc::DosDirectory sub;
            if (directory.read_subdirectory(entry, sub) != pc::DOS_OK) continue;
            if (!add_own_path(entry.host_name, path, true)) return false;
            if (!add_contents(sub)) return false;
        }
        return true;
    }

    bool enter(const pc::DosDirectoryEntry& entry) {
        return entered_.insert({entry.device, entry.inode}).second;
    }

    bool not_without_recurse(const std::string& name) {
        say(PROGRAM, printable(name) + " is a directory (-r packs directories)" + NOTHING_CHANGED);
        return false;
    }

    static std::string host_join(const std::string& directory, const std::string& name) {
        return directory.empty() || directory.back() == '/' ? directory + name
                                                            : directory + "/" + name;
    }

    // The path zip gets for a host path: below the current directory, relative to it (a name
    // that zip would read as an option or as standard input starts with "./"); elsewhere the
    // whole host path, which -p cannot keep. A directory counts only where -p keeps paths.
    bool add_own_path(const std::string& name, const std::string& host, bool directory) {
        if (directory && !request_.paths) return true;
        const std::string& base = here_.host_path();
        std::string relative;
        bool below = false;
        if (base == "/") {
            below = host.size() > 1 && host[0] == '/';
            if (below) relative = host.substr(1);
        } else if (host.size() > base.size() && host.compare(0, base.size(), base) == 0 &&
                   host[base.size()] == '/') {
            below = true;
            relative = host.substr(base.size() + 1);
        }
        if (!below && host == base) {
            below = true;  // the current directory itself: its contents follow
            if (directory) return true;
        }
        if (!below && request_.paths) {
            say(PROGRAM, printable(name) +
                             " lies outside the current directory, and -p keeps only paths "
                             "below it" +
                             NOTHING_CHANGED);
            return false;
        }
        std::string given = below ? relative : host;
        if (request_.action == 'd') {
            // zip deletes members by their stored names.
            size_t slash = given.rfind('/');
            if (!request_.paths && slash != std::string::npos) given = given.substr(slash + 1);
            if (directory) given += '/';
        }
        if (!given.empty() && given[0] == '-') given = "./" + given;
        if (taken_.insert(given).second) names_.push_back(given);
        return true;
    }

    const Request& request_;
    const pc::DosDirectory& here_;
    std::map<std::string, pc::DosDirectory> parents_;  // by the directory part, upper-cased
    std::set<std::pair<uint64_t, uint64_t>> entered_, left_out_;
    std::unordered_set<std::string> taken_;
    std::vector<std::string> names_;
};

// The archive as a host path for zip, with .ZIP added to a name without extension.
int archive_host_path(const Request& request, std::string& dos_path, std::string& host) {
    if (companion::has_wildcards(request.archive)) {
        say(PROGRAM, "the archive name " + printable(request.archive) + " holds a wildcard" +
                         NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    std::string directory, last;
    companion::split_dos_path(request.archive, directory, last);
    if (unusable_name(request.archive) || last.find_first_not_of('.') == std::string::npos) {
        say(PROGRAM,
            "the archive name " + printable(request.archive) + " names no file" + NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    dos_path = companion::with_default_extension(request.archive, ".ZIP");
    int result = pc::dos_host_path(dos_path.c_str(), host);
    if (result != pc::DOS_OK) {
        say(PROGRAM, printable(dos_path) + ": " + pc::dos_error_text(result) + NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    uint8_t attributes = 0;
    if (pc::dos_get_attributes(dos_path.c_str(), attributes) == pc::DOS_OK &&
        (attributes & pc::ATTR_DIRECTORY) != 0) {
        say(PROGRAM, printable(dos_path) + " is a directory" + NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    return 0;
}

// The names as host paths for zip: the one step that turns DOS names into host files.
int gather_host_names(const Request& request, const std::string& archive,
                      const pc::DosDirectory& here, std::vector<std::string>& names) {
    std::vector<std::string> given = request.names;
    if (request.listed) {
        int result = read_list(request.list, given);
        if (result != 0) return result;
    }
    Gathering gathering(request, here);
    gathering.leave_out(archive);
    if (request.listed) gathering.leave_out(request.list);
    if (given.empty()) {
        if (!gathering.add_everything()) return STATUS_BAD_INPUT;
    }
    for (const std::string& name : given)
        if (!gathering.add_name(name)) return STATUS_BAD_INPUT;
    names = gathering.names();
    if (names.empty()) {
        say(PROGRAM, "no files to pack" + NOTHING_CHANGED);
        return STATUS_FAILED;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    int first = companion::take_platform_options(PROGRAM, argc, argv, help);
    if (first < 0) return STATUS_BAD_INPUT;
    if (help) {
        std::printf("Usage: %s\n%s", USAGE, HELP);
        return 0;
    }
    Request request;
    if (int result = read_request(argc, argv, first, request); result != 0) return result;
    if (request.span) {
        say(PROGRAM, "disk spanning is not available" + NOTHING_CHANGED);
        return STATUS_FAILED;
    }
    std::string archive, host_archive;
    if (int result = archive_host_path(request, archive, host_archive); result != 0) return result;
    std::string zip = companion::find_tool(PROGRAM, "zip");
    if (zip.empty()) return STATUS_FAILED;
    pc::DosDirectory here;
    if (int result = here.read("."); result != pc::DOS_OK) {
        say(PROGRAM,
            std::string("the current directory: ") + pc::dos_error_text(result) + NOTHING_CHANGED);
        return STATUS_FAILED;
    }
    std::vector<std::string> names;
    if (int result = gather_host_names(request, archive, here, names); result != 0) return result;

    std::vector<std::string> command = {"zip"};
    if (request.action == 'u') command.push_back("-u");
    if (request.action == 'd') command.push_back("-d");
    if (!request.paths) command.push_back("-j");
    command.push_back("-nw");
    command.push_back(host_archive);
    command.push_back("--");
    command.insert(command.end(), names.begin(), names.end());
    return companion::run_tool(PROGRAM, zip, command, here.host_path());
}
