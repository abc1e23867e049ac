// Diskcopy SRC: DST: [/V]: a whole floppy copied. SRC is A: or B:. Image to image is a byte
// copy, written beside the target image and renamed over it (a missing or empty target is a
// blank disk); a target of another capacity, and one drive as both, copy nothing. Image to C:
// or D: saves the source image as DISKA.IMG or DISKB.IMG in that drive's current directory. A
// directory declared a floppy copies to another: the tree is copied, then put in place of the
// old contents. /V compares the copy with the source. Everything else is refused, and a
// refusal changes nothing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_fat12.h"
#include "platform/dos_host.h"
#include "tools/floppy/floppy_common.h"

namespace {

using namespace floppy;

// Drive numbers count from 0 for A:. The value -1 means not given yet, and read_request relies on
// it to tell the source from the target, so both must start there.
struct Request {
    int source = -1;
    int target = -1;
    bool verify = false;
};

void usage() {
    say("Syntax: Diskcopy A:|B: A:|B:|C:|D: [/V]");
}

// Fills the request from the arguments left after the drive options. An argument may begin with a
// drive, and what follows its colon is split into switches, so "A: B:/v" and "A: B: /V" come out
// the same. False after a message, also for /?, which makes main end with the usage code.
bool read_request(const std::vector<std::string>& arguments, Request& request) {
    for (const std::string& argument : arguments) {
        // drive_argument leaves rest alone when it finds no drive, so the whole argument is then
        // examined for switches.
        std::string rest = argument;
        int drive = drive_argument(argument, rest);
        if (drive >= 0) {
            // A filled target means both drives are taken, so a third one is refused.
            if (request.target >= 0) {
                say("Too many parameters - %s", argument.c_str());
                return false;
            }
            (request.source < 0 ? request.source : request.target) = drive;
        }
        for (const std::string& part : split_switches(rest)) {
            if (part == "/v") {
                request.verify = true;
            } else if (part == "/?") {
                usage();
                return false;
            } else {
                // split_switches gives no empty parts, so part[0] can be read. Text touching a
                // drive lands here too: "A:B:" gives drive 0 and the invalid parameter "B:".
                say("Invalid %s - %s", part[0] == '/' ? "switch" : "parameter", part.c_str());
                return false;
            }
        }
    }
    // The target is filled after the source, so testing it covers both; the source then picks the
    // wording.
    if (request.target < 0) {
        say("Required parameter missing - %s", request.source < 0 ? "the drives" : "the target");
        usage();
        return false;
    }
    return true;
}

// The capacity as it reads before "disk" in a message. The layout's size text carries no unit, so
// the byte count decides it: 737,280 bytes get KB and 1,474,560 get MB. A count that matches no
// layout is shown in bytes.
std::string capacity_text(uint64_t bytes) {
    const pc::FloppyLayout* layout = pc::floppy_layout_of_bytes(bytes);
    if (layout == nullptr) return grouped(bytes) + " byte";
    return std::string(layout->size) + (bytes < 1000000 ? " KB" : " MB");
}

// The source image's disk, read whole; false after a message.
bool read_source(int drive, std::string& disk) {
    std::string path = pc::drive_image_path(drive);
    pc::ImageState state = pc::image_state(path);
    if (state.status == pc::DOS_DRIVE_NOT_READY) {
        say("There is no disk in %s (%s holds no FAT12 disk); nothing copied",
            letter(drive).c_str(), path.c_str());
        return false;
    }
    if (state.status != pc::DOS_OK) {
        say("The disk in %s cannot be read: it is damaged; nothing copied", letter(drive).c_str());
        return false;
    }
    // The count asked for is the size of the disk as image_state found it, not the size of the
    // file. image_to_image later compares the size of this buffer with the target's capacity.
    if (int error = pc::read_host_file(path, state.disk_bytes, disk)) {
        say("Cannot read %s: %s; nothing copied", path.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

// Writes the disk over a target file, and reads it back for /V.
int write_target(const std::string& path, const std::string& disk, bool verify,
                 const std::string& shown) {
    // The whole file is replaced in one call, so a failure here leaves the old target. The check
    // for /V can only come afterwards, when the new file is already in place.
    if (int error = pc::replace_host_file(path, disk)) {
        say("Cannot write %s: %s; nothing changed", path.c_str(), std::strerror(error));
        return EXIT_REFUSED;
    }
    if (verify) {
        std::string back;
        // One byte more than was written is asked for, so a file that came out too long also
        // compares unequal: 1,474,561 for a 1,474,560-byte disk.
        if (pc::read_host_file(path, disk.size() + 1, back) != 0 || back != disk) {
            say("The copy in %s differs from the source", shown.c_str());
            return EXIT_REFUSED;
        }
        say("The copy is verified");
    }
    say("Copy complete");
    return EXIT_DONE;
}

// Copies one drive's image over the other's. The checks of the target all come before the single
// write, so a refusal leaves both images alone. The source is read before the target is judged,
// because its size is what the target's capacity must equal.
int image_to_image(const Request& request) {
    std::string source = letter(request.source), target = letter(request.target);
    std::string from = pc::drive_image_path(request.source);
    std::string to = pc::drive_image_path(request.target);
    std::error_code code;
    // Two drives can lead to one file through different paths or links, which comparing the
    // letters in main cannot show. With code passed, a missing target gives false instead of an
    // exception, and the copy goes on.
    if (fs::equivalent(from, to, code)) {
        say("%s and %s are the same image; nothing copied", source.c_str(), target.c_str());
        return EXIT_REFUSED;
    }
    std::string disk;
    if (!read_source(request.source, disk)) return EXIT_REFUSED;
    pc::ImageState state = pc::image_state(to);
    uint64_t capacity = 0;  // 0: a blank disk takes any
    if (state.exists && !state.regular) {
        say("%s stands for %s, which is not a file; nothing copied", target.c_str(), to.c_str());
        return EXIT_REFUSED;
    }
    // A readable disk gives its own capacity. Failing that, a file with bytes in it must have the
    // size of a known layout, so an unreadable image can be overwritten while a file of some other
    // size is refused. An empty file leaves the capacity at 0.
    if (state.status == pc::DOS_OK) {
        capacity = state.disk_bytes;
    } else if (state.file_bytes > 0) {
        const pc::FloppyLayout* layout = pc::floppy_layout_of_bytes(state.file_bytes);
        if (layout == nullptr) {
            say("%s holds no floppy disk (%s is no disk image); nothing copied", target.c_str(),
                to.c_str());
            return EXIT_REFUSED;
        }
        capacity = layout->bytes();
    }
    // The sizes must match exactly: a 1,474,560-byte source is refused for a 737,280-byte target.
    // A capacity of 0 skips the test.
    if (capacity != 0 && capacity != disk.size()) {
        say("The disk in %s holds %s and the one in %s %s; nothing copied", source.c_str(),
            capacity_text(disk.size()).c_str(), target.c_str(), capacity_text(capacity).c_str());
        return EXIT_REFUSED;
    }
    say("Copying the %s disk in %s to %s", capacity_text(disk.size()).c_str(), source.c_str(),
        target.c_str());
    return write_target(to, disk, request.verify, target);
}

// Saves the source image as a file named after the source letter, so drive 1 gives DISKB.IMG. The
// path is built in DOS form and then turned into a host path: messages show the first, and the
// file work uses the second.
int image_to_file(const Request& request) {
    std::string source = letter(request.source), target = letter(request.target);
    if (pc::drive_ready(request.target) != pc::DOS_OK) {
        say("%s is not ready; nothing copied", target.c_str());
        return EXIT_REFUSED;
    }
    std::string name = "DISK" + std::string(1, static_cast<char>('A' + request.source)) + ".IMG";
    char directory[pc::DOS_PATH_MAX + 1];
    // This call numbers drives from 1, so C:, index 2 here, is asked for as 3. An empty result
    // adds no directory and gives C:\DISKA.IMG; with WORK as the current directory the path is
    // C:\WORK\DISKA.IMG.
    pc::dos_get_current_directory(request.target + 1, directory);
    std::string dos_path =
        target + "\\" + (directory[0] ? std::string(directory) + "\\" : "") + name;
    std::string host;
    if (pc::dos_host_path(dos_path.c_str(), host) != pc::DOS_OK) {
        say("Cannot find %s; nothing copied", dos_path.c_str());
        return EXIT_REFUSED;
    }
    pc::ImageState state = pc::image_state(host);
    // A file already there is replaced if it is empty or holds a readable disk, so an earlier save
    // is overwritten without a question. This is stricter than image_to_image, where having the
    // size of a floppy is enough.
    if (state.exists && (!state.regular || (state.file_bytes > 0 && state.status != pc::DOS_OK))) {
        say("%s is there and is no disk image; it is left as it is", dos_path.c_str());
        return EXIT_REFUSED;
    }
    std::string disk;
    if (!read_source(request.source, disk)) return EXIT_REFUSED;
    say("Saving the %s disk in %s as %s", capacity_text(disk.size()).c_str(), source.c_str(),
        dos_path.c_str());
    return write_target(host, disk, request.verify, dos_path);
}

// Builds the copy in a work directory inside the target, compares it there for /V, and then lets
// replace_contents swap it in. The target's old entries stay untouched until that swap, so an
// unreadable source or a differing copy does not cost them.
int directory_to_directory(const Request& request) {
    std::string source = letter(request.source), target = letter(request.target);
    fs::path from = pc::drive_host_root(request.source);
    fs::path to = pc::drive_host_root(request.target);
    std::error_code code;
    if (!fs::is_directory(from, code)) {
        say("There is no disk in %s (%s is missing); nothing copied", source.c_str(), from.c_str());
        return EXIT_REFUSED;
    }
    // symlink_status does not follow links, so a dangling link counts as present and no directory
    // is made for it. It is refused below, when canonical cannot resolve it.
    if (!fs::exists(fs::symlink_status(to, code)) && !fs::create_directory(to, code)) {
        say("Cannot make %s (%s): %s; nothing copied", target.c_str(), to.c_str(),
            code.message().c_str());
        return EXIT_REFUSED;
    }
    // Links are resolved before the comparison; otherwise two routes to one directory would look
    // unrelated.
    fs::path real_from = fs::canonical(from, code), real_to = fs::canonical(to, code);
    if (code || !fs::is_directory(real_to)) {
        say("%s stands for %s, which is not a directory; nothing copied", target.c_str(),
            to.c_str());
        return EXIT_REFUSED;
    }
    // True when inner is outer itself or lies below it. Paths are compared by component: /d/a/b is
    // within /d/a because outer runs out first, while /d/ab is not, since "ab" and "a" differ.
    auto within = [](const fs::path& inner, const fs::path& outer) {
        auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
        return mismatch.first == outer.end();
    };
    // Both directions matter. With the target inside the source, copy_tree would walk into its own
    // work directory; with the source inside the target, the source would be among the old entries
    // that replace_contents removes.
    if (within(real_from, real_to) || within(real_to, real_from)) {
        say("%s and %s share their directories; nothing copied", source.c_str(), target.c_str());
        return EXIT_REFUSED;
    }
    say("Copying %s (%s) to %s (%s)", source.c_str(), from.c_str(), target.c_str(), to.c_str());
    fs::path staged;
    std::string error;
    int skipped = 0;
    bool copied = make_work_directory(real_to, "copy", staged, error) &&
                  copy_tree(real_from, staged, skipped, error);
    std::string difference;
    // The staged copy is compared before the swap, unlike an image, which is read back after it
    // has been written.
    if (copied && request.verify && !same_tree(real_from, staged, difference)) {
        copied = false;
        error = "the copy differs from the source: " + difference;
    }
    if (!copied || !replace_contents(real_to, staged, error)) {
        fs::remove_all(staged, code);
        say("Cannot copy to %s: %s; %s is as it was", target.c_str(), error.c_str(),
            target.c_str());
        return EXIT_REFUSED;
    }
    if (skipped > 0)
        say("%d entries that are neither files nor directories were left out", skipped);
    if (request.verify) say("The copy is verified");
    say("Copy complete");
    return EXIT_DONE;
}

const char* kind_text(pc::DriveKind kind) {
    return kind == pc::DriveKind::IMAGE    ? "a disk image"
           : kind == pc::DriveKind::FLOPPY ? "a floppy directory"
                                           : "a plain directory";
}

}  // namespace

// Narrows the request step by step: letters, then mapping, then kinds, so drive_kind is asked only
// about mapped drives. The copy functions rely on these checks and do not repeat them.
int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    if (!take_drive_options(argc, argv, "Diskcopy", arguments)) return EXIT_USAGE;
    Request request;
    if (!read_request(arguments, request)) return EXIT_USAGE;
    std::string source = letter(request.source), target = letter(request.target);
    if (request.source > 1) {
        say("The source must be A: or B:, not %s", source.c_str());
        return EXIT_REFUSED;
    }
    if (request.target > 3) {
        say("The target must be A:, B:, C: or D:, not %s", target.c_str());
        return EXIT_REFUSED;
    }
    for (int drive : {request.source, request.target}) {
        if (!pc::drive_mapped(drive)) {
            say("Invalid drive specification - %s", letter(drive).c_str());
            return EXIT_REFUSED;
        }
    }
    // This catches one letter given twice. Two letters that lead to the same image or directory
    // are caught in the copy functions.
    if (request.source == request.target) {
        say("%s cannot be both source and target: each drive holds one disk here; nothing copied",
            source.c_str());
        return EXIT_REFUSED;
    }
    pc::DriveKind from = pc::drive_kind(request.source);
    if (from == pc::DriveKind::DIRECTORY) {
        say("%s is not declared a floppy; nothing copied", source.c_str());
        return EXIT_REFUSED;
    }
    // Numbers above 3 were refused earlier, so this is C: or D:. The kind of the target is not
    // asked, because the image is saved there as an ordinary file.
    if (request.target >= 2) {
        if (from != pc::DriveKind::IMAGE) {
            say("Only a disk image can be saved in %s, and %s is %s; nothing copied",
                target.c_str(), source.c_str(), kind_text(from));
            return EXIT_REFUSED;
        }
        return image_to_file(request);
    }
    pc::DriveKind to = pc::drive_kind(request.target);
    if (to == pc::DriveKind::DIRECTORY) {
        say("%s is not declared a floppy; its files are left as they are", target.c_str());
        return EXIT_REFUSED;
    }
    // Neither drive is a plain directory by now, so a difference means one image and one floppy
    // directory. Past this test, the kind of the source alone picks the copy function.
    if (from != to) {
        say("%s is %s and %s %s; nothing copied", source.c_str(), kind_text(from), target.c_str(),
            kind_text(to));
        return EXIT_REFUSED;
    }
    return from == pc::DriveKind::IMAGE ? image_to_image(request) : directory_to_directory(request);
}
