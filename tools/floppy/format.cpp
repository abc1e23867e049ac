// format X: [/q | /u] [/f:SIZE]: a fresh disk in A: or B:. An image drive gets a new FAT12
// disk from our own writer (720 KB, 1.44 MB or 2.88 MB), written beside the old image and
// renamed over it; Quick rewrites only the system area, New disk (/u) and Certify (no switch)
// clear the data area too, and Certify reads the whole disk back. A directory declared a
// floppy is emptied. A plain directory is refused and its files are left as they are.
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/dos_fat12.h"
#include "platform/dos_host.h"
#include "tools/floppy/floppy_common.h"

namespace {

using namespace floppy;

enum class Kind { QUICK, CERTIFY, NEW_DISK };

// Indexed by the value of Kind, so the order must follow the enum.
const char* const KIND_NAMES[] = {"quick", "certify", "new disk"};

struct Request {
    // -1 until a drive is given, which is how a second drive or a missing one is noticed.
    int drive = -1;
    // Certify has no switch of its own; it is what remains when neither /q nor /u is given.
    Kind kind = Kind::CERTIFY;
    // Null when no /f was given; format_image then works out a size from what the drive holds.
    const pc::FloppyLayout* layout = nullptr;
};

void usage() {
    say("Syntax: format A:|B: [/q|/u] [/f:720|1.44|2.88]");
}

// The drive and switches, which may touch the drive's colon ("A:/q"). False after a message.
bool read_request(const std::vector<std::string>& arguments, Request& request) {
    // Counts the switches seen, not the different kinds, so a repeated /q is refused as well. The
    // test waits until all arguments are read.
    int kinds = 0;
    for (const std::string& argument : arguments) {
        std::string rest = argument;
        int drive = drive_argument(argument, rest);
        if (drive >= 0) {
            if (request.drive >= 0) {
                say("Too many parameters - %s", argument.c_str());
                return false;
            }
            request.drive = drive;
        }
        for (const std::string& part : split_switches(rest)) {
            if (part == "/?") {
                usage();
                return false;
            } else if (part == "/q" || part == "/u") {
                request.kind = part == "/q" ? Kind::QUICK : Kind::NEW_DISK;
                ++kinds;
            } else if (part.rfind("/f:", 0) == 0) {
                request.layout = pc::floppy_layout_named(part.substr(3));
                if (request.layout == nullptr) {
                    say("Invalid size - %s (720, 1.44 or 2.88)", part.substr(3).c_str());
                    return false;
                }
            } else if (part[0] == '/') {
                say("Invalid switch - %s", part.c_str());
                return false;
            } else {
                say("Invalid parameter - %s", part.c_str());
                return false;
            }
        }
    }
    if (request.drive < 0) {
        say("Required parameter missing - the drive");
        usage();
        return false;
    }
    if (kinds > 1) {
        say("Give one of /q and /u, not both");
        return false;
    }
    return true;
}

// The layout's size text has no unit. The 720 layout, at 737,280 bytes, falls below the limit and
// gets KB; 1.44, at 1,474,560, gets MB.
std::string capacity_text(const pc::FloppyLayout& layout) {
    return layout.bytes() < 1000000 ? std::string(layout.size) + " KB"
                                    : std::string(layout.size) + " MB";
}

// Builds the new disk in memory and replaces the image file in one call, so a failure up to that
// point leaves the old image. The checks and the choice of size come first, because the size
// decides how much of the old disk Quick reads.
int format_image(const Request& request) {
    std::string drive = letter(request.drive);
    std::string path = pc::drive_image_path(request.drive);
    pc::ImageState state = pc::image_state(path);
    if (state.exists && !state.regular) {
        say("%s stands for %s, which is not a file; nothing formatted", drive.c_str(),
            path.c_str());
        return EXIT_REFUSED;
    }
    // The first source that gives a layout wins: /f, then the readable disk, then the size of the
    // file, then 1.44. A damaged image of 737,280 bytes therefore stays a 720 KB disk, while a
    // file of no known size becomes 1.44 MB.
    const pc::FloppyLayout* layout = request.layout;
    if (layout == nullptr && state.status == pc::DOS_OK)
        layout = pc::floppy_layout_of_bytes(state.disk_bytes);
    if (layout == nullptr) layout = pc::floppy_layout_of_bytes(state.file_bytes);
    if (layout == nullptr) layout = pc::floppy_layout_named("1.44");
    say("Formatting the %s disk in %s (%s)", capacity_text(*layout).c_str(), drive.c_str(),
        KIND_NAMES[static_cast<int>(request.kind)]);

    std::string disk;
    // Only Quick carries old bytes over, and only if the file is long enough for the layout. Quick
    // with /f:1.44 on a 737,280-byte image reads nothing and starts from an empty buffer, as the
    // other kinds do.
    if (request.kind == Kind::QUICK && state.file_bytes >= layout->bytes()) {
        if (int error = pc::read_host_file(path, layout->bytes(), disk)) {
            say("Cannot read %s: %s; nothing formatted", path.c_str(), std::strerror(error));
            return EXIT_REFUSED;
        }
    }
    pc::write_system_area(*layout, static_cast<uint32_t>(std::time(nullptr)), disk);
    if (int error = pc::replace_host_file(path, disk)) {
        say("Cannot write %s: %s; nothing changed", path.c_str(), std::strerror(error));
        return EXIT_REFUSED;
    }
    if (request.kind == Kind::CERTIFY) {
        std::string back;
        // Asking for one byte more than was written makes a file that is too long compare unequal
        // as well.
        if (pc::read_host_file(path, disk.size() + 1, back) != 0 || back != disk) {
            say("%s does not read back as it was written", drive.c_str());
            return EXIT_REFUSED;
        }
    }
    say("Format complete");
    // Comes after the replacement, so the figures are those of the new disk.
    report_space(request.drive);
    return EXIT_DONE;
}

// Empties the directory in two steps: the entries are renamed into a work directory, then deleted
// with it. A failed move can be undone, while deleting in place could stop halfway with files
// already gone. The kind and the layout of the request play no part here.
int format_directory(const Request& request) {
    std::string drive = letter(request.drive);
    fs::path root = pc::drive_host_root(request.drive);
    std::error_code code;
    // The link itself is looked at, so a dangling link counts as present and is refused by the
    // is_directory test below. That test follows links, so a link to a directory is accepted.
    if (!fs::exists(fs::symlink_status(root, code))) {
        if (!fs::create_directory(root, code)) {
            say("Cannot make %s (%s): %s", drive.c_str(), root.c_str(), code.message().c_str());
            return EXIT_REFUSED;
        }
    } else if (!fs::is_directory(root, code)) {
        say("%s stands for %s, which is not a directory; nothing formatted", drive.c_str(),
            root.c_str());
        return EXIT_REFUSED;
    }
    say("Formatting %s by emptying %s", drive.c_str(), root.c_str());
    fs::path aside;
    std::string error;
    if (!make_work_directory(root, "format", aside, error)) {
        say("Cannot empty %s: %s; nothing changed", drive.c_str(), error.c_str());
        return EXIT_REFUSED;
    }
    // The work directory lies inside root and must be left out, since it cannot be moved into
    // itself.
    std::vector<fs::path> entries = entries_of(root, {aside}, error);
    if (!error.empty() || !move_entries(entries, aside, error)) {
        // remove deletes a directory only when it is empty, so an entry that could not be moved
        // back is kept.
        fs::remove(aside, code);
        say("Cannot empty %s: %s; nothing changed", drive.c_str(), error.c_str());
        return EXIT_REFUSED;
    }
    // From here on nothing is put back. If the deletion stops partway, the message names the
    // directory where the remaining files are.
    if (fs::remove_all(aside, code) == static_cast<std::uintmax_t>(-1) || code) {
        say("Some of the old files stay in %s: %s", aside.c_str(), code.message().c_str());
        return EXIT_REFUSED;
    }
    say("Format complete");
    report_space(request.drive);
    return EXIT_DONE;
}

}  // namespace

// The letter, the mapping and the kind of the drive are checked here, before either format
// function runs, and those functions do not check them again.
int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    if (!take_drive_options(argc, argv, "format", arguments)) return EXIT_USAGE;
    Request request;
    if (!read_request(arguments, request)) return EXIT_USAGE;
    std::string drive = letter(request.drive);
    // Drives count from 0, so 1 is B: and anything higher is refused, whatever it is mapped to.
    if (request.drive > 1) {
        say("Only A: and B: can be formatted, not %s", drive.c_str());
        return EXIT_REFUSED;
    }
    if (!pc::drive_mapped(request.drive)) {
        say("Invalid drive specification - %s", drive.c_str());
        return EXIT_REFUSED;
    }
    switch (pc::drive_kind(request.drive)) {
        case pc::DriveKind::IMAGE:
            return format_image(request);
        case pc::DriveKind::FLOPPY:
            return format_directory(request);
        // A plain directory leaves the switch for the refusal below it, without a format function
        // being called.
        case pc::DriveKind::DIRECTORY:
            break;
    }
    say("%s is not declared a floppy; its files are left as they are", drive.c_str());
    return EXIT_REFUSED;
}
