// Directories read once for many names: a program that resolves a list of names in one
// directory, or walks a tree, looks each name up in one listing instead of resolving every
// path again (which lists the directory again while it is new).
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

struct DosDirectory::Names {
    Listing listing;
    std::string canonical_root;
};

int DosDirectory::read(const char* path) {
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (!target.exists) return DOS_PATH_NOT_FOUND;
    return fill(target.path(), target.canonical_root);
}

int DosDirectory::read_subdirectory(const DosDirectoryEntry& entry, DosDirectory& into) const {
    if (!names_ || (entry.attribute & ATTR_DIRECTORY) == 0) return DOS_PATH_NOT_FOUND;
    std::string path = join_host(host_path_, entry.host_name);
    // The entry may have been replaced since the listing: it must still stay inside the drive.
    if (!usable_entry(path, names_->canonical_root)) return DOS_PATH_NOT_FOUND;
    return into.fill(path, names_->canonical_root);
}

int DosDirectory::fill(const std::string& host_path, const std::string& canonical_root) {
    names_.reset();
    entry_of_name_.clear();
    entries_.clear();
    host_path_ = host_path;
    struct stat st;
    if (stat(host_path.c_str(), &st) != 0) return dos_error_from_errno(errno, DOS_PATH_NOT_FOUND);
    if (!S_ISDIR(st.st_mode)) return DOS_PATH_NOT_FOUND;
    Listing listing = list_directory(host_path, canonical_root, &st);
    if (!listing) return DOS_PATH_NOT_FOUND;
    entry_of_name_.reserve(listing->size());
    entries_.reserve(listing->size());
    for (const DirEntry& name : *listing) {
        std::string path = join_host(host_path, name.host);
        struct stat own, led;
        if (lstat(path.c_str(), &own) != 0 || stat(path.c_str(), &led) != 0) {
            entry_of_name_.push_back(-1);
            continue;
        }
        DosDirectoryEntry entry;
        entry.dos_name = name.dos;
        entry.host_name = name.host;
        entry.attribute = host_attributes(led, name.host);
        entry.device = led.st_dev;
        entry.inode = led.st_ino;
        entry.link = S_ISLNK(own.st_mode);
        entry.pseudo = S_ISDIR(led.st_mode) && pseudo_entry(path, led);
        entry_of_name_.push_back(static_cast<int>(entries_.size()));
        entries_.push_back(std::move(entry));
    }
    names_ = std::make_shared<const Names>(Names{listing, canonical_root});
    return DOS_OK;
}

const DosDirectoryEntry* DosDirectory::find(const std::string& name) const {
    if (!names_) return nullptr;
    const std::vector<DirEntry>& listed = *names_->listing;
    const DirEntry* found = find_entry(listed, name);
    if (found == nullptr) return nullptr;
    int index = entry_of_name_[static_cast<size_t>(found - listed.data())];
    return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)];
}

}  // namespace pc
