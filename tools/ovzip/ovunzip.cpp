// ovunzip: unpacks ZIP archives with the unarchiver conventions of the shell (-d keeps the
// stored paths) over the host's unzip. The archive and the destination are DOS paths on the
// drives (disk images staged for unzip); the destination is made with its parents. unzip keeps
// every member inside it.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dos_host.h"
#include "tools/ovzip/companion.h"
#include "tools/ovzip/staging.h"

namespace fs = std::filesystem;

namespace {

using companion::say;
using companion::STATUS_BAD_INPUT;
using companion::STATUS_FAILED;

const char* const PROGRAM = "ovunzip";
const char* const USAGE = "ovunzip [-d] [-o|-n] ARCHIVE [DEST [MEMBER...]]";
const char* const HELP =
    "Unpacks the ZIP archive ARCHIVE (.ZIP is tried for a name without extension) into the\n"
    "directory DEST (the current one when not given; it is made with its parents when\n"
    "missing): every member, or the MEMBERs named (* and ? match any characters, in any case).\n"
    "  -d   keep the stored paths (else every member lands in DEST itself)\n"
    "  -o   overwrite existing files without asking\n"
    "  -n   never overwrite existing files\n"
    "Options come before ARCHIVE.\n"
    "  --drive X:=DIR   map drive X: to the host directory DIR for this run; --cd X:\\DIR,\n"
    "                   --current X: and the other drive options of format work too\n";

struct Request {
    bool paths = false;
    char overwrite = 0;  // 'o', 'n', or 0: unzip asks
    std::string archive;
    std::string destination = ".";
    std::vector<std::string> members;
};

int bad_usage(const std::string& why) {
    say(PROGRAM, why + "; usage: " + USAGE);
    return STATUS_BAD_INPUT;
}

int read_request(int argc, char** argv, int first, Request& request) {
    int i = first;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-d") {
            request.paths = true;
        } else if (a == "-o" || a == "-n") {
            if (request.overwrite != 0 && request.overwrite != a[1])
                return bad_usage("only one of -o and -n");
            request.overwrite = a[1];
        } else {
            break;
        }
    }
    if (i == argc) return bad_usage("no archive named");
    request.archive = argv[i++];
    if (i < argc) request.destination = argv[i++];
    for (; i < argc; ++i)
        request.members.emplace_back(argv[i]);
    return 0;
}

using companion::printable;

// Wildcards and control characters name no single archive or destination.
bool refused_name(const char* what, const std::string& name) {
    if (companion::has_wildcards(name)) {
        say(PROGRAM, std::string(what) + " " + name + " holds a wildcard");
        return true;
    }
    if (companion::unusable_name(name)) {
        say(PROGRAM, std::string(what) + " " + printable(name) + " names no file");
        return true;
    }
    return false;
}

// The archive's host path and its 8.3 name: the name as given, else with .ZIP added.
int find_archive(const std::string& archive, companion::ImageStaging& staging, std::string& host,
                 std::string& dos_name) {
    if (refused_name("the archive name", archive)) return STATUS_BAD_INPUT;
    const std::string tries[] = {
        staging.short_names(archive),
        staging.short_names(companion::with_default_extension(archive, ".ZIP"))};
    int result = pc::DOS_FILE_NOT_FOUND;
    for (const std::string& name : tries) {
        std::string directory, last;
        companion::split_dos_path(name, directory, last);
        pc::DosDirectory parent;
        result = parent.read(companion::directory_path(directory).c_str());
        if (result != pc::DOS_OK) break;
        const pc::DosDirectoryEntry* entry = parent.find(last);
        if (entry == nullptr) {
            result = pc::DOS_FILE_NOT_FOUND;
            continue;
        }
        if (entry->kind != pc::DosEntryKind::FILE) {
            say(PROGRAM, name + " is no file");
            return STATUS_BAD_INPUT;
        }
        std::string base = parent.host_path();
        host = base + (base.back() == '/' ? "" : "/") + entry->host_name;
        dos_name = entry->dos_name;
        return 0;
    }
    say(PROGRAM, printable(archive) + ": " + companion::error_text(archive, result));
    return STATUS_BAD_INPUT;
}

// Whether the destination is there already; a file in its place, a drive that is not there
// or a path that cannot be is bad input.
int check_destination(const std::string& destination, bool& exists) {
    exists = false;
    if (refused_name("the destination", destination)) return STATUS_BAD_INPUT;
    // An image left unstaged has no disk to make directories on.
    if (companion::on_image_drive(destination)) {
        say(PROGRAM,
            destination + ": " + companion::error_text(destination, pc::DOS_ACCESS_DENIED));
        return STATUS_BAD_INPUT;
    }
    uint8_t attributes = 0;
    int result = pc::dos_get_attributes(destination.c_str(), attributes);
    if (result == pc::DOS_OK && (attributes & pc::ATTR_DIRECTORY) == 0) {
        say(PROGRAM, destination + " is no directory");
        return STATUS_BAD_INPUT;
    }
    exists = result == pc::DOS_OK;
    if (exists || result == pc::DOS_FILE_NOT_FOUND || result == pc::DOS_PATH_NOT_FOUND) return 0;
    say(PROGRAM, destination + ": " + pc::dos_error_text(result));
    return STATUS_BAD_INPUT;
}

// The destination made one directory at a time from the first that is missing.
int make_destination(const std::string& destination) {
    std::string made;
    size_t start = 0;
    if (destination.size() >= 2 && destination[1] == ':') start = 2;
    made = destination.substr(0, start);
    while (start < destination.size() && (destination[start] == '\\' || destination[start] == '/'))
        made += destination[start++];
    while (start < destination.size()) {
        size_t end = destination.find_first_of("\\/", start);
        if (end == std::string::npos) end = destination.size();
        std::string component = destination.substr(start, end - start);
        if (!made.empty() && made.back() != '\\' && made.back() != '/' && made.back() != ':')
            made += '\\';
        made += component;
        start = end + 1;
        if (component.empty() || component == "." || component == "..") continue;
        uint8_t attributes = 0;
        int result = pc::dos_get_attributes(made.c_str(), attributes);
        if (result == pc::DOS_OK && (attributes & pc::ATTR_DIRECTORY) != 0) continue;
        if (result == pc::DOS_OK) {
            say(PROGRAM, made + " is no directory");
            return STATUS_BAD_INPUT;
        }
        result = pc::dos_make_directory(made.c_str());
        if (result != pc::DOS_OK) {
            say(PROGRAM, "cannot make " + made + ": " + pc::dos_error_text(result));
            return STATUS_FAILED;
        }
    }
    return 0;
}

// A member as unzip's pattern: DOS separators become "/", * and ? stay wildcards, and what
// else unzip reads specially is taken literally: "[" and a leading "-" (an option after the
// archive: -x, -d) are escaped.
std::string member_pattern(const std::string& member) {
    std::string pattern;
    for (size_t i = 0; i < member.size(); ++i) {
        char c = member[i];
        if (c == '\\') c = '/';
        if (c == '[' || (i == 0 && c == '-')) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// unzip reads its archive argument as a pattern too ("a[1].zip" would open a1.zip): an archive
// whose host path holds a pattern character is handed over as a link with its 8.3 name in a
// private directory, which goes again when the link does.
class ArchiveForUnzip {
  public:
    ~ArchiveForUnzip() {
        std::error_code ignored;
        if (!directory_.empty()) fs::remove_all(directory_, ignored);
    }

    // The path to give unzip; empty after a message when no link could be made.
    std::string path(const std::string& host, const std::string& dos_name) {
        if (host.find_first_of("*?[") == std::string::npos) return host;
        std::error_code error;
        fs::path base = fs::temp_directory_path(error);
        if (error || base.string().find_first_of("*?[") != std::string::npos) base = "/tmp";
        std::random_device device;
        for (int attempt = 0; attempt < 100 && directory_.empty(); ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, "ovunzip-%08x", device());
            fs::path candidate = base / name;
            if (fs::create_directory(candidate, error)) directory_ = candidate;
            if (error) break;
        }
        if (directory_.empty()) {
            say(PROGRAM, "cannot make a temporary directory in " + base.string() + ": " +
                             (error ? error.message() : std::string("all names taken")));
            return std::string();
        }
        fs::permissions(directory_, fs::perms::owner_all, error);
        fs::path link = directory_ / dos_name;
        fs::create_symlink(host, link, error);
        if (error) {
            say(PROGRAM, "cannot link " + link.string() + ": " + error.message());
            return std::string();
        }
        return link.string();
    }

  private:
    fs::path directory_;
};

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
    companion::ImageStaging staging;
    if (!staging.stage(PROGRAM)) return STATUS_FAILED;
    std::string host_archive, dos_name;
    if (int result = find_archive(request.archive, staging, host_archive, dos_name); result != 0)
        return result;
    bool exists = false;
    request.destination = staging.short_names(request.destination);
    if (int result = check_destination(request.destination, exists); result != 0) return result;
    std::string unzip = companion::find_tool(PROGRAM, "unzip");
    if (unzip.empty()) return STATUS_FAILED;
    if (!exists) {
        if (int result = make_destination(request.destination); result != 0) return result;
    }
    std::string host_destination;
    if (int result = pc::dos_host_path(request.destination.c_str(), host_destination);
        result != pc::DOS_OK) {
        say(PROGRAM, request.destination + ": " + pc::dos_error_text(result));
        return STATUS_FAILED;
    }
    ArchiveForUnzip archive;
    std::string given_archive = archive.path(host_archive, dos_name);
    if (given_archive.empty()) return STATUS_FAILED;

    std::vector<std::string> command = {"unzip"};
    if (!request.paths) command.push_back("-j");
    if (request.overwrite == 'o') command.push_back("-o");
    if (request.overwrite == 'n') command.push_back("-n");
    if (!request.members.empty()) command.push_back("-C");
    command.push_back(given_archive);
    for (const std::string& member : request.members)
        command.push_back(member_pattern(member));
    command.push_back("-d");
    command.push_back(host_destination);
    int status = companion::run_tool(PROGRAM, unzip, command, std::string());
    return staging.write_back(PROGRAM) ? status : STATUS_FAILED;
}
