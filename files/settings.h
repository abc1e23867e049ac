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

// A window the user can move and size; cells, and two colours.
struct WindowPlace {
    int16_t left;
    int16_t top;
    int16_t width;
    int16_t height;
    uint8_t title_colour;
    uint8_t interior_colour;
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

// An entry dropped on an icon, as it was when dropped: a file's full path, or the bare name of
// a directory, a drive or an icon.
struct DropEntry {
    char text[SETTING_TEXT_SIZE];
    bool is_icon;
};

struct ShellState {
    bool reload_mode;  // started with "/RELOAD"
    char program_directory[SETTING_TEXT_SIZE];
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
    DropEntry drop_list[DROP_LIST_SIZE];
    int16_t drop_count;
    int16_t drop_target;  // the menu icon or entry under the last drop; -1 when none
    bool tree_kept;
    bool reopen_icon_dialog;
    bool ini_loaded;
    bool library_loaded;
};

extern ShellState shell_state;

// Full paths of the shell's own files, in the program directory unless the command line
// named the configuration and the picture library.
struct ProgramFiles {
    char ini[SETTING_TEXT_SIZE];           // OV.INI
    char applications[SETTING_TEXT_SIZE];  // OV.APP
    char library[SETTING_TEXT_SIZE];       // OV.DAT
    char help[SETTING_TEXT_SIZE];          // OV.DOC
    char list[SETTING_TEXT_SIZE];          // ov-list$.tmp
    char batch[SETTING_TEXT_SIZE];         // OV_TMP.BAT
};

extern ProgramFiles program_files;

// The settings before OV.INI is read, the colour scheme and the panel switches included.
void set_default_settings();

// Everything of the run-time state back to its state at start.
void reset_shell_state();

// Copies text into a buffer of size bytes, cut to fit.
void copy_setting(char* out, int size, const char* text);

// Start-up. The program directory from argument 0, a DOS path: its drive and directory, the
// current drive standing in for a missing drive and the current directory for a missing
// directory, without a trailing backslash.
void set_program_directory(const char* argument0);

// The program directory of the running shell, from argument 0 as the host gives it (a host
// path, or a bare name found on the PATH), seen through the drive map. When no drive holds the
// executable, the current directory stands in and the DOS error is returned.
int find_program_directory(const char* argument0);

// The current drive and directory, as the start directory and the start drive.
void read_start_directory();

// The full paths of the shell's files in the program directory.
void build_program_files();

// The command line after argument 0: "/RELOAD" in any case sets reload_mode; the next two
// arguments, as the reload batch passes them, name the configuration and the picture library
// to read instead of those in the program directory.
void read_command_line(int argc, const char* const* argv);

// The settings, the run-time state and the file paths as members of a JSON object
// ("settings": {...}, "state": {...}, "files": {...}), for the headless runner's state dump.
void append_settings_json(std::string& json);
