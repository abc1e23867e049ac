/*
 * Holds the shell's settings and file paths, gives them their starting values and writes them out
 * as JSON. The defaults also reach the colour scheme and the directory model, which keep their
 * part of the configuration elsewhere, and the dump gathers from the same places. Reading the
 * configuration leaves a missing key's value alone, so the defaults have to be set before it.
 */
#include "files/settings.h"

#include <cstring>

#include "filemgr/directory_model.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/json_writer.h"
#include "files/picture_library.h"
#include "gfx/palette.h"

Settings settings;
ProgramFiles program_files;

namespace {

// In field order: left 20, top 5, width 40, height 20, title colour 2, interior colour 7.
constexpr WindowPlace DEFAULT_TREE_WINDOW = {20, 5, 40, 20, 2, 7};
constexpr WindowPlace DEFAULT_ICON_WINDOW = {15, 7, 50, ICON_DIALOG_HEIGHT, 6, 7};

}  // namespace

// The result is always terminated when size is positive; otherwise nothing is written. With size
// 4, "Zip" fits whole and its terminator takes the last byte, while "Text" becomes "Tex". The text
// must not overlap the buffer, because memcpy does the copying.
void copy_setting(char* out, int size, const char* text) {
    if (size <= 0) return;
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

void set_default_settings() {
    // Clears everything first, so the type descriptions, which get no value below, start out
    // empty.
    std::memset(&settings, 0, sizeof settings);
    settings.self_reloading = 0;
    settings.animated_icons = 1;
    settings.sound_on = 0;
    settings.prompt_copy = 1;
    settings.prompt_delete = 1;
    settings.anim_delay = 0;
    settings.bar_design = 0;
    copy_setting(settings.archiver, SETTING_TEXT_SIZE, "ovzip");
    copy_setting(settings.unarchiver, SETTING_TEXT_SIZE, "ovunzip -d");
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

// Goes beyond set_default_settings by also dropping what was loaded or noted since the last start.
void reset_files_state() {
    set_default_settings();
    reset_icon_bar();
    std::memset(&program_files, 0, sizeof program_files);
    picture_library = PictureLibrary{};
    std::memset(last_file_error, 0, sizeof last_file_error);
}

namespace {

// Widens the fields, which are of two integer types, into one array for json_numbers. The dump
// identifies the six values by position only.
void window(std::string& json, const char* name, const WindowPlace& w) {
    const int values[] = {w.left, w.top, w.width, w.height, w.title_colour, w.interior_colour};
    json_numbers(json, name, values, 6);
}

}  // namespace

// Appends one member to an object the caller has opened and will close. The inner brace is added
// by hand, and json_member sees it and leaves out the comma before the first member.
void append_settings_json(std::string& json) {
    const Settings& s = settings;
    json_member(json, "settings");
    json += '{';
    json_number(json, "self_reloading", s.self_reloading);
    // A constant, not a field of the settings, though it is dumped among them.
    json_number(json, "graphics_mode", GRAPHICS_MODE);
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
    const PaletteRgb& rgb = colour_scheme.desktop_rgb;
    const int desktop[] = {rgb.r, rgb.g, rgb.b};
    json_numbers(json, "desktop_rgb", desktop, 3);
    json_number(json, "list_title_colour", s.list_title_colour);
    json_number(json, "clock_colour", s.clock_colour);
    json_numbers(json, "kept_colours", s.kept_colours, 2);
    json_number(json, "dos_title_colour", s.dos_title_colour);
    const ScanFilters& f = directory_model.filters;
    // These flags are written as bare numbers, so their order here is the only key to them.
    const int mask[] = {f.exe, f.com, f.bat, f.zip, f.any, f.dir};
    json_numbers(json, "mask", mask, 6);
    const PanelIndicators& p = directory_model.indicators;
    const int lamps[] = {p.text_view, p.sort_by_name, p.long_lines, p.show_icons, p.show_files};
    json_numbers(json, "indicators", lamps, 5);
    window(json, "tree_window", s.tree_window);
    window(json, "icon_window", s.icon_window);
    json_member(json, "type_descriptions");
    json += '[';
    // Empty descriptions are left out, so a place in the array is not the entry number: with only
    // entries 2 and 5 filled, the dump has two strings. Entry 0 is skipped as it holds no
    // description.
    for (int i = 1; i < TYPE_DESCRIPTION_COUNT; ++i) {
        if (s.type_descriptions[i][0] == '\0') continue;
        // The bracket is last only before the first string, since each string ends in a quote.
        if (json.back() != '[') json += ',';
        append_json_string(json, s.type_descriptions[i]);
    }
    json += "]}";
}

// A path that is not set appears as an empty string instead of being left out, so the six members
// are there in every dump.
void append_program_files_json(std::string& json) {
    json_member(json, "files");
    json += '{';
    json_text(json, "ini", program_files.ini);
    json_text(json, "applications", program_files.applications);
    json_text(json, "library", program_files.library);
    json_text(json, "help", program_files.help);
    json_text(json, "list", program_files.list);
    json_text(json, "batch", program_files.batch);
    json += '}';
}
