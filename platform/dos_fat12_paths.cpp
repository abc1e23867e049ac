// DOS paths on an image drive: each component looked up by its 8.3 name or its long name from
// the root down, ".." taken back by name and stopping at the root, the drive's current
// directory kept as 8.3 names.
#include <cctype>
#include <ctime>

#include "platform/dos_fat12_volume.h"
#include "platform/dos_internal.h"

namespace pc::fat12 {

using namespace dos_detail;

namespace {

// The entry of a subdirectory named in a directory; false when there is none.
bool step_into(const Volume& volume, Directory& directory, const std::string& name,
               std::string& stored, int& failure) {
    // The entries are copies, so they stay valid when load_directory below overwrites the
    // directory they were read from.
    std::vector<Entry> entries = list_entries(directory);
    const Entry* entry = find_name(entries, name);
    if (entry == nullptr || !(entry->attribute & ATTR_DIRECTORY)) return false;
    // Checked before loading because load_directory takes cluster 0 as the root: a damaged entry
    // would otherwise lead back there.
    if (!volume.valid_cluster(entry->cluster)) {
        failure = DOS_GENERAL_FAILURE;
        return false;
    }
    // The 8.3 name, even when the caller gave the long one, so paths built from it stay in one
    // form.
    stored = entry->name;
    failure = load_directory(volume, entry->cluster, directory);
    return failure == DOS_OK;
}

}  // namespace

// An unmapped drive is refused before any image path is asked for. The result is then that of
// Volume::open, so a damaged disk shows up here.
int open_drive(int drive, bool writable, Volume& volume) {
    if (!drive_mapped(drive)) return DOS_INVALID_DRIVE;
    return volume.open(drive_image_path(drive), writable);
}

// Counts drives from 0: "c:\\X" gives 2. A null path or one without a drive letter means the
// current disk.
int path_drive(const char* dos_path) {
    if (dos_path != nullptr && std::isalpha(static_cast<unsigned char>(dos_path[0])) &&
        dos_path[1] == ':')
        return std::toupper(static_cast<unsigned char>(dos_path[0])) - 'A';
    return dos_current_disk();
}

// For a name that does not exist yet, the last part is the name as locate left it, so the path can
// serve for something about to be created.
std::vector<std::string> Place::full() const {
    std::vector<std::string> names = dirs;
    if (!is_root) names.push_back(exists ? entry.name : name);
    return names;
}

// Walks the kept current directory on the disk as it is now and cuts it back to the part still
// found, also in the drive's state. With SUB and DEEP kept and DEEP gone, both the result and the
// state become SUB alone.
std::vector<std::string> current_names(const Volume& volume, int drive) {
    std::vector<std::string>& current = dos_state().drives[drive].current;
    std::vector<std::string> found;
    Directory directory;
    int failure = load_directory(volume, 0, directory);
    for (const std::string& name : current) {
        std::string stored;
        if (failure != DOS_OK || !step_into(volume, directory, name, stored, failure)) break;
        found.push_back(stored);
    }
    current = found;
    return found;
}

// Fills place for a path whose last part may be missing: that still returns DOS_OK, with exists
// false and holder set to the parent directory. A missing directory before the last part is
// DOS_PATH_NOT_FOUND. The drive letter in the path is skipped, so drive must already agree with
// it.
int locate(const Volume& volume, int drive, const char* dos_path, Place& place) {
    place = Place();
    place.drive = drive;
    if (dos_path == nullptr) return DOS_PATH_NOT_FOUND;
    const char* rest = dos_path;
    if (std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') rest += 2;
    std::vector<std::string> names;
    // Without a leading separator the path starts at the current directory: with SUB current,
    // "A:..\\X" begins as SUB, loses it to "..", and ends as X in the root.
    if (rest[0] != '\\' && rest[0] != '/') names = current_names(volume, drive);
    std::string token;
    for (const char* p = rest;; ++p) {
        // The closing zero ends a component like a separator does, so the last one needs no code
        // of its own. Doubled and trailing separators give empty tokens, which are dropped.
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (token == "..") {
                if (!names.empty()) names.pop_back();
            } else if (!token.empty() && token != ".") {
                names.push_back(token);
            }
            token.clear();
            if (*p == '\0') break;
        } else {
            token += *p;
        }
    }
    if (int result = load_directory(volume, 0, place.holder)) return result;
    if (names.empty()) {
        place.is_root = place.exists = true;
        return DOS_OK;
    }
    // Stops before the last name. Each step replaces holder with the subdirectory, so after the
    // loop it is the directory that holds the last name.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        std::string stored;
        int failure = DOS_OK;
        if (!step_into(volume, place.holder, names[i], stored, failure))
            return failure != DOS_OK ? failure : DOS_PATH_NOT_FOUND;
        place.dirs.push_back(stored);
    }
    std::vector<Entry> entries = list_entries(place.holder);
    if (const Entry* entry = find_name(entries, names.back())) {
        place.exists = true;
        place.entry = *entry;
        place.name = entry->name;
    } else {
        place.name = strip_trailing_dots(names.back());
    }
    return DOS_OK;
}

int open_and_locate(const char* dos_path, Volume& volume, Place& place) {
    const int drive = path_drive(dos_path);
    if (int result = open_drive(drive, false, volume)) return result;
    return locate(volume, drive, dos_path, place);
}

// The root has no entry and is loaded as cluster 0. A subdirectory's cluster is checked first, so
// that a damaged 0 is not read as the root.
int open_directory(const Volume& volume, const Place& place, Directory& directory) {
    if (place.is_root) return load_directory(volume, 0, directory);
    if (!place.is_directory()) return DOS_PATH_NOT_FOUND;
    if (!volume.valid_cluster(place.entry.cluster)) return DOS_GENERAL_FAILURE;
    return load_directory(volume, place.entry.cluster, directory);
}

// Takes the typed name itself when it is a plain 8.3 name not yet in the directory, else the first
// numbered alias that is free. Returns false for a name not allowed, or when all 999999 numbers
// are taken.
bool short_name_for(const std::string& typed, const std::vector<Entry>& entries,
                    std::string& name) {
    if (!valid_new_name(typed)) return false;
    auto taken = [&entries](const std::string& candidate) {
        // Compares with 8.3 names only; an entry's long name does not block a candidate.
        for (const Entry& entry : entries)
            if (upper_ascii(entry.name) == candidate) return true;
        return false;
    };
    if (plain_dos_name(typed, name) && !taken(name)) return true;
    std::string base, extension;
    split_for_alias(typed, base, extension);
    for (unsigned number = 1; number < 1000000; ++number) {
        name = alias_candidate(base, extension, number);
        if (!taken(name)) return true;
    }
    return false;
}

void stamp_now(uint16_t& date, uint16_t& time) {
    dos_date_time(std::time(nullptr), date, time);
}

}  // namespace pc::fat12

namespace pc::dos_detail {

bool on_image(const char* dos_path) {
    return dos_path != nullptr && drive_is_image(fat12::path_drive(dos_path));
}

// Only DOS_DRIVE_NOT_READY counts as no disk. A FAT12 disk with damaged figures gives another
// error from open and is reported as ready here.
int image_ready(const std::string& image) {
    fat12::Volume volume;
    return volume.open(image, false) == DOS_DRIVE_NOT_READY ? DOS_DRIVE_NOT_READY : DOS_OK;
}

}  // namespace pc::dos_detail
