// The drive map as options of a companion program: the session hands its whole map, each
// drive's current directory and the current drive to the programs it starts, and they read
// them back before their own arguments.
#include <cctype>
#include <cstring>

#include "platform/dos_internal.h"

namespace pc {

using namespace dos_detail;

namespace {

std::string letter_of(int drive) {
    return std::string(1, static_cast<char>('A' + drive)) + ":";
}

// "X:" at the start of a value: the drive, else -1.
int value_drive(const std::string& value) {
    if (value.size() < 2 || value[1] != ':' || !std::isalpha(static_cast<unsigned char>(value[0])))
        return -1;
    return std::toupper(static_cast<unsigned char>(value[0])) - 'A';
}

struct OptionName {
    const char* name;
    bool takes_value;
};

constexpr OptionName OPTION_NAMES[] = {
    {"--clear-drives", false}, {"--drive", true}, {"--floppy", true},
    {"--image", true},         {"--cd", true},    {"--current", true}};

void apply_option(const std::string& name, const std::string& value, std::string& error) {
    if (name == "--clear-drives") {
        drive_map_clear();
        return;
    }
    int drive = value_drive(value);
    if (name == "--cd" || name == "--current") {
        if (drive < 0 || !drive_mapped(drive)) {
            error = name + " needs a mapped drive letter, not '" + value + "'";
            return;
        }
        // A directory that went meanwhile leaves the drive at the directory it has.
        if (name == "--cd")
            dos_set_current_directory(value.c_str());
        else
            dos_select_disk(drive);
        return;
    }
    if (drive < 0 || value.size() < 4 || value[2] != '=') {
        error = name + " needs X:=PATH, not '" + value + "'";
        return;
    }
    std::string path = value.substr(3);
    if (name == "--drive" && path == "-") {
        dos_state().drives[drive] = DriveState();
        return;
    }
    DriveKind kind = name == "--floppy"  ? DriveKind::FLOPPY
                     : name == "--image" ? DriveKind::IMAGE
                                         : DriveKind::DIRECTORY;
    if (!drive_map_set_kind(drive, kind, path))
        error = name + " is for A: and B: only, not '" + value + "'";
}

}  // namespace

std::vector<std::string> drive_map_arguments() {
    std::vector<std::string> out{"--clear-drives"};
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        if (!drive_mapped(drive)) continue;
        const DriveState& state = dos_state().drives[drive];
        const char* name = state.kind == DriveKind::IMAGE    ? "--image="
                           : state.kind == DriveKind::FLOPPY ? "--floppy="
                                                             : "--drive=";
        out.push_back(name + letter_of(drive) + "=" +
                      (state.kind == DriveKind::IMAGE ? state.image : state.root));
    }
    for (int drive = 0; drive < DRIVE_COUNT; ++drive) {
        char directory[DOS_PATH_MAX + 1];
        // Every drive, the root too: the program must not take one from its working directory.
        if (drive_ready(drive) != DOS_OK ||
            dos_get_current_directory(drive + 1, directory) != DOS_OK)
            continue;
        out.push_back("--cd=" + letter_of(drive) + "\\" + directory);
    }
    out.push_back("--current=" + letter_of(dos_current_disk()));
    return out;
}

bool drive_map_take_option(int argc, char** argv, int& i, std::string& error) {
    const char* argument = argv[i];
    for (const OptionName& option : OPTION_NAMES) {
        size_t length = std::strlen(option.name);
        if (std::strncmp(argument, option.name, length) != 0) continue;
        char after = argument[length];
        if (!option.takes_value) {
            if (after != '\0') continue;
            apply_option(option.name, "", error);
            return true;
        }
        std::string value;
        if (after == '=') {
            value = argument + length + 1;
        } else if (after == '\0') {
            if (i + 1 >= argc) {
                error = std::string(option.name) + " needs a value";
                return true;
            }
            value = argv[++i];
        } else {
            continue;
        }
        apply_option(option.name, value, error);
        return true;
    }
    return false;
}

}  // namespace pc
