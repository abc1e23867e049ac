#include "shell/actions.h"

#include <cstdio>

#include "accessories/reader.h"
#include "dos/dialogs/disk_copy.h"
#include "dos/dialogs/disk_format.h"
#include "dos/dos.h"
#include "dos/hooks.h"
#include "filemgr/directory_model.h"
#include "filemgr/file_info.h"
#include "filemgr/find.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/paths.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "shell/about_box.h"
#include "shell/archive_actions.h"
#include "shell/archive_view.h"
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
#include "ui/keys.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"

namespace {

// The longest copier, " A: B: " and the longest options, whole.
constexpr int DISK_COPY_COMMAND_SIZE = SETTING_TEXT_SIZE + DISK_OPTIONS_SIZE + 6;

bool on_icon(int slot) {
    return !entries.archive_view && slot >= 1 && slot < entries.icon_count && slot < icon_bar.count;
}

// An entry of the panel that is not an icon-bar icon is under the cursor.
bool on_panel_entry() {
    return !panel_empty() && entries.current_entry >= entries.icon_count;
}

bool is_drive(uint8_t kind) {
    return kind == KIND_FLOPPY || kind == KIND_DRIVE;
}

// The shift state of a key counts only for a code read from the keyboard: after a click it
// is the state of some earlier key.
bool from_keyboard() {
    return shell_state.event_source == EVENT_KEYBOARD;
}

void flip(uint8_t& flag) {
    flag = flag != 0 ? 0 : 1;
}

Level nothing(int16_t&, Level done) {
    return done;
}

Level leave_to_start_directory(int16_t&, Level done) {
    quit_shell(LEAVE_TO_START);
    return done;
}

Level leave_here(int16_t&, Level done) {
    quit_shell(STAY_HERE);
    return done;
}

Level toggle_bar_design(int16_t&, Level done) {
    settings.bar_design =
        settings.bar_design == BAR_DESIGN_WHITE ? BAR_DESIGN_RAISED : BAR_DESIGN_WHITE;
    choose_menu_bar_colours();
    return done;
}

// One indicator switched. App and Fil made with Ctrl-A and Ctrl-F keep the cursor where it was.
template <uint8_t PanelIndicators::*INDICATOR>
Level toggle_indicator(int16_t&, Level done) {
    flip(directory_model.indicators.*INDICATOR);
    return done;
}

// App by Space only moves the cursor to the new first entry; the table is not scanned.
Level toggle_applications(int16_t&, Level done) {
    flip(directory_model.indicators.show_icons);
    entries.first_shown = first_shown_now();
    entries.top_index = entries.current_entry = entries.first_shown;
    return done;
}

// Srt on sorts what is listed at once, tags and all; off, a new scan gives DOS's order.
Level toggle_sort(int16_t&, Level done) {
    flip(directory_model.indicators.sort_by_name);
    if (directory_model.indicators.sort_by_name == 0) return LEVEL_RESCAN;
    sort_listing();
    return done;
}

// One filter switched; the directory is scanned again through the new filters.
template <uint8_t ScanFilters::*FILTER>
Level toggle_filter(int16_t&, Level done) {
    flip(directory_model.filters.*FILTER);
    return done;
}

// A to H: that drive made current, unchecked.
Level drive_key(int16_t& code, Level done) {
    change_drive(static_cast<char>(code));
    return done;
}

Level save_desktop(int16_t&, Level done) {
    write_applications();
    write_ini();
    return done;
}

Level reload(int16_t& code, Level) {
    return level_for_result(reload_desktop(), code);
}

Level user_extension(int16_t&, Level done) {
    return ask_user_extension() != 0 ? done : LEVEL_INPUT;
}

// The handlers of the icon bar, its dialogs, the drops and Setup name their levels themselves.
template <Level (*Handler)(int16_t&)>
Level own_level(int16_t& code, Level) {
    return Handler(code);
}

// An icon dropped on another icon moves there; only a drag of an icon onto an icon gives it.
Level move_dropped_icon(int16_t&, Level done) {
    if (shell_state.event_source != EVENT_PANEL_ICON || !on_icon(shell_state.drag_source) ||
        !on_icon(entries.current_entry))
        return LEVEL_INPUT;
    move_icon(shell_state.drag_source, entries.current_entry);
    write_applications();
    return done;
}

// Del removes the icon under the cursor, unless a name was typed or dropped (the file is
// meant) or the Del came from that icon's own command; on a drive it does nothing; else it
// deletes files.
Level delete_key(int16_t& code, Level done) {
    if (!shell_state.typed_argument) {
        if (panel_empty()) return LEVEL_INPUT;
        const int entry = entries.current_entry;
        if (on_icon(entry) && !command_state.from_started_icon) {
            remove_icon(entry);
            write_applications();
            return done;
        }
        if (entry >= entries.icon_count && is_drive(entries.kind[entry])) return LEVEL_INPUT;
    }
    return delete_entries(code, done);
}

// ? and v: the icon dialog on an icon, else the information box of the name; a file locked or
// unlocked there is seen in the panel at once, with the cursor where it was.
Level view_entry(int16_t& code, Level done) {
    if (on_icon(entries.current_entry)) {
        code = CODE_EDIT_ICON;
        return LEVEL_DISPATCH;
    }
    if (shell_state.selected_name[0] == '\0') return LEVEL_INPUT;
    const InfoOutcome outcome = show_file_information(shell_state.selected_name);
    if (outcome.changed) return done;
    return outcome.screen_restored ? LEVEL_INPUT : LEVEL_RELAYOUT;
}

// w: the name under the cursor, a directory or a file, or the name typed for a command; on an
// icon or a drive the name asked for. Nothing while files are being dropped.
Level where_is(int16_t&, Level done) {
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
    return done;
}

Level about(int16_t&, Level done) {
    show_about_box();
    return done;
}

// The system menu under the system-menu box; the answer is dispatched as an action code.
Level system_menu(int16_t& code, Level done) {
    static const char* const LABELS[] = {"", " About.. .   h", " S_etup", " User ex_t.", " Q_uit",
                                         ""};
    static const int16_t KEYS[] = {
        'h', 's', 'x', 'q', CODE_ABOUT, CODE_SETUP, CODE_USER_EXTENSION, CODE_QUIT_HERE};
    const MenuState kept = menu_state;
    menu_state.menu_on_screen = true;
    menu_state.menu_x = DEFAULT_MENU_X;  // below the system-menu box at (0, 0)
    menu_state.menu_y = DEFAULT_MENU_Y;
    code = static_cast<int16_t>(popup_menu(LABELS, KEYS, 4));
    menu_state = kept;
    return code == CODE_NOTHING ? LEVEL_INPUT : done;
}

// F1: the help file in the reader, then the whole desktop again.
Level show_help(int16_t&, Level done) {
    read_text_file(program_files.help);
    return done;
}

// selected_name in the reader, then the desktop drawn again with the panel where it was.
Level read_selected_name(Level done) {
    if (shell_state.selected_name[0] == '\0') return LEVEL_INPUT;
    read_text_file(shell_state.selected_name);
    redraw_desktop();
    return done;
}

// Alt-R, for a panel entry or a typed name.
Level read_panel_entry(int16_t&, Level done) {
    return on_panel_entry() || shell_state.typed_argument ? read_selected_name(done) : LEVEL_INPUT;
}

// The READ command.
Level read_command(int16_t&, Level done) {
    return read_selected_name(done);
}

// Ctrl-M: "Program to run:", run as a file; its first word is the program.
Level run_typed_program(Level done) {
    char* line = shell_state.command_line;
    line[0] = '\0';
    if (prompt("Program to run:", line, PROGRAM_PROMPT_LENGTH) != KEY_ENTER) return done;
    return run_file(line);
}

// A command in the DOS window, with the keyboard hook out while it runs.
void run_dos_command(const char* command) {
    unhook_keyboard();
    run_in_dos_window("", command);
    hook_keyboard();
}

// o: "DOS command:", offering the last one again; Esc leaves the desktop as it is.
Level dos_prompt(int16_t&, Level done) {
    char* command = dos_window_state.last_command;
    const int16_t answer = prompt("DOS command:", command, DOS_COMMAND_LENGTH);
    if (answer != KEY_ENTER && answer != 0) return LEVEL_REPAINT;
    run_dos_command(command);
    return done;
}

// 6002: the command the DOS keyword left.
Level dos_command(int16_t&, Level done) {
    run_dos_command(command_state.dos_command);
    return done;
}

// =: the Diskcopy dialog; confirmed, the disk copier with the two letters chosen and its
// options, in the DOS window with the keyboard hook out.
Level disk_copy(int16_t&, Level done) {
    if (disk_copy_dialog() == 0) return LEVEL_RELAYOUT;
    char command[DISK_COPY_COMMAND_SIZE];
    disk_copy_command(command, sizeof command, settings.disk_copier, settings.disk_options);
    unhook_keyboard();
    run_in_dos_window("DISK COPY", command);
    hook_keyboard();
    return done;
}

// f: the Format dialog; confirmed, format runs in the DOS window with both hooks out, so that
// it meets the disk with the system's own handling.
Level disk_format(int16_t&, Level done) {
    char command[FORMAT_COMMAND_SIZE];
    if (format_dialog(command, sizeof command) == 0) return LEVEL_RELAYOUT;
    unhook_critical_errors();
    unhook_keyboard();
    run_in_dos_window("FORMAT", command);
    hook_keyboard();
    hook_critical_errors();
    return done;
}

Level start_panel_icon(int entry, int16_t& code) {
    animate_icon(entry);
    return start_icon(entry, code);
}

// A directory that cannot be entered (too deep for DOS, not allowed, not ready) says why, and
// the panel stays.
Level enter_directory() {
    const int error = dos_set_current_directory(shell_state.selected_name);
    if (error == DOS_OK) return LEVEL_RESCAN;
    char path[SETTING_TEXT_SIZE];
    copy_setting(path, SETTING_TEXT_SIZE, shell_state.current_path);
    join_path(path, sizeof path, shell_state.selected_name);
    report_file_error(error, path);
    return LEVEL_INPUT;
}

// Enter, in this order: Ctrl-M; a menu icon clicked; an icon-bar icon clicked; leaving the
// archive view; then by the entry under the cursor.
Level enter(int16_t& code, Level done) {
    if (from_keyboard() && key_state.key_ctrl) return run_typed_program(done);
    if (shell_state.event_source == EVENT_MENU_ICON)
        return run_menu_icon(shell_state.menu_icon_index, code);
    const int entry = entries.current_entry;
    if (shell_state.event_source == EVENT_PANEL_ICON && on_icon(entry))
        return start_panel_icon(entry, code);
    if (entries.archive_view) return leave_archive_view();
    if (panel_empty()) return LEVEL_INPUT;
    if (on_icon(entry)) return start_panel_icon(entry, code);
    if (entry < entries.icon_count) return LEVEL_INPUT;
    const uint8_t kind = entries.kind[entry];
    switch (kind) {
        case KIND_FLOPPY:
        case KIND_DRIVE:
            code = static_cast<int16_t>('A' + entries.drive_number[entry]);
            return LEVEL_DISPATCH;
        case KIND_DIRECTORY:
        case KIND_PARENT:
            return enter_directory();
        case KIND_ZIP:
        case KIND_LZH:
            return open_archive_view(kind);
        case KIND_BAT:
        case KIND_COM:
        case KIND_EXE:
            return run_file(shell_state.selected_name);
        default:
            code = KEY_ALT_R;
            return LEVEL_DISPATCH;
    }
}

// The tagged bytes counted again; the entry drawn with its new tag, and in the text view the
// footer rewritten.
void show_tag_change(int slot) {
    entries.tagged_bytes = tagged_byte_total();
    draw_entry(slot, false);
    if (text_view_shown()) draw_footer();
}

// Ctrl-X untags every slot, also those scrolled out of view; Shift-X tags every file; x (and
// X without Shift) toggles the file under the cursor and moves on, except with the tag tool.
Level tag(int16_t& code, Level done) {
    if (from_keyboard() && key_state.key_ctrl) {
        for (uint8_t& t : entries.tag)
            t = TAG_NONE;
        entries.tagged_bytes = tagged_byte_total();
        return done;
    }
    if (from_keyboard() && key_state.key_shift) {
        for (int slot = entries.first_file; slot < entries.entry_count; ++slot)
            entries.tag[slot] = TAG_TAGGED;
        entries.tagged_bytes = tagged_byte_total();
        return done;
    }
    const int slot = entries.current_entry;
    if (panel_empty() || slot < entries.first_file || slot >= entries.entry_count)
        return LEVEL_INPUT;
    entries.tag[slot] = entries.tag[slot] == TAG_NONE ? TAG_TAGGED : TAG_NONE;
    show_tag_change(slot);
    if (shell_state.pointer_tool == TOOL_TAG) return LEVEL_INPUT;
    code = text_view_shown() ? KEY_DOWN : KEY_RIGHT;
    return LEVEL_DISPATCH;
}

// Esc: a drag is cancelled, and the drag tool goes with it, so one Esc ends it; else back to
// the normal tool; else the archive view is left.
Level escape(int16_t&, Level done) {
    if (shell_state.drag_active != DRAG_NONE) {
        shell_state.drag_active = DRAG_NONE;
        shell_state.pointer_tool = TOOL_NORMAL;
        set_pointer_shape(POINTER_ARROW);
        return LEVEL_REPAINT;
    }
    if (shell_state.pointer_tool != TOOL_NORMAL) {
        shell_state.pointer_tool = TOOL_NORMAL;
        set_pointer_shape(POINTER_ARROW);
        return done;
    }
    if (entries.archive_view) return leave_archive_view();
    return done;
}

// The drag tool picked the entry under the cursor as the source of a copy: the status line
// shows the copy, "xcopy C:\WORK\A.EXE", or a drive's root. An icon is moved, never copied.
Level copy_source(int16_t&, Level done) {
    if (panel_empty()) return done;
    const int entry = entries.current_entry;
    shell_state.drag_source = static_cast<int16_t>(entry);
    if (entry < entries.icon_count) return done;
    char path[SETTING_TEXT_SIZE];
    if (is_drive(entries.kind[entry])) {
        std::snprintf(path, sizeof path, "%c:\\", 'A' + entries.drive_number[entry]);
    } else {
        copy_setting(path, SETTING_TEXT_SIZE, shell_state.current_path);
        join_path(path, sizeof path, shell_state.selected_name);
    }
    char status[SETTING_TEXT_SIZE + 8];  // show_status cuts it to the line
    std::snprintf(status, sizeof status, "xcopy %s", path);
    show_status(status);
    return done;
}

// One row for each code, in the order of the codes; the cursor keys never come here.
const ActionRow ACTIONS[] = {
    {CODE_NOTHING, nothing, LEVEL_INPUT},
    {CODE_CTRL_A, toggle_indicator<&PanelIndicators::show_icons>, LEVEL_REBUILD},
    {CODE_CTRL_F, toggle_indicator<&PanelIndicators::show_files>, LEVEL_REBUILD},
    {KEY_TAB, toggle_indicator<&PanelIndicators::text_view>, LEVEL_RELAYOUT},
    {KEY_ENTER, enter, LEVEL_REDRAW},
    {CODE_CTRL_Q, leave_to_start_directory, LEVEL_LEAVE},
    {KEY_CTRL_X, tag, LEVEL_BUTTONS},
    {KEY_ESC, escape, LEVEL_INPUT},
    {' ', toggle_applications, LEVEL_RELAYOUT},
    {'+', toggle_indicator<&PanelIndicators::long_lines>, LEVEL_RELAYOUT},
    {CODE_DRAG_STARTED, copy_source, LEVEL_INPUT},
    {'<', toggle_sort, LEVEL_BUTTONS},
    {CODE_DISK_COPY, disk_copy, LEVEL_REDRAW},
    {CODE_DESTINATION, set_destination, LEVEL_INPUT},
    {CODE_QUESTION_MARK, view_entry, LEVEL_REBUILD},
    {'A', drive_key, LEVEL_RESCAN},
    {'B', drive_key, LEVEL_RESCAN},
    {'C', drive_key, LEVEL_RESCAN},
    {'D', drive_key, LEVEL_RESCAN},
    {'E', drive_key, LEVEL_RESCAN},
    {'F', drive_key, LEVEL_RESCAN},
    {'G', drive_key, LEVEL_RESCAN},
    {'H', drive_key, LEVEL_RESCAN},
    {CODE_SYSTEM_MENU, system_menu, LEVEL_DISPATCH},
    {CODE_UNZIP, unzip_archive, LEVEL_REDRAW},
    {CODE_TAG_ALL, tag, LEVEL_BUTTONS},
    {'Z', toggle_filter<&ScanFilters::zip>, LEVEL_RESCAN},
    {'a', toggle_filter<&ScanFilters::any>, LEVEL_RESCAN},
    {'b', toggle_filter<&ScanFilters::bat>, LEVEL_RESCAN},
    {'c', toggle_filter<&ScanFilters::com>, LEVEL_RESCAN},
    {'d', toggle_filter<&ScanFilters::dir>, LEVEL_RESCAN},
    {'e', toggle_filter<&ScanFilters::exe>, LEVEL_RESCAN},
    {CODE_DISK_FORMAT, disk_format, LEVEL_REDRAW},
    {CODE_ABOUT, about, LEVEL_REDRAW},
    {CODE_INSTALL, own_level<install_entry>, LEVEL_RESCAN},
    {CODE_MAKE_DIR, make_directory, LEVEL_RESCAN},
    {CODE_LOCK, lock_files, LEVEL_REBUILD},
    {CODE_USER_EXTENSION, user_extension, LEVEL_RESCAN},
    {CODE_RENAME, rename_entry, LEVEL_REBUILD},
    {CODE_DOS_PROMPT, dos_prompt, LEVEL_REDRAW},
    {CODE_QUIT_HERE, leave_here, LEVEL_LEAVE},
    {'r', toggle_filter<&ScanFilters::dir>, LEVEL_RESCAN},
    {CODE_SETUP, own_level<run_setup>, LEVEL_REDRAW},
    {CODE_TREE, own_level<tree_window_action>, LEVEL_RESCAN},
    {CODE_UNLOCK, lock_files, LEVEL_REBUILD},
    {CODE_INFORMATION, view_entry, LEVEL_REBUILD},
    {CODE_WHERE_IS, where_is, LEVEL_INPUT},
    {CODE_TAG, tag, LEVEL_BUTTONS},
    {CODE_COPY, copy_entries, LEVEL_REDRAW},
    {CODE_ZIP, make_zip_archive, LEVEL_REDRAW},
    {CODE_ALT_W, toggle_bar_design, LEVEL_RESTART},
    {KEY_ALT_R, read_panel_entry, LEVEL_RELAYOUT},
    {CODE_ALT_U, unzip_archive, LEVEL_REDRAW},
    {CODE_ALT_Z, make_zip_archive, LEVEL_REDRAW},
    {CODE_ALT_X, leave_to_start_directory, LEVEL_LEAVE},
    {CODE_HELP, show_help, LEVEL_REDRAW},
    {CODE_F2, save_desktop, LEVEL_INPUT},
    {CODE_F4, reload, LEVEL_RESTART},
    {KEY_INS, move_dropped_icon, LEVEL_RELAYOUT},
    {KEY_DEL, delete_key, LEVEL_RESCAN},
    {KEY_ALT_F4, leave_to_start_directory, LEVEL_LEAVE},
    {CODE_DROP_ON_FILE, drop_on_file, LEVEL_INPUT},
    {CODE_DROP_ON_MENU_ICON, own_level<drop_on_menu_icon>, LEVEL_REDRAW},
    {CODE_DROP_ON_ICON, own_level<drop_on_icon>, LEVEL_REDRAW},
    {CODE_DROP_COPY, drop_on_directory, LEVEL_REDRAW},
    {CODE_ADD_ICON, own_level<add_empty_icon>, LEVEL_RESCAN},
    {CODE_EDIT_ICON, own_level<edit_icon>, LEVEL_RELAYOUT},
    {CODE_DOS_COMMAND, dos_command, LEVEL_REDRAW},
    {CODE_READ, read_command, LEVEL_RELAYOUT},
};

}  // namespace

int16_t first_shown_now() {
    const bool icons_first = directory_model.indicators.show_icons != 0 && !entries.archive_view;
    return icons_first ? 1 : entries.icon_count;
}

const ActionRow* find_action(int16_t code) {
    for (const ActionRow& row : ACTIONS)
        if (row.code == code) return &row;
    return nullptr;
}

Level carry_out_action(int16_t& code) {
    const ActionRow* row = find_action(code);
    if (row == nullptr) {
        sound_beep();
        return LEVEL_INPUT;
    }
    return row->run(code, row->done);
}
