// The main loop's levels and its dispatch steps before the action table.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "accessories/reader.h"
#include "dos/bios.h"
#include "dos/keyboard.h"
#include "filemgr/directory_model.h"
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
#include "shell/actions.h"
#include "shell/archive_view.h"
#include "shell/commands.h"
#include "shell/cursor_keys.h"
#include "shell/desktop.h"
#include "shell/icon_bar.h"
#include "shell/pointer_input.h"
#include "shell/query_tool.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/keys.h"
#include "ui/popup_menu.h"
#include "ui/shown.h"

MainLoopState main_loop_state;

namespace {

constexpr int POINTER_CENTRE_X = 320;
constexpr int POINTER_CENTRE_Y = 200;

Level restart() {
    hide_pointer();
    directory_model.indicators.show_files = 1;
    shell_state.pointer_tool = TOOL_NORMAL;
    if (!shell_state.ini_loaded && read_ini() < 0) {
        quit_shell(LEAVE_TO_START);
        return LEVEL_LEAVE;
    }
    if (!shell_state.library_loaded) {
        // A library without pictures ends the shell without a word; one that cannot be opened
        // has had its box.
        if (load_picture_library(program_files.library) <= 0) {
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

// Leaving the archive view puts the cursor back where it was; every other Rescan starts it at
// the first entry.
void rescan() {
    if (!end_archive_view()) entries.top_index = entries.current_entry = entries.first_shown;
    read_location(shell_state.current_path, SETTING_TEXT_SIZE);
    copy_setting(main_loop_state.listed_path, SETTING_TEXT_SIZE, shell_state.current_path);
}

void rebuild() {
    if (directory_model.indicators.show_files != 0) {
        scan_directory();
    } else {
        entries.first_dir = entries.first_file = entries.entry_count = entries.icon_count;
    }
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

// The event reader of the moment: the drag while one is under way, else the current view's.
// The cursor is drawn highlighted while the reader waits and plain again before the event is
// carried out; an empty panel has no selection.
int16_t input() {
    clamp_current_entry();
    shell_state.typed_argument = false;
    command_state.from_started_icon = false;
    shown_texts.dialog[0] = '\0';
    hide_pointer();
    if (shell_state.drag_active != DRAG_NONE) return drag_loop();
    return text_view_shown() ? read_text_view() : read_icon_view();
}

// The window was closed or the script ended: the shell leaves as on EXIT, whatever tool, view
// or drag would make of the code.
Level close_window() {
    quit_shell(LEAVE_TO_START);
    return LEVEL_LEAVE;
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

// Esc passes too: it is what leaves the tag tool.
int16_t through_tag_tool(int16_t code) {
    if (code == KEY_ENTER) return 'x';
    switch (code) {
        case 'x':
        case KEY_ESC:
        case KEY_HOME:
        case KEY_PGUP:
        case KEY_END:
        case KEY_PGDN:
            return code;
        default:
            return CODE_NOTHING;
    }
}

// An action that left the current drive or directory other than the one listed continues at
// Rescan at least, so that no later action finds a same-named entry elsewhere.
Level after_action(Level level) {
    if (level <= LEVEL_RESCAN || level > LEVEL_INPUT) return level;
    read_current_path();
    return std::strcmp(shell_state.current_path, main_loop_state.listed_path) != 0 ? LEVEL_RESCAN
                                                                                   : level;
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

}  // namespace

Level dispatch_code(int16_t& code) {
    take_selected_name();
    read_current_path();
    Level next = LEVEL_INPUT;
    if (cursor_key(code, next)) return next;
    code = filter_action_code(code);
    if (shell_state.pointer_tool == TOOL_QUERY) return show_query_note(code);
    return after_action(carry_out_action(code));
}

void redraw_desktop() {
    redraw();
}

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
                level = dos_input_closed() ? close_window() : LEVEL_DISPATCH;
                break;
            case LEVEL_DISPATCH:
                level = dispatch_code(code);
                break;
            case LEVEL_LEAVE:
                break;
        }
    }
}
