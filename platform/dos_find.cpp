// Directory search (find first, find next): DOS wildcards on 8.3 names, the attribute mask
// as DOS applies it, "." and ".." in a subdirectory. A search takes a snapshot of what it
// finds; the find record names the snapshot by its id.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/dos_internal.h"

namespace pc {
namespace dos_detail {

// Finds the directory entries that match a DOS pattern and hands them out one record per call. The
// first call splits the pattern, resolves and lists the directory, describes the matches and
// returns the first; only when there are more does it keep the list in a table slot. Each next
// call looks the slot up by the id in the caller's record, returns the entry at the record's
// position and frees the slot with the last one. The caller must therefore pass the same record
// back unchanged. Image drives have their own search functions, picked by the path at first and by
// a bit of the id afterwards.
uint8_t host_attributes(const struct stat& st, const std::string& host_name) {
    uint8_t attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= ATTR_DIRECTORY;
    else if (!S_ISREG(st.st_mode))
        attributes |= ATTR_SYSTEM;
    if ((st.st_mode & S_IWUSR) == 0) attributes |= ATTR_READ_ONLY;
    // Judged by the host name, as the leading dot marks a hidden file there. "." and ".." are left
    // out, or a mask asking only for directories would drop them.
    if (!host_name.empty() && host_name[0] == '.' && host_name != "." && host_name != "..")
        attributes |= ATTR_HIDDEN;
    return attributes;
}

void dos_date_time(time_t mtime, uint16_t& date, uint16_t& time) {
    struct tm local;
    if (localtime_r(&mtime, &local) == nullptr || local.tm_year < 80) {
        date = (1 << 5) | 1;  // 1 January 1980
        time = 0;
        return;
    }
    // The year field has seven bits and ends at 1980 + 127 = 2107. Later times become the last
    // moment that fits, 31 December 2107 23:59:58, instead of wrapping.
    if (local.tm_year > 80 + 127) {
        date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    // Year since 1980 from bit 9, month from bit 5, day below. 15 March 2024 has tm_year 124 and
    // tm_mon 2, so it packs as 44, 3 and 15, which is 0x586F.
    date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                 local.tm_mday);
    // Seconds are stored in steps of two. The cap at 59 keeps a leap second, 60, from giving 30,
    // one more than the field's highest value of 29.
    time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                 (std::min(local.tm_sec, 59) / 2));
}

// The 11 characters of a name in directory-entry form, blank padded.
std::string entry_form(const std::string& name) {
    std::string form(11, ' ');
    // Taken first, because the search for a dot below would read ".." as an empty base with the
    // extension ".".
    if (name == "." || name == "..") {
        form.replace(0, name.size(), name);
        return form;
    }
    size_t dot = name.find('.');
    // With no dot, npos is larger than 8 and the base is cut at 8. "README.TXT" becomes "README
    // TXT".
    std::string base = name.substr(0, std::min<size_t>(dot, 8));
    form.replace(0, base.size(), base);
    if (dot != std::string::npos) {
        std::string extension = name.substr(dot + 1, 3);
        form.replace(8, extension.size(), extension);
    }
    return form;
}

// A pattern in the same form; "*" fills the rest of its field with "?".
std::string pattern_form(const std::string& pattern) {
    std::string upper = upper_ascii(pattern);
    std::string form(11, ' ');
    size_t dot = upper.find('.');
    // The dots of "." and ".." are the name itself here, not the start of an extension, so they
    // stay in the base field as in entry_form.
    if (upper == "." || upper == "..") dot = std::string::npos;
    auto fill = [&form](const std::string& part, size_t start, size_t width) {
        for (size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                for (size_t j = i; j < width; ++j)
                    form[start + j] = '?';
                return;
            }
            form[start + i] = part[i];
        }
    };
    fill(dot == std::string::npos ? upper : upper.substr(0, dot), 0, 8);
    if (dot != std::string::npos) fill(upper.substr(dot + 1), 8, 3);
    return form;
}

// Both strings must be in the 11-character form. "?" also matches the blank padding, so "A?.TXT"
// finds "A.TXT".
bool form_matches(const std::string& pattern, const std::string& entry) {
    for (size_t i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != entry[i]) return false;
    return true;
}

// Hidden, system and directory entries only come when the mask asks for them.
bool mask_allows(uint8_t attribute, uint8_t mask) {
    // Read-only is left out of the test, so it does not hide an entry. A hidden directory, 0x12,
    // under mask 0x02 leaves 0x10 and is refused: each special bit must be asked for.
    uint8_t special = attribute & (ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY);
    return (special & ~mask) == 0;
}

void split_pattern(const std::string& pattern, std::string& dir_part, std::string& name) {
    size_t separator = pattern.find_last_of("\\/");
    if (separator != std::string::npos) {
        // The separator stays with the directory, so "C:\*.*" gives the root "C:\" and not "C:",
        // which would mean the drive's current directory.
        dir_part = pattern.substr(0, separator + 1);
        name = pattern.substr(separator + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        dir_part = pattern.substr(0, 2);
        name = pattern.substr(2);
    } else {
        dir_part.clear();
        name = pattern;
    }
}

}  // namespace dos_detail

using namespace dos_detail;

namespace {

struct Found {
    uint8_t attribute;
    uint16_t time, date;
    uint32_t size;
    std::string name;
};

struct Search {
    uint32_t id = 0;  // 0: free
    uint64_t last_used = 0;
    std::vector<Found> found;
};

SearchTable<Search>& searches() {
    static SearchTable<Search> table;
    return table;
}

// The entry at a path, relative to the directory open as dir_fd (or AT_FDCWD).
bool describe(int dir_fd, const std::string& path, const std::string& host_name,
              const std::string& dos_name, Found& found) {
    struct stat st;
    // With flags 0 links are followed: a link shows its target's attributes, size and time, and
    // one that leads nowhere gives false.
    if (fstatat(dir_fd, path.c_str(), &st, 0) != 0) return false;
    found.attribute = host_attributes(st, host_name);
    dos_date_time(st.st_mtime, found.date, found.time);
    bool file = (found.attribute & ATTR_DIRECTORY) == 0;
    uint64_t size = file && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // A 5 GiB file reports 0xFFFFFFFF; a plain cast would wrap it to 1 GiB.
    found.size = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
    found.name = dos_name;
    return true;
}

// Looks the entries of one directory up from the directory, opened once when first needed,
// rather than along the whole path each time.
class EntryLookup {
  public:
    explicit EntryLookup(const std::string& dir) : dir_(dir) {}
    ~EntryLookup() {
        if (fd_ >= 0) ::close(fd_);
    }
    EntryLookup(const EntryLookup&) = delete;
    EntryLookup& operator=(const EntryLookup&) = delete;

    bool describe(const DirEntry& entry, Found& found) {
        if (!opened_) {
            // Set before the attempt, so a directory that cannot be opened is tried once and not
            // again for every entry.
            opened_ = true;
            fd_ = ::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        // Without a descriptor each entry is looked up by its full path, slower but with the same
        // result. The pc:: prefix is needed since this method hides the free function of the same
        // name.
        if (fd_ < 0)
            return pc::describe(AT_FDCWD, join_host(dir_, entry.host), entry.host, entry.dos,
                                found);
        return pc::describe(fd_, entry.host, entry.host, entry.dos, found);
    }

  private:
    std::string dir_;
    int fd_ = -1;
    bool opened_ = false;
};

void fill_record(const Found& found, DosFind& find) {
    find.attribute = found.attribute;
    find.time = found.time;
    find.date = found.date;
    find.size = found.size;
    // Clearing all 13 bytes and copying at most 12 keeps the name terminated, even for a
    // full-length one such as "12345678.ABC".
    std::memset(find.name, 0, sizeof find.name);
    std::memcpy(find.name, found.name.c_str(), std::min<size_t>(found.name.size(), 12));
}

}  // namespace

int dos_find_first(const char* pattern, uint8_t attributes, DosFind& find) {
    if (on_image(pattern)) return image_find_first(pattern, attributes, find);
    // Reset before anything can fail, so a record used earlier does not go on naming its old
    // search.
    find.search_id = 0;
    find.position = 0;
    find.search_attributes = attributes;
    if (pattern == nullptr) return DOS_PATH_NOT_FOUND;
    std::string dir_part, name;
    split_pattern(pattern, dir_part, name);
    Target dir;
    int result = resolve(dir_part.c_str(), dir);
    if (result != DOS_OK) return result;
    std::string dir_path = dir.path();
    if (!dir.exists) return DOS_PATH_NOT_FOUND;
    Listing listing =
        list_directory(dir_path, dir.canonical_root, dir.stat_known ? &dir.stat_made : nullptr);
    if (!listing) return DOS_PATH_NOT_FOUND;
    // A pattern that ends in a separator names no file. It is tested after the directory, so a
    // missing directory is reported as such.
    if (name.empty()) return DOS_FILE_NOT_FOUND;
    const std::vector<DirEntry>& entries = *listing;
    EntryLookup lookup(dir_path);
    std::vector<Found> found;
    // A plain name needs one lookup and no pass over the listing. "." and ".." go the pattern way,
    // where they are made up from the directory and its parent.
    bool exact = !has_wildcards(name) && name != "." && name != "..";
    if (exact) {
        const DirEntry* entry = find_entry(entries, name);
        Found one;
        if (entry == nullptr || !lookup.describe(*entry, one) ||
            !mask_allows(one.attribute, attributes))
            return DOS_FILE_NOT_FOUND;
        found.push_back(one);
    } else {
        std::string form = pattern_form(name);
        if (!dir.is_root) {
            // Builds the parent by moving the last holding directory into the name. For C:\A\B,
            // with dirs A and name B, it becomes name A with no dirs; for C:\A, with no dirs, it
            // becomes the root.
            Target up = dir;
            up.name = dir.dirs.empty() ? std::string() : dir.dirs.back();
            up.is_root = dir.dirs.empty();
            if (!up.dirs.empty()) up.dirs.pop_back();
            const std::string dots[] = {dir_path, up.path()};
            for (int i = 0; i < 2; ++i) {
                const char* dot = i == 0 ? "." : "..";
                Found one;
                if (form_matches(form, entry_form(dot)) &&
                    describe(AT_FDCWD, dots[i], dot, dot, one) &&
                    mask_allows(one.attribute, attributes))
                    found.push_back(one);
            }
        }
        // Pointers are sorted, not entries, since the listing is only read here; it stays held by
        // listing until the call ends. Sorting by DOS name makes the order independent of the
        // host's.
        std::vector<const DirEntry*> in_dos_order;
        for (const DirEntry& entry : entries)
            if (form_matches(form, entry_form(entry.dos))) in_dos_order.push_back(&entry);
        std::sort(in_dos_order.begin(), in_dos_order.end(),
                  [](const DirEntry* a, const DirEntry* b) { return a->dos < b->dos; });
        for (const DirEntry* match : in_dos_order) {
            const DirEntry& entry = *match;
            Found one;
            // An entry that has gone since the listing was made is skipped and does not end the
            // search.
            if (!lookup.describe(entry, one)) continue;
            if (mask_allows(one.attribute, attributes)) found.push_back(one);
        }
        // A pattern that matches nothing answers differently from a plain name that is missing,
        // which gives DOS_FILE_NOT_FOUND above.
        if (found.empty()) return DOS_NO_MORE_FILES;
    }

    SearchTable<Search>& table = searches();
    const uint32_t id = table.new_id();
    // Must come before the move below, which takes the list away. Position 1 is the next entry to
    // give, as entry 0 is returned now.
    fill_record(found[0], find);
    find.search_id = id;
    find.position = 1;
    // A single match takes no slot: its id is in the record but not in the table, so the next call
    // finds nothing and answers DOS_NO_MORE_FILES.
    if (found.size() > 1) {
        Search& slot = table.take_slot();
        slot.id = id;
        table.touch(slot);
        slot.found = std::move(found);
    }
    return DOS_OK;
}

int dos_find_next(DosFind& find) {
    if (find.search_id & IMAGE_SEARCH) return image_find_next(find);
    Search* slot = searches().slot_of(find.search_id);
    if (slot == nullptr) return DOS_NO_MORE_FILES;
    if (find.position >= slot->found.size()) {
        *slot = Search();
        return DOS_NO_MORE_FILES;
    }
    fill_record(slot->found[find.position], find);
    ++find.position;
    searches().touch(*slot);
    // The slot is freed with the last entry, so a caller that stops there leaves nothing behind.
    // With three matches the second next call moves position from 2 to 3 and clears it; a third
    // finds no slot.
    if (find.position >= slot->found.size()) *slot = Search();
    return DOS_OK;
}

uint16_t dos_date_of_host_time(int64_t seconds) {
    uint16_t date = 0, time = 0;
    dos_detail::dos_date_time(static_cast<time_t>(seconds), date, time);
    return date;
}

}  // namespace pc
