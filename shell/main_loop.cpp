// The main loop's levels, its dispatch steps and its action table.
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "dos/bios.h"
#include "dos/keyboard.h"
#include "filemgr/directory_model.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/top_bar.h"
#include "files/ini.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "shell/cursor_keys.h"
#include "shell/desktop.h"
#include "shell/shell.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/move_size.h"
#include "ui/scroll_bar.h"

namespace {

constexpr int POINTER_CENTRE_X = 320;
constexpr int POINTER_CENTRE_Y = 200;
constexpr int SYSTEM_MENU_X = 3;  // below the system-menu box
constexpr int SYSTEM_MENU_Y = 22;

int tool_shape() {
    switch (shell_state.pointer_tool) {
        case TOOL_QUERY:
            return POINTER_QUERY;
        case TOOL_DRAG:
            return POINTER_DRAG;
        case TOOL_INFO:
            return POINTER_INFO;
        case TOOL_TAG:
            return POINTER_TAG;
        default:
            return POINTER_ARROW;
    }
}

Level restart() {
    hide_pointer();
    settings.graphics_mode = GRAPHICS_MODE;
    directory_model.indicators.show_files = 1;
    shell_state.pointer_tool = TOOL_NORMAL;
    if (!shell_state.ini_loaded && read_ini() < 0) {
        quit_shell(0);
        return LEVEL_LEAVE;
    }
    if (!shell_state.library_loaded) {
        const int pictures = load_picture_library(program_files.library);
        if (pictures == 0) {
            char text[FILE_ERROR_SIZE];
            std::snprintf(text, sizeof text, "No picture, %s", program_files.library);
            show_file_error(text);
        }
        if (pictures <= 0) {
            quit_shell(0);
            return LEVEL_LEAVE;
        }
    }
    shell_state.ini_loaded = true;
    shell_state.library_loaded = true;
    choose_menu_bar_colours();
    enter_graphics();
    use_font(main_font());
    save_font();
    shell_state.tree_kept = false;
    shell_state.reopen_icon_dialog = false;
    return LEVEL_REDRAW;
}

void redraw() {
    hide_pointer();
    refresh_graphics();
    draw_title_bar();
    draw_menu_band();
    set_pointer_position(POINTER_CENTRE_X, POINTER_CENTRE_Y);
    set_pointer_shape(tool_shape());
    shell_state.menu_icon_index = 0;
    shell_state.drop_count = 0;
    desktop_state.desktop_drawn = true;
    top_bar.labels_due = true;
}

void rescan() {
    entries.top_index = entries.current_entry = entries.first_shown;
    entries.archive_view = false;
    read_location();
}

void rebuild() {
    if (directory_model.indicators.show_files != 0) {
        scan_directory();
    } else {
        entries.first_dir = entries.first_file = entries.entry_count = entries.icon_count;
    }
}

// The icon-bar icons lead the panel while App is on, except in the archive view.
int16_t first_shown_now() {
    const bool icons_first = directory_model.indicators.show_icons != 0 && !entries.archive_view;
    return icons_first ? 1 : entries.icon_count;
}

void relayout() {
    entries.first_shown = first_shown_now();
    draw_panel_background();
    show_status("");
}

void buttons() {
    set_panel_window();
    draw_top_bar(desktop_state.bar_background, desktop_state.bar_text);
}

void repaint() {
    wait_buttons_released();
    set_pointer_shape(tool_shape());
    entries.tagged_bytes = tagged_byte_total();
}

// The title bar's two boxes; the rest of the desktop's pointer input is not read yet.
int16_t click_title_bar() {
    if (mouse_state.mouse_y > TITLE_BAR_BOTTOM) return CODE_NOTHING;
    if (mouse_state.mouse_x <= SYSTEM_BOX_RIGHT) return CODE_SYSTEM_MENU;
    if (hit_picture_button(CLOSE_BOX_BUTTON)) return KEY_ALT_F4;
    return CODE_NOTHING;
}

int16_t read_event() {
    Input input = wait_for_input();
    if (!input.click) return input.key;
    const int16_t code = click_title_bar();
    wait_buttons_released();
    return code;
}

// The entry under the cursor is drawn highlighted while the loop waits for the event, and
// plain again before the event is carried out; an empty panel has no selection.
int16_t input() {
    clamp_current_entry();
    shell_state.typed_argument = false;
    hide_pointer();
    const bool selection = !panel_empty();
    if (selection) {
        if (text_view_shown()) scroll_bar_show_item(entries.current_entry, entries.entry_count);
        draw_entry(entries.current_entry, true);
    }
    const int16_t code = read_event();
    if (selection) draw_entry(entries.current_entry, false);
    // The window was closed or the script ended: the shell leaves as on EXIT.
    return dos_input_closed() ? KEY_ALT_F4 : code;
}

bool passes_archive_view(int16_t code) {
    switch (code) {
        case KEY_TAB:
        case KEY_ENTER:
        case KEY_ESC:
        case '+':
        case KEY_HOME:
        case KEY_PGUP:
        case KEY_END:
        case KEY_PGDN:
            return true;
        default:
            return false;
    }
}

int16_t through_tag_tool(int16_t code) {
    if (code == KEY_ENTER) return 'x';
    switch (code) {
        case 'x':
        case KEY_HOME:
        case KEY_PGUP:
        case KEY_END:
        case KEY_PGDN:
            return code;
        default:
            return CODE_NOTHING;
    }
}

Level leave_to_start_directory(int16_t&) {
    quit_shell(0);
    return LEVEL_LEAVE;
}

Level leave_here(int16_t&) {
    quit_shell(1);
    return LEVEL_LEAVE;
}

Level nothing(int16_t&) {
    return LEVEL_INPUT;
}

Level toggle_bar_design(int16_t&) {
    settings.bar_design =
        settings.bar_design == BAR_DESIGN_WHITE ? BAR_DESIGN_RAISED : BAR_DESIGN_WHITE;
    choose_menu_bar_colours();
    return LEVEL_RESTART;
}

void flip(uint8_t& flag) {
    flag = flag != 0 ? 0 : 1;
}

// The indicators. App and Fil made with Ctrl-A and Ctrl-F keep the cursor where it was.
Level toggle_show_icons(int16_t&) {
    flip(directory_model.indicators.show_icons);
    return LEVEL_REBUILD;
}

Level toggle_show_files(int16_t&) {
    flip(directory_model.indicators.show_files);
    return LEVEL_REBUILD;
}

Level toggle_view(int16_t&) {
    flip(directory_model.indicators.text_view);
    return LEVEL_RELAYOUT;
}

Level toggle_long_lines(int16_t&) {
    flip(directory_model.indicators.long_lines);
    return LEVEL_RELAYOUT;
}

// App by Space only moves the cursor to the new first entry; the table is not scanned.
Level toggle_applications(int16_t&) {
    flip(directory_model.indicators.show_icons);
    entries.first_shown = first_shown_now();
    entries.top_index = entries.current_entry = entries.first_shown;
    return LEVEL_RELAYOUT;
}

// Srt on sorts what is listed at once, tags and all; off, a new scan gives DOS's order.
Level toggle_sort(int16_t&) {
    flip(directory_model.indicators.sort_by_name);
    if (directory_model.indicators.sort_by_name == 0) return LEVEL_RESCAN;
    sort_listing();
    return LEVEL_BUTTONS;
}

Level toggle_exe(int16_t&) {
    flip(directory_model.filters.exe);
    return LEVEL_RESCAN;
}

Level toggle_com(int16_t&) {
    flip(directory_model.filters.com);
    return LEVEL_RESCAN;
}

Level toggle_bat(int16_t&) {
    flip(directory_model.filters.bat);
    return LEVEL_RESCAN;
}

Level toggle_any(int16_t&) {
    flip(directory_model.filters.any);
    return LEVEL_RESCAN;
}

Level toggle_dir(int16_t&) {
    flip(directory_model.filters.dir);
    return LEVEL_RESCAN;
}

Level toggle_zip(int16_t&) {
    flip(directory_model.filters.zip);
    return LEVEL_RESCAN;
}

// A to H: that drive made current, unchecked.
Level drive_key(int16_t& code) {
    change_drive(static_cast<char>(code));
    return LEVEL_RESCAN;
}

Level save_desktop(int16_t&) {
    write_ini();
    return LEVEL_INPUT;
}

// The system menu under the system-menu box; the answer is dispatched as an action code.
Level system_menu(int16_t& code) {
    static const char* const LABELS[] = {"", " About.. .   h", " S_etup", " User ex_t.", " Q_uit",
                                         ""};
    static const int16_t KEYS[] = {'h', 's', 'x', 'q', 'h', 's', 'm', CODE_QUIT_HERE};
    const MenuState kept = menu_state;
    menu_state.menu_on_screen = true;
    menu_state.menu_x = SYSTEM_MENU_X;
    menu_state.menu_y = SYSTEM_MENU_Y;
    code = static_cast<int16_t>(popup_menu(LABELS, KEYS, 4));
    menu_state = kept;
    return code == CODE_NOTHING ? LEVEL_INPUT : LEVEL_DISPATCH;
}

// A code's action; it names the level where the loop goes on and may hand on a new code.
struct Action {
    int16_t code;
    Level (*run)(int16_t& code);
};

const Action ACTIONS[] = {
    {CODE_NOTHING, nothing},
    {CODE_CTRL_A, toggle_show_icons},
    {CODE_CTRL_F, toggle_show_files},
    {KEY_TAB, toggle_view},
    {CODE_CTRL_Q, leave_to_start_directory},
    {CODE_ALT_X, leave_to_start_directory},
    {KEY_ALT_F4, leave_to_start_directory},
    {' ', toggle_applications},
    {'+', toggle_long_lines},
    {'<', toggle_sort},
    {'A', drive_key},
    {'B', drive_key},
    {'C', drive_key},
    {'D', drive_key},
    {'E', drive_key},
    {'F', drive_key},
    {'G', drive_key},
    {'H', drive_key},
    {'Z', toggle_zip},
    {'a', toggle_any},
    {'b', toggle_bat},
    {'c', toggle_com},
    {'d', toggle_dir},
    {'e', toggle_exe},
    {CODE_QUIT_HERE, leave_here},
    {'r', toggle_dir},
    {CODE_ALT_W, toggle_bar_design},
    {CODE_F2, save_desktop},
    {CODE_SYSTEM_MENU, system_menu},
};

Level carry_out(int16_t& code) {
    for (const Action& action : ACTIONS)
        if (action.code == code) return action.run(code);
    if (settings.sound_on != 0) speaker_beep(BEEP_HZ, BEEP_MS);
    return LEVEL_INPUT;
}

void take_selected_name() {
    char* name = shell_state.selected_name;
    if (panel_empty()) {
        name[0] = '\0';
    } else if (entries.current_entry >= entries.icon_count) {
        copy_setting(name, SETTING_TEXT_SIZE, entries.name[entries.current_entry]);
    }
    for (char* p = name; *p != '\0'; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

Level dispatch(int16_t& code) {
    take_selected_name();
    read_current_path();
    Level next = LEVEL_INPUT;
    if (cursor_key(code, next)) return next;
    code = filter_action_code(code);
    if (shell_state.pointer_tool == TOOL_QUERY) {
        if (code == KEY_ESC) shell_state.pointer_tool = TOOL_NORMAL;
        return LEVEL_INPUT;
    }
    return carry_out(code);
}

}  // namespace

uint32_t tagged_byte_total() {
    // Counted in 64 bits and held at the largest figure the 32-bit total shows.
    uint64_t total = 0;
    for (int slot = entries.first_file; slot < ENTRY_SLOTS; ++slot)
        if (entries.tag[slot] != TAG_NONE) total += entries.size[slot];
    return total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
}

int16_t filter_action_code(int16_t code) {
    if (entries.archive_view && !passes_archive_view(code)) code = CODE_NOTHING;
    if (shell_state.pointer_tool == TOOL_TAG) code = through_tag_tool(code);
    return code;
}

void run_main_loop() {
    Level level = LEVEL_RESTART;
    int16_t code = CODE_NOTHING;
    while (level != LEVEL_LEAVE) {
        switch (level) {
            case LEVEL_RESTART:
                level = restart();
                break;
            case LEVEL_REDRAW:
                redraw();
                level = LEVEL_RESCAN;
                break;
            case LEVEL_RESCAN:
                rescan();
                level = LEVEL_REBUILD;
                break;
            case LEVEL_REBUILD:
                rebuild();
                level = LEVEL_RELAYOUT;
                break;
            case LEVEL_RELAYOUT:
                relayout();
                level = LEVEL_BUTTONS;
                break;
            case LEVEL_BUTTONS:
                buttons();
                level = LEVEL_REPAINT;
                break;
            case LEVEL_REPAINT:
                repaint();
                level = LEVEL_PANEL;
                break;
            case LEVEL_PANEL:
                draw_panel_page();
                show_location_and_space();
                // The tree window or the icon dialog opens again over the redrawn panel.
                level = shell_state.tree_kept || shell_state.reopen_icon_dialog ? LEVEL_DISPATCH
                                                                                : LEVEL_INPUT;
                break;
            case LEVEL_INPUT:
                code = input();
                level = LEVEL_DISPATCH;
                break;
            case LEVEL_DISPATCH:
                level = dispatch(code);
                break;
            case LEVEL_LEAVE:
                break;
        }
    }
}
