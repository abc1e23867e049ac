// The tools that write a shipped file through the shell's own writers put it on drive Z:,
// mapped to the output directory their command line names.
#pragma once
#include <cstdio>

#include "platform/dos_host.h"

constexpr int OUTPUT_DRIVE = 25;  // Z:

// 0 with Z: mapped to the one argument and no other drive, else the exit code, said on stderr.
inline int map_output_drive(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    pc::drive_map_clear();
    if (!pc::drive_map_set(OUTPUT_DRIVE, argv[1])) {
        std::fprintf(stderr, "%s: cannot use directory %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
