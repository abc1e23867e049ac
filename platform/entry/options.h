// The platform's own command-line options, taken out before the program sees its arguments.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "platform/dos_host.h"

namespace pc {

struct DriveOption {
    int drive;  // 0 = A
    DriveKind kind;
    std::string path;  // host directory, or image file
    bool operator==(const DriveOption&) const = default;
};

struct PlatformOptions {
    bool headless = false;
    std::string script;               // implies headless
    std::vector<DriveOption> drives;  // in the order given
    int scale = 0;                    // 0: chosen from the display
    bool fullscreen = false;
    bool gpu = false;  // --renderer=gpu
    bool help = false;
    bool version = false;
    bool time_set = false;  // --time: the real-time clock starts at start_time
    time_t start_time = 0;
    std::string cwd_file;  // gets the last DOS directory's host path when the session ends
    std::vector<char*> program_args;  // argv[0] and every argument that is not ours
};

// Returns false with a message for an option that is unknown or malformed.
bool parse_platform_options(int argc, char** argv, PlatformOptions& out, std::string& error);

const char* platform_options_help();

}  // namespace pc
