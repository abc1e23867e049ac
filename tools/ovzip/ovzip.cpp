// ovzip: makes and updates ZIP archives with the archiver conventions of the shell (-a, -u,
// -d, -p, -r, @LIST) over the host's zip. Every name is a DOS path resolved on the drives:
// short names and real names both work, nothing leaves its drive, and zip is handed the real
// host names, literally, in an argument vector; disk images are staged for it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_host.h"
#include "platform/host_file.h"
#include "tools/ovzip/companion.h"
#include "tools/ovzip/gathering.h"
#include "tools/ovzip/staging.h"

namespace {

using companion::say;
using companion::STATUS_BAD_INPUT;
using companion::STATUS_FAILED;
using ovzip::NOTHING_CHANGED;
using ovzip::PROGRAM;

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
    "  --drive X:=DIR   map drive X: to the host directory DIR for this run; --cd X:\\DIR,\n"
    "                   --current X: and the other drive options of format work too\n";

constexpr size_t LIST_MAX_BYTES = 64u * 1024 * 1024;

struct Request {
    ovzip::Choices choices;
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
    char action = 0;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-a" || a == "-u" || a == "-d") {
            if (action != 0 && action != a[1]) return bad_usage("only one of -a, -u and -d");
            action = a[1];
        } else if (a == "-p") {
            request.choices.paths = true;
        } else if (a == "-r") {
            request.choices.recurse = true;
        } else if (a == "-&" || a == "-&w") {
            request.span = true;
        } else {
            break;
        }
    }
    if (action != 0) request.choices.action = action;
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
// skipped; the blanks of a line belong to its name. The list itself is never packed.
int read_list(const std::string& list, ovzip::Gathering& gathering,
              companion::ImageStaging& staging, std::vector<std::string>& names) {
    ovzip::Located located;
    int result = companion::unusable_name(list)
                     ? pc::DOS_FILE_NOT_FOUND
                     : gathering.locate(staging.short_names(list), located);
    if (result == pc::DOS_OK && located.entry == nullptr) result = pc::DOS_FILE_NOT_FOUND;
    std::string text, error = result == pc::DOS_OK ? "" : companion::error_text(list, result);
    if (result == pc::DOS_OK && !pc::read_regular_file(located.host, LIST_MAX_BYTES, text, error))
        result = pc::DOS_ACCESS_DENIED;
    if (result != pc::DOS_OK) {
        say(PROGRAM,
            "cannot read the list " + companion::printable(list) + ": " + error + NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    gathering.leave_out(*located.entry);
    text = text.substr(0, text.find('\x1a'));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos)
            names.push_back(staging.short_names(line));
    }
    return 0;
}

// The archive: .ZIP added to a name without extension; no wildcards; no directory.
int locate_archive(const std::string& archive, ovzip::Gathering& gathering,
                   companion::ImageStaging& staging, ovzip::Located& located) {
    if (companion::has_wildcards(archive)) {
        say(PROGRAM, "the archive name " + companion::printable(archive) + " holds a wildcard" +
                         NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    std::string directory, last;
    companion::split_dos_path(archive, directory, last);
    if (companion::unusable_name(archive) || last.find_first_not_of('.') == std::string::npos) {
        say(PROGRAM, "the archive name " + companion::printable(archive) + " names no file" +
                         NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    std::string path = staging.short_names(companion::with_default_extension(archive, ".ZIP"));
    int result = gathering.locate(path, located);
    if (result != pc::DOS_OK) {
        say(PROGRAM, companion::printable(path) + ": " + companion::error_text(path, result) +
                         NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    if (located.entry != nullptr && located.entry->kind == pc::DosEntryKind::DIRECTORY) {
        say(PROGRAM, companion::printable(path) + " is a directory" + NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    // A name DOS does not see may still be there for zip: a link that leads off the drive,
    // through which zip would read and replace what lies there.
    std::error_code error;
    if (located.entry == nullptr && std::filesystem::symlink_status(located.host, error).type() !=
                                        std::filesystem::file_type::not_found) {
        say(PROGRAM, companion::printable(path) + " leads off the drive" + NOTHING_CHANGED);
        return STATUS_BAD_INPUT;
    }
    if (located.entry != nullptr) gathering.leave_out(*located.entry);
    return 0;
}

// The names as host paths for zip: the one step that turns DOS names into host files.
int gather_host_names(const Request& request, ovzip::Gathering& gathering,
                      companion::ImageStaging& staging, std::vector<std::string>& names) {
    std::vector<std::string> given;
    for (const std::string& name : request.names)
        given.push_back(staging.short_names(name));
    if (request.listed) {
        int result = read_list(request.list, gathering, staging, given);
        if (result != 0) return result;
    }
    if (given.empty() && !gathering.add_everything()) return STATUS_BAD_INPUT;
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
    companion::ImageStaging staging;
    if (!staging.stage(PROGRAM)) return STATUS_FAILED;
    ovzip::Gathering gathering(request.choices);
    if (int result = gathering.open(); result != pc::DOS_OK) {
        say(PROGRAM,
            "the current directory: " + companion::error_text(".", result) + NOTHING_CHANGED);
        return STATUS_FAILED;
    }
    ovzip::Located archive;
    if (int result = locate_archive(request.archive, gathering, staging, archive); result != 0)
        return result;
    std::string zip = companion::find_tool(PROGRAM, "zip");
    if (zip.empty()) return STATUS_FAILED;
    std::vector<std::string> names;
    if (int result = gather_host_names(request, gathering, staging, names); result != 0)
        return result;

    std::vector<std::string> command = {"zip"};
    if (request.choices.action == 'u') command.push_back("-u");
    if (request.choices.action == 'd') command.push_back("-d");
    if (!request.choices.paths) command.push_back("-j");
    command.push_back("-nw");
    command.push_back(archive.host);
    command.push_back("--");
    command.insert(command.end(), names.begin(), names.end());
    int status = companion::run_tool(PROGRAM, zip, command, gathering.here());
    return staging.write_back(PROGRAM) ? status : STATUS_FAILED;
}
