#include "files/settings.h"

#include <cstring>

#include "dos/dos.h"
#include "filemgr/paths.h"
#include "gfx/palette.h"

Settings settings;
ShellState shell_state;
ProgramFiles program_files;

namespace {

constexpr WindowPlace DEFAULT_TREE_WINDOW = {20, 5, 40, 20, 2, 7};
constexpr WindowPlace DEFAULT_ICON_WINDOW = {15, 7, 50, ICON_DIALOG_HEIGHT, 6, 7};

// "C:" and the current directory of the current drive, joined with one backslash.
void current_drive_and_directory(char* out, int size) {
    char drive[3] = {static_cast<char>('A' + dos_current_disk()), ':', '\0'};
    char directory[pc::DOS_PATH_MAX + 1] = "";
    if (dos_get_current_directory(0, directory) != pc::DOS_OK) directory[0] = '\0';
    copy_setting(out, size, drive);
    join_path(out, static_cast<size_t>(size), directory);
}

bool equals_ignoring_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
        char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

}  // namespace

void copy_setting(char* out, int size, const char* text) {
    if (size <= 0) return;
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

void set_default_settings() {
    std::memset(&settings, 0, sizeof settings);
    settings.self_reloading = 0;
    settings.graphics_mode = GRAPHICS_MODE;
    settings.animated_icons = 1;
    settings.sound_on = 0;
    settings.prompt_copy = 1;
    settings.prompt_delete = 1;
    settings.anim_delay = 0;
    settings.bar_design = 0;
    copy_setting(settings.archiver, SETTING_TEXT_SIZE, "pkzip");
    copy_setting(settings.unarchiver, SETTING_TEXT_SIZE, "pkunzip -d");
    copy_setting(settings.disk_copier, SETTING_TEXT_SIZE, "Diskcopy");
    settings.disk_options[0] = '\0';
    copy_setting(settings.custom_extension, USER_EXTENSION_SIZE, "Zip");
    settings.list_title_colour = 6;
    settings.clock_colour = 3;
    settings.kept_colours[0] = 4;
    settings.kept_colours[1] = 7;
    settings.dos_title_colour = 4;
    settings.tree_window = DEFAULT_TREE_WINDOW;
    settings.icon_window = DEFAULT_ICON_WINDOW;
    set_default_colour_scheme();
}

void reset_shell_state() {
    std::memset(&shell_state, 0, sizeof shell_state);
    std::memset(&program_files, 0, sizeof program_files);
    shell_state.event_source = EVENT_KEYBOARD;
    shell_state.pointer_tool = TOOL_NORMAL;
}

void set_program_directory(const char* argument0) {
    PathParts parts;
    split_path(argument0, parts);
    char letter = parts.drive[0] != '\0' ? static_cast<char>(parts.drive[0] & ~0x20)
                                         : static_cast<char>('A' + dos_current_disk());
    char* out = shell_state.program_directory;
    const char drive[3] = {letter, ':', '\0'};
    copy_setting(out, SETTING_TEXT_SIZE, drive);
    if (parts.directory[0] == '\0') {
        char directory[pc::DOS_PATH_MAX + 1] = "";
        if (dos_get_current_directory(letter - 'A' + 1, directory) != pc::DOS_OK)
            directory[0] = '\0';
        join_path(out, SETTING_TEXT_SIZE, directory);
    } else {
        concatenate(out, SETTING_TEXT_SIZE, out, parts.directory);
    }
    strip_trailing_slash(out);
}

void read_start_directory() {
    current_drive_and_directory(shell_state.start_directory, SETTING_TEXT_SIZE);
    shell_state.start_drive = shell_state.start_directory[0];
}

void build_program_files() {
    struct File {
        char* path;
        const char* name;
    };
    const File files[] = {
        {program_files.help, "OV.DOC"},         {program_files.list, "ov-list$.tmp"},
        {program_files.library, "OV.DAT"},      {program_files.batch, "OV_TMP.BAT"},
        {program_files.applications, "OV.APP"}, {program_files.ini, "OV.INI"},
    };
    for (const File& f : files) {
        copy_setting(f.path, SETTING_TEXT_SIZE, shell_state.program_directory);
        join_path(f.path, SETTING_TEXT_SIZE, f.name);
    }
}

void read_command_line(int argc, const char* const* argv) {
    shell_state.reload_mode = argc > 1 && equals_ignoring_case(argv[1], "/RELOAD");
    if (argc > 2 && argv[2][0] != '\0') copy_setting(program_files.ini, SETTING_TEXT_SIZE, argv[2]);
    if (argc > 3 && argv[3][0] != '\0')
        copy_setting(program_files.library, SETTING_TEXT_SIZE, argv[3]);
}
