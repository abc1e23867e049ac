// A FAT12 disk image as the driver sees it during one call: the boot sector's figures, the
// first FAT in memory, sectors, cluster chains and directories, each checked against the image
// before it is used. Nothing outlives the call, so a disk rewritten meanwhile is read afresh.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_host.h"

namespace pc::fat12 {

constexpr uint32_t SECTOR_BYTES = 512;
constexpr size_t ENTRY_BYTES = 32;
constexpr uint16_t END_OF_CHAIN = 0xFFF;
constexpr uint16_t BAD_CLUSTER = 0xFF7;
constexpr uint32_t MOST_CLUSTERS = 4084;  // a disk with more is FAT16
constexpr uint8_t LONG_NAME_ATTRIBUTE = 0x0F;
constexpr uint8_t DELETED = 0xE5;

// The boot sector's figures and where the areas begin (in sectors).
struct Geometry {
    uint16_t sectors_per_cluster = 0;
    uint16_t reserved_sectors = 0;
    uint8_t fat_count = 0;
    uint16_t root_entries = 0;
    uint32_t total_sectors = 0;
    uint8_t media = 0;
    uint16_t sectors_per_fat = 0;
    uint32_t root_start = 0;
    uint32_t root_sectors = 0;
    uint32_t data_start = 0;
    uint32_t cluster_count = 0;  // data clusters, numbered from 2
};

// DOS_OK for a FAT12 boot sector whose figures hold together on an image of image_size
// bytes; DOS_DRIVE_NOT_READY when the image holds no FAT12 disk at all (too short, no jump at
// its start, another sector size or file system); DOS_GENERAL_FAILURE for a FAT12 boot sector
// that is damaged or promises more than the image holds.
int read_geometry(const uint8_t* boot_sector, uint64_t image_size, Geometry& geometry);

class Volume {
  public:
    Volume() = default;
    ~Volume();
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    // Opens the image (for writing too when asked: DOS_WRITE_PROTECTED when the host refuses)
    // and reads its boot sector and first FAT.
    int open(const std::string& image, bool writable);

    const Geometry& geometry() const { return geometry_; }
    uint32_t cluster_bytes() const { return geometry_.sectors_per_cluster * SECTOR_BYTES; }
    uint16_t last_cluster() const { return static_cast<uint16_t>(geometry_.cluster_count + 1); }
    bool valid_cluster(uint32_t cluster) const { return cluster >= 2 && cluster <= last_cluster(); }
    uint64_t cluster_offset(uint16_t cluster) const;

    // Bytes of the disk; DOS_GENERAL_FAILURE past its end or when the host cannot do it.
    int read(uint64_t offset, void* out, size_t size) const;
    int write(uint64_t offset, const void* data, size_t size);

    uint16_t fat_entry(uint16_t cluster) const;
    void set_fat_entry(uint16_t cluster, uint16_t value);
    // The clusters of a chain from its first, in order; DOS_GENERAL_FAILURE for a chain that
    // leaves the disk, runs into a free or bad cluster, or loops.
    int chain(uint16_t first, std::vector<uint16_t>& clusters) const;
    uint32_t free_clusters() const;
    // Takes count free clusters (lowest first) and links them into a chain of their own;
    // false, taking none, when fewer are free.
    bool allocate(size_t count, std::vector<uint16_t>& clusters);
    void free_clusters_of(const std::vector<uint16_t>& clusters);
    // Writes the FAT to every copy when it changed, so the copies stay equal.
    int flush_fat();
    // Every directory and chain of the disk: DOS_GENERAL_FAILURE when one is damaged, loops
    // or shares a cluster with another. Calls that change the disk ask this first, so a
    // damaged disk is never made worse.
    int check_structure() const;

  private:
    int fd_ = -1;
    uint64_t size_ = 0;
    Geometry geometry_;
    std::vector<uint8_t> fat_;
    bool fat_changed_ = false;
};

// A directory: the root's fixed sectors (cluster 0) or a subdirectory's chain, all its
// entries in memory.
struct Directory {
    uint16_t cluster = 0;
    std::vector<uint16_t> clusters;
    std::vector<uint8_t> bytes;
    size_t slots() const { return bytes.size() / ENTRY_BYTES; }
    uint8_t* slot(size_t index) { return bytes.data() + index * ENTRY_BYTES; }
    const uint8_t* slot(size_t index) const { return bytes.data() + index * ENTRY_BYTES; }
};

int load_directory(const Volume& volume, uint16_t cluster, Directory& directory);
int save_directory(Volume& volume, const Directory& directory);
// One more zeroed cluster for a subdirectory; DOS_ACCESS_DENIED for the root or a full disk.
int grow_directory(Volume& volume, Directory& directory);

// A live entry: a file, a directory, "." and "..", or the volume label.
struct Entry {
    size_t index = 0;  // its slot
    size_t first = 0;  // the first slot of its long name, index when it has none
    std::string name;  // 8.3 form, "NAME.EXT"
    std::string long_name;
    uint8_t attribute = 0;
    uint16_t time = 0, date = 0;
    uint16_t cluster = 0;
    uint32_t size = 0;
};

// The live entries in the order of the disk: deleted slots and long-name slots skipped, the
// walk ending at the first slot never used.
std::vector<Entry> list_entries(const Directory& directory);
// The entry a name stands for: its 8.3 name or its long name, in any case; never the label.
const Entry* find_name(const std::vector<Entry>& entries, const std::string& name);
// The 11 blank-padded bytes of an 8.3 name, and back.
void pack_name(const std::string& name, uint8_t out[11]);
std::string unpack_name(const uint8_t* raw);
// Writes a fresh short entry into its slot.
void fill_entry(uint8_t* slot, const std::string& name, uint8_t attribute, uint16_t cluster,
                uint32_t size, uint16_t date, uint16_t time);
void set_entry_cluster(uint8_t* slot, uint16_t cluster);
void set_entry_size(uint8_t* slot, uint32_t size);
void set_entry_stamp(uint8_t* slot, uint16_t date, uint16_t time);
// Marks an entry and its long-name slots deleted.
void delete_entry(Directory& directory, const Entry& entry);
// Puts an entry into free slots of a directory (grown when it has none), after the slots of
// its long name when the typed name is not the short name itself: the name finds the entry
// again and a copy off the disk gets it back. DOS_ACCESS_DENIED when a full root or disk has
// no room. index is the short entry's slot.
int add_entry(Volume& volume, Directory& directory, const std::string& typed,
              const uint8_t entry[ENTRY_BYTES], size_t& index);

// DOS paths on an image drive (dos_fat12_paths.cpp).

// The image of a drive opened for one call.
int open_drive(int drive, bool writable, Volume& volume);
int path_drive(const char* dos_path);  // the letter's drive, else the current one

// A DOS path found on the disk: the directory that holds it, loaded, and its entry there.
struct Place {
    int drive = 0;
    std::vector<std::string> dirs;  // 8.3 names from the root to the holding directory
    Directory holder;
    bool exists = false;
    bool is_root = false;  // the path names the root itself
    Entry entry;           // when it exists
    std::string name;      // the last component as typed, trailing dots dropped
    bool is_directory() const { return is_root || (exists && (entry.attribute & ATTR_DIRECTORY)); }
    std::vector<std::string> full() const;  // dirs and the entry's own name
};
// DOS_OK (the last component may be missing: exists is false), DOS_PATH_NOT_FOUND, or the
// failure of the disk.
int locate(const Volume& volume, int drive, const char* dos_path, Place& place);
// The path's drive opened for reading and the path located on it, as locate answers.
int open_and_locate(const char* dos_path, Volume& volume, Place& place);
// The directory a place names, loaded (the root, or the entry's chain).
int open_directory(const Volume& volume, const Place& place, Directory& directory);
// The drive's current directory, cut back to the part that is still on the disk.
std::vector<std::string> current_names(const Volume& volume, int drive);
// The 8.3 name a new entry gets for a typed name: the name itself when it is one, else an
// alias that no entry of the directory has. False for a name DOS cannot take.
bool short_name_for(const std::string& typed, const std::vector<Entry>& entries, std::string& name);
void stamp_now(uint16_t& date, uint16_t& time);

}  // namespace pc::fat12
