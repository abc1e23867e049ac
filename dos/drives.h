// Drive checks and free space.
#pragma once
#include <cstdint>

constexpr int DRIVE_COUNT = 26;  // A: to Z:, the platform's letters (dos/drives.cpp checks)

struct DriveSpace {
    uint32_t free_bytes;       // free space of the drive last measured
    uint32_t total_kilobytes;  // its capacity, rounded down to whole kilobytes
    bool operator==(const DriveSpace&) const = default;
};

extern DriveSpace drive_space;

// Drive 0 = A. For A: and B: the floppy type (0 = no drive); for the others 1 when DOS accepts
// the drive as current, else 0. The current drive is left as it was.
int drive_exists(int drive);

// Sets free_bytes and total_kilobytes for the drive, computed in 64 bits and clamped to what
// 32 bits hold; both are 0 for a drive that does not exist or is not ready.
void measure_free_space(int drive);

// The free space and capacity of the host file system that holds a DOS path (a destination),
// or its nearest existing parent while the path does not exist yet, in 64 bits clamped to
// what 32 bits hold; both 0 when it cannot be measured. drive_space stays as it was.
DriveSpace measure_free_space_at(const char* dos_path);
