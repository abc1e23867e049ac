// What the keywords of a command line do, the results they give the main loop, and the drops
// on icons that fill a command's placeholders.
#include <cstring>

#include "accessories/clock.h"
#include "archive/archive_list.h"
#include "dos/bios.h"
#include "dos/dos.h"
#include "dos/hooks.h"
#include "filemgr/entry_table.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/paths.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "shell/commands.h"
#include "shell/cursor_keys.h"
#include "shell/desktop.h"
#include "shell/icon_bar.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/keys.h"
#include "ui/message_box.h"

namespace {

constexpr int DESKTOP_FILES = 3;  // configuration, applications, picture library
constexpr int WORD_SIZE = 256;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

const char* skip_blanks(const char* p) {
    while (is_blank(*p))
        ++p;
    return p;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The next blank-separated word of p into word (cut to its size); p moves past it.
bool next_word(const char*& p, char* word, size_t size) {
    p = skip_blanks(p);
    if (*p == '\0') return false;
    size_t n = 0;
    for (; *p != '\0' && !is_blank(*p); ++p)
        if (n + 1 < size) word[n++] = *p;
    word[n] = '\0';
    return true;
}

// A name as typed, made a full DOS path from the current drive and directory. False when the
// result would not fit a path of 80 characters (a cut path names another file).
bool absolute_path(const char* name, char* out) {
    char path[WORD_SIZE + DOS_PATH_MAX + 8];
    char directory[DOS_PATH_MAX + 1] = "";
    if (name[0] != '\0' && name[1] == ':') {
        const char drive[3] = {upper(name[0]), ':', '\0'};
        copy_setting(path, sizeof path, drive);
        if (is_separator(name[2])) {
            concatenate(path, sizeof path, path, name + 2);
        } else {
            if (dos_get_current_directory(upper(name[0]) - 'A' + 1, directory) != DOS_OK)
                directory[0] = '\0';
            join_path(path, sizeof path, directory);
            if (name[2] != '\0') join_path(path, sizeof path, name + 2);
        }
    } else {
        const char drive[3] = {static_cast<char>('A' + dos_current_disk()), ':', '\0'};
        copy_setting(path, sizeof path, drive);
        if (!is_separator(name[0])) {
            if (dos_get_current_directory(0, directory) != DOS_OK) directory[0] = '\0';
            join_path(path, sizeof path, directory);
        }
        join_path(path, sizeof path, name);
    }
    if (std::strlen(path) >= SETTING_TEXT_SIZE) return false;
    copy_setting(out, SETTING_TEXT_SIZE, path);
    return true;
}

bool opens(const char* path) {
    int handle = -1;
    const int result = dos_open(path, OPEN_READ, handle);
    if (result != DOS_OK) {
        report_file_error(result, path);
        return false;
    }
    dos_close(handle);
    return true;
}

// Whether text is a command line of the keyword (after blanks, in any case).
bool begins_with_keyword(const char* text, const char* keyword) {
    text = skip_blanks(text);
    const size_t n = std::strlen(keyword);
    for (size_t i = 0; i < n; ++i)
        if (upper(text[i]) != keyword[i]) return false;
    return text[n] == '\0' || is_blank(text[n]);
}

// The string the DOS keyword came from: the clicked menu icon's, or the program of the icon
// under the cursor; a command that came from neither is its own source.
const char* dos_source() {
    const ShellState& s = shell_state;
    const char* source = command_state.command_text;
    if (s.event_source == EVENT_MENU_ICON && s.menu_icon_index >= 0 &&
        s.menu_icon_index < MENU_ICON_COUNT) {
        source = MENU_COMMANDS[s.menu_icon_index].command;
    } else if (entries.current_entry >= 1 && entries.current_entry < entries.icon_count &&
               entries.current_entry < icon_bar.count) {
        source = icon_bar.slot[entries.current_entry].program;
    }
    return begins_with_keyword(source, "DOS") ? source : command_state.command_text;
}

// The DOS keyword: the text after "DOS" for the DOS window (6002), or the prompt for one (111).
// With placeholders the substituted text is used; the drops are not filled in again.
int16_t dos_keyword() {
    const char* source = dos_source();
    if (count_placeholders(source) > 0) source = command_state.command_text;
    const char* text = skip_blanks(source);
    const size_t keyword = std::strlen("DOS");
    text = skip_blanks(std::strlen(text) > keyword ? text + keyword : "");
    copy_setting(command_state.dos_command, COMMAND_LINE_SIZE, text);
    return text[0] != '\0' ? CODE_DOS_COMMAND : CODE_DOS_PROMPT;
}

// The screen black until a key (read and dropped) or a button, and that button let go. The
// waits for the release ask only for the buttons' state, which is no look for new input.
int16_t screen_saver() {
    hide_pointer();
    clear_screen(0);
    wait_buttons_released();
    if (!mouse_state.mouse_present) {
        read_key();
    } else {
        for (;;) {
            if (key_waiting()) {
                read_key();
                break;
            }
            if (mouse_poll() != 0) break;
        }
    }
    wait_buttons_released();
    return RESULT_REDRAW_DESKTOP;
}

// The warm restart: the run ends here without saving anything, and the machine starts the
// shell again as at power on.
int16_t boot() {
    hide_pointer();
    unhook_keyboard();
    unhook_critical_errors();
    warm_boot();
    shell_run.quit = true;
    shell_run.exit_code = 0;
    return RESULT_INPUT;
}

int16_t keyword_result(int keyword) {
    switch (keyword) {
        case KEYWORD_EXIT:
            return CODE_EXIT;
        case KEYWORD_QUIT_HERE:
            return CODE_QUIT;
        case KEYWORD_DESTINATION:
            return CODE_DESTINATION;
        case KEYWORD_DESKTOP:
            return take_desktop_names(shell_state.command_line);
        case KEYWORD_CLOCK:
            show_clock();
            return RESULT_INPUT;
        case KEYWORD_TREE:
            return CODE_TREE;
        case KEYWORD_JUV:
            change_to_path(shell_state.command_line, true);
            read_current_path();
            return RESULT_INPUT;
        case KEYWORD_BOOT:
            return boot();
        case KEYWORD_HELP:
            return CODE_HELP;
        case KEYWORD_READ:
            return CODE_READ;
        case KEYWORD_SETUP:
            return CODE_SETUP;
        case KEYWORD_WHERE_IS:
            return CODE_WHERE_IS;
        case KEYWORD_TRASH:
            return CODE_DELETE;
        case KEYWORD_LOCK:
            return CODE_LOCK;
        case KEYWORD_UNLOCK:
            return CODE_UNLOCK;
        case KEYWORD_DISK_COPY:
            return CODE_DISK_COPY;
        case KEYWORD_DISK_FORMAT:
            return CODE_DISK_FORMAT;
        case KEYWORD_MAKE_DIR:
            return CODE_MAKE_DIR;
        case KEYWORD_DOS: {
            const int16_t code = dos_keyword();
            read_current_path();
            return code;
        }
        case KEYWORD_MAKE_LIST:
            write_archive_list(program_files.list);
            read_current_path();
            return RESULT_REDRAW;
        case KEYWORD_SCREEN_SAVER: {
            const int16_t result = screen_saver();
            read_current_path();
            return result;
        }
        case KEYWORD_ZIP:
            return CODE_ZIP;
        case KEYWORD_UNZIP:
            return CODE_UNZIP;
        case KEYWORD_ICON_INSTALL:
            return CODE_INSTALL;
        case KEYWORD_ICON_EDIT:
            return CODE_INFORMATION;
        case KEYWORD_BAT_FILE:
            read_current_path();
            return RESULT_BATCH_FILE;
        default:
            read_current_path();
            return RESULT_PROGRAM;
    }
}

// The command string shown filled so far, or "No file required" for one without a place for
// a file.
void show_filled(const char* command) {
    if (count_placeholders(command) == 0) {
        message_box("No file required");
        shell_state.drop_count = 0;
        shell_state.drop_target = -1;
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, command);
        show_status("");
    } else {
        command_state.drop_index = 0;
        fill_from_drops(command);
        show_status(shell_state.command_line);
    }
}

}  // namespace

void append_drop(int slot) {
    if (slot < 0 || slot >= entries.entry_count || slot >= ENTRY_SLOTS) return;
    if (shell_state.drop_count < 0 || shell_state.drop_count >= DROP_LIST_SIZE) return;
    DropEntry& drop = shell_state.drop_list[shell_state.drop_count];
    drop.is_icon = slot < entries.icon_count;
    char name[ENTRY_NAME_SIZE];
    size_t n = 0;
    for (const char* c = entries.name[slot]; *c != '\0' && n < ENTRY_NAME_SIZE - 1; ++c)
        name[n++] = drop.is_icon ? *c : upper(*c);
    name[n] = '\0';
    if (slot >= entries.first_file) {
        copy_setting(drop.text, SETTING_TEXT_SIZE, shell_state.current_path);
        join_path(drop.text, SETTING_TEXT_SIZE, name);
    } else {
        copy_setting(drop.text, SETTING_TEXT_SIZE, name);
    }
    ++shell_state.drop_count;
}

int16_t take_desktop_names(const char* line) {
    char* const paths[DESKTOP_FILES] = {program_files.ini, program_files.applications,
                                        program_files.library};
    char names[DESKTOP_FILES][SETTING_TEXT_SIZE];
    bool given[DESKTOP_FILES] = {};
    const char* p = line;
    char word[WORD_SIZE];
    next_word(p, word, sizeof word);  // the keyword
    for (int i = 0; i < DESKTOP_FILES && next_word(p, word, sizeof word); ++i) {
        for (char* c = word; *c != '\0'; ++c)
            *c = upper(*c);
        if (!absolute_path(word, names[i])) {
            report_file_error(DOS_PATH_NOT_FOUND, word);
            return RESULT_INPUT;
        }
        given[i] = true;
    }
    // The configuration and the pictures must open, or the restart would quit the shell.
    if ((given[0] && !opens(names[0])) || (given[2] && !opens(names[2]))) return RESULT_INPUT;
    for (int i = 0; i < DESKTOP_FILES; ++i)
        if (given[i]) copy_setting(paths[i], SETTING_TEXT_SIZE, names[i]);
    shell_state.ini_loaded = false;
    shell_state.library_loaded = false;
    return RESULT_RESTART;
}

int16_t reload_desktop() {
    if (begins_with_keyword(shell_state.command_line, "DESKTOP"))
        return take_desktop_names(shell_state.command_line);
    shell_state.ini_loaded = false;
    shell_state.library_loaded = false;
    return RESULT_RESTART;
}

int16_t run_command_line() {
    const char* line = shell_state.command_line;
    if (*skip_blanks(line) == '\0') return RESULT_REDRAW;
    copy_setting(command_state.command_text, COMMAND_LINE_SIZE, line);
    return keyword_result(find_keyword());
}

Level level_for_result(int16_t result, int16_t& code) {
    if (shell_run.quit) return LEVEL_LEAVE;
    switch (result) {
        case RESULT_REDRAW:
        case RESULT_REDRAW_DESKTOP:
            return LEVEL_REDRAW;
        case RESULT_INPUT:
            return LEVEL_INPUT;
        case RESULT_REPAINT:
            return LEVEL_REPAINT;
        case RESULT_RESTART:
            return LEVEL_RESTART;
        default:
            code = result;
            return LEVEL_DISPATCH;
    }
}

Level drop_on_icon(int16_t& code) {
    const int icon = entries.current_entry;
    if (shell_state.drop_target < 0 || icon < 1 || icon >= entries.icon_count ||
        icon >= icon_bar.count)
        return LEVEL_INPUT;
    if (icon != command_state.last_drop_icon) shell_state.drop_count = 0;
    command_state.last_drop_icon = static_cast<int16_t>(icon);
    if (shell_state.drop_count >= DROP_LIST_SIZE) return LEVEL_INPUT;
    append_drop(shell_state.drag_source);
    const char* program = icon_bar.slot[icon].program;
    show_filled(program);
    if (count_placeholders(program) != shell_state.drop_count) return LEVEL_INPUT;
    return start_icon(icon, code);
}

Level drop_on_menu_icon(int16_t& code) {
    const int k = shell_state.drop_target;
    if (k < 0 || k >= MENU_ICON_COUNT || panel_empty()) return LEVEL_INPUT;
    shell_state.menu_icon_index = static_cast<int16_t>(k);
    shell_state.drop_count = 0;
    append_drop(entries.current_entry);
    show_filled(MENU_COMMANDS[k].command);
    shell_state.drop_count = 0;
    return level_for_result(run_command_line(), code);
}
