// JUV: changes the current drive and the current directory in one step, on the same drives
// as the shell (the default map, drives.map beside the program, then --drive options).
//
// A program cannot change the directory of the shell that started it, so with
// --print-host-dir JUV prints the host directory it arrived at, for the shell function in
// juv.sh to change to. It prints nothing there when nothing changed.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos_host.h"

namespace {

constexpr size_t ARGUMENT_MAX = 80;

const char* const USAGE_LINES[3] = {
    "JUV  Change drive & directory",
    "Syntax: JUV [DRIVE:]DIRECTORY",
    "   Ex.: JUV C:\\DOS",
};

const char* const OPTIONS_TEXT =
    "Options (before the directory):\n"
    "  --drive X:=DIR     map drive X: to the host directory DIR for this run\n"
    "  --print-host-dir   print the host directory arrived at (used by juv.sh)\n"
    "  --help             show this text\n";

struct Options {
    bool print_host_dir = false;
    bool help = false;
    const char* argument = nullptr;  // the first argument that is not an option
};

struct Place {
    int drive = -1;
    std::string directory;
};

void print_usage(std::FILE* to) {
    for (const char* line : USAGE_LINES)
        std::fprintf(to, "%s\n", line);
}

// "X:=DIR": maps the letter for this run.
bool apply_drive_option(const char* text) {
    char letter = text[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z' || text[1] != ':' || text[2] != '=' || text[3] == '\0')
        return false;
    return pc::drive_map_set(letter - 'A', text + 3);
}

// drives.map in the directory of the program, as the shell reads it.
void load_drive_map_file(const char* argument0) {
    const std::string map = pc::program_drive_map_path(argument0);
    if (map.empty()) return;
    int result = pc::drive_map_load_file(map);
    if (result < 0) {
        std::fprintf(stderr, "JUV: cannot read %s\n", map.c_str());
    } else if (result > 0) {
        std::fprintf(stderr, "JUV: %s, line %d: not \"X: DIR\"; line skipped\n", map.c_str(),
                     result);
    }
}

// Options come first; "--" ends them. Returns false after a message for a bad option.
bool read_options(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0) {
            ++i;
            break;
        }
        if (std::strcmp(a, "--print-host-dir") == 0) {
            options.print_host_dir = true;
        } else if (std::strcmp(a, "--help") == 0) {
            options.help = true;
        } else if (std::strcmp(a, "--drive") == 0 || std::strncmp(a, "--drive=", 8) == 0) {
            const char* value = a[7] == '=' ? a + 8 : (i + 1 < argc ? argv[++i] : "");
            if (!apply_drive_option(value)) {
                std::fprintf(stderr, "JUV: --drive wants X:=DIR, not \"%s\"\n", value);
                return false;
            }
        } else {
            std::fprintf(stderr, "JUV: unknown option %s\n%s", a, OPTIONS_TEXT);
            return false;
        }
    }
    if (i < argc) options.argument = argv[i];
    return true;
}

Place current_place() {
    Place place;
    char directory[pc::DOS_PATH_MAX + 1] = {};
    place.drive = pc::dos_current_disk();
    if (pc::dos_get_current_directory(0, directory) == pc::DOS_OK) place.directory = directory;
    return place;
}

// The argument split into its drive part and its path (directory, name and extension
// together: the last component names a directory too, dots and all); then the drive made
// current and that drive's directory changed. A step that fails is skipped without a word.
// Returns true when the argument named a drive that is now the current one.
bool change_drive_and_directory(const char* argument) {
    while (*argument == ' ' || *argument == '\t')
        ++argument;
    std::string text = std::string(argument).substr(0, ARGUMENT_MAX);
    std::string drive_part, path = text;
    if (text.size() >= 2 && text[1] == ':') {
        drive_part = text.substr(0, 2);
        path = text.substr(2);
    }
    int drive = -1;
    if (!drive_part.empty()) {
        char letter = drive_part[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        drive_part[0] = letter;
        if (letter >= 'A' && letter <= 'Z') drive = letter - 'A';
    }
    if (drive >= 0) pc::dos_select_disk(drive);
    // The path is changed on the drive the argument named: a letter that does not exist
    // must not send the change to whichever drive happens to be current.
    if (!path.empty()) pc::dos_set_current_directory((drive_part + path).c_str());
    return drive >= 0 && pc::dos_current_disk() == drive;
}

void print_host_directory(const Place& place) {
    std::string dos_path =
        std::string(1, static_cast<char>('A' + place.drive)) + ":\\" + place.directory;
    std::string host;
    if (pc::dos_host_path(dos_path.c_str(), host) == pc::DOS_OK) std::printf("%s\n", host.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    pc::drive_map_default();
    load_drive_map_file(argc > 0 ? argv[0] : nullptr);
    Options options;
    if (!read_options(argc, argv, options)) return 2;
    if (options.help) {
        print_usage(stdout);
        std::printf("\n%s", OPTIONS_TEXT);
        return 0;
    }
    if (options.argument == nullptr) {
        // Standard output carries only the directory in the shell function's mode.
        print_usage(options.print_host_dir ? stderr : stdout);
        return 0;
    }
    Place before = current_place();
    bool drive_named = change_drive_and_directory(options.argument);
    Place after = current_place();
    if (options.print_host_dir &&
        (drive_named || after.drive != before.drive || after.directory != before.directory))
        print_host_directory(after);
    return 0;
}
