// The shell's run-time state, set afresh at every start, and the start-up steps that fill it
// from the command line and the current directory.
#pragma once
#include <cstdint>
#include <string>

#include "files/settings.h"

constexpr int COMMAND_LINE_SIZE = 160;  // bytes, the NUL included
constexpr int DROP_LIST_SIZE = 10;

enum EventSource : uint8_t {
    EVENT_KEYBOARD = 0,
    EVENT_MENU_ICON = 1,
    EVENT_PANEL_ICON = 2,
    EVENT_PANEL_ENTRY = 3,
};

enum PointerTool : uint8_t {
    TOOL_NORMAL = 0,
    TOOL_QUERY,
    TOOL_DRAG,
    TOOL_INFO,
    TOOL_TAG,
};

// An entry dropped on an icon, as it was when dropped: a file's full path, or the bare name of
// a directory, a drive or an icon.
struct DropEntry {
    char text[SETTING_TEXT_SIZE];
    bool is_icon;
    bool operator==(const DropEntry&) const = default;
};

struct ShellState {
    bool reload_mode;  // started with "/RELOAD"
    char program_directory[SHELL_PATH_SIZE];
    char start_directory[SETTING_TEXT_SIZE];
    char start_drive;  // upper case
    char current_path[SETTING_TEXT_SIZE];
    char selected_name[SETTING_TEXT_SIZE];
    bool typed_argument;
    char command_line[COMMAND_LINE_SIZE];
    EventSource event_source;
    int16_t menu_icon_index;  // 0-18
    PointerTool pointer_tool;
    uint8_t drag_active;  // 0 none, 1 started, 2 the picture has moved at least once
    int16_t drag_source;
    DropEntry drop_list[DROP_LIST_SIZE];
    int16_t drop_count;
    int16_t drop_target;  // the menu icon or entry under the last drop; -1 when none
    int16_t highlighted;  // the entry the event reader drew highlighted; -1 for none
    // The target directory of copies, moves and the unpacking; empty at start, kept between
    // operations.
    char destination_path[SETTING_TEXT_SIZE];
    bool tree_kept;
    bool reopen_icon_dialog;
    bool ini_loaded;
    bool library_loaded;
    bool operator==(const ShellState&) const = default;
};

extern ShellState shell_state;

// Everything of the run-time state back to its state at start, the paths of the shell's files
// included.
void reset_shell_state();

// Start-up. The program directory from argument 0, a DOS path: its drive and directory, the
// current drive standing in for a missing drive and the current directory for a missing
// directory, without a trailing backslash. Held whole: false (and the directory left empty)
// when it leaves no room for the names of the shell's files in SHELL_PATH_SIZE.
bool set_program_directory(const char* argument0);

enum ProgramDirectory : uint8_t {
    PROGRAM_DIRECTORY_FOUND,
    PROGRAM_DIRECTORY_STAND_IN,  // no drive holds the directory: the current one stands in
    PROGRAM_DIRECTORY_TOO_LONG,  // the start is refused
};

// The program directory of the running shell, from argument 0 as the host gives it (a host
// path, or a bare name found on the PATH), seen through the drive map: the executable's
// directory, or for an installed shell the user's own directory. When no drive holds it, the
// current directory stands in.
ProgramDirectory find_program_directory(const char* argument0);

// The current drive and directory, as the start directory and the start drive.
void read_start_directory();

// The full paths of the shell's files in the program directory. Without a program directory
// of its own (a stand-in) the shell leaves the reload batch's path empty: a batch in the
// current directory is the user's, never the shell's to delete.
void build_program_files(ProgramDirectory found);

// The command line after argument 0: "/RELOAD" in any case sets reload_mode; the next two
// arguments, as the reload batch passes them, name the configuration and the picture library
// to read instead of those in the program directory. 0, or the number (2 or 3) of an argument
// too long for SHELL_PATH_SIZE: it is not cut, and the start is refused.
int read_command_line(int argc, const char* const* argv);

// The run-time state as the member "state": {...} of a JSON object, for the state dump.
void append_shell_state_json(std::string& json);
