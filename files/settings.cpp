#include "files/settings.h"

#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "filemgr/directory_model.h"
#include "filemgr/paths.h"
#include "files/ini.h"
#include "files/json_writer.h"
#include "files/picture_library.h"
#include "gfx/palette.h"

Settings settings;
ShellState shell_state;
ProgramFiles program_files;

namespace {

constexpr size_t LONGEST_FILE_NAME = 12;  // of the shell's files: ov-list$.tmp

constexpr WindowPlace DEFAULT_TREE_WINDOW = {20, 5, 40, 20, 2, 7};
constexpr WindowPlace DEFAULT_ICON_WINDOW = {15, 7, 50, ICON_DIALOG_HEIGHT, 6, 7};

// "C:" and the current directory of the current drive, joined with one backslash.
void current_drive_and_directory(char* out, int size) {
    char drive[3] = {static_cast<char>('A' + dos_current_disk()), ':', '\0'};
    char directory[DOS_PATH_MAX + 1] = "";
    if (dos_get_current_directory(0, directory) != DOS_OK) directory[0] = '\0';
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
    reset_directory_model();
}

void reset_shell_state() {
    std::memset(&shell_state, 0, sizeof shell_state);
    std::memset(&program_files, 0, sizeof program_files);
    shell_state.event_source = EVENT_KEYBOARD;
    shell_state.pointer_tool = TOOL_NORMAL;
}

void reset_files_state() {
    set_default_settings();
    reset_shell_state();
    picture_library = PictureLibrary{};
    std::memset(last_file_error, 0, sizeof last_file_error);
}

bool set_program_directory(const char* argument0) {
    char* out = shell_state.program_directory;
    out[0] = '\0';
    const char* rest = argument0;
    char letter = static_cast<char>('A' + dos_current_disk());
    if (rest[0] != '\0' && rest[1] == ':') {
        letter = static_cast<char>(rest[0] & ~0x20);
        rest += 2;
    }
    const char* name = rest;
    for (const char* p = rest; *p != '\0'; ++p)
        if (is_separator(*p)) name = p + 1;
    const size_t directory_length = static_cast<size_t>(name - rest);

    char directory[DOS_PATH_MAX + 1] = "";
    if (directory_length == 0 && dos_get_current_directory(letter - 'A' + 1, directory) != DOS_OK)
        directory[0] = '\0';
    // "X:" and the directory (its separator at the end dropped unless it is the root), then one
    // backslash, the longest of the shell's file names and the NUL must fit.
    const size_t length = 2 + (directory_length > 1   ? directory_length - 1
                               : directory_length > 0 ? 1
                                                      : 1 + std::strlen(directory));
    if (length + 1 + LONGEST_FILE_NAME + 1 > static_cast<size_t>(SHELL_PATH_SIZE)) return false;

    const char drive[3] = {letter, ':', '\0'};
    copy_setting(out, SHELL_PATH_SIZE, drive);
    if (directory_length == 0) {
        join_path(out, SHELL_PATH_SIZE, directory);
    } else {
        std::memcpy(out + 2, rest, directory_length);
        out[2 + directory_length] = '\0';
    }
    strip_trailing_slash(out);
    return true;
}

ProgramDirectory find_program_directory(const char* argument0) {
    // Room for the DOS form of any host path (4,096 bytes at most, an alias at most twice as
    // long as its name); the program directory itself is held to SHELL_PATH_SIZE below.
    char path[3 * 4096];
    const bool on_a_drive = dos_program_path(argument0, path, sizeof path) == DOS_OK;
    if (!set_program_directory(on_a_drive ? path : "")) return PROGRAM_DIRECTORY_TOO_LONG;
    return on_a_drive ? PROGRAM_DIRECTORY_FOUND : PROGRAM_DIRECTORY_STAND_IN;
}

void read_start_directory() {
    current_drive_and_directory(shell_state.start_directory, SETTING_TEXT_SIZE);
    shell_state.start_drive = shell_state.start_directory[0];
}

void build_program_files(ProgramDirectory found) {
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
        copy_setting(f.path, SHELL_PATH_SIZE, shell_state.program_directory);
        join_path(f.path, SHELL_PATH_SIZE, f.name);
    }
    if (found != PROGRAM_DIRECTORY_FOUND) program_files.batch[0] = '\0';
}

int read_command_line(int argc, const char* const* argv) {
    shell_state.reload_mode = argc > 1 && equals_ignoring_case(argv[1], "/RELOAD");
    struct Argument {
        int index;
        char* path;
    };
    for (const Argument& a : {Argument{2, program_files.ini}, Argument{3, program_files.library}}) {
        if (argc <= a.index || argv[a.index][0] == '\0') continue;
        if (std::strlen(argv[a.index]) >= static_cast<size_t>(SHELL_PATH_SIZE)) return a.index;
        copy_setting(a.path, SHELL_PATH_SIZE, argv[a.index]);
    }
    return 0;
}

namespace {

void window(std::string& json, const char* name, const WindowPlace& w) {
    const int values[] = {w.left, w.top, w.width, w.height, w.title_colour, w.interior_colour};
    json_numbers(json, name, values, 6);
}

}  // namespace

void append_settings_json(std::string& json) {
    if (!json.empty() && json.back() != '{' && json.back() != ',') json += ',';
    const Settings& s = settings;
    append_json_string(json, "settings");
    json += ":{";
    json_number(json, "self_reloading", s.self_reloading);
    json_number(json, "graphics_mode", s.graphics_mode);
    json_number(json, "animated_icons", s.animated_icons);
    json_number(json, "sound_on", s.sound_on);
    json_number(json, "prompt_copy", s.prompt_copy);
    json_number(json, "prompt_delete", s.prompt_delete);
    json_number(json, "anim_delay", s.anim_delay);
    json_number(json, "font_choice", colour_scheme.font_choice);
    json_number(json, "bar_design", s.bar_design);
    json_text(json, "archiver", s.archiver);
    json_text(json, "unarchiver", s.unarchiver);
    json_text(json, "disk_copier", s.disk_copier);
    json_text(json, "disk_options", s.disk_options);
    json_text(json, "custom_extension", s.custom_extension);
    json_numbers(json, "colours", colour_scheme.items, COLOUR_ITEM_COUNT);
    const pc::Rgb6& rgb = colour_scheme.desktop_rgb;
    const int desktop[] = {rgb.r, rgb.g, rgb.b};
    json_numbers(json, "desktop_rgb", desktop, 3);
    json_number(json, "list_title_colour", s.list_title_colour);
    json_number(json, "clock_colour", s.clock_colour);
    json_numbers(json, "kept_colours", s.kept_colours, 2);
    json_number(json, "dos_title_colour", s.dos_title_colour);
    const ScanFilters& f = directory_model.filters;
    const int mask[] = {f.exe, f.com, f.bat, f.zip, f.any, f.dir};
    json_numbers(json, "mask", mask, 6);
    const PanelIndicators& p = directory_model.indicators;
    const int lamps[] = {p.text_view, p.sort_by_name, p.long_lines, p.show_icons, p.show_files};
    json_numbers(json, "indicators", lamps, 5);
    window(json, "tree_window", s.tree_window);
    window(json, "icon_window", s.icon_window);
    json_member(json, "type_descriptions");
    json += '[';
    for (int i = 1; i < TYPE_DESCRIPTION_COUNT; ++i) {
        if (s.type_descriptions[i][0] == '\0') continue;
        if (json.back() != '[') json += ',';
        append_json_string(json, s.type_descriptions[i]);
    }
    json += "]},";

    const ShellState& st = shell_state;
    append_json_string(json, "state");
    json += ":{";
    json_boolean(json, "reload_mode", st.reload_mode);
    json_text(json, "program_directory", st.program_directory);
    json_text(json, "start_directory", st.start_directory);
    const char drive[2] = {st.start_drive, '\0'};
    json_text(json, "start_drive", drive);
    json_text(json, "current_path", st.current_path);
    json_text(json, "selected_name", st.selected_name);
    json_boolean(json, "typed_argument", st.typed_argument);
    json_text(json, "command_line", st.command_line);
    json_number(json, "event_source", st.event_source);
    json_number(json, "menu_icon_index", st.menu_icon_index);
    json_number(json, "pointer_tool", st.pointer_tool);
    json_boolean(json, "drag_active", st.drag_active);
    json_number(json, "drag_source", st.drag_source);
    int drops = st.drop_count < 0                ? 0
                : st.drop_count > DROP_LIST_SIZE ? DROP_LIST_SIZE
                                                 : st.drop_count;
    json_numbers(json, "drop_list", st.drop_list, drops);
    json_boolean(json, "tree_kept", st.tree_kept);
    json_boolean(json, "reopen_icon_dialog", st.reopen_icon_dialog);
    json_boolean(json, "ini_loaded", st.ini_loaded);
    json_boolean(json, "library_loaded", st.library_loaded);
    json += "},";

    append_json_string(json, "files");
    json += ":{";
    json_text(json, "ini", program_files.ini);
    json_text(json, "applications", program_files.applications);
    json_text(json, "library", program_files.library);
    json_text(json, "help", program_files.help);
    json_text(json, "list", program_files.list);
    json_text(json, "batch", program_files.batch);
    json += '}';
}
