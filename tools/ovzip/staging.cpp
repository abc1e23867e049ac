/*
 * Lets a host tool that can only open host files work on disk images in drives A: and B:. Staging
 * copies each image disk into a temporary directory, reached through a spare drive letter, and
 * then points the disk's own letter at its copy. Names are turned into 8.3 names between staging
 * and the tool's run, by switching a letter back to its image for a moment. Writing back comes
 * after the tool: the letters return to the images, and what differs from the recorded state of
 * the copies goes onto the disks. Without that step the destructor drops the copies and the images
 * stay as they were.
 */
#include "tools/ovzip/staging.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/dos_host.h"
#include "tools/ovzip/companion.h"

namespace fs = std::filesystem;

namespace companion {

namespace {

std::string letter(int drive) {
    return std::string(1, static_cast<char>('A' + drive)) + ":";
}

// A DOS path of components below a drive's root ("A:\\SUB\\X.TXT").
std::string below(const std::string& root, const std::vector<std::string>& names) {
    // The root must not be empty, as its last character is read: "A:\" takes no second backslash,
    // while "Z:\A" gets one before the first name.
    std::string path = root;
    for (const std::string& name : names)
        path += (path.back() == '\\' ? "" : "\\") + name;
    return path;
}

std::vector<std::string> components(const fs::path& relative) {
    std::vector<std::string> names;
    for (const fs::path& part : relative)
        names.push_back(part.string());
    return names;
}

// The entries of a directory on a disk, read whole before anything is copied.
int list_disk_directory(const std::string& directory, std::vector<pc::DosFind>& found) {
    pc::DosFind find;
    // A DOS search leaves out directories, hidden and system files unless the mask asks for them;
    // without it they would be missing from the copy.
    const uint8_t mask = pc::ATTR_DIRECTORY | pc::ATTR_HIDDEN | pc::ATTR_SYSTEM;
    int result = pc::dos_find_first(below(directory, {"*.*"}).c_str(), mask, find);
    for (; result == pc::DOS_OK; result = pc::dos_find_next(find)) {
        // Following these two entries would make copy_tree descend without end.
        if (std::strcmp(find.name, ".") != 0 && std::strcmp(find.name, "..") != 0)
            found.push_back(find);
    }
    // Running out of entries is how a good search ends, and an empty directory may find nothing at
    // all; any other code is a real failure.
    return result == pc::DOS_NO_MORE_FILES || result == pc::DOS_FILE_NOT_FOUND ? pc::DOS_OK
                                                                               : result;
}

// The disk's tree copied into a directory of the view, 8.3 names as they are.
int copy_tree(const std::string& from, const std::string& to) {
    // Goes depth first, making a directory before its contents, and stops at the first error;
    // copy_disk then throws away the partial tree.
    std::vector<pc::DosFind> entries;
    if (int result = list_disk_directory(from, entries)) return result;
    for (const pc::DosFind& entry : entries) {
        const std::string source = below(from, {entry.name}), target = below(to, {entry.name});
        int result = pc::DOS_OK;
        if (entry.attribute & pc::ATTR_DIRECTORY) {
            result = pc::dos_make_directory(target.c_str());
            if (result == pc::DOS_OK) result = copy_tree(source, target);
        } else {
            result = pc::dos_copy_file(source.c_str(), target.c_str());
        }
        if (result != pc::DOS_OK) return result;
    }
    return pc::DOS_OK;
}

}  // namespace

ImageStaging::~ImageStaging() {
    finish();
}

void ImageStaging::finish() {
    // After write_back the letters are on the images already, so only the directory is left to
    // remove; on an early return both steps are needed.
    if (on_copies_) map_images();
    if (!directory_.empty()) {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
        directory_.clear();
    }
}

bool ImageStaging::stage(const char* program) {
    current_drive_ = pc::dos_current_disk();
    current_.assign(pc::DRIVE_COUNT, std::string());
    for (int drive = 0; drive < pc::DRIVE_COUNT; ++drive) {
        // The call counts drives from 1 (A: is 1), the mapping functions from 0.
        char current[pc::DOS_PATH_MAX + 1];
        if (pc::drive_mapped(drive) && pc::dos_get_current_directory(drive + 1, current) == 0)
            current_[drive] = current;
    }
    for (int drive = 0; drive < 2; ++drive) {
        if (pc::drive_is_image(drive) && pc::drive_ready(drive) == pc::DOS_OK)
            drives_.push_back(Drive{drive, pc::drive_image_path(drive), {}});
    }
    // With no image to stage nothing is remapped: short_names then returns its argument and
    // write_back succeeds at once.
    if (drives_.empty()) return true;
    // Takes the highest free letter from the top down to C:, leaving A: and B: to the disks.
    for (int drive = pc::DRIVE_COUNT - 1; drive >= 2 && view_ < 0; --drive)
        if (!pc::drive_mapped(drive)) view_ = drive;
    std::error_code error;
    std::string base = fs::temp_directory_path(error).string();
    if (error) base = "/tmp";
    std::string pattern = (fs::path(base) / "ovzip-XXXXXX").string();
    // The letter is tested first, so no directory is made when there is no drive to show it on.
    if (view_ < 0 || mkdtemp(pattern.data()) == nullptr) {
        say(program, "cannot make a temporary directory in " + base + ": " +
                         (view_ < 0 ? "every drive letter is taken" : std::strerror(errno)) +
                         "; nothing was changed.");
        drives_.clear();
        return false;
    }
    directory_ = pattern;
    pc::drive_map_set(view_, directory_);
    // A disk that cannot be read whole stays an image, where a name fails as DOS says.
    std::vector<Drive> staged;
    for (Drive& drive : drives_)
        if (copy_disk(drive)) staged.push_back(std::move(drive));
    drives_ = std::move(staged);
    // The letters move only after every disk is copied, because copy_disk reads the images through
    // those same letters.
    map_copies();
    return true;
}

bool ImageStaging::copy_disk(Drive& drive) {
    const std::string name(1, static_cast<char>('A' + drive.drive));
    const std::string copy = letter(view_) + "\\" + name;
    const fs::path top = fs::path(directory_) / name;
    std::error_code error;
    if (pc::dos_make_directory(copy.c_str()) != pc::DOS_OK ||
        copy_tree(letter(drive.drive) + "\\", copy) != pc::DOS_OK) {
        fs::remove_all(top, error);
        return false;
    }
    // Records each entry as it stands before the tool runs. A file replaced by a new one shows
    // another inode, and one rewritten in place another change time, even at the same size.
    for (auto it = fs::recursive_directory_iterator(top, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0) continue;
        drive.seen[fs::relative(it->path(), top).string()] =
            Seen{S_ISDIR(st.st_mode), st.st_ino, st.st_size, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    }
    return true;
}

void ImageStaging::restore_current_directories() {
    // Follows each switch between image and copy, so that relative names start from the same
    // directory on both. A saved "SUB" on drive A: becomes "A:\SUB", and an empty one the root
    // "A:\".
    for (const Drive& drive : drives_)
        pc::dos_set_current_directory((letter(drive.drive) + "\\" + current_[drive.drive]).c_str());
    pc::dos_select_disk(current_drive_);
}

void ImageStaging::map_copy(const Drive& drive) {
    pc::drive_map_set(drive.drive,
                      (fs::path(directory_) / std::string(1, 'A' + drive.drive)).string());
}

void ImageStaging::map_copies() {
    for (const Drive& drive : drives_)
        map_copy(drive);
    restore_current_directories();
    on_copies_ = true;
}

std::string ImageStaging::short_names(const std::string& dos_path) {
    // A path without a drive letter belongs to the current disk; a path on a drive that was not
    // staged is returned unchanged.
    const int on = dos_path.size() >= 2 && dos_path[1] == ':'
                       ? std::toupper(static_cast<unsigned char>(dos_path[0])) - 'A'
                       : pc::dos_current_disk();
    const Drive* drive = nullptr;
    for (const Drive& d : drives_)
        if (d.drive == on) drive = &d;
    if (!on_copies_ || drive == nullptr) return dos_path;
    // The disk itself for a moment, where the long names are.
    pc::drive_map_set_kind(on, pc::DriveKind::IMAGE, drive->image);
    restore_current_directories();
    // Each name a search finds (a long one too) becomes the 8.3 name it finds; from the first
    // that is not there, or holds a wildcard, the rest stays as given.
    size_t at = dos_path.size() >= 2 && dos_path[1] == ':' ? 2 : 0;
    std::string result = dos_path.substr(0, at);
    bool found = true;
    while (at < dos_path.size()) {
        // With no separator left, the search result is larger than the length, so the last
        // component ends at the end of the path.
        const size_t end = std::min(dos_path.find_first_of("\\/", at), dos_path.size());
        const std::string name = dos_path.substr(at, end - at);
        pc::DosFind find;
        const uint8_t mask = pc::ATTR_DIRECTORY | pc::ATTR_HIDDEN | pc::ATTR_SYSTEM;
        found = found && !name.empty() && name != "." && name != ".." && !has_wildcards(name) &&
                pc::dos_find_first((result + name).c_str(), mask, find) == pc::DOS_OK;
        result += found ? std::string(find.name) : name;
        if (end < dos_path.size()) result += dos_path[end];
        at = end + 1;
        // These components are copied unsearched and lookup resumes after them. In "A:\Long
        // name.txt" the first component is the empty one before the backslash; left as not found,
        // it would keep "Long name.txt" from being looked up.
        if (name == "." || name == ".." || name.empty()) found = true;
    }
    map_copy(*drive);
    restore_current_directories();
    return result;
}

void ImageStaging::map_images() {
    for (const Drive& drive : drives_)
        pc::drive_map_set_kind(drive.drive, pc::DriveKind::IMAGE, drive.image);
    restore_current_directories();
    on_copies_ = false;
}

bool ImageStaging::write_back(const char* program) {
    if (drives_.empty()) return true;
    // From here A: and B: mean the real disks again, while the copies are still read through the
    // spare letter.
    map_images();
    bool written = true;
    // After a failure the remaining disks are not written, but the copies are removed all the
    // same.
    for (const Drive& drive : drives_)
        if (written) written = write_back_drive(program, drive);
    finish();
    return written;
}

// What the tool left in a copy, against what was staged: directories first, then the files
// in them, in the order of the walk; then the files it removed.
bool ImageStaging::write_back_drive(const char* program, const Drive& drive) {
    const std::string name(1, static_cast<char>('A' + drive.drive));
    const fs::path top = fs::path(directory_) / name;
    const std::string view = letter(view_) + "\\" + name, disk = letter(drive.drive) + "\\";
    auto fail = [&](const std::string& path, int code) {
        say(program, "cannot write " + path + " to the disk: " + pc::dos_error_text(code));
        return false;
    };
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(top, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), top);
        const std::vector<std::string> names = components(relative);
        const std::string on_disk = below(disk, names);
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0) continue;
        // A name with a backslash in it would name another path on the disk.
        for (const std::string& part : names)
            if (part.find('\\') != std::string::npos) return fail(on_disk, pc::DOS_PATH_NOT_FOUND);
        const Seen now{S_ISDIR(st.st_mode), st.st_ino, st.st_size, st.st_ctim.tv_sec,
                       st.st_ctim.tv_nsec};
        auto before = drive.seen.find(relative.string());
        if (before != drive.seen.end() && before->second == now) continue;
        if (now.directory) {
            // A directory's change time moves whenever something is added to it, so a difference
            // alone does not mean it has to be made.
            if (before != drive.seen.end() && before->second.directory) continue;
            if (int result = pc::dos_make_directory(on_disk.c_str())) return fail(on_disk, result);
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        std::vector<std::string> holder = names;
        holder.pop_back();
        pc::DosCopyOptions options;
        options.replace = true;
        // The target is the holding directory with a closing backslash: "SUB/X.ZIP" on A: goes to
        // "A:\SUB\", and a file in the root to "A:\".
        const std::string into = below(disk, holder) + (holder.empty() ? "" : "\\");
        if (int result = pc::dos_copy_file(below(view, names).c_str(), into.c_str(), options))
            return fail(on_disk, result);
    }
    for (const auto& [path, seen] : drive.seen) {
        // Only files are deleted from the disk; a directory the tool removed stays there.
        if (seen.directory) continue;
        std::error_code missing;
        if (fs::symlink_status(top / path, missing).type() != fs::file_type::not_found) continue;
        const std::string on_disk = below(disk, components(fs::path(path)));
        if (int result = pc::dos_delete(on_disk.c_str())) return fail(on_disk, result);
    }
    return true;
}

}  // namespace companion
