// Files on an image drive. A handle remembers where the file's entry is (its directory and
// slot) and the position; size and clusters are read from the entry at every call. A write
// that does not fit writes what fits and says so in its count, as DOS does on a full disk.
#include <algorithm>
#include <cstring>

#include "platform/dos_fat12_volume.h"
#include "platform/dos_internal.h"

namespace pc::dos_detail {

using namespace fat12;

namespace {

// What a handle keeps between calls. Since size and clusters are not among it, two handles on one
// file see each other's changes.
struct ImageFile {
    int drive = 0;
    std::string image;  // the file the drive stood for when it was opened
    uint16_t holder = 0;
    size_t slot = 0;
    // The 11 raw name bytes from the slot, compared at each use to notice that another file has
    // taken it.
    uint8_t name[11] = {};
    uint32_t position = 0;
};

// One record for each handle, kept for the life of the program. The handle is used as an index
// without a check, so it must lie from 0 to DOS_HANDLE_COUNT - 1.
ImageFile& image_file(int handle) {
    static ImageFile files[DOS_HANDLE_COUNT];
    return files[handle];
}

// The file's entry as the disk holds it now; DOS_GENERAL_FAILURE when it is gone (the disk
// was changed or the drive map points elsewhere).
int open_entry(const ImageFile& file, bool writable, Volume& volume, Directory& holder,
               Entry& entry) {
    if (drive_image_path(file.drive) != file.image) return DOS_GENERAL_FAILURE;
    if (int result = volume.open(file.image, writable)) return result;
    // The whole structure is checked only before a change; reads and seeks do without it.
    if (writable)
        if (int result = volume.check_structure()) return result;
    if (int result = load_directory(volume, file.holder, holder)) return result;
    for (const Entry& found : list_entries(holder)) {
        if (found.index != file.slot) continue;
        // A slot now holding another name, a directory or a label is not this file. Renaming or
        // moving an open file therefore makes its handle fail from then on.
        if (std::memcmp(holder.slot(found.index), file.name, 11) != 0 ||
            (found.attribute & (ATTR_DIRECTORY | ATTR_VOLUME)))
            break;
        entry = found;
        return DOS_OK;
    }
    return DOS_GENERAL_FAILURE;
}

// Also holds the chain against the size: with clusters of 1024 bytes, a file of 1500 needs two,
// and a chain of one is a failure. A longer chain is accepted.
int chain_of(const Volume& volume, const Entry& entry, std::vector<uint16_t>& clusters) {
    clusters.clear();
    if (entry.cluster == 0) return entry.size == 0 ? DOS_OK : DOS_GENERAL_FAILURE;
    int result = volume.chain(entry.cluster, clusters);
    if (result == DOS_OK &&
        static_cast<uint64_t>(clusters.size()) * volume.cluster_bytes() < entry.size)
        return DOS_GENERAL_FAILURE;
    return result;
}

// Bytes at a position of a chain, as far as the chain goes (a null source writes zeros).
int transfer(Volume& volume, const std::vector<uint16_t>& clusters, uint64_t position,
             uint8_t* read_into, const uint8_t* write_from, uint32_t count) {
    uint32_t cluster_bytes = volume.cluster_bytes();
    std::vector<uint8_t> zeros;
    uint32_t done = 0;
    while (done < count) {
        uint64_t at = position + done;
        size_t index = static_cast<size_t>(at / cluster_bytes);
        // Running off the chain is a failure, but the pieces before it have already been
        // transferred.
        if (index >= clusters.size()) return DOS_GENERAL_FAILURE;
        uint32_t within = static_cast<uint32_t>(at % cluster_bytes);
        // A piece ends at the cluster's edge, because the next cluster may lie anywhere on the
        // disk. With clusters of 1024, 100 bytes at 1000 go as 24 in the first cluster and 76 in
        // the second.
        uint32_t piece = std::min(count - done, cluster_bytes - within);
        uint64_t offset = volume.cluster_offset(clusters[index]) + within;
        int result;
        if (read_into != nullptr) {
            result = volume.read(offset, read_into + done, piece);
        } else if (write_from != nullptr) {
            result = volume.write(offset, write_from + done, piece);
        } else {
            zeros.assign(piece, 0);
            result = volume.write(offset, zeros.data(), piece);
        }
        if (result != DOS_OK) return result;
        done += piece;
    }
    return DOS_OK;
}

// Writes count bytes (zeros when data is null) at a position of the file, the file grown to
// take them as far as the disk has room; done tells how many went in.
int write_at(Volume& volume, Directory& holder, Entry& entry, uint32_t position,
             const uint8_t* data, uint32_t count, uint32_t& done) {
    done = 0;
    std::vector<uint16_t> clusters;
    if (int result = chain_of(volume, entry, clusters)) return result;
    uint64_t cluster_bytes = volume.cluster_bytes();
    uint64_t end = static_cast<uint64_t>(position) + count;
    // Rounded up, in 64 bits so the sum cannot wrap. With clusters of 512, 1300 bytes from
    // position 0 need 3; if only 2 can be had, end drops to 1024 and done reports 1024.
    uint64_t needed = (end + cluster_bytes - 1) / cluster_bytes;
    if (needed > clusters.size()) {
        uint64_t extra = std::min<uint64_t>(needed - clusters.size(), volume.free_clusters());
        std::vector<uint16_t> added;
        if (extra > 0) {
            volume.allocate(static_cast<size_t>(extra), added);
            // An empty file has no last cluster to link from, so its entry takes the first new
            // one. The entry's slot gets it further down, after the data is written.
            if (clusters.empty()) {
                entry.cluster = added[0];
            } else {
                volume.set_fat_entry(clusters.back(), added[0]);
            }
            clusters.insert(clusters.end(), added.begin(), added.end());
            for (uint16_t cluster : added) {
                // New clusters are cleared so that bytes of a deleted file do not remain past the
                // end of the data.
                std::vector<uint8_t> zeros(volume.cluster_bytes(), 0);
                if (int result =
                        volume.write(volume.cluster_offset(cluster), zeros.data(), zeros.size()))
                    return result;
            }
        }
        end = std::min<uint64_t>(end, clusters.size() * cluster_bytes);
    }
    // Returning here skips flush_fat and leaves the slot alone, so clusters linked above do not
    // reach the disk.
    if (end <= position) return DOS_OK;  // the disk is full
    // A gap between the old end and the position reads as zeros.
    uint64_t old_end_in_chain = std::min<uint64_t>(entry.size, clusters.size() * cluster_bytes);
    // With a size of 100 and a write at 600, the 500 bytes from 100 to 599 are zeroed first; the
    // old last cluster may hold leftovers there.
    if (position > old_end_in_chain)
        if (int result = transfer(volume, clusters, old_end_in_chain, nullptr, nullptr,
                                  static_cast<uint32_t>(position - old_end_in_chain)))
            return result;
    uint32_t fitting = static_cast<uint32_t>(end - position);
    if (int result = transfer(volume, clusters, position, nullptr, data, fitting)) return result;
    if (int result = volume.flush_fat()) return result;
    done = fitting;
    uint8_t* slot = holder.slot(entry.index);
    // Writing inside the file does not shorten it: 50 bytes at 200 in a file of 1000 leave the
    // size at 1000.
    entry.size = std::max<uint32_t>(entry.size, position + fitting);
    set_entry_cluster(slot, entry.cluster);
    set_entry_size(slot, entry.size);
    return DOS_OK;
}

// The file's end put at a position: clusters past it freed, or zeros added up to it.
int set_end(Volume& volume, Directory& holder, Entry& entry, uint32_t position) {
    // Growing leaves save_directory to the caller, while shrinking below does it itself. On a full
    // disk the file grows as far as it can and the result is still DOS_OK.
    if (position >= entry.size) {
        uint32_t done = 0;
        int result =
            write_at(volume, holder, entry, entry.size, nullptr, position - entry.size, done);
        return result;
    }
    std::vector<uint16_t> clusters;
    if (int result = chain_of(volume, entry, clusters)) return result;
    // Clusters still needed, rounded up: with 1024 bytes each, an end at 1025 keeps 2 and an end
    // at 0 keeps none, which also clears the entry's first cluster.
    size_t keep = static_cast<size_t>(
        (static_cast<uint64_t>(position) + volume.cluster_bytes() - 1) / volume.cluster_bytes());
    entry.size = position;
    if (keep == 0) entry.cluster = 0;
    set_entry_cluster(holder.slot(entry.index), entry.cluster);
    set_entry_size(holder.slot(entry.index), entry.size);
    // The shorter size is on disk before the FAT gives up the tail, so the entry never counts on
    // clusters already freed.
    if (int result = save_directory(volume, holder)) return result;
    // The last kept cluster must end the chain, or it would still lead into the freed ones.
    if (keep > 0 && keep < clusters.size()) volume.set_fat_entry(clusters[keep - 1], END_OF_CHAIN);
    if (keep < clusters.size())
        volume.free_clusters_of(std::vector<uint16_t>(clusters.begin() + keep, clusters.end()));
    return volume.flush_fat();
}

// Changes the entry in memory only; it reaches the disk with the caller's save_directory.
void mark_written(Directory& holder, const Entry& entry) {
    uint8_t* slot = holder.slot(entry.index);
    uint16_t date, time;
    stamp_now(date, time);
    set_entry_stamp(slot, date, time);
    slot[11] |= ATTR_ARCHIVE;
}

int give_handle(int drive, const Place& place, size_t slot, int access, int& handle) {
    handle = take_image_handle(access);
    if (handle < 0) return DOS_TOO_MANY_OPEN_FILES;
    ImageFile& file = image_file(handle);
    // Clears what an earlier use of this handle left, which also puts the position at 0.
    file = ImageFile();
    file.drive = drive;
    file.image = drive_image_path(drive);
    file.holder = place.holder.cluster;
    file.slot = slot;
    std::memcpy(file.name, place.holder.slot(slot), 11);
    return DOS_OK;
}

}  // namespace

int image_open(const char* path, int access, int& handle) {
    Volume volume;
    Place place;
    if (int result = open_and_locate(path, volume, place)) return result;
    if (!place.exists || (place.entry.attribute & ATTR_VOLUME)) return DOS_FILE_NOT_FOUND;
    if (place.is_directory()) return DOS_ACCESS_DENIED;
    // A read-only file can be opened for reading and nothing else.
    if (access != OPEN_READ && (place.entry.attribute & ATTR_READ_ONLY)) return DOS_ACCESS_DENIED;
    return give_handle(place.drive, place, place.entry.index, access, handle);
}

int image_create(const char* path, uint8_t attributes, int& handle) {
    int drive = path_drive(path);
    Volume volume;
    if (int result = open_drive(drive, true, volume)) return result;
    if (int result = volume.check_structure()) return result;
    Place place;
    if (int result = locate(volume, drive, path, place)) return result;
    // Directory and volume bits from the caller are dropped and archive is always set: 0x13
    // becomes 0x23.
    uint8_t attribute = static_cast<uint8_t>(
        (attributes & (ATTR_READ_ONLY | ATTR_HIDDEN | ATTR_SYSTEM)) | ATTR_ARCHIVE);
    uint16_t date, time;
    stamp_now(date, time);
    if (place.exists) {
        if (place.is_directory() || (place.entry.attribute & (ATTR_VOLUME | ATTR_READ_ONLY)))
            return DOS_ACCESS_DENIED;
        // Checked before the file is emptied, so that running out of handles does not cost the old
        // contents.
        if (!free_handle_left()) return DOS_TOO_MANY_OPEN_FILES;
        if (int result = set_end(volume, place.holder, place.entry, 0)) return result;
        uint8_t* slot = place.holder.slot(place.entry.index);
        slot[11] = attribute;
        set_entry_stamp(slot, date, time);
        // set_end has already saved the directory with size 0; this second save carries the new
        // attribute and stamp.
        if (int result = save_directory(volume, place.holder)) return result;
        return give_handle(drive, place, place.entry.index, OPEN_READ_WRITE, handle);
    }
    std::vector<Entry> entries = list_entries(place.holder);
    std::string name;
    if (!short_name_for(place.name, entries, name)) return DOS_PATH_NOT_FOUND;
    if (!free_handle_left()) return DOS_TOO_MANY_OPEN_FILES;
    uint8_t entry[ENTRY_BYTES];
    // A new file starts with cluster 0 and size 0, and gets its first cluster from the first write
    // that has data.
    fill_entry(entry, name, attribute, 0, 0, date, time);
    size_t slot = 0;
    if (int result = add_entry(volume, place.holder, place.name, entry, slot)) return result;
    if (int result = volume.flush_fat()) return result;
    if (int result = save_directory(volume, place.holder)) return result;
    // The handle can write even when the new file is read-only, since image_write does not look at
    // that bit.
    return give_handle(drive, place, slot, OPEN_READ_WRITE, handle);
}

void image_close(int handle) {
    // Nothing is left to write at closing, because each image_write saves the FAT and the
    // directory itself.
    image_file(handle) = ImageFile();
}

int image_read(int handle, void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    ImageFile& file = image_file(handle);
    Volume volume;
    Directory holder;
    Entry entry;
    if (int result = open_entry(file, false, volume, holder, entry)) return result;
    // Reading at or past the end succeeds with done at 0. It also keeps the subtraction below from
    // wrapping: at 900 in a file of 1000, a request for 200 becomes 100.
    if (file.position >= entry.size || count == 0) return DOS_OK;
    uint32_t wanted = std::min(count, entry.size - file.position);
    std::vector<uint16_t> clusters;
    if (int result = chain_of(volume, entry, clusters)) return result;
    if (int result = transfer(volume, clusters, file.position, static_cast<uint8_t*>(buffer),
                              nullptr, wanted))
        return result;
    done = wanted;
    file.position += wanted;
    return DOS_OK;
}

int image_write(int handle, const void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    ImageFile& file = image_file(handle);
    Volume volume;
    Directory holder;
    Entry entry;
    if (int result = open_entry(file, true, volume, holder, entry)) return result;
    // A write of no bytes puts the file's end at the position, cutting the file or filling it up
    // with zeros.
    if (count == 0) {
        if (int result = set_end(volume, holder, entry, file.position)) return result;
    } else {
        // A file of FAT12 never passes 4 GB, the largest position DOS can name.
        uint32_t room = UINT32_MAX - file.position;
        if (int result = write_at(volume, holder, entry, file.position,
                                  static_cast<const uint8_t*>(buffer), std::min(count, room), done))
            return result;
        // The position moves by what went in, not by what was asked, so it stays right on a full
        // disk.
        file.position += done;
    }
    mark_written(holder, entry);
    return save_directory(volume, holder);
}

int image_seek(int handle, int64_t offset, int whence, int64_t& position) {
    ImageFile& file = image_file(handle);
    int64_t base = file.position;
    if (whence == SEEK_FROM_START) {
        base = 0;
    } else if (whence == SEEK_FROM_END) {
        Volume volume;
        Directory holder;
        Entry entry;
        // The size is read from the disk at this moment, so a seek from the end can fail where the
        // other two cannot.
        if (int result = open_entry(file, false, volume, holder, entry)) return result;
        base = entry.size;
    } else if (whence != SEEK_FROM_CURRENT) {
        return DOS_INVALID_FUNCTION;
    }
    int64_t target = base + offset;
    // A position past the end is allowed, and a later write fills the gap. From position 10 an
    // offset of -20 gives -10, which is refused with the old position kept.
    if (target < 0 || target > static_cast<int64_t>(UINT32_MAX)) return DOS_INVALID_FUNCTION;
    file.position = static_cast<uint32_t>(target);
    position = target;
    return DOS_OK;
}

}  // namespace pc::dos_detail
