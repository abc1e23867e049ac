// The process entry point: the platform's options, the drive map, the front end, then the
// DOS session that starts the program with the rest of the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/dos_host.h"
#include "platform/entry/options.h"
#include "platform/headless/script_runner.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/session.h"

namespace {

// Default map, then drives.map in the program directory, then the drive options in order.
bool set_up_drives(const pc::PlatformOptions& options, const char* argv0) {
    pc::drive_map_default();
    const std::string map = pc::program_drive_map_path(argv0);
    std::error_code ec;
    if (!map.empty() && std::filesystem::exists(map, ec)) {
        int bad = pc::drive_map_load_file(map);
        if (bad < 0) {
            std::fprintf(stderr, "%s: cannot read: %s\n", map.c_str(), std::strerror(errno));
            return false;
        }
        if (bad != 0) {
            std::fprintf(stderr, "%s:%d: not a drive mapping (X: DIR)\n", map.c_str(), bad);
            return false;
        }
    }
    for (const pc::DriveOption& option : options.drives) {
        if (!pc::drive_map_set_kind(option.drive, option.kind, option.path)) {
            std::fprintf(stderr, "ov: cannot map %c: to %s\n", 'A' + option.drive,
                         option.path.c_str());
            return false;
        }
    }
    return true;
}

// An installed program's own directory, made and filled for the user, and reachable on a
// drive: the shell reads and writes its files there through DOS.
bool set_up_program_directory(const char* argv0) {
    const pc::ProgramPlace place = pc::program_place(argv0);
    std::string error;
    if (!pc::prepare_program_directory(place, error)) {
        std::fprintf(stderr, "ov: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool program_directory_on_a_drive(const char* argv0) {
    const pc::ProgramPlace place = pc::program_place(argv0);
    if (place.shipped.empty()) return true;
    static char dos_path[3 * 4096 + 1];
    if (pc::dos_program_directory(argv0, dos_path, sizeof dos_path) == pc::DOS_OK) return true;
    std::fprintf(stderr,
                 "ov: no mapped drive holds the program directory %s; map a drive to it or to a "
                 "directory above it in %s\n",
                 place.directory.c_str(), pc::program_drive_map_path(argv0).c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    pc::PlatformOptions options;
    std::string error;
    if (!pc::parse_platform_options(argc, argv, options, error)) {
        std::fprintf(stderr, "ov: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("Usage: ov [options] [/RELOAD [OV.INI OV.DAT]]\n%s",
                    pc::platform_options_help());
        return 0;
    }
    if (options.version) {
        std::printf("ov (Orvane) %s\n", OV_VERSION);
        return 0;
    }
    if (!set_up_program_directory(argv[0])) return 1;
    if (!set_up_drives(options, argv[0]) || !program_directory_on_a_drive(argv[0])) return 2;

    pc::SessionOptions session;
    for (char* arg : options.program_args)
        session.args.emplace_back(arg);
    session.program = shell_main;
    session.cwd_file = options.cwd_file;

    if (options.headless) {
        pc::ScriptRunner runner;
        if (options.script.empty())
            runner.load_empty();
        else if (!runner.load(options.script))
            return 2;
        pc::set_front_end(&runner);
        // Virtual time drives the clock, from the host's time unless --time names a moment.
        pc::start_clock_at(options.time_set ? options.start_time : std::time(nullptr));
        int status = pc::run_session(session);
        pc::set_front_end(nullptr);
        runner.finish();
        return status;
    }

    pc::SdlFrontEnd window;
    pc::WindowOptions window_options;
    window_options.scale = options.scale;
    window_options.fullscreen = options.fullscreen;
    window_options.gpu = options.gpu;
    if (!window.open(window_options, error)) {
        std::fprintf(stderr, "ov: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    pc::set_front_end(&window);
    if (options.time_set) pc::start_clock_at(options.start_time);
    int status = pc::run_session(session);
    pc::set_front_end(nullptr);
    return status;
}
