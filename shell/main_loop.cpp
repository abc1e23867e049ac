// The main loop's levels, its dispatch steps and its action table.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "accessories/reader.h"
#include "dos/bios.h"
#include "dos/dialogs/disk_copy.h"
#include "dos/dialogs/disk_format.h"
#include "dos/hooks.h"
#include "dos/keyboard.h"
#include "filemgr/directory_model.h"
#include "filemgr/file_info.h"
#include "filemgr/find.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/top_bar.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "shell/about_box.h"
#include "shell/commands.h"
#include "shell/cursor_keys.h"
#include "shell/desktop.h"
#include "shell/dos_window.h"
#include "shell/file_actions.h"
#include "shell/icon_bar.h"
#include "shell/icon_dialog.h"
#include "shell/run_program.h"
#include "shell/setup_dialog.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "shell/tree_actions.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/scroll_bar.h"
#include "ui/shown.h"

namespace {

constexpr int POINTER_CENTRE_X = 320;
constexpr int POINTER_CENTRE_Y = 200;
constexpr int MENU_ICONS_RIGHT = 616;         // menu icons answer for 8 < x < 616
constexpr int16_t CODE_NAME_MENU_ICON = 126;  // the query tool names the menu icon
constexpr int16_t CODE_USER_EXTENSION = 109;
constexpr int16_t CODE_F4 = 1062;
constexpr int16_t CODE_DROP_ON_MENU_ICON = 5001;
constexpr int16_t CODE_DROP_ON_ICON = 5002;
constexpr int16_t CODE_ABOUT = 'h';
// The longest copier, " A: B: " and the longest options, whole.
constexpr int DISK_COPY_COMMAND_SIZE = SETTING_TEXT_SIZE + DISK_OPTIONS_SIZE + 6;

// The drive and directory the panel lists, as the last Rescan read them.
char listed_path[SETTING_TEXT_SIZE];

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
    directory_model.indicators.show_files = 1;
    shell_state.pointer_tool = TOOL_NORMAL;
    if (!shell_state.ini_loaded && read_ini() < 0) {
        quit_shell(LEAVE_TO_START);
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
            quit_shell(LEAVE_TO_START);
            return LEVEL_LEAVE;
        }
    }
    shell_state.ini_loaded = true;
    shell_state.library_loaded = true;
    // A file that cannot be opened leaves the icon bar as it was.
    read_applications();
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
    draw_menu_bar();
    set_pointer_position(POINTER_CENTRE_X, POINTER_CENTRE_Y);
    set_pointer_shape(tool_shape());
    shell_state.menu_icon_index = 0;
    shell_state.drop_count = 0;
    shell_state.drop_target = -1;
    command_state.last_drop_icon = -1;
    desktop_state.desktop_drawn = true;
    top_bar.labels_due = true;
}

void rescan() {
    entries.top_index = entries.current_entry = entries.first_shown;
    entries.archive_view = false;
    read_location(shell_state.current_path, SETTING_TEXT_SIZE);
    copy_setting(listed_path, SETTING_TEXT_SIZE, shell_state.current_path);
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

// A menu icon clicked: with the normal tool it animates and is opened (Enter from the menu
// icon); the query tool names it; the other tools do nothing with it.
int16_t click_menu_icon(int k) {
    shell_state.menu_icon_index = static_cast<int16_t>(k);
    if (shell_state.pointer_tool == TOOL_QUERY) return CODE_NAME_MENU_ICON;
    if (shell_state.pointer_tool != TOOL_NORMAL) return CODE_NOTHING;
    shell_state.event_source = EVENT_MENU_ICON;
    animate_menu_icon(k);
    return KEY_ENTER;
}

// The title bar's two boxes and the menu icons; the panel reads no clicks.
int16_t click_top_bar() {
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    if (y <= TITLE_BAR_BOTTOM) {
        if (x <= SYSTEM_BOX_RIGHT) return CODE_SYSTEM_MENU;
        if (hit_picture_button(CLOSE_BOX_BUTTON)) return KEY_ALT_F4;
        return CODE_NOTHING;
    }
    if (y >= MENU_ICON_TOP && y <= MENU_ICON_BOTTOM && x > MENU_ICON_LEFT && x < MENU_ICONS_RIGHT)
        return click_menu_icon((x - MENU_ICON_LEFT) / MENU_ICON_STEP);
    return CODE_NOTHING;
}

int16_t read_event() {
    shell_state.event_source = EVENT_KEYBOARD;
    Input input = wait_for_input();
    if (!input.click) return input.key;
    const int16_t code = click_top_bar();
    wait_buttons_released();
    return code;
}

// The entry under the cursor is drawn highlighted while the loop waits for the event, and
// plain again before the event is carried out; an empty panel has no selection.
int16_t input() {
    clamp_current_entry();
    shell_state.typed_argument = false;
    command_state.from_started_icon = false;
    shown_texts.dialog[0] = '\0';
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
    quit_shell(LEAVE_TO_START);
    return LEVEL_LEAVE;
}

Level leave_here(int16_t&) {
    quit_shell(STAY_HERE);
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
    write_applications();
    write_ini();
    return LEVEL_INPUT;
}

bool on_icon(int slot) {
    return !entries.archive_view && slot >= 1 && slot < entries.icon_count && slot < icon_bar.count;
}

// A BAT, COM or EXE file listed in the panel (not an archive's member).
bool on_program_file(int entry) {
    if (entries.archive_view || panel_empty() || entry < entries.first_file ||
        entry >= entries.entry_count)
        return false;
    const uint8_t kind = entries.kind[entry];
    return kind == KIND_BAT || kind == KIND_COM || kind == KIND_EXE;
}

// Ctrl-M: "Program to run:", run as a file; its first word is the program.
Level run_typed_program() {
    char* line = shell_state.command_line;
    line[0] = '\0';
    if (prompt("Program to run:", line, PROGRAM_PROMPT_LENGTH) != KEY_ENTER) return LEVEL_REDRAW;
    return run_file(line);
}

// Enter from a clicked menu icon, on an icon-bar icon (the icon animates and starts), on a
// program file, or Ctrl-M from the keyboard.
Level enter(int16_t& code) {
    if (shell_state.event_source == EVENT_MENU_ICON)
        return run_menu_icon(shell_state.menu_icon_index, code);
    const int entry = entries.current_entry;
    const bool ctrl_m = shell_state.event_source == EVENT_KEYBOARD && key_state.key_ctrl;
    if (ctrl_m) return run_typed_program();
    const bool opened =
        shell_state.event_source == EVENT_PANEL_ICON || shell_state.event_source == EVENT_KEYBOARD;
    if (opened && on_icon(entry)) {
        animate_icon(entry);
        return start_icon(entry, code);
    }
    if (shell_state.event_source != EVENT_PANEL_ICON && on_program_file(entry))
        return run_file(shell_state.selected_name);
    sound_beep();
    return LEVEL_INPUT;
}

// A command in the DOS window, with the keyboard hook out while it runs.
void run_dos_command(const char* command) {
    unhook_keyboard();
    run_in_dos_window("", command);
    hook_keyboard();
}

// o: "DOS command:", offering the last one again; Esc leaves the desktop as it is.
Level dos_prompt(int16_t&) {
    char* command = dos_window_state.last_command;
    const int16_t answer = prompt("DOS command:", command, DOS_COMMAND_LENGTH);
    if (answer != KEY_ENTER && answer != 0) return LEVEL_REPAINT;
    run_dos_command(command);
    return LEVEL_REDRAW;
}

// 6002: the command the DOS keyword left.
Level dos_command(int16_t&) {
    run_dos_command(command_state.dos_command);
    return LEVEL_REDRAW;
}

// =: the Diskcopy dialog; confirmed, the disk copier with the two letters chosen and its
// options, in the DOS window with the keyboard hook out.
Level disk_copy(int16_t&) {
    if (disk_copy_dialog() == 0) return LEVEL_RELAYOUT;
    char command[DISK_COPY_COMMAND_SIZE];
    disk_copy_command(command, sizeof command, settings.disk_copier, settings.disk_options);
    unhook_keyboard();
    run_in_dos_window("DISK COPY", command);
    hook_keyboard();
    return LEVEL_REDRAW;
}

// f: the Format dialog; confirmed, format runs in the DOS window with both hooks out, so that
// it meets the disk with the system's own handling.
Level disk_format(int16_t&) {
    char command[FORMAT_COMMAND_SIZE];
    if (format_dialog(command, sizeof command) == 0) return LEVEL_RELAYOUT;
    unhook_critical_errors();
    unhook_keyboard();
    run_in_dos_window("FORMAT", command);
    hook_keyboard();
    hook_critical_errors();
    return LEVEL_REDRAW;
}

Level user_extension(int16_t&) {
    return ask_user_extension() != 0 ? LEVEL_RESCAN : LEVEL_INPUT;
}

Level reload(int16_t& code) {
    return level_for_result(reload_desktop(), code);
}

// An icon dropped on another icon moves there.
Level move_dropped_icon(int16_t&) {
    if (shell_state.event_source != EVENT_PANEL_ICON || !on_icon(shell_state.drag_source) ||
        !on_icon(entries.current_entry))
        return LEVEL_INPUT;
    move_icon(shell_state.drag_source, entries.current_entry);
    write_applications();
    return LEVEL_RELAYOUT;
}

// Del removes the icon under the cursor, unless a name was typed or dropped (the file is
// meant) or the Del came from that icon's own command; else it deletes files.
Level delete_key(int16_t& code) {
    if (!shell_state.typed_argument && !command_state.from_started_icon &&
        on_icon(entries.current_entry)) {
        remove_icon(entries.current_entry);
        write_applications();
        return LEVEL_RESCAN;
    }
    return delete_entries(code);
}

// ? and v: the icon dialog on an icon, else the information box of the name; a file locked or
// unlocked there is seen in the panel at once, with the cursor where it was.
Level view_entry(int16_t& code) {
    if (on_icon(entries.current_entry)) {
        code = CODE_EDIT_ICON;
        return LEVEL_DISPATCH;
    }
    if (shell_state.selected_name[0] == '\0') return LEVEL_INPUT;
    const InfoOutcome outcome = show_file_information(shell_state.selected_name);
    if (outcome.changed) return LEVEL_REBUILD;
    return outcome.screen_restored ? LEVEL_INPUT : LEVEL_RELAYOUT;
}

// w: the name under the cursor, a directory or a file, or the name typed for a command; on an
// icon or a drive the name asked for. Nothing while files are being dropped.
Level where_is(int16_t&) {
    if (shell_state.drop_count > 0) return LEVEL_INPUT;
    const int entry = entries.current_entry;
    const bool named =
        shell_state.typed_argument ||
        (!panel_empty() && entry >= entries.first_dir && entry < entries.entry_count);
    char pattern[SETTING_TEXT_SIZE] = "";
    if (named)
        copy_setting(pattern, SETTING_TEXT_SIZE, shell_state.selected_name);
    else if (prompt("Find filename:", pattern, FIND_PROMPT_LENGTH) != KEY_ENTER)
        return LEVEL_INPUT;
    find_files(pattern);
    return LEVEL_INPUT;
}

Level about(int16_t&) {
    show_about_box();
    return LEVEL_REDRAW;
}

// The system menu under the system-menu box; the answer is dispatched as an action code.
Level system_menu(int16_t& code) {
    static const char* const LABELS[] = {"", " About.. .   h", " S_etup", " User ex_t.", " Q_uit",
                                         ""};
    static const int16_t KEYS[] = {'h', 's', 'x', 'q', 'h', 's', 'm', CODE_QUIT_HERE};
    const MenuState kept = menu_state;
    menu_state.menu_on_screen = true;
    menu_state.menu_x = DEFAULT_MENU_X;  // below the system-menu box at (0, 0)
    menu_state.menu_y = DEFAULT_MENU_Y;
    code = static_cast<int16_t>(popup_menu(LABELS, KEYS, 4));
    menu_state = kept;
    return code == CODE_NOTHING ? LEVEL_INPUT : LEVEL_DISPATCH;
}

// F1: the help file in the reader, then the whole desktop again.
Level show_help(int16_t&) {
    read_text_file(program_files.help);
    return LEVEL_REDRAW;
}

// selected_name in the reader, then the desktop drawn again with the panel where it was.
Level read_selected_name() {
    if (shell_state.selected_name[0] == '\0') return LEVEL_INPUT;
    read_text_file(shell_state.selected_name);
    redraw();
    return LEVEL_RELAYOUT;
}

// Alt-R, for a panel entry or a typed name.
Level read_panel_entry(int16_t&) {
    const bool entry = !panel_empty() && entries.current_entry >= entries.icon_count;
    return entry || shell_state.typed_argument ? read_selected_name() : LEVEL_INPUT;
}

// The READ command.
Level read_command(int16_t&) {
    return read_selected_name();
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
    {KEY_ENTER, enter},
    {CODE_DOS_PROMPT, dos_prompt},
    {CODE_DOS_COMMAND, dos_command},
    {CODE_INSTALL, install_entry},
    {CODE_ADD_ICON, add_empty_icon},
    {CODE_EDIT_ICON, edit_icon},
    {CODE_QUESTION_MARK, view_entry},
    {CODE_INFORMATION, view_entry},
    {CODE_SETUP, run_setup},
    {CODE_TREE, tree_window_action},
    {CODE_DISK_COPY, disk_copy},
    {CODE_DISK_FORMAT, disk_format},
    {CODE_USER_EXTENSION, user_extension},
    {CODE_F4, reload},
    {KEY_INS, move_dropped_icon},
    {KEY_DEL, delete_key},
    {CODE_DESTINATION, set_destination},
    {CODE_COPY, copy_entries},
    {CODE_PICK_SOURCE, pick_copy_source},
    {CODE_DROP_ON_FILE, drop_on_file},
    {CODE_DROP_ON_DIRECTORY, drop_on_directory},
    {CODE_RENAME, rename_entry},
    {CODE_MAKE_DIR, make_directory},
    {CODE_LOCK, lock_files},
    {CODE_UNLOCK, lock_files},
    {CODE_DROP_ON_MENU_ICON, drop_on_menu_icon},
    {CODE_DROP_ON_ICON, drop_on_icon},
    {CODE_HELP, show_help},
    {KEY_ALT_R, read_panel_entry},
    {CODE_READ, read_command},
    {CODE_WHERE_IS, where_is},
    {CODE_ABOUT, about},
};

// An action that left the current drive or directory other than the one listed continues at
// Rescan at least, so that no later action finds a same-named entry elsewhere.
Level after_action(Level level) {
    if (level <= LEVEL_RESCAN || level > LEVEL_INPUT) return level;
    read_current_path();
    return std::strcmp(shell_state.current_path, listed_path) != 0 ? LEVEL_RESCAN : level;
}

Level carry_out(int16_t& code) {
    for (const Action& action : ACTIONS)
        if (action.code == code) return after_action(action.run(code));
    sound_beep();
    return LEVEL_INPUT;
}

// The entry under the cursor, unless a command's argument was typed or dropped: the code a
// command hands on works on that name.
void take_selected_name() {
    char* name = shell_state.selected_name;
    if (!shell_state.typed_argument) {
        if (panel_empty())
            name[0] = '\0';
        else if (entries.current_entry >= entries.icon_count)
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

void read_current_path() {
    read_location_path(shell_state.current_path, SETTING_TEXT_SIZE);
}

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
                show_location_and_space(shell_state.current_path);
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
