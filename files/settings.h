// The shell's settings and its run-time state, shared by the whole shell. The settings are
// what OV.INI keeps (besides the colour scheme and the panel switches, which live with the
// screen and the directory model); the run-time state is set afresh at every start.
#pragma once
#include <cstdint>
#include <string>

constexpr int SETTING_TEXT_SIZE = 81;       // a command or path of 80 characters
constexpr int DISK_OPTIONS_SIZE = 41;       // 40 characters
constexpr int USER_EXTENSION_SIZE = 4;      // three characters
constexpr int COMMAND_LINE_SIZE = 160;      // bytes, the NUL included
constexpr int TYPE_DESCRIPTION_COUNT = 65;  // entry 0 is always empty
constexpr int TYPE_DESCRIPTION_SIZE = 45;   // 44 characters
constexpr int DROP_LIST_SIZE = 10;
constexpr int ICON_DIALOG_HEIGHT = 19;  // rows; fixed, whatever the file says
// The shell's own file paths (program directory, OV.INI, OV.DAT ...) are held whole, never cut
// to a DOS buffer: a cut path names another file. A longer one stops the start.
constexpr int SHELL_PATH_SIZE = 1024;

// A window the user can move and size; cells, and two colours.
struct WindowPlace {
    int16_t left;
    int16_t top;
    int16_t width;
    int16_t height;
    uint8_t title_colour;
    uint8_t interior_colour;
    bool operator==(const WindowPlace&) const = default;
};

struct Settings {
    // Setup options.
    uint8_t self_reloading;
    uint8_t graphics_mode;  // always 18
    uint8_t animated_icons;
    uint8_t sound_on;
    uint8_t prompt_copy;
    uint8_t prompt_delete;
    int16_t anim_delay;  // pause between animation frames: 350 + 100 x anim_delay ms
    uint8_t bar_design;  // 0 raised band in the panel colours, 1 white band; not stored

    // Outside programs.
    char archiver[SETTING_TEXT_SIZE];
    char unarchiver[SETTING_TEXT_SIZE];
    char disk_copier[SETTING_TEXT_SIZE];
    char disk_options[DISK_OPTIONS_SIZE];
    char custom_extension[USER_EXTENSION_SIZE];  // three characters, padded with blanks

    // Colours of the configuration that are not items of the colour scheme.
    uint8_t list_title_colour;  // title of the text-list window
    uint8_t clock_colour;       // the Date & Time window
    uint8_t kept_colours[2];    // read and written back unchanged
    uint8_t dos_title_colour;   // title line of the DOS command window

    WindowPlace tree_window;
    WindowPlace icon_window;  // its height is always ICON_DIALOG_HEIGHT

    // "EXT description" lines of the [Extensions] section.
    char type_descriptions[TYPE_DESCRIPTION_COUNT][TYPE_DESCRIPTION_SIZE];
    bool operator==(const Settings&) const = default;
};

extern Settings settings;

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
    bool drag_active;
    int16_t drag_source;
    int16_t drop_list[DROP_LIST_SIZE];
    int16_t drop_count;
    bool tree_kept;
    bool reopen_icon_dialog;
    bool ini_loaded;
    bool library_loaded;
    bool operator==(const ShellState&) const = default;
};

extern ShellState shell_state;

// Full paths of the shell's own files, in the program directory unless the command line
// named the configuration and the picture library.
struct ProgramFiles {
    char ini[SHELL_PATH_SIZE];           // OV.INI
    char applications[SHELL_PATH_SIZE];  // OV.APP
    char library[SHELL_PATH_SIZE];       // OV.DAT
    char help[SHELL_PATH_SIZE];          // OV.DOC
    char list[SHELL_PATH_SIZE];          // ov-list$.tmp
    char batch[SHELL_PATH_SIZE];         // OV_TMP.BAT; empty when there is no program directory
    bool operator==(const ProgramFiles&) const = default;
};

extern ProgramFiles program_files;

// The settings before OV.INI is read, the colour scheme and the panel switches included.
void set_default_settings();

// Everything of the run-time state back to its state at start.
void reset_shell_state();

// The layer's state at each start of the shell: the settings as set_default_settings gives
// them, the run-time state and the file paths as reset_shell_state leaves them, no picture
// library loaded and no file error.
void reset_files_state();

// Copies text into a buffer of size bytes, cut to fit.
void copy_setting(char* out, int size, const char* text);

// Start-up. The program directory from argument 0, a DOS path: its drive and directory, the
// current drive standing in for a missing drive and the current directory for a missing
// directory, without a trailing backslash. Held whole: false (and the directory left empty)
// when it leaves no room for the names of the shell's files in SHELL_PATH_SIZE.
bool set_program_directory(const char* argument0);

enum ProgramDirectory : uint8_t {
    PROGRAM_DIRECTORY_FOUND,
    PROGRAM_DIRECTORY_STAND_IN,  // no drive holds the executable: the current directory
    PROGRAM_DIRECTORY_TOO_LONG,  // the start is refused
};

// The program directory of the running shell, from argument 0 as the host gives it (a host
// path, or a bare name found on the PATH), seen through the drive map. When no drive holds the
// executable, the current directory stands in.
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

// The settings, the run-time state and the file paths as members of a JSON object
// ("settings": {...}, "state": {...}, "files": {...}), for the headless runner's state dump.
void append_settings_json(std::string& json);
