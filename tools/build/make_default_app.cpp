// Writes the OV.APP that ships beside the shell, through the shell's own writer: a first icon
// bar of the built-in tools and the calendar. An OV.APP already there is the user's and is
// left as it is.
#include <cstdio>

#include "files/applications.h"
#include "files/ini.h"
#include "files/settings.h"
#include "platform/dos_host.h"
#include "tools/build/output_drive.h"

namespace {

struct DefaultIcon {
    const char* title;
    int16_t picture;  // a fitting slot of the shipped OV.DAT
    const char* program;
};

const DefaultIcon DEFAULT_ICONS[] = {
    {"Help", 10, "HELP"},
    {"Date & Time", 36, "CLOCK"},
    {"Tree", 14, "TREE"},
    {"Find", 25, "WHERE_IS"},
    {"Setup", 24, "SETUP"},
    {"DOS prompt", 31, "DOS"},
    {"Calendar", 44, "DOS moiscope"},
};

constexpr const char* OUTPUT_PATH = "Z:\\OV.APP";

}  // namespace

int main(int argc, char** argv) {
    if (int code = map_output_drive(argc, argv)) return code;
    uint8_t attributes = 0;
    if (pc::dos_get_attributes(OUTPUT_PATH, attributes) == pc::DOS_OK) return 0;

    set_default_settings();
    reset_icon_bar();
    for (const DefaultIcon& d : DEFAULT_ICONS) {
        IconRecord& icon = icon_bar.slot[icon_bar.count++];
        copy_setting(icon.title, ICON_TITLE_SIZE, d.title);
        icon.picture = d.picture;
        icon.cycles = 1;
        icon.return_flag = 1;
        icon.pause_flag = 0;
        copy_setting(icon.program, ICON_PROGRAM_SIZE, d.program);
    }
    copy_setting(program_files.applications, SETTING_TEXT_SIZE, OUTPUT_PATH);
    if (write_applications() != 1) {
        std::fprintf(stderr, "%s: %s\n", argv[0], last_file_error);
        return 1;
    }
    return 0;
}
