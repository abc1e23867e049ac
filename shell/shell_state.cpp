#include "shell/shell_state.h"

#include <cstring>

#include "dos/dos.h"
#include "filemgr/paths.h"
#include "files/json_writer.h"

ShellState shell_state;

namespace {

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
        char directory[DOS_PATH_MAX + 1] = "";
        if (dos_get_current_directory(letter - 'A' + 1, directory) != DOS_OK) directory[0] = '\0';
        join_path(out, SETTING_TEXT_SIZE, directory);
    } else {
        concatenate(out, SETTING_TEXT_SIZE, out, parts.directory);
    }
    strip_trailing_slash(out);
}

int find_program_directory(const char* argument0) {
    char path[SETTING_TEXT_SIZE];
    int result = dos_program_path(argument0, path, sizeof path);
    set_program_directory(result == DOS_OK ? path : "");
    return result;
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

void append_shell_state_json(std::string& json) {
    const ShellState& st = shell_state;
    json_member(json, "state");
    json += '{';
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
    json += '}';
}
