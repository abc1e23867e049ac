/*
 * Splits the command line into the platform's own options and the arguments left for the program.
 * parse_platform_options walks argv once; options with a value go through take_value, which may
 * step the shared index i over a separate value and tells through matched whether the name was
 * there at all. The else-if chain leans on this: each call resets matched, and the next branch
 * tests it. A failure returns false with error set, and out then keeps what was read before it.
 */
#include "platform/entry/options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

namespace pc {

namespace {

// "--name=value" or "--name value".
bool take_value(int argc, char** argv, int& i, const char* name, std::string& value,
                bool& matched) {
    // False is returned just for a name that is the last argument and so has no value; an argument
    // that is some other option gives true with matched false.
    size_t n = std::strlen(name);
    const char* a = argv[i];
    matched = false;
    if (std::strncmp(a, name, n) != 0) return true;
    // The n equal characters put a[n] at the terminator at the latest, so the read stays in range.
    // A longer name that merely begins alike is no match: for --scale, the argument --scaled has
    // 'd' here.
    if (a[n] == '=') {
        matched = true;
        value = a + n + 1;
        return true;
    }
    if (a[n] != '\0') return true;
    matched = true;
    if (i + 1 >= argc) return false;
    // The value is taken as it stands, even if it starts with --, and i now rests on it so that
    // the caller's loop skips it.
    value = argv[++i];
    return true;
}

// "--drive X:=DIR", "--floppy X:=DIR" or "--image X:=FILE"; the last two for A: and B: only.
bool take_drive_option(int argc, char** argv, int& i, PlatformOptions& out, std::string& error,
                       bool& matched) {
    struct Form {
        const char* name;
        DriveKind kind;
        const char* what;
    };
    static const Form FORMS[] = {{"--drive", DriveKind::DIRECTORY, "DIR"},
                                 {"--floppy", DriveKind::FLOPPY, "DIR"},
                                 {"--image", DriveKind::IMAGE, "FILE"}};
    for (const Form& form : FORMS) {
        std::string value;
        std::string usage = std::string(form.name) + " needs X:=" + form.what;
        if (!take_value(argc, argv, i, form.name, value, matched)) {
            error = usage;
            return false;
        }
        if (!matched) continue;
        // The shortest form is four characters, such as a:=x, as the path may not be empty.
        if (value.size() < 4 || !std::isalpha(static_cast<unsigned char>(value[0])) ||
            value[1] != ':' || value[2] != '=') {
            error = usage + " with a drive letter A-Z, not '" + value + "'";
            return false;
        }
        int drive = std::toupper(static_cast<unsigned char>(value[0])) - 'A';
        if (form.kind != DriveKind::DIRECTORY && drive > 1) {
            error = std::string(form.name) + " is for A: and B: only, not '" + value + "'";
            return false;
        }
        // The letter, colon and equals sign come off: c:=/tmp is stored as drive 2 with /tmp. A
        // letter given twice is kept twice.
        out.drives.push_back({drive, form.kind, value.substr(3)});
        return true;
    }
    return true;
}

}  // namespace

// The text is written by hand, so an option added to the parser needs its line here too.
const char* platform_options_help() {
    return "Options of the emulated PC (taken out before the shell sees its arguments):\n"
           "  --headless          run without a window, with virtual time\n"
           "  --script FILE       read input from FILE (implies --headless)\n"
           "  --drive X:=DIR      map drive letter X to the host directory DIR (repeatable)\n"
           "  --floppy X:=DIR     map A: or B: to DIR, declared a floppy that format and\n"
           "                      Diskcopy may empty and overwrite\n"
           "  --image X:=FILE     map A: or B: to the FAT12 disk image FILE\n"
           "  --scale N           show the screen N times its size (default 2 when it fits)\n"
           "  --fullscreen        start in full screen (F11 switches)\n"
           "  --renderer NAME     how the window is drawn: software (default) or gpu\n"
           "  --time YYYY-MM-DDTHH:MM:SS\n"
           "                      start the clock at this local date and time; it runs on\n"
           "  --cwd-file FILE     write the last DOS directory's host path to FILE at the end\n"
           "  --help              print this text\n"
           "  --version           print the version\n";
}

bool parse_platform_options(int argc, char** argv, PlatformOptions& out, std::string& error) {
    out = PlatformOptions{};
    // program_args holds the pointers of argv, not copies, so argv must outlive out.
    if (argc > 0) out.program_args.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Single-dash arguments such as -x pass through to the program, whereas a bare -- goes on
        // and ends as an unknown option.
        if (std::strncmp(a, "--", 2) != 0) {
            out.program_args.push_back(argv[i]);
            continue;
        }
        std::string value;
        bool matched = false;
        // The switches without a value need an exact match, so --headless=1 is an unknown option.
        if (std::strcmp(a, "--headless") == 0) {
            out.headless = true;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            out.fullscreen = true;
        } else if (std::strcmp(a, "--help") == 0) {
            out.help = true;
        } else if (std::strcmp(a, "--version") == 0) {
            out.version = true;
        } else if (!take_value(argc, argv, i, "--script", value, matched) ||
                   (matched && value.empty())) {
            // An empty value, as in --script=, is refused like a missing one.
            error = "--script needs a file name";
            return false;
        } else if (matched) {
            out.script = value;
            out.headless = true;
        } else if (!take_value(argc, argv, i, "--scale", value, matched)) {
            error = "--scale needs a number";
            return false;
        } else if (matched) {
            char* end = nullptr;
            long n = std::strtol(value.c_str(), &end, 10);
            // *end catches trailing characters, as in 3x; a number too big for long comes back
            // clamped, and the range test refuses it.
            if (value.empty() || *end != '\0' || n < 1 || n > 16) {
                error = "--scale needs a whole number from 1 to 16, not '" + value + "'";
                return false;
            }
            out.scale = static_cast<int>(n);
        } else if (!take_value(argc, argv, i, "--renderer", value, matched)) {
            error = "--renderer needs software or gpu";
            return false;
        } else if (matched) {
            if (value != "software" && value != "gpu") {
                error = "--renderer needs software or gpu, not '" + value + "'";
                return false;
            }
            out.gpu = value == "gpu";
        } else if (!take_value(argc, argv, i, "--time", value, matched)) {
            error = "--time needs YYYY-MM-DDTHH:MM:SS";
            return false;
        } else if (matched) {
            if (!parse_local_time(value.c_str(), out.start_time)) {
                error =
                    "--time needs a local date and time YYYY-MM-DDTHH:MM:SS from 1980 to "
                    "2099, not '" +
                    value + "'";
                return false;
            }
            out.time_set = true;
        } else if (!take_value(argc, argv, i, "--cwd-file", value, matched) ||
                   (matched && value.empty())) {
            error = "--cwd-file needs a file name";
            return false;
        } else if (matched) {
            out.cwd_file = value;
        } else if (!take_drive_option(argc, argv, i, out, error, matched)) {
            return false;
        } else if (!matched) {
            error = std::string("unknown option ") + a + " (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace pc
