// FAT12 volumes on a host image file: the boot sector checked, the FAT read whole, chains and
// directories followed only as far as the image says they go.
#include "platform/dos_fat12_volume.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_host.h"
#include "platform/dos_internal.h"
#include "platform/utf8.h"

namespace pc::fat12 {

namespace {

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void put16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool power_of_two(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// ASCII letters only and independent of the locale, so bytes of UTF-8 or of a code page are
// compared as they are.
char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_folded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Turns the sum right by one bit, then adds the next of the 11 raw name bytes, modulo 256: a sum
// of 0x01 becomes 0x80 before the addition. Long-name slots carry this value, which ties them to
// their short entry.
uint8_t short_name_checksum(const uint8_t* raw) {
    uint8_t sum = 0;
    for (int i = 0; i < 11; ++i)
        sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + raw[i]);
    return sum;
}

// Five units, then six, then two. The gaps hold the attribute, type and checksum bytes (11 to 13)
// and the cluster field (26 and 27).
constexpr int LONG_NAME_OFFSETS[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

// The 13 UTF-16 units of one long-name slot, in their order.
void long_name_units(const uint8_t* slot, uint16_t units[13]) {
    for (int i = 0; i < 13; ++i)
        units[i] = u16(slot + LONG_NAME_OFFSETS[i]);
}

}  // namespace

// Tells two kinds of refusal apart: DOS_DRIVE_NOT_READY for something that is not a FAT12 disk,
// DOS_GENERAL_FAILURE for one whose figures don't hold together. The size test comes before any
// byte of s is read, so a short file may pass an unfilled buffer.
int read_geometry(const uint8_t* s, uint64_t image_size, Geometry& g) {
    g = Geometry();
    if (image_size < SECTOR_BYTES) return DOS_DRIVE_NOT_READY;
    bool jump = (s[0] == 0xEB && s[2] == 0x90) || s[0] == 0xE9;
    if (!jump || u16(s + 11) != SECTOR_BYTES) return DOS_DRIVE_NOT_READY;
    g.sectors_per_cluster = s[13];
    g.reserved_sectors = u16(s + 14);
    g.fat_count = s[16];
    g.root_entries = u16(s + 17);
    // The 16-bit sector count is used when set; 0 there means the 32-bit field at 32 holds it.
    g.total_sectors = u16(s + 19) != 0 ? u16(s + 19) : u32(s + 32);
    g.media = s[21];
    g.sectors_per_fat = u16(s + 22);
    if (g.sectors_per_fat == 0) return DOS_DRIVE_NOT_READY;  // FAT32 keeps it elsewhere
    // The power-of-two test also turns away 0, which the division for cluster_count below depends
    // on.
    if (!power_of_two(g.sectors_per_cluster) || g.reserved_sectors == 0 || g.fat_count == 0 ||
        g.fat_count > 4 || g.root_entries == 0 || g.total_sectors == 0)
        return DOS_GENERAL_FAILURE;
    g.root_start = g.reserved_sectors + static_cast<uint32_t>(g.fat_count) * g.sectors_per_fat;
    // Rounded up, so a root directory that ends inside a sector still keeps that whole sector. For
    // 224 entries: (7168 + 511) / 512 = 14.
    g.root_sectors = (g.root_entries * ENTRY_BYTES + SECTOR_BYTES - 1) / SECTOR_BYTES;
    g.data_start = g.root_start + g.root_sectors;
    // Must come before the subtraction below, which is unsigned and would wrap to a huge cluster
    // count.
    if (g.data_start >= g.total_sectors) return DOS_GENERAL_FAILURE;
    g.cluster_count = (g.total_sectors - g.data_start) / g.sectors_per_cluster;
    if (g.cluster_count > MOST_CLUSTERS) return DOS_DRIVE_NOT_READY;
    if (g.cluster_count == 0) return DOS_GENERAL_FAILURE;
    // Every cluster needs its 12 bits in the FAT, and the disk must be all there.
    uint32_t last = g.cluster_count + 1;
    // The last entry is read as two bytes starting at last + last / 2. With 2847 clusters, last is
    // 2848 and 2848 + 1424 + 2 = 4274 bytes, which fit in 9 sectors (4608). fat_entry and
    // set_fat_entry have no bounds check and rely on this.
    if (last + last / 2 + 2 > static_cast<uint32_t>(g.sectors_per_fat) * SECTOR_BYTES)
        return DOS_GENERAL_FAILURE;
    if (static_cast<uint64_t>(g.total_sectors) * SECTOR_BYTES > image_size)
        return DOS_GENERAL_FAILURE;
    return DOS_OK;
}

// Closes the descriptor also when open got it and then failed on the content, so callers need no
// cleanup on an error.
Volume::~Volume() {
    if (fd_ >= 0) ::close(fd_);
}

// Opens the image, checks its figures and reads the FAT into memory. Each Volume is meant for one
// open, since the descriptor is released in the destructor and not here.
int Volume::open(const std::string& image, bool writable) {
    fd_ = ::open(image.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EISDIR) return DOS_DRIVE_NOT_READY;
        // Only a writable open reports write protection; the same errors on a read-only open count
        // as no disk in the drive.
        if (writable && (errno == EACCES || errno == EPERM || errno == EROFS))
            return DOS_WRITE_PROTECTED;
        return errno == EIO ? DOS_GENERAL_FAILURE : DOS_DRIVE_NOT_READY;
    }
    struct stat st;
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return DOS_DRIVE_NOT_READY;
    size_ = static_cast<uint64_t>(st.st_size);
    uint8_t boot[SECTOR_BYTES];
    // A file shorter than a sector skips the read, and read_geometry then refuses it by its size
    // without looking at boot.
    if (size_ >= SECTOR_BYTES && read(0, boot, sizeof boot) != DOS_OK) return DOS_GENERAL_FAILURE;
    int result = read_geometry(boot, size_, geometry_);
    if (result != DOS_OK) return result;
    fat_.resize(static_cast<size_t>(geometry_.sectors_per_fat) * SECTOR_BYTES);
    // Loads the first FAT copy only. Lookups and changes work on this copy in memory, and
    // flush_fat writes it over every copy on the disk.
    return read(static_cast<uint64_t>(geometry_.reserved_sectors) * SECTOR_BYTES, fat_.data(),
                fat_.size());
}

// Data clusters are numbered from 2, so cluster 2 lies at data_start. With data_start 33 and one
// sector per cluster, cluster 5 is at sector 36, byte 18432. The caller must pass a valid cluster.
uint64_t Volume::cluster_offset(uint16_t cluster) const {
    return (geometry_.data_start +
            static_cast<uint64_t>(cluster - 2) * geometry_.sectors_per_cluster) *
           SECTOR_BYTES;
}

int Volume::read(uint64_t offset, void* out, size_t size) const {
    // Compares by subtraction, after offset is known to be within size_, so no sum can overflow.
    if (offset > size_ || size > size_ - offset) return DOS_GENERAL_FAILURE;
    uint8_t* p = static_cast<uint8_t*>(out);
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(fd_, p + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 bytes means the file has become shorter than the size noted at open; it
        // counts as a failure, and retrying would never end.
        if (got <= 0) return DOS_GENERAL_FAILURE;
        done += static_cast<size_t>(got);
    }
    return DOS_OK;
}

int Volume::write(uint64_t offset, const void* data, size_t size) {
    // A write must lie wholly inside the image as it was opened, so writing never makes the file
    // longer.
    if (offset > size_ || size > size_ - offset) return DOS_GENERAL_FAILURE;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t put = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        // pwrite gives EBADF on a descriptor opened read-only, which is how a write to a volume
        // opened without writable shows itself.
        if (put < 0 && errno == EBADF) return DOS_WRITE_PROTECTED;
        if (put <= 0) return DOS_GENERAL_FAILURE;
        done += static_cast<size_t>(put);
    }
    return DOS_OK;
}

// Two 12-bit entries share three bytes. Cluster 2 starts at byte 3 and takes the low 12 bits of
// bytes 3 and 4; cluster 3 starts at byte 4 and takes the high 12 bits of bytes 4 and 5.
uint16_t Volume::fat_entry(uint16_t cluster) const {
    size_t at = cluster + cluster / 2;
    uint16_t pair = u16(fat_.data() + at);
    return cluster & 1 ? static_cast<uint16_t>(pair >> 4) : static_cast<uint16_t>(pair & 0xFFF);
}

void Volume::set_fat_entry(uint16_t cluster, uint16_t value) {
    size_t at = cluster + cluster / 2;
    uint16_t pair = u16(fat_.data() + at);
    // The four bits that belong to the neighbouring entry are kept. Setting cluster 3 to 0xFFF
    // over the pair 0x0005 gives 0xFFF5, and the 5 still belongs to cluster 2.
    if (cluster & 1)
        pair = static_cast<uint16_t>((pair & 0x000F) | (value << 4));
    else
        pair = static_cast<uint16_t>((pair & 0xF000) | (value & 0xFFF));
    put16(fat_.data() + at, pair);
    // The change is in memory only until flush_fat is called.
    fat_changed_ = true;
}

// Collects the clusters of a chain in order. On a failure, clusters holds the part followed so far
// and is not to be used.
int Volume::chain(uint16_t first, std::vector<uint16_t>& clusters) const {
    clusters.clear();
    uint16_t cluster = first;
    while (true) {
        // A chain can't be longer than the disk has clusters, so one that runs in a circle ends
        // here instead of going on forever.
        if (!valid_cluster(cluster) || clusters.size() >= geometry_.cluster_count)
            return DOS_GENERAL_FAILURE;
        clusters.push_back(cluster);
        uint16_t next = fat_entry(cluster);
        if (next >= 0xFF8) return DOS_OK;
        cluster = next;  // free (0), reserved (1), bad and out-of-range values fail above
    }
}

uint32_t Volume::free_clusters() const {
    uint32_t count = 0;
    for (uint32_t cluster = 2; cluster <= last_cluster(); ++cluster)
        if (fat_entry(static_cast<uint16_t>(cluster)) == 0) ++count;
    return count;
}

// All or nothing: the free clusters are collected first, lowest number first, and the FAT is
// touched only when there are enough. A count of 0 succeeds with an empty list.
bool Volume::allocate(size_t count, std::vector<uint16_t>& clusters) {
    clusters.clear();
    for (uint32_t cluster = 2; cluster <= last_cluster() && clusters.size() < count; ++cluster)
        if (fat_entry(static_cast<uint16_t>(cluster)) == 0)
            clusters.push_back(static_cast<uint16_t>(cluster));
    if (clusters.size() < count) {
        clusters.clear();
        return false;
    }
    // Links each cluster to the next. For 5, 7 and 8: entry 5 gets 7, entry 7 gets 8, entry 8 gets
    // the end mark.
    for (size_t i = 0; i < clusters.size(); ++i)
        set_fat_entry(clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : END_OF_CHAIN);
    return true;
}

// Needs the whole chain gathered beforehand, because clearing an entry also erases the link to the
// one after it.
void Volume::free_clusters_of(const std::vector<uint16_t>& clusters) {
    for (uint16_t cluster : clusters)
        set_fat_entry(cluster, 0);
}

int Volume::flush_fat() {
    if (!fat_changed_) return DOS_OK;
    for (uint8_t copy = 0; copy < geometry_.fat_count; ++copy) {
        uint64_t at =
            (geometry_.reserved_sectors + static_cast<uint64_t>(copy) * geometry_.sectors_per_fat) *
            SECTOR_BYTES;
        if (int result = write(at, fat_.data(), fat_.size())) return result;
    }
    // Cleared only after each copy is written, so a flush that failed can be tried again.
    fat_changed_ = false;
    return DOS_OK;
}

// Walks the tree from the root and checks that every chain can be followed, that no cluster
// belongs to two owners, and that each file has enough clusters for its size. It changes nothing.
int Volume::check_structure() const {
    // Indexed by cluster number, which starts at 2, hence two more places than there are clusters.
    std::vector<bool> used(geometry_.cluster_count + 2, false);
    auto claim = [&used](const std::vector<uint16_t>& clusters) {
        for (uint16_t cluster : clusters) {
            if (used[cluster]) return false;
            used[cluster] = true;
        }
        return true;
    };
    // Directories still to visit, by first cluster; 0 is the root. A stack in place of recursion,
    // so deep nesting on the disk doesn't use up the call stack.
    std::vector<uint16_t> pending{0};
    while (!pending.empty()) {
        Directory directory;
        if (int result = load_directory(*this, pending.back(), directory)) return result;
        pending.pop_back();
        // This also ends the walk when a directory contains itself or one above it: at the second
        // visit its clusters are already claimed. The root lies outside the clusters and claims
        // none.
        if (directory.cluster != 0 && !claim(directory.clusters)) return DOS_GENERAL_FAILURE;
        for (const Entry& entry : list_entries(directory)) {
            // "." and ".." point to directories already on the way down and would look like doubly
            // used clusters.
            if (entry.name == "." || entry.name == ".." || (entry.attribute & ATTR_VOLUME))
                continue;
            if (entry.attribute & ATTR_DIRECTORY) {
                if (!valid_cluster(entry.cluster)) return DOS_GENERAL_FAILURE;
                pending.push_back(entry.cluster);
                continue;
            }
            // An empty file owns no cluster, so 0 is right only together with size 0.
            if (entry.cluster == 0) {
                if (entry.size != 0) return DOS_GENERAL_FAILURE;
                continue;
            }
            std::vector<uint16_t> clusters;
            if (int result = chain(entry.cluster, clusters)) return result;
            // Only too few clusters is an error; a chain longer than the size needs is accepted.
            // With 1024-byte clusters, a file of 1500 bytes needs at least two.
            if (static_cast<uint64_t>(clusters.size()) * cluster_bytes() < entry.size ||
                !claim(clusters))
                return DOS_GENERAL_FAILURE;
        }
    }
    return DOS_OK;
}

// Reads a whole directory into one block of bytes, so slots can be counted straight through
// however its clusters are scattered. Cluster 0 means the root, which has a fixed place and size
// and no chain.
int load_directory(const Volume& volume, uint16_t cluster, Directory& directory) {
    directory = Directory();
    directory.cluster = cluster;
    const Geometry& g = volume.geometry();
    if (cluster == 0) {
        directory.bytes.resize(static_cast<size_t>(g.root_entries) * ENTRY_BYTES);
        return volume.read(static_cast<uint64_t>(g.root_start) * SECTOR_BYTES,
                           directory.bytes.data(), directory.bytes.size());
    }
    if (int result = volume.chain(cluster, directory.clusters)) return result;
    directory.bytes.resize(directory.clusters.size() * volume.cluster_bytes());
    for (size_t i = 0; i < directory.clusters.size(); ++i) {
        if (int result = volume.read(volume.cluster_offset(directory.clusters[i]),
                                     directory.bytes.data() + i * volume.cluster_bytes(),
                                     volume.cluster_bytes()))
            return result;
    }
    return DOS_OK;
}

// Writes the bytes back to the clusters noted at loading, in the same order. Clusters added by
// grow_directory are linked on the disk only once flush_fat has run too.
int save_directory(Volume& volume, const Directory& directory) {
    const Geometry& g = volume.geometry();
    if (directory.cluster == 0)
        return volume.write(static_cast<uint64_t>(g.root_start) * SECTOR_BYTES,
                            directory.bytes.data(), directory.bytes.size());
    for (size_t i = 0; i < directory.clusters.size(); ++i) {
        if (int result = volume.write(volume.cluster_offset(directory.clusters[i]),
                                      directory.bytes.data() + i * volume.cluster_bytes(),
                                      volume.cluster_bytes()))
            return result;
    }
    return DOS_OK;
}

// Adds one zeroed cluster to a subdirectory, in memory only. The root can't grow, and neither can
// anything on a full disk: both give DOS_ACCESS_DENIED. The resize may move the bytes, so slot
// pointers taken earlier must not be used afterwards.
int grow_directory(Volume& volume, Directory& directory) {
    if (directory.cluster == 0) return DOS_ACCESS_DENIED;
    std::vector<uint16_t> added;
    if (!volume.allocate(1, added)) return DOS_ACCESS_DENIED;
    // allocate has already marked the new cluster as the end of a chain, so linking the old last
    // one to it is enough.
    volume.set_fat_entry(directory.clusters.back(), added[0]);
    directory.clusters.push_back(added[0]);
    directory.bytes.resize(directory.bytes.size() + volume.cluster_bytes(), 0);
    return DOS_OK;
}

// Decodes the slots up to the first never used one, volume labels included. A long name is
// attached only when its slots are complete, in order, directly before the short entry and carry
// its checksum; otherwise the entry has its 8.3 name alone and first equals index.
std::vector<Entry> list_entries(const Directory& directory) {
    std::vector<Entry> entries;
    // The long name being gathered: its slots come last part first, each numbered.
    std::vector<std::vector<uint16_t>> parts;
    size_t long_first = 0;
    int expected = 0;
    uint8_t checksum = 0;
    for (size_t index = 0; index < directory.slots(); ++index) {
        const uint8_t* slot = directory.slot(index);
        // A first byte of 0 marks the end: slots after it may hold old bytes and are not looked
        // at.
        if (slot[0] == 0) break;
        if (slot[0] == DELETED) {
            parts.clear();
            continue;
        }
        if (slot[11] == LONG_NAME_ATTRIBUTE) {
            int number = slot[0] & 0x1F;
            // Bit 0x40 marks the last part of the name, which is stored first, so it starts a new
            // gathering and drops any unfinished one.
            if ((slot[0] & 0x40) && number != 0) {
                parts.assign(1, {});
                long_first = index;
                checksum = slot[13];
            } else if (parts.empty() || number != expected || slot[13] != checksum) {
                parts.clear();
                continue;
            } else {
                parts.emplace_back();
            }
            uint16_t units[13];
            long_name_units(slot, units);
            parts.back().assign(units, units + 13);
            // Counts down to 0, the sign that part 1 has been seen. A name in two parts has slots
            // numbered 0x42 and 0x01, leaving expected at 1 and then 0.
            expected = number - 1;
            continue;
        }
        Entry entry;
        entry.index = entry.first = index;
        entry.name = unpack_name(slot);
        entry.attribute = slot[11];
        entry.time = u16(slot + 22);
        entry.date = u16(slot + 24);
        entry.cluster = u16(slot + 26);
        entry.size = u32(slot + 28);
        // With the long slots at 4 and 5, long_first + 2 = 6 must be the short entry's own index.
        // The checksum catches a short entry rewritten without its long name.
        if (!parts.empty() && expected == 0 && long_first + parts.size() == index &&
            short_name_checksum(slot) == checksum) {
            // Covers the long-name slots too, so delete_entry removes them with the short entry.
            entry.first = long_first;
            // Gathered last part first, so read from the back. A 0 ends the name and 0xFFFF fills
            // the rest of its slot.
            for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
                for (uint16_t unit : *part) {
                    if (unit == 0 || unit == 0xFFFF) break;
                    append_utf8(entry.long_name, unit >= 0xD800 && unit < 0xE000 ? u'?' : unit);
                }
            }
        }
        parts.clear();
        entries.push_back(entry);
    }
    return entries;
}

// Looks through all 8.3 names before any long name, so a short match wins wherever it stands.
// Wildcards and volume labels never match. The result points into entries and lasts no longer than
// that vector.
const Entry* find_name(const std::vector<Entry>& entries, const std::string& name) {
    if (name.empty() || name.find_first_of("*?") != std::string::npos) return nullptr;
    std::string key = name;
    // Trailing dots don't count, so "README." finds README. The two dot entries are exempt, since
    // stripping would leave nothing of them.
    if (key != "." && key != "..") {
        size_t last = key.find_last_not_of('.');
        if (last == std::string::npos) return nullptr;
        key.resize(last + 1);
    }
    for (const Entry& entry : entries)
        if (!(entry.attribute & ATTR_VOLUME) && same_folded(entry.name, key)) return &entry;
    for (const Entry& entry : entries)
        if (!(entry.attribute & ATTR_VOLUME) && !entry.long_name.empty() &&
            same_folded(entry.long_name, key))
            return &entry;
    return nullptr;
}

// Spreads "README.TXT" over a padded field: "README  " and then "TXT". Longer parts are cut at 8
// and 3, and case is left alone, so the caller must pass a finished 8.3 name.
void pack_name(const std::string& name, uint8_t out[11]) {
    std::memset(out, ' ', 11);
    if (name == "." || name == "..") {
        std::memcpy(out, name.data(), name.size());
        return;
    }
    size_t dot = name.find('.');
    std::string base = name.substr(0, std::min<size_t>(dot, 8));
    std::memcpy(out, base.data(), base.size());
    if (dot != std::string::npos) {
        std::string extension = name.substr(dot + 1, 3);
        std::memcpy(out + 8, extension.data(), extension.size());
    }
    // A name that really begins with the deleted mark is stored with 0x05 there, or its slot would
    // read as deleted; unpack_name turns it back.
    if (out[0] == DELETED) out[0] = 0x05;
}

std::string unpack_name(const uint8_t* raw) {
    std::string base(reinterpret_cast<const char*>(raw), 8);
    std::string extension(reinterpret_cast<const char*>(raw + 8), 3);
    if (static_cast<uint8_t>(base[0]) == 0x05) base[0] = static_cast<char>(DELETED);
    // For a field of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
    // string is erased.
    base.erase(base.find_last_not_of(' ') + 1);
    extension.erase(extension.find_last_not_of(' ') + 1);
    return extension.empty() ? base : base + "." + extension;
}

// Builds a complete short entry from a cleared slot, with the one stamp used for all its dates.
// The slot may be a separate buffer, as add_entry expects.
void fill_entry(uint8_t* slot, const std::string& name, uint8_t attribute, uint16_t cluster,
                uint32_t size, uint16_t date, uint16_t time) {
    std::memset(slot, 0, ENTRY_BYTES);
    pack_name(name, slot);
    slot[11] = attribute;
    put16(slot + 14, time);  // made
    put16(slot + 16, date);
    put16(slot + 18, date);  // last read
    set_entry_stamp(slot, date, time);
    set_entry_cluster(slot, cluster);
    set_entry_size(slot, size);
}

void set_entry_cluster(uint8_t* slot, uint16_t cluster) {
    put16(slot + 26, cluster);
}

void set_entry_size(uint8_t* slot, uint32_t size) {
    put32(slot + 28, size);
}

void set_entry_stamp(uint8_t* slot, uint16_t date, uint16_t time) {
    put16(slot + 22, time);
    put16(slot + 24, date);
}

// Marks the long-name slots along with the short one, so none is left without its entry. The
// clusters stay allocated and the directory is not saved here.
void delete_entry(Directory& directory, const Entry& entry) {
    for (size_t index = entry.first; index <= entry.index; ++index)
        directory.slot(index)[0] = DELETED;
}

namespace {

// The UTF-16 units of a UTF-8 name, characters beyond 16 bits and broken bytes as "_".
std::vector<uint16_t> utf16_units(const std::string& text) {
    std::vector<uint16_t> units;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The length follows from the lead byte's top bits; 0 stands for a stray continuation byte
        // or a lead of four bytes and more.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
        uint32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        bool whole = length != 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            // Each following byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            value = (value << 6) | (next & 0x3F);
        }
        units.push_back(whole ? static_cast<uint16_t>(value) : u'_');
        // A bad byte is skipped alone, so a character of four bytes turns into four "_".
        i += whole ? length : 1;
    }
    return units;
}

// A run of count free slots (deleted, or past the last one used), the directory grown when
// it has none.
int free_run(Volume& volume, Directory& directory, size_t count, size_t& first) {
    while (true) {
        size_t run = 0;
        for (size_t index = 0; index < directory.slots(); ++index) {
            uint8_t mark = directory.slot(index)[0];
            if (mark == 0) {
                // Slots past the first never used one count as free; the one after the run
                // keeps marking the end, so nothing left behind there is taken for an entry.
                if (directory.slots() - (index - run) >= count) {
                    // The run begins with the deleted slots just before the end mark. With 16
                    // slots, the mark at 14, one deleted slot before it and a count of 3: 16 - 13
                    // = 3 is enough, and first is 13.
                    first = index - run;
                    if (first + count < directory.slots()) directory.slot(first + count)[0] = 0;
                    return DOS_OK;
                }
                break;
            }
            // A live entry breaks the run, since a long name and its short entry must lie in
            // consecutive slots.
            run = mark == DELETED ? run + 1 : 0;
            if (run == count) {
                first = index + 1 - count;
                return DOS_OK;
            }
        }
        // Searches again from the start after growing, so free slots at the old end join the new
        // cluster's. The loop ends when the run fits or growing fails.
        if (int result = grow_directory(volume, directory)) return result;
    }
}

}  // namespace

// Puts a finished short entry into the directory, preceded by long-name slots when the typed name
// needs them, and gives back the short entry's index. Directory and FAT change in memory only. The
// entry must not point into directory.bytes, which may move when the directory grows.
int add_entry(Volume& volume, Directory& directory, const std::string& typed,
              const uint8_t entry[ENTRY_BYTES], size_t& index) {
    std::string stored = unpack_name(entry);
    std::string plain;
    // No long name is needed when the typed name, brought to plain 8.3 form, is just what the
    // entry stores.
    bool long_name = !(dos_detail::plain_dos_name(typed, plain) && plain == stored);
    std::vector<uint16_t> units = long_name ? utf16_units(typed) : std::vector<uint16_t>();
    if (units.size() > 255) units.clear();  // too long for a long name: the alias alone
    // Rounded up to whole slots: 13 units need one, 14 need two, and none gives 0, so only the
    // short entry is written.
    size_t parts = (units.size() + 12) / 13;
    size_t first = 0;
    if (int result = free_run(volume, directory, parts + 1, first)) return result;
    uint8_t checksum = short_name_checksum(entry);
    for (size_t part = 0; part < parts; ++part) {
        // The last part comes first, marked as the last.
        size_t number = parts - part;
        // Taken after free_run, when the directory no longer grows and its bytes stay where they
        // are.
        uint8_t* slot = directory.slot(first + part);
        std::memset(slot, 0, ENTRY_BYTES);
        slot[0] = static_cast<uint8_t>(number | (part == 0 ? 0x40 : 0));
        slot[11] = LONG_NAME_ATTRIBUTE;
        slot[13] = checksum;
        for (int i = 0; i < 13; ++i) {
            size_t at = (number - 1) * 13 + static_cast<size_t>(i);
            // One 0 follows the name and 0xFFFF fills the rest. With 20 units, the second part
            // holds units 13 to 19, a 0 and five fillers; a name of exactly 13 units fills its
            // slot and has no 0.
            uint16_t unit = at < units.size() ? units[at] : at == units.size() ? 0 : 0xFFFF;
            put16(slot + LONG_NAME_OFFSETS[i], unit);
        }
    }
    // The short entry comes right after part 1, where list_entries looks for it when it joins the
    // two.
    index = first + parts;
    std::memcpy(directory.slot(index), entry, ENTRY_BYTES);
    return DOS_OK;
}

}  // namespace pc::fat12
