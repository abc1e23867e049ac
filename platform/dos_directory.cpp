// Directories read once for many names: a program that resolves a list of names in one
// directory, or walks a tree, looks each name up in one listing instead of resolving every
// path again (which lists the directory again while it is new), and looks only at the
// entries it uses: a plain file as the directory's own record gives it, anything else by
// its status.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

namespace {

enum class Look : uint8_t { NOT_YET, THERE, GONE };

// What the directory's own records say of an entry.
struct Record {
    std::string name;
    unsigned char type;
    ino_t inode;
};

std::vector<Record> read_records(const std::string& directory) {
    std::vector<Record> records;
    DIR* handle = opendir(directory.c_str());
    if (handle == nullptr) return records;
    while (const dirent* entry = readdir(handle))
        records.push_back({entry->d_name, entry->d_type, entry->d_ino});
    closedir(handle);
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.name < b.name; });
    return records;
}

DosEntryKind kind_of(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return DosEntryKind::FILE;
    return S_ISDIR(st.st_mode) ? DosEntryKind::DIRECTORY : DosEntryKind::OTHER;
}

}  // namespace

struct DosDirectory::Names {
    Listing listing;
    std::string canonical_root;
    dev_t device = 0;  // of the directory, which its plain files share
    std::unordered_map<std::string, size_t> by_dos_name;  // index into the listing
    // By the listing's index: the type and inode of its record (DT_UNKNOWN when none), and
    // the entry as looked at.
    std::vector<unsigned char> type;
    std::vector<ino_t> inode;
    std::vector<DosDirectoryEntry> looked_at;
    std::vector<Look> look;

    // The entry of a listed name; false when it has gone.
    bool look_at(size_t index, const std::string& directory) {
        if (look[index] != Look::NOT_YET) return look[index] == Look::THERE;
        const DirEntry& name = (*listing)[index];
        DosDirectoryEntry& entry = looked_at[index];
        entry.dos_name = name.dos;
        entry.host_name = name.host;
        look[index] = Look::THERE;
        if (type[index] == DT_REG) {
            entry.kind = DosEntryKind::FILE;
            entry.device = device;
            entry.inode = inode[index];
            return true;
        }
        std::string path = join_host(directory, name.host);
        struct stat own, led;
        bool known = lstat(path.c_str(), &own) == 0;
        if (known && S_ISLNK(own.st_mode))
            known = stat(path.c_str(), &led) == 0;
        else
            led = own;
        if (!known) {
            look[index] = Look::GONE;
            return false;
        }
        entry.kind = kind_of(led);
        entry.device = led.st_dev;
        entry.inode = led.st_ino;
        entry.link = S_ISLNK(own.st_mode);
        entry.pseudo = S_ISDIR(led.st_mode) && pseudo_entry(path, led);
        return true;
    }
};

int DosDirectory::read(const char* path) {
    if (on_image(path)) return DOS_ACCESS_DENIED;  // no host directory to read
    Target target;
    int result = resolve(path, target);
    if (result != DOS_OK) return result;
    if (!target.exists) return DOS_PATH_NOT_FOUND;
    return fill(target.path(), target.canonical_root);
}

int DosDirectory::read_subdirectory(const DosDirectoryEntry& entry, DosDirectory& into) const {
    if (!names_ || entry.kind != DosEntryKind::DIRECTORY) return DOS_PATH_NOT_FOUND;
    std::string path = join_host(host_path_, entry.host_name);
    // The entry may have been replaced since the listing: it must still stay inside the drive.
    if (!usable_entry(path, names_->canonical_root)) return DOS_PATH_NOT_FOUND;
    return into.fill(path, names_->canonical_root);
}

int DosDirectory::fill(const std::string& host_path, const std::string& canonical_root) {
    names_.reset();
    entries_.clear();
    all_looked_at_ = false;
    host_path_ = host_path;
    struct stat st;
    if (stat(host_path.c_str(), &st) != 0) return dos_error_from_errno(errno, DOS_PATH_NOT_FOUND);
    if (!S_ISDIR(st.st_mode)) return DOS_PATH_NOT_FOUND;
    Listing listing = list_directory(host_path, canonical_root, &st);
    if (!listing) return DOS_PATH_NOT_FOUND;
    auto names = std::make_shared<Names>();
    names->listing = listing;
    names->canonical_root = canonical_root;
    names->device = st.st_dev;
    const size_t count = listing->size();
    names->by_dos_name.reserve(count);
    for (size_t i = 0; i < count; ++i)
        names->by_dos_name.emplace((*listing)[i].dos, i);
    // Both are sorted by host name: one pass pairs each listed name with its record. A name
    // without one (the directory changed since it was listed) is looked at by its status.
    names->type.assign(count, DT_UNKNOWN);
    names->inode.assign(count, 0);
    std::vector<Record> records = read_records(host_path);
    size_t r = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string& host = (*listing)[i].host;
        while (r < records.size() && records[r].name < host)
            ++r;
        if (r < records.size() && records[r].name == host) {
            names->type[i] = records[r].type;
            names->inode[i] = records[r].inode;
        }
    }
    names->looked_at.resize(count);
    names->look.assign(count, Look::NOT_YET);
    names_ = std::move(names);
    return DOS_OK;
}

const std::vector<DosDirectoryEntry>& DosDirectory::entries() const {
    if (all_looked_at_ || !names_) return entries_;
    all_looked_at_ = true;
    for (size_t i = 0; i < names_->look.size(); ++i)
        if (names_->look_at(i, host_path_)) entries_.push_back(names_->looked_at[i]);
    return entries_;
}

const DosDirectoryEntry* DosDirectory::find(const std::string& name) const {
    if (!names_) return nullptr;
    const std::vector<DirEntry>& listed = *names_->listing;
    // The 8.3 names come first, as find_entry takes them; most names given are those, and a
    // list of many names in a large directory would compare each with every entry.
    const DirEntry* found = nullptr;
    if (!name.empty() && !has_wildcards(name)) {
        auto by_dos = names_->by_dos_name.find(dos_lookup_key(name));
        if (by_dos != names_->by_dos_name.end()) found = &listed[by_dos->second];
    }
    if (found == nullptr) found = find_entry(listed, name);
    if (found == nullptr) return nullptr;
    size_t index = static_cast<size_t>(found - listed.data());
    if (!names_->look_at(index, host_path_)) return nullptr;
    return &names_->looked_at[index];
}

}  // namespace pc
