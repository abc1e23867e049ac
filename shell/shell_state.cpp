/*
 * Fills the shell's one global state record and the paths of its files at start, and writes the
 * record out as JSON. The steps depend on their order: the reset clears both, the program
 * directory is settled next, the file paths are built from it, and the command line may then
 * replace two of them. Paths are measured before they are stored, so one that is too long is
 * reported to the caller instead of being cut.
 */
#include "shell/shell_state.h"

#include <cstring>

#include "dos/dos.h"
#include "filemgr/paths.h"
#include "files/json_writer.h"

ShellState shell_state;

namespace {

constexpr size_t LONGEST_FILE_NAME = 12;  // of the shell's files: ov-list$.tmp

// "C:" and the current directory of the current drive, joined with one backslash.
void current_drive_and_directory(char* out, int size) {
    char drive[3] = {static_cast<char>('A' + dos_current_disk()), ':', '\0'};
    char directory[DOS_PATH_MAX + 1] = "";
    // Whatever a failed call left in the buffer is dropped, so the result names the drive without
    // a stale directory.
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
    // Equal only if both texts ended together: "/RELOADX" against "/RELOAD" leaves the loop at the
    // NUL and gives false.
    return *a == *b;
}

}  // namespace

void reset_shell_state() {
    std::memset(&shell_state, 0, sizeof shell_state);
    std::memset(&program_files, 0, sizeof program_files);
    shell_state.event_source = EVENT_KEYBOARD;
    shell_state.pointer_tool = TOOL_NORMAL;
    // Zero is a usable index, so "none" has to be -1, which the memset cannot give.
    shell_state.drop_target = -1;
    shell_state.highlighted = -1;
}

bool set_program_directory(const char* argument0) {
    char* out = shell_state.program_directory;
    out[0] = '\0';
    const char* rest = argument0;
    char letter = static_cast<char>('A' + dos_current_disk());
    if (rest[0] != '\0' && rest[1] == ':') {
        // Clearing bit 5 makes a lower-case letter upper case and leaves an upper-case one as it
        // is: 'c' (0x63) becomes 'C' (0x43).
        letter = static_cast<char>(rest[0] & ~0x20);
        rest += 2;
    }
    // The directory ends after the last separator. For "C:\OV\OV.EXE" rest is "\OV\OV.EXE" and
    // name points at "OV.EXE", so directory_length is 4, both backslashes counted. "C:OV.EXE"
    // gives 0, and the current directory is used.
    const char* name = rest;
    for (const char* p = rest; *p != '\0'; ++p)
        if (is_separator(*p)) name = p + 1;
    const size_t directory_length = static_cast<size_t>(name - rest);

    char directory[DOS_PATH_MAX + 1] = "";
    // Asks for the directory of the drive named in the argument, which need not be the current
    // drive; the call numbers drives from 1, so C is 3.
    if (directory_length == 0 && dos_get_current_directory(letter - 'A' + 1, directory) != DOS_OK)
        directory[0] = '\0';
    // "X:" and the directory (its separator at the end dropped unless it is the root), then one
    // backslash, the longest of the shell's file names and the NUL must fit.
    const size_t length = 2 + (directory_length > 1   ? directory_length - 1
                               : directory_length > 0 ? 1
                                                      : 1 + std::strlen(directory));
    // For "\OV\" length is 2 + 3 = 5, and 5 + 1 + 12 + 1 = 19 bytes must fit. The check also keeps
    // the memcpy below inside the buffer, since the separator still at the end and the NUL need
    // only two bytes beyond length.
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
    char path[3 * 4096 + 1];
    // One byte is held back from the call for the backslash that may be appended next. Without
    // that backslash "C:\OV" would be split into the root and a file named OV.
    const bool on_a_drive = dos_program_directory(argument0, path, sizeof path - 1) == DOS_OK;
    // As a path of a file in it, which is what the directory is taken from.
    if (on_a_drive && path[std::strlen(path) - 1] != '\\') std::strcat(path, "\\");
    if (!set_program_directory(on_a_drive ? path : "")) return PROGRAM_DIRECTORY_TOO_LONG;
    return on_a_drive ? PROGRAM_DIRECTORY_FOUND : PROGRAM_DIRECTORY_STAND_IN;
}

// quit_shell returns to this directory when it leaves to the start, so it has to be read before
// any step that can refuse the start.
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

// Must run after build_program_files, which would otherwise overwrite the paths taken here.
int read_command_line(int argc, const char* const* argv) {
    shell_state.reload_mode = argc > 1 && equals_ignoring_case(argv[1], "/RELOAD");
    struct Argument {
        int index;
        char* path;
    };
    for (const Argument& a : {Argument{2, program_files.ini}, Argument{3, program_files.library}}) {
        // A missing or empty argument keeps the path in the program directory, so the third can be
        // given with "" as the second.
        if (argc <= a.index || argv[a.index][0] == '\0') continue;
        if (std::strlen(argv[a.index]) >= static_cast<size_t>(SHELL_PATH_SIZE)) return a.index;
        copy_setting(a.path, SHELL_PATH_SIZE, argv[a.index]);
    }
    return 0;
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
    json_number(json, "drag_active", st.drag_active);
    json_number(json, "drag_source", st.drag_source);
    // The count is held to 0 through DROP_LIST_SIZE, so that a value out of range, such as 12,
    // lists 10 entries and does not read past the array.
    int drops = st.drop_count < 0                ? 0
                : st.drop_count > DROP_LIST_SIZE ? DROP_LIST_SIZE
                                                 : st.drop_count;
    json_member(json, "drop_list");
    json += '[';
    for (int i = 0; i < drops; ++i) {
        if (i > 0) json += ',';
        append_json_string(json, st.drop_list[i].text);
    }
    json += ']';
    json_number(json, "drop_target", st.drop_target);
    json_number(json, "highlighted", st.highlighted);
    json_text(json, "destination_path", st.destination_path);
    json_boolean(json, "tree_kept", st.tree_kept);
    json_boolean(json, "reopen_icon_dialog", st.reopen_icon_dialog);
    json_boolean(json, "ini_loaded", st.ini_loaded);
    json_boolean(json, "library_loaded", st.library_loaded);
    json += '}';
}
