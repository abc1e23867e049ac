/*
 * Keeps the icon bar's records in order, draws and animates the pictures of the bar and the menu,
 * and turns a chosen icon into a command. Records live in icon_bar.slot from index 1 up; slot 0
 * holds no icon and serves as the hand-over place for insertion and moving. Changes to the array
 * finish with restore_icon_bar, and install_entry also calls write_applications. Starting an icon
 * goes through substitute_arguments and run_command_line, whose result becomes either a program
 * start or a level for the main loop, with an action code passed back through code.
 */
#include "shell/icon_bar.h"

#include <algorithm>
#include <cstring>

#include "dos/hooks.h"
#include "filemgr/directory_model.h"
#include "filemgr/panel_view.h"
#include "filemgr/paths.h"
#include "files/applications.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "shell/commands.h"
#include "shell/cursor_keys.h"
#include "shell/desktop.h"
#include "shell/run_program.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/keys.h"
#include "ui/message_box.h"

namespace {

constexpr int TITLE_DOT_LIMIT = 9;  // a "." among the first 9 characters ends the title

bool animating() {
    return settings.animated_icons != 0 && directory_model.indicators.text_view == 0;
}

// The setting is clamped first, so the pause stays between 350 and 1250 ms; a delay of 3 gives 350
// + 3 * 100 = 650 ms.
uint16_t frame_pause_ms() {
    const int delay = std::clamp<int>(settings.anim_delay, 0, ICON_DELAY_MAX);
    return static_cast<uint16_t>(ICON_ANIMATION_MS + ICON_DELAY_STEP_MS * delay);
}

// Zero or a negative count plays nothing, and a large one is cut to the limit.
int played_cycles(int cycles) {
    return std::clamp(cycles, 0, MAX_ANIMATION_CYCLES);
}

// The slot must lie below both counts, so it is a valid index into the bar's records and also one
// of the icon rows of the panel's table.
bool is_icon(int slot) {
    return slot >= 1 && slot < icon_bar.count && slot < entries.icon_count;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The title of an installed entry: the name cut at a "." among its first 9 characters, then
// lower case after the first character (EDIT.COM gives Edit).
void entry_title(const char* name, char* title) {
    const char* dot = std::strchr(name, '.');
    size_t length = std::strlen(name);
    // A dot at index 8 still cuts, so DOCUMENT.TXT gives a length of 8; a later dot stays in the
    // title, which is then limited by ICON_TITLE_SIZE.
    if (dot != nullptr && dot - name < TITLE_DOT_LIMIT) length = static_cast<size_t>(dot - name);
    if (length > ICON_TITLE_SIZE - 1) length = ICON_TITLE_SIZE - 1;
    for (size_t i = 0; i < length; ++i)
        title[i] = i == 0 ? name[i] : lower(name[i]);
    title[length] = '\0';
}

}  // namespace

int16_t entry_picture_slot(uint8_t kind) {
    return static_cast<int16_t>(kind_picture_slot(kind));
}

Level install_entry(int16_t& code) {
    if (panel_empty()) return LEVEL_INPUT;
    if (icon_bar.count >= ICON_SLOTS) {
        message_box("Icon bar is full!");
        return LEVEL_INPUT;
    }
    const int entry = entries.current_entry;
    // The cursor is on an existing icon, so there is no file or directory to install; the changed
    // code is dispatched again instead.
    if (is_icon(entry)) {
        code = CODE_ADD_ICON;
        return LEVEL_DISPATCH;
    }
    if (entry < entries.icon_count || entry >= entries.entry_count) return LEVEL_INPUT;

    char name[ENTRY_NAME_SIZE];
    size_t n = 0;
    for (const char* c = entries.name[entry]; *c != '\0' && n < ENTRY_NAME_SIZE - 1; ++c)
        name[n++] = upper(*c);
    name[n] = '\0';

    // The count includes slot 0, so it is also the index of the first free slot: with a count of 6
    // the new icon goes to slot 6 and the count becomes 7.
    const int slot = icon_bar.count;
    IconRecord& icon = icon_bar.slot[slot];
    icon = IconRecord{};
    const uint8_t kind = entries.kind[entry];
    icon.picture = entry_picture_slot(kind);
    icon.cycles = 1;
    icon.return_flag = 1;
    icon.pause_flag = 1;
    // A directory becomes an icon with a path and an empty program, which start_icon takes as a
    // mere change of directory. Other entries keep their name as the program and the current
    // directory as the working path.
    if (kind == KIND_DIRECTORY || kind == KIND_PARENT) {
        char path[SETTING_TEXT_SIZE];
        copy_setting(path, SETTING_TEXT_SIZE, shell_state.current_path);
        join_path(path, sizeof path, name);
        copy_setting(icon.path, ICON_PATH_SIZE, path);
    } else {
        copy_setting(icon.program, ICON_PROGRAM_SIZE, name);
        copy_setting(icon.path, ICON_PATH_SIZE, shell_state.current_path);
    }
    entry_title(name, icon.title);
    icon_bar.count = static_cast<int16_t>(slot + 1);
    restore_icon_bar();
    write_applications();
    return LEVEL_RESCAN;
}

void remove_icon(int i) {
    if (i < 1 || i >= icon_bar.count) return;
    // Copies downwards in rising order, so no record is overwritten before it has moved. With
    // count 5 and i = 2, slots 3 and 4 move to 2 and 3, and slot 4 is cleared.
    for (int j = i; j < icon_bar.count - 1; ++j)
        icon_bar.slot[j] = icon_bar.slot[j + 1];
    icon_bar.slot[icon_bar.count - 1] = IconRecord{};
    --icon_bar.count;
    restore_icon_bar();
}

// The caller must have put the new record into slot 0 beforehand. An i equal to the count is
// allowed and appends.
bool insert_icon(int i) {
    if (icon_bar.count >= ICON_SLOTS || i < 1 || i > icon_bar.count) return false;
    // Runs from the top down, since rising order would copy slot i over all the records above it.
    for (int j = icon_bar.count; j > i; --j)
        icon_bar.slot[j] = icon_bar.slot[j - 1];
    icon_bar.slot[i] = icon_bar.slot[0];
    ++icon_bar.count;
    restore_icon_bar();
    return true;
}

// b is the icon's final index, counted after the removal. With a = 2, b = 4 and count 6, old slots
// 3 to 5 close up to 2 to 4, then the record at 4 moves to 5 and the icon lands in 4. The removal
// also frees the room the insertion needs, even in a full bar, and b = count - 1 then means
// appending.
void move_icon(int a, int b) {
    if (a < 1 || a >= icon_bar.count || b < 1 || b >= icon_bar.count) return;
    icon_bar.slot[0] = icon_bar.slot[a];
    remove_icon(a);
    insert_icon(b);
}

void draw_picture_frame(int frame, int x, int bottom) {
    const uint8_t* record = picture_record(frame);
    // A frame without a picture draws nothing, so the background the caller filled stays visible.
    if (record == nullptr) return;
    int format = image_format(record);
    if (format == IMAGE_FORMAT_PLAIN_ALT) format = IMAGE_FORMAT_PLAIN;
    draw_image_by_format(format, x, bottom, record, picture_record_size(frame));
}

void draw_menu_icon(int k, int frame) {
    hide_pointer();
    const int x = MENU_ICON_LEFT + MENU_ICON_STEP * k;
    fill_rect(x, MENU_ICON_TOP, x + MENU_ICON_SIZE - 1, MENU_ICON_BOTTOM,
              desktop_state.bar_background);
    if (k < 0 || k >= MENU_ICON_COUNT) return;
    draw_picture_frame(frame, x, MENU_ICON_BOTTOM);
}

void draw_menu_bar() {
    for (int k = 0; k < MENU_ICON_COUNT; ++k)
        draw_menu_icon(k, first_frame(MENU_COMMANDS[k].picture));
}

void animate_menu_icon(int k) {
    if (!animating() || k < 0 || k >= MENU_ICON_COUNT) return;
    const int slot = MENU_COMMANDS[k].picture;
    const int frames = frames_in_slot(slot);
    for (int cycle = 0; cycle < played_cycles(MENU_ICON_CYCLES); ++cycle) {
        for (int f = 0; f < frames; ++f) {
            draw_menu_icon(k, first_frame(slot) + f);
            delay_ms(frame_pause_ms());
        }
    }
    // Goes back to the first frame, the one draw_menu_bar shows, instead of leaving the last one
    // of the cycle.
    draw_menu_icon(k, first_frame(slot));
}

void animate_icon(int i) {
    if (!animating() || !is_icon(i)) return;
    // An icon off the page is not drawn over another cell.
    const int r = i - entries.top_index;
    if (r < 0 || r >= ICON_VIEW_PAGE || i > entries.last_shown) return;
    // r counts cells from the top of the page, row by row: an r equal to ICON_VIEW_COLUMNS is the
    // first cell of the second row.
    const int x = ICON_CELL_LEFT + ICON_CELL_STEP_X * (r % ICON_VIEW_COLUMNS);
    const int bottom = ICON_CELL_BOTTOM + ICON_CELL_STEP_Y * (r / ICON_VIEW_COLUMNS);
    const int top = ICON_CELL_TOP + ICON_CELL_STEP_Y * (r / ICON_VIEW_COLUMNS);
    const IconRecord& icon = icon_bar.slot[i];
    const int frames = frames_in_slot(icon.picture);
    for (int cycle = 0; cycle < played_cycles(icon.cycles); ++cycle) {
        for (int f = 0; f < frames; ++f) {
            hide_pointer();
            fill_rect(x, top, x + MENU_ICON_SIZE - 1, bottom, scheme_colour(COLOUR_DESKTOP));
            draw_picture_frame(first_frame(icon.picture) + f, x, bottom);
            delay_ms(frame_pause_ms());
        }
    }
}

Level start_icon(int i, int16_t& code) {
    if (!is_icon(i)) return LEVEL_INPUT;
    const IconRecord& icon = icon_bar.slot[i];
    // Made current before anything is asked or run, so the directory stays changed even when the
    // argument prompt is abandoned.
    make_path_current(icon.path);
    if (icon.program[0] == '\0') return LEVEL_REDRAW;
    // Enter on an empty answer runs the command with the text before the placeholder.
    const int16_t answer = substitute_arguments(icon.program);
    // Both Enter and 0 let the command run; another answer abandons it.
    if (answer != KEY_ENTER && answer != 0) return LEVEL_REDRAW;
    const int16_t result = run_command_line();
    if (result != RESULT_REDRAW) shell_state.drop_count = 0;
    // Only these two results start a program, and the icon's return flag goes along with it; the
    // other results are turned into a level below.
    if (result == RESULT_PROGRAM || result == RESULT_BATCH_FILE) {
        return start_program(ProgramStart{command_state.command_text, result, icon.return_flag});
    }
    command_state.from_started_icon = true;
    return level_for_result(result, code);
}

Level run_menu_icon(int k, int16_t& code) {
    if (k < 0 || k >= MENU_ICON_COUNT) return LEVEL_INPUT;
    const MenuCommand& menu = MENU_COMMANDS[k];
    if (menu.asks) {
        // Stricter than start_icon: here only Enter goes on. Giving up also resets the event
        // source and drops the pending files, as the normal end does.
        if (substitute_arguments(menu.command) != KEY_ENTER) {
            shell_state.event_source = EVENT_KEYBOARD;
            shell_state.drop_count = 0;
            return LEVEL_REDRAW;
        }
    } else {
        // substitute_arguments is skipped for this command, so its text is put into the command
        // line here, before run_command_line.
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, menu.command);
    }
    const int16_t result = run_command_line();
    shell_state.event_source = EVENT_KEYBOARD;
    shell_state.drop_count = 0;
    // A program (results 4 and 5) is not started from the menu bar: it is dispatched as the
    // unknown code it is, and beeps.
    return level_for_result(result, code);
}
