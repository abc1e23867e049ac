// The shell's settings, shared by the whole shell: what OV.INI keeps (besides the colour scheme
// and the panel switches, which live with the screen and the directory model), and the paths
// of the shell's own files.
#pragma once
#include <cstdint>
#include <string>

constexpr int SETTING_TEXT_SIZE = 81;       // a command or path of 80 characters
constexpr int DISK_OPTIONS_SIZE = 41;       // 40 characters
constexpr int USER_EXTENSION_SIZE = 4;      // three characters
constexpr int TYPE_DESCRIPTION_COUNT = 65;  // entry 0 is always empty
constexpr int TYPE_DESCRIPTION_SIZE = 45;   // 44 characters
constexpr int ICON_DIALOG_HEIGHT = 19;      // rows; fixed, whatever the file says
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
    // Setup options. The file keeps the video mode second among them; it is always
    // GRAPHICS_MODE (gfx/palette.h), so it is no setting.
    uint8_t self_reloading;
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

// The layer's state at each start of the shell: the settings as set_default_settings gives
// them, no file paths, no icons, no picture library loaded and no file error.
void reset_files_state();

// Copies text into a buffer of size bytes, cut to fit.
void copy_setting(char* out, int size, const char* text);

// The settings and the file paths as the members "settings": {...} and "files": {...} of a
// JSON object, for the headless runner's state dump.
void append_settings_json(std::string& json);
void append_program_files_json(std::string& json);
