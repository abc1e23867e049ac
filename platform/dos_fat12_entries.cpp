// Entries on an image drive: attributes, delete, rename and move, make and remove directory,
// the current directory and free space. A call that changes the disk first checks all of it,
// then writes in an order that leaves it consistent at every step: new clusters are claimed
// in the FAT before an entry points at them, and an entry lets go of its clusters before
// the FAT frees them.
#include <cstring>

#include "platform/dos_fat12_volume.h"
#include "platform/dos_internal.h"

namespace pc::dos_detail {

using namespace fat12;

namespace {

// Names compare whole and without regard to ASCII case, and a list shorter than count never
// matches. Callers pass one list's full length as count, which makes this a test of whether the
// other list starts with it.
bool same_names(const std::vector<std::string>& a, const std::vector<std::string>& b,
                size_t count) {
    if (a.size() < count || b.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    return true;
}

// Whether the drive's current directory is the place, or (with inside) lies within it.
bool holds_current(const Place& place, bool inside) {
    // The current directory is kept as a list of names, not as a cluster, so the test is on names.
    // With DOS\UTIL current and the place DOS, the one name matches: inside gives true, while
    // without it the lengths 2 and 1 differ and the answer is false.
    const std::vector<std::string>& current = dos_state().drives[place.drive].current;
    std::vector<std::string> full = place.full();
    if (!same_names(current, full, full.size())) return false;
    return inside || current.size() == full.size();
}

// The volume opened for a change, with the disk checked whole.
int open_for_change(int drive, Volume& volume) {
    // A result other than DOS_OK is nonzero and goes straight back to the caller. The callers do
    // this before they look up a path, so a damaged disk is refused before anything on it changes.
    if (int result = open_drive(drive, true, volume)) return result;
    return volume.check_structure();
}

// The entry's chain, or nothing for an empty file.
int chain_of(const Volume& volume, const Entry& entry, std::vector<uint16_t>& clusters) {
    // Cleared first, so an empty file leaves no clusters from an earlier use of the vector. Only
    // the chain is followed here; the entry's size is not compared with it.
    clusters.clear();
    if (entry.cluster == 0) return DOS_OK;
    return volume.chain(entry.cluster, clusters);
}

}  // namespace

int image_get_attributes(const char* path, uint8_t& attributes) {
    Volume volume;
    Place place;
    if (int result = open_and_locate(path, volume, place)) return result;
    if (!place.exists) return DOS_FILE_NOT_FOUND;
    // The root has no entry of its own to read an attribute from, so it answers as a plain
    // directory.
    attributes = place.is_root ? ATTR_DIRECTORY : place.entry.attribute;
    return DOS_OK;
}

int image_set_attributes(const char* path, uint8_t attributes) {
    int drive = path_drive(path);
    Volume volume;
    if (int result = open_for_change(drive, volume)) return result;
    Place place;
    if (int result = locate(volume, drive, path, place)) return result;
    if (!place.exists) return DOS_FILE_NOT_FOUND;
    if (place.is_root) return DOS_ACCESS_DENIED;
    // A reference into the loaded directory, so the assignment below is what save_directory puts
    // on the disk.
    uint8_t& stored = place.holder.slot(place.entry.index)[11];
    constexpr uint8_t SETTABLE = ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM | ATTR_ARCHIVE;
    // Bits outside SETTABLE keep their stored value whatever the caller asks. With the FAT
    // attribute bits, a directory stored as 0x10 and a request of 0x21 give 0x31, and a request of
    // 0x08 cannot turn a file into a volume label.
    stored = static_cast<uint8_t>((stored & ~SETTABLE) | (attributes & SETTABLE));
    return save_directory(volume, place.holder);
}

int image_delete(const char* path) {
    int drive = path_drive(path);
    Volume volume;
    if (int result = open_for_change(drive, volume)) return result;
    Place place;
    if (int result = locate(volume, drive, path, place)) return result;
    if (!place.exists || (place.entry.attribute & ATTR_VOLUME)) return DOS_FILE_NOT_FOUND;
    if (place.is_root || (place.entry.attribute & (ATTR_DIRECTORY | ATTR_READ_ONLY)))
        return DOS_ACCESS_DENIED;
    std::vector<uint16_t> clusters;
    // The chain is read before the entry is touched: a chain that cannot be followed ends the call
    // with the disk unchanged, and the list is still at hand once the entry is gone.
    if (int result = chain_of(volume, place.entry, clusters)) return result;
    delete_entry(place.holder, place.entry);
    if (int result = save_directory(volume, place.holder)) return result;
    volume.free_clusters_of(clusters);
    return volume.flush_fat();
}

// Renames within a directory or moves to another one on the same drive. Only directory entries
// change, apart from the \"..\" of a moved directory; the data clusters stay where they are.
int image_rename(const char* from, const char* to) {
    int drive = path_drive(from);
    if (path_drive(to) != drive) return DOS_NOT_SAME_DEVICE;
    Volume volume;
    if (int result = open_for_change(drive, volume)) return result;
    Place source, target;
    if (int result = locate(volume, drive, from, source)) return result;
    if (!source.exists || (source.entry.attribute & ATTR_VOLUME)) return DOS_FILE_NOT_FOUND;
    if (int result = locate(volume, drive, to, target)) return result;
    if (source.is_root || target.is_root) return DOS_ACCESS_DENIED;
    bool directory = source.entry.attribute & ATTR_DIRECTORY;
    // The read-only bit protects files only; a directory that carries it can still be renamed.
    if (!directory && (source.entry.attribute & ATTR_READ_ONLY)) return DOS_ACCESS_DENIED;
    // The current directory is remembered by name, so renaming it or a directory above it would
    // leave the drive with names that no longer lead anywhere.
    if (directory && holds_current(source, true)) return DOS_ACCESS_DENIED;
    bool same_holder = source.holder.cluster == target.holder.cluster;
    // Nothing is ever overwritten: a target that is some other entry is refused.
    if (target.exists)  // only the entry itself: nothing to change in an 8.3 name
        return same_holder && target.entry.index == source.entry.index ? DOS_OK : DOS_ACCESS_DENIED;
    // A directory cannot go into itself or below.
    std::vector<std::string> from_names = source.full();
    // With from_names of A, B and target.dirs of A, B, C the first two names match and the move is
    // refused. Whole names are compared, so a target under A, BC passes.
    if (directory && same_names(target.dirs, from_names, from_names.size()))
        return DOS_ACCESS_DENIED;
    std::vector<Entry> entries = list_entries(target.holder);
    std::string name;
    if (!short_name_for(target.name, entries, name)) return DOS_PATH_NOT_FOUND;

    uint8_t moved[ENTRY_BYTES];
    // The record is copied while the slot is intact, since both ways below delete the source
    // entry. The copy carries the attribute, stamp, cluster and size along, and only the name is
    // replaced.
    std::memcpy(moved, source.holder.slot(source.entry.index), ENTRY_BYTES);
    pack_name(name, moved);
    size_t slot = 0;
    if (same_holder) {
        // The entry and its old long name go; it comes back under the new names.
        delete_entry(source.holder, source.entry);
        if (int result = add_entry(volume, source.holder, target.name, moved, slot)) return result;
        // The deletion and the new entry exist only in memory until save_directory. The FAT goes
        // out first, so that any cluster add_entry claimed is taken on disk before the directory
        // relies on it.
        if (int result = volume.flush_fat()) return result;
        return save_directory(volume, source.holder);
    }
    if (int result = add_entry(volume, target.holder, target.name, moved, slot)) return result;
    if (int result = volume.flush_fat()) return result;
    // The target directory is saved before the source entry is deleted. A failure between the two
    // leaves the entry under both names, not under neither.
    if (int result = save_directory(volume, target.holder)) return result;
    if (directory) {
        // The moved directory's ".." names its new parent.
        Directory inner;
        if (int result = load_directory(volume, source.entry.cluster, inner)) return result;
        for (const Entry& entry : list_entries(inner)) {
            if (entry.name != "..") continue;
            set_entry_cluster(inner.slot(entry.index), target.holder.cluster);
            if (int result = save_directory(volume, inner)) return result;
            break;
        }
    }
    delete_entry(source.holder, source.entry);
    return save_directory(volume, source.holder);
}

// The long name, when the entry has one, is the name the entry keeps in its new directory.
int image_move_into(const char* from, const char* directory) {
    int drive = path_drive(from);
    if (path_drive(directory) != drive) return DOS_NOT_SAME_DEVICE;
    Volume volume;
    // Opened for reading only, to work out the full target name. image_rename opens the volume
    // again for the change and makes its own checks.
    if (int result = open_drive(drive, false, volume)) return result;
    Place source, holder;
    if (int result = locate(volume, drive, from, source)) return result;
    if (!source.exists || (source.entry.attribute & ATTR_VOLUME)) return DOS_FILE_NOT_FOUND;
    if (int result = locate(volume, drive, directory, holder)) return result;
    if (!holder.is_directory()) return DOS_PATH_NOT_FOUND;
    if (source.is_root) return DOS_ACCESS_DENIED;
    std::string to = directory;
    // A bare drive such as B: gets no backslash, because B:NAME means the drive's current
    // directory while B:\\NAME would mean the root. B:\\SUB becomes B:\\SUB\\NAME.
    if (to.empty() || (to.back() != '\\' && to.back() != '/' && to.back() != ':')) to += '\\';
    to += source.entry.long_name.empty() ? source.entry.name : source.entry.long_name;
    return image_rename(from, to.c_str());
}

// Puts a finished temporary file under the name path, replacing the file there if one exists. The
// temporary file's clusters are handed over, not copied.
int image_take_place(const char* temporary, const char* path, uint8_t attribute, uint16_t date,
                     uint16_t time) {
    int drive = path_drive(path);
    if (path_drive(temporary) != drive) return DOS_NOT_SAME_DEVICE;
    Volume volume;
    if (int result = open_for_change(drive, volume)) return result;
    Place made, place;
    if (int result = locate(volume, drive, temporary, made)) return result;
    if (int result = locate(volume, drive, path, place)) return result;
    // Both entries must lie in one directory, so that a single save_directory can make the
    // exchange.
    if (!made.exists || made.is_directory() || made.holder.cluster != place.holder.cluster)
        return DOS_ACCESS_DENIED;
    // The slot is taken from place.holder, not made.holder: the two are separate copies of the
    // same directory, and only place.holder is saved.
    uint8_t* slot = place.holder.slot(made.entry.index);
    slot[11] = attribute;
    set_entry_stamp(slot, date, time);
    if (!place.exists) {
        std::string name;
        if (!short_name_for(place.name, list_entries(place.holder), name))
            return DOS_PATH_NOT_FOUND;
        uint8_t renamed[ENTRY_BYTES];
        std::memcpy(renamed, slot, ENTRY_BYTES);
        pack_name(name, renamed);
        delete_entry(place.holder, made.entry);
        size_t index = 0;
        if (int result = add_entry(volume, place.holder, place.name, renamed, index)) return result;
        if (int result = volume.flush_fat()) return result;
        return save_directory(volume, place.holder);
    }
    // Refuses a path that leads to the temporary file itself; going on would delete the entry just
    // filled and free its clusters.
    if (place.is_directory() || (place.entry.attribute & (ATTR_VOLUME | ATTR_READ_ONLY)) ||
        place.entry.index == made.entry.index)
        return DOS_ACCESS_DENIED;
    std::vector<uint16_t> old;
    if (int result = chain_of(volume, place.entry, old)) return result;
    // The old entry takes the new file in one write of the directory; the new name goes.
    uint8_t* target = place.holder.slot(place.entry.index);
    // Bytes 0 to 10, the 8.3 name, stay as they were in the old entry. Attribute, stamp, first
    // cluster and size come from the temporary file, which hands its chain to this entry.
    std::memcpy(target + 11, slot + 11, ENTRY_BYTES - 11);
    delete_entry(place.holder, made.entry);
    if (int result = save_directory(volume, place.holder)) return result;
    // The old chain is freed only after the saved directory has stopped pointing at it.
    volume.free_clusters_of(old);
    return volume.flush_fat();
}

int image_make_directory(const char* path) {
    int drive = path_drive(path);
    Volume volume;
    if (int result = open_for_change(drive, volume)) return result;
    Place place;
    if (int result = locate(volume, drive, path, place)) return result;
    if (place.exists) return DOS_ACCESS_DENIED;
    std::vector<Entry> entries = list_entries(place.holder);
    std::string name;
    if (!short_name_for(place.name, entries, name)) return DOS_PATH_NOT_FOUND;
    std::vector<uint16_t> cluster;
    if (!volume.allocate(1, cluster)) return DOS_ACCESS_DENIED;
    uint16_t date, time;
    stamp_now(date, time);
    uint8_t entry[ENTRY_BYTES];
    fill_entry(entry, name, ATTR_DIRECTORY, cluster[0], 0, date, time);
    size_t slot = 0;
    // On failure neither the FAT nor the directory has been flushed, so the cluster claimed above
    // is dropped along with the volume object.
    if (add_entry(volume, place.holder, place.name, entry, slot) != DOS_OK)
        return DOS_ACCESS_DENIED;
    // The rest of the cluster must be zero, since a zero first byte in a FAT entry marks the end
    // of the directory.
    std::vector<uint8_t> contents(volume.cluster_bytes(), 0);
    fill_entry(contents.data(), ".", ATTR_DIRECTORY, cluster[0], 0, date, time);
    fill_entry(contents.data() + ENTRY_BYTES, "..", ATTR_DIRECTORY, place.holder.cluster, 0, date,
               time);
    if (int result = volume.flush_fat()) return result;
    if (int result =
            volume.write(volume.cluster_offset(cluster[0]), contents.data(), contents.size()))
        return result;
    // The parent's entry is written last, when the cluster is already claimed and holds its \".\"
    // and \"..\" entries. An earlier failure leaves no name that leads to an unfinished directory.
    return save_directory(volume, place.holder);
}

int image_remove_directory(const char* path) {
    int drive = path_drive(path);
    Volume volume;
    if (int result = open_for_change(drive, volume)) return result;
    Place place;
    if (int result = locate(volume, drive, path, place)) return result;
    if (!place.exists) return DOS_PATH_NOT_FOUND;
    if (place.is_root) return DOS_ACCESS_DENIED;
    if (!place.is_directory()) return DOS_PATH_NOT_FOUND;
    // Only an exact match needs this test. If the current directory lies deeper, its parent is not
    // empty and the loop below refuses.
    if (holds_current(place, false)) return DOS_CURRENT_DIRECTORY;
    Directory inner;
    if (int result = open_directory(volume, place, inner)) return result;
    for (const Entry& entry : list_entries(inner))
        if (entry.name != "." && entry.name != "..") return DOS_ACCESS_DENIED;
    delete_entry(place.holder, place.entry);
    if (int result = save_directory(volume, place.holder)) return result;
    // The clusters were collected when inner was loaded, so they can still be freed after the
    // entry is gone.
    volume.free_clusters_of(inner.clusters);
    return volume.flush_fat();
}

int image_full_path(const char* path, std::string& full) {
    Volume volume;
    Place place;
    if (int result = open_and_locate(path, volume, place)) return result;
    full = std::string(1, static_cast<char>('A' + place.drive)) + ":\\";
    std::vector<std::string> names = place.full();
    for (size_t i = 0; i < names.size(); ++i)
        full += (i == 0 ? "" : "\\") +
                (i + 1 == names.size() && !place.exists ? upper_ascii(names[i]) : names[i]);
    return DOS_OK;
}

int image_set_current_directory(const char* path) {
    Volume volume;
    Place place;
    if (int result = open_and_locate(path, volume, place)) return result;
    if (!place.is_directory()) return DOS_PATH_NOT_FOUND;
    std::vector<std::string> names = place.full();
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : "\\") + name;
    // The limit applies to the joined names with their backslashes but without drive letter or
    // leading backslash. The state changes only after this, so a refused path leaves the old
    // current directory in force.
    if (text.size() > DOS_PATH_MAX) return DOS_PATH_NOT_FOUND;
    dos_state().drives[place.drive].current = names;
    return DOS_OK;
}

void image_current_directory(int drive, char out[DOS_PATH_MAX + 1]) {
    Volume volume;
    std::vector<std::string> names = dos_state().drives[drive].current;
    // There is no error to return here, so when the drive cannot be opened the remembered names
    // are used as they are.
    if (open_drive(drive, false, volume) == DOS_OK) names = current_names(volume, drive);
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : "\\") + name;
    text = text.substr(0, DOS_PATH_MAX);
    // The text was cut to DOS_PATH_MAX characters, so with its closing zero it fits out exactly.
    // The root gives an empty string.
    std::memcpy(out, text.c_str(), text.size() + 1);
}

int image_free_space(int drive, uint16_t& sectors_per_cluster, uint16_t& free_clusters,
                     uint16_t& bytes_per_sector, uint16_t& total_clusters) {
    Volume volume;
    if (int result = open_drive(drive, false, volume)) return result;
    sectors_per_cluster = volume.geometry().sectors_per_cluster;
    // A FAT12 volume has fewer than 4085 clusters, so both counts fit in 16 bits. The caller
    // multiplies for bytes: 100 free clusters of 2 sectors of 512 bytes are 102400.
    free_clusters = static_cast<uint16_t>(volume.free_clusters());
    bytes_per_sector = static_cast<uint16_t>(SECTOR_BYTES);
    total_clusters = static_cast<uint16_t>(volume.geometry().cluster_count);
    return DOS_OK;
}

}  // namespace pc::dos_detail
