/*
 * Sets up the DOS drives for a packing tool, takes apart and checks DOS path names, and finds and
 * starts the host program that does the work. The drives come first, because the later questions
 * about a path's drive and the texts for its errors depend on the drive map. Messages go through
 * one function to standard error, so standard output stays free of them. The path helpers work on
 * the text alone and never look at the disk.
 */
#include "tools/ovzip/companion.h"

#include <cstdio>
#include <cstring>

#include "platform/dos_host.h"
#include "platform/host_run.h"

namespace companion {

namespace {

// drives.map in the directory of the program, as the shell reads it.
void load_drive_map_file(const char* program, const char* argument0) {
    const std::string map = pc::program_drive_map_path(argument0);
    if (map.empty()) return;
    // A positive result is the number of a skipped line; like an unreadable map, it only gives a
    // message and the program goes on.
    int result = pc::drive_map_load_file(map);
    if (result < 0) {
        say(program, "cannot read " + map);
    } else if (result > 0) {
        say(program, map + ", line " + std::to_string(result) + ": not \"X: DIR\"; line skipped");
    }
}

// The drive a DOS path is on: its letter, else the current drive.
int drive_of(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') {
        char letter = path[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        if (letter >= 'A' && letter <= 'Z') return letter - 'A';
        // A prefix such as "1:" names no drive; -1 keeps it from being taken for the current one.
        return -1;
    }
    return pc::dos_current_disk();
}

}  // namespace

int take_platform_options(const char* program, int argc, char** argv, bool& help) {
    help = false;
    pc::drive_map_default();
    load_drive_map_file(program, argc > 0 ? argv[0] : nullptr);
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            help = true;
            continue;
        }
        std::string error;
        // False means that the argument is no platform option and ends the loop; a bad option
        // comes back as true with a text in error.
        if (!pc::drive_map_take_option(argc, argv, i, error)) break;
        if (!error.empty()) {
            say(program, error);
            return -1;
        }
    }
    return i;
}

bool on_image_drive(const std::string& path) {
    int drive = drive_of(path);
    return drive >= 0 && pc::drive_is_image(drive);
}

std::string error_text(const std::string& path, int code) {
    if (on_image_drive(path)) {
        // Every disk that could be read was staged: this one has none, or a damaged one.
        int drive = drive_of(path);
        int ready = pc::drive_ready(drive);
        // On an image drive the state of the drive explains more than the caller's code, which is
        // dropped here.
        if (ready != pc::DOS_OK) return pc::dos_error_text(ready);
        return "the disk in " + std::string(1, static_cast<char>('A' + drive)) +
               ": cannot be read whole";
    }
    return pc::dos_error_text(code);
}

void say(const char* program, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
}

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

void split_dos_path(const std::string& path, std::string& directory, std::string& last) {
    size_t separator = path.find_last_of("\\/");
    // "C:A.TXT" has no separator, so start is 2 and the parts are "C:" and "A.TXT".
    size_t start = separator != std::string::npos       ? separator + 1
                   : path.size() >= 2 && path[1] == ':' ? 2
                                                        : 0;
    directory = path.substr(0, start);
    last = path.substr(start);
}

bool has_wildcards(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

std::string with_default_extension(const std::string& path, const std::string& extension) {
    std::string directory, last;
    split_dos_path(path, directory, last);
    // For "SUB\\OUT." kept is 2, last becomes "OUT" and the result is "SUB\\OUT.ZIP"; "A.B." has
    // an inner dot and comes back unchanged.
    size_t kept = last.find_last_not_of('.');
    if (kept == std::string::npos) return path;  // ".", ".." or nothing: no file name at all
    last.resize(kept + 1);
    if (last.find('.') != std::string::npos) return path;
    return directory + last + extension;
}

std::string directory_path(const std::string& directory) {
    return directory.empty() ? std::string(".") : directory;
}

std::string find_tool(const char* program, const char* name) {
    std::string tool = pc::find_host_program(name);
    if (tool.empty())
        say(program, std::string(name) + " is not installed (Debian package " + name +
                         "); nothing was changed.");
    return tool;
}

int run_tool(const char* program, const std::string& tool, const std::vector<std::string>& argv,
             const std::string& directory) {
    // Buffered output goes out now, so that it precedes what the tool prints.
    std::fflush(stdout);
    int status = 0;
    int error = pc::run_host_program(tool, argv, directory, status);
    // A nonzero error is an errno value about the start; the tool's own exit status arrives
    // separately in status.
    if (error != 0) {
        say(program,
            "cannot start " + argv[0] + ": " + std::strerror(error) + "; nothing was changed.");
        return STATUS_FAILED;
    }
    return status;
}

}  // namespace companion
