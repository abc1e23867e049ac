// Host directory listings with their 8.3 names, kept for reuse: a find or a path lookup lists
// every directory on its way again and again, and the names of a large directory cost far
// more to work out than to look up. A kept listing is used without reading the directory while
// its device, inode and modification time are what they were when it was read and that time
// lay over two seconds back then, so a change made within the file system's time granularity
// is never missed. A directory changed more lately is read again, and its 8.3 names are reused
// when its names are the same. The layer's own changes drop a listing at once. The number of
// listings and of names kept is bounded; the one used longest ago goes first.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <list>
#include <unordered_map>

#include "platform/dos_internal.h"

namespace pc::dos_detail {

namespace {

constexpr size_t MOST_LISTINGS = 4096;
constexpr size_t MOST_NAMES = 65536;
constexpr time_t SETTLED_SECONDS = 2;

struct Kept {
    std::string key;
    dev_t device;
    ino_t inode;
    struct timespec mtime;  // when the names were last read
    bool settled;           // that time lay far enough back when they were read
    Listing entries;
};

struct ListingCache {
    std::list<Kept> kept;  // the one used last first
    std::unordered_map<std::string, std::list<Kept>::iterator> by_key;
    size_t names = 0;
};

ListingCache& cache() {
    static ListingCache listings;
    return listings;
}

// The links a listing leaves out depend on the drive, so the drive's root is part of the key.
std::string key_of(const std::string& dir, const std::string& canonical_root) {
    return canonical_root + '\0' + dir;
}

void drop(std::list<Kept>::iterator it) {
    ListingCache& c = cache();
    c.names -= it->entries->size();
    c.by_key.erase(it->key);
    c.kept.erase(it);
}

bool settled(const struct timespec& mtime) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return mtime.tv_sec < now.tv_sec - SETTLED_SECONDS ||
           (mtime.tv_sec == now.tv_sec - SETTLED_SECONDS && mtime.tv_nsec < now.tv_nsec);
}

bool same_time(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The host names, sorted, without the links that lead out of the drive.
bool read_names(const std::string& dir, const std::string& canonical_root,
                std::vector<std::string>& names) {
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) return false;
    while (const dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
            !usable_entry(join_host(dir, name), canonical_root))
            continue;
        names.push_back(std::move(name));
    }
    closedir(handle);
    std::sort(names.begin(), names.end());
    return true;
}

bool same_names(const std::vector<std::string>& names, const std::vector<DirEntry>& entries) {
    if (names.size() != entries.size()) return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] != entries[i].host) return false;
    return true;
}

Listing make_listing(std::vector<std::string>& names) {
    auto entries = std::make_shared<std::vector<DirEntry>>();
    entries->reserve(names.size());
    for (std::string& name : names)
        entries->push_back({std::move(name), std::string()});
    assign_dos_names(*entries);
    return entries;
}

void keep(const std::string& key, const struct stat& st, const Listing& entries) {
    ListingCache& c = cache();
    if (entries->size() > MOST_NAMES) return;
    while (!c.kept.empty() &&
           (c.kept.size() >= MOST_LISTINGS || c.names + entries->size() > MOST_NAMES))
        drop(std::prev(c.kept.end()));
    c.kept.push_front({key, st.st_dev, st.st_ino, st.st_mtim, settled(st.st_mtim), entries});
    c.by_key[key] = c.kept.begin();
    c.names += entries->size();
}

}  // namespace

Listing list_directory(const std::string& dir, const std::string& canonical_root,
                       const struct stat* stat_made) {
    ListingCache& c = cache();
    std::string key = key_of(dir, canonical_root);
    auto found = c.by_key.find(key);
    // The directory's state before it is read: a change while it is read shows as a new time.
    struct stat st;
    bool known = true;
    if (stat_made != nullptr)
        st = *stat_made;
    else
        known = stat(dir.c_str(), &st) == 0;
    if (found != c.by_key.end()) {
        Kept& kept = *found->second;
        if (!known || kept.device != st.st_dev || kept.inode != st.st_ino) {
            drop(found->second);
            found = c.by_key.end();
        } else if (kept.settled && same_time(kept.mtime, st.st_mtim)) {
            c.kept.splice(c.kept.begin(), c.kept, found->second);
            return kept.entries;
        }
    }
    std::vector<std::string> names;
    if (!read_names(dir, canonical_root, names)) return nullptr;
    // The same names give the same 8.3 names, which cost more to work out than to read.
    if (found != c.by_key.end() && same_names(names, *found->second->entries)) {
        Kept& kept = *found->second;
        kept.mtime = st.st_mtim;
        kept.settled = settled(st.st_mtim);
        c.kept.splice(c.kept.begin(), c.kept, found->second);
        return kept.entries;
    }
    if (found != c.by_key.end()) drop(found->second);
    Listing entries = make_listing(names);
    if (known) keep(key, st, entries);
    return entries;
}

void forget_listing(const std::string& dir) {
    ListingCache& c = cache();
    struct stat st;
    bool known = stat(dir.c_str(), &st) == 0;
    for (auto it = c.kept.begin(); it != c.kept.end();) {
        auto next = std::next(it);
        bool same_path = it->key.compare(it->key.find('\0') + 1, std::string::npos, dir) == 0;
        if (same_path || (known && it->device == st.st_dev && it->inode == st.st_ino)) drop(it);
        it = next;
    }
}

}  // namespace pc::dos_detail
