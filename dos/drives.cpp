/*
 * Tests drives and measures their room, cutting 64-bit figures down to 32 bits. Measuring by drive
 * number fills the shared drive_space, while measuring by path returns a record of its own; both
 * pass the DOS result through note_dos_result, so a device failure is noted on the way.
 */
#include "dos/drives.h"

#include "dos/hooks.h"
#include "platform/dos_host.h"

static_assert(DRIVE_COUNT == pc::DRIVE_COUNT, "the shell's drives are the platform's");

DriveSpace drive_space;

namespace {

uint32_t clamp_32(uint64_t value) {
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

}  // namespace

int drive_exists(int drive) {
    if (drive < 0 || drive >= DRIVE_COUNT) return 0;
    if (drive < 2) return pc::bios_floppy_type(drive);
    int remembered = pc::dos_current_disk();
    // DOS keeps the old drive when it refuses the new one, so only reading the current drive back
    // shows whether the change took.
    pc::dos_select_disk(drive);
    int now = pc::dos_current_disk();
    pc::dos_select_disk(remembered);
    return now == drive ? 1 : 0;
}

void measure_free_space(int drive) {
    drive_space.free_bytes = 0;
    drive_space.total_kilobytes = 0;
    if (drive < 0 || drive >= DRIVE_COUNT) return;
    uint16_t sectors_per_cluster = 0, free_clusters = 0, bytes_per_sector = 0, total_clusters = 0;
    int result = note_dos_result(pc::dos_free_space(drive + 1, sectors_per_cluster, free_clusters,
                                                    bytes_per_sector, total_clusters));
    if (result != pc::DOS_OK) return;
    // 128 sectors of 512 bytes make 65536; times 65535 clusters that is 4294901760, just inside 32
    // bits, and larger clusters need the clamp.
    uint64_t cluster_bytes = uint64_t{sectors_per_cluster} * bytes_per_sector;
    drive_space.free_bytes = clamp_32(cluster_bytes * free_clusters);
    drive_space.total_kilobytes = clamp_32((cluster_bytes * total_clusters) >> 10);
}

DriveSpace measure_free_space_at(const char* dos_path) {
    uint64_t free_bytes = 0, total_bytes = 0;
    if (note_dos_result(pc::dos_free_space_at(dos_path, free_bytes, total_bytes)) != pc::DOS_OK)
        return DriveSpace{0, 0};
    // The shift comes before the clamp, so a disk of 8 GiB still gives 8388608 KB.
    return DriveSpace{clamp_32(free_bytes), clamp_32(total_bytes >> 10)};
}
