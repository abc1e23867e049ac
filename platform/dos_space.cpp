// Free space as DOS reports it, and the host's texts for DOS error codes.
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

namespace {

// Turns the host's 64-bit byte counts into the four 16-bit numbers of a DOS free space answer.
// Both queries hand drives and paths on disk images to the image code and ask one replaceable
// source about the rest. The query by drive then scales the answer through disk_space_figures,
// while the query by path gives the bytes unscaled. The error texts at the end share no state with
// this.
constexpr uint64_t MOST_CLUSTERS = 0xFFFF;
constexpr uint64_t LARGEST_FACTOR = 0x8000;  // largest power of two a 16-bit field holds

bool statvfs_source(const std::string& host_dir, uint64_t& free_bytes, uint64_t& total_bytes) {
    struct statvfs figures;
    if (statvfs(host_dir.c_str(), &figures) != 0) return false;
    // Block counts are in units of f_frsize; f_bsize stands in where the file system leaves that
    // at zero.
    uint64_t unit = figures.f_frsize != 0 ? figures.f_frsize : figures.f_bsize;
    // f_bavail leaves out the blocks kept for the superuser, so the figure is what an ordinary
    // process can fill.
    free_bytes = static_cast<uint64_t>(figures.f_bavail) * unit;
    total_bytes = static_cast<uint64_t>(figures.f_blocks) * unit;
    return true;
}

DiskSpaceSource& space_source() {
    static DiskSpaceSource source = statvfs_source;
    return source;
}

}  // namespace

// Doubles the cluster until the total fits in 16 bits. For 1 GiB, 32 sectors of 512 bytes still
// give 65536 clusters, one too many, so the result is 64 sectors and 32768 clusters; 100 MiB free
// is then 3200 clusters.
DiskSpaceFigures disk_space_figures(uint64_t free_bytes, uint64_t total_bytes) {
    if (free_bytes > total_bytes) total_bytes = free_bytes;
    uint64_t sectors = 1, sector_bytes = 512;
    // Sectors per cluster grow first, then the sector size. With both at 0x8000 a cluster is 1 GiB
    // and the loop gives up, so totals from 64 TiB on are capped below.
    while (total_bytes / (sectors * sector_bytes) > MOST_CLUSTERS) {
        if (sectors < LARGEST_FACTOR)
            sectors *= 2;
        else if (sector_bytes < LARGEST_FACTOR)
            sector_bytes *= 2;
        else
            break;
    }
    uint64_t cluster = sectors * sector_bytes;
    auto clusters = [cluster](uint64_t bytes) {
        uint64_t count = bytes / cluster;
        // Capped before the cast, which would turn 65536 clusters into 0.
        return static_cast<uint16_t>(count > MOST_CLUSTERS ? MOST_CLUSTERS : count);
    };
    return {static_cast<uint16_t>(sectors), clusters(free_bytes),
            static_cast<uint16_t>(sector_bytes), clusters(total_bytes)};
}

void set_disk_space_source(DiskSpaceSource source) {
    space_source() = source != nullptr ? source : statvfs_source;
}

int dos_free_space(int drive, uint16_t& sectors_per_cluster, uint16_t& free_clusters,
                   uint16_t& bytes_per_sector, uint16_t& total_clusters) {
    // Cleared first, so that a drive that is not ready leaves zeros and no stale figures.
    sectors_per_cluster = free_clusters = bytes_per_sector = total_clusters = 0;
    // Drive 0 is the current one and 1 is A:, while the drive map counts A: as 0.
    int index = drive == 0 ? dos_current_disk() : drive - 1;
    int ready = drive_ready(index);
    if (ready != DOS_OK) return ready;
    if (drive_is_image(index))
        return image_free_space(index, sectors_per_cluster, free_clusters, bytes_per_sector,
                                total_clusters);
    uint64_t free_bytes = 0, total_bytes = 0;
    if (!space_source()(drive_host_root(index), free_bytes, total_bytes))
        return DOS_DRIVE_NOT_READY;
    DiskSpaceFigures figures = disk_space_figures(free_bytes, total_bytes);
    sectors_per_cluster = figures.sectors_per_cluster;
    free_clusters = figures.free_clusters;
    bytes_per_sector = figures.bytes_per_sector;
    total_clusters = figures.total_clusters;
    return DOS_OK;
}

int dos_free_space_at(const char* path, uint64_t& free_bytes, uint64_t& total_bytes) {
    free_bytes = total_bytes = 0;
    if (path == nullptr) return DOS_PATH_NOT_FOUND;
    if (on_image(path)) return image_free_space_at(path, free_bytes, total_bytes);
    // Cut the path back, one name at a time, to the first part that can be resolved.
    std::string text = path;
    Target target;
    int result;
    while ((result = resolve(text.c_str(), target)) == DOS_PATH_NOT_FOUND) {
        size_t end = text.find_last_not_of("\\/");
        // Nothing is left to cut: only separators, or a bare drive such as "C:\". Without this the
        // loop would not end.
        if (end == std::string::npos || (end < 2 && text[1] == ':')) return result;
        size_t separator = text.find_last_of("\\/:", end);
        // The separator stays: "C:\NEW\SUB" becomes "C:\NEW\", then "C:\", and "C:NEW" becomes
        // "C:". A lone name becomes the empty string.
        text = separator == std::string::npos ? std::string() : text.substr(0, separator + 1);
    }
    if (result != DOS_OK) return result;
    // A name that resolves but does not exist yet is measured by the directory that would hold it.
    std::string host = target.exists ? target.path() : target.dir_path();
    if (!space_source()(host, free_bytes, total_bytes)) return DOS_DRIVE_NOT_READY;
    return DOS_OK;
}

// Goes through errno values to borrow the host's wording. The result may sit in strerror's own
// buffer, so use or copy it before the next call.
const char* dos_error_text(int code) {
    int err;
    switch (code) {
        case DOS_OK:
            err = 0;
            break;
        case DOS_FILE_NOT_FOUND:
        case DOS_PATH_NOT_FOUND:
        case DOS_NO_MORE_FILES:
            err = ENOENT;
            break;
        case DOS_TOO_MANY_OPEN_FILES:
            err = EMFILE;
            break;
        case DOS_ACCESS_DENIED:
            err = EACCES;
            break;
        case DOS_INVALID_HANDLE:
            err = EBADF;
            break;
        case DOS_INVALID_DRIVE:
            err = ENODEV;
            break;
        case DOS_CURRENT_DIRECTORY:
            err = EBUSY;
            break;
        case DOS_NOT_SAME_DEVICE:
            err = EXDEV;
            break;
        case DOS_WRITE_PROTECTED:
            err = EROFS;
            break;
        case DOS_DRIVE_NOT_READY:
            err = ENOMEDIUM;
            break;
        case DOS_FILE_EXISTS:
            err = EEXIST;
            break;
        case DOS_GENERAL_FAILURE:
            err = EIO;
            break;
        case DOS_DISK_FULL:
            err = ENOSPC;
            break;
        case DOS_SAME_FILE:
            return "File cannot be copied onto itself";
        default:  // invalid function, invalid access code and any other
            err = EINVAL;
            break;
    }
    return std::strerror(err);
}

}  // namespace pc
