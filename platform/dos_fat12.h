// FAT12 floppy disks for the companion programs: the three layouts that format writes and the
// driver reads, what an image file holds, a fresh system area, and host files replaced in one
// step, so that an image is always either the old disk or the whole new one.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

struct FloppyLayout {
    const char* size;  // as format's /f: names it: "720", "1.44", "2.88"
    uint32_t total_sectors;
    uint8_t sectors_per_cluster;
    uint16_t root_entries;
    uint8_t media;
    uint16_t sectors_per_fat;
    uint16_t sectors_per_track;
    uint64_t bytes() const { return static_cast<uint64_t>(total_sectors) * 512; }
};

// nullptr for a size that is not one of the three.
const FloppyLayout* floppy_layout_named(const std::string& size);
const FloppyLayout* floppy_layout_of_bytes(uint64_t bytes);

struct ImageState {
    bool exists = false;   // something is at the path
    bool regular = false;  // and it is a regular file
    uint64_t file_bytes = 0;
    // DOS_OK: a FAT12 disk of disk_bytes; DOS_DRIVE_NOT_READY: no disk (missing, empty, not
    // FAT12); DOS_GENERAL_FAILURE: a FAT12 boot sector that is damaged or passes the file.
    int status = 0;
    uint64_t disk_bytes = 0;
};
ImageState image_state(const std::string& host_path);

// Puts the boot sector, both FATs and an empty root of a fresh disk at the start of `disk`,
// which becomes exactly the layout's size; what lies past the system area is kept (zeros
// where the old bytes end).
void write_system_area(const FloppyLayout& layout, uint32_t serial, std::string& disk);

// A host file replaced in one step, as dos_replace_file replaces one: the bytes go to a new
// file beside it, flushed to disk and then renamed over it (a link is followed, so the link
// stays). A file without write permission is not replaced (EACCES). On any failure nothing is
// left behind and the old file is as it was. 0, or the host's error number.
int replace_host_file(const std::string& path, const std::string& bytes);
// The file's first `limit` bytes (all of a shorter one). 0, or the host's error number.
int read_host_file(const std::string& path, uint64_t limit, std::string& bytes);

}  // namespace pc
