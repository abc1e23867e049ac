#include "shell/file_actions.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/hooks.h"
#include "filemgr/entry_table.h"
#include "filemgr/file_operations.h"
#include "filemgr/panel_view.h"
#include "filemgr/paths.h"
#include "filemgr/tree_window.h"
#include "files/settings.h"
#include "shell/commands.h"
#include "shell/cursor_keys.h"
#include "shell/dos_window.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "shell/tree_actions.h"
#include "ui/keys.h"
#include "ui/message_box.h"

namespace {

// Room for "xcopy ", two paths of 80 characters and " /V": a command is never cut.
constexpr int COPY_COMMAND_SIZE = 192;
constexpr int LABEL_SIZE = SETTING_TEXT_SIZE + 48;  // a label or question around a path
constexpr const char* TAGGED_LIST_PROMPT = "Copy [TAGGED LIST] to ";

bool is_drive_kind(uint8_t kind) {
    return kind == KIND_FLOPPY || kind == KIND_DRIVE;
}

// The entry under the cursor is a drive, directory or file of the panel.
bool on_panel_entry() {
    return !panel_empty() && !entries.archive_view && entries.current_entry >= entries.icon_count &&
           entries.current_entry < entries.entry_count;
}

// The DOS path an entry is copied from: a drive's root, else the entry in the current
// directory.
void source_path(int slot, char* out, int size) {
    if (is_drive_kind(entries.kind[slot])) {
        std::snprintf(out, static_cast<size_t>(size), "%c:\\",
                      static_cast<char>('A' + entries.drive_number[slot]));
        return;
    }
    char name[ENTRY_NAME_SIZE];
    entry_name_upper(slot, name, sizeof name);
    copy_setting(out, size, shell_state.current_path);
    join_path(out, static_cast<size_t>(size), name);
}

// A yes to a question of the file operations, asked in the error colour.
bool confirmed(const char* question) {
    box_state.box_colour = BOX_ERROR_COLOUR;
    return answer_key(message_box("%s", question)) == KEY_ENTER;
}

void error_message(const char* text) {
    box_state.box_colour = BOX_ERROR_COLOUR;
    message_box("%s", text);
}

// destination_path ending in exactly one backslash; empty, the root of the current drive.
void end_destination_with_backslash() {
    join_path(shell_state.destination_path, SETTING_TEXT_SIZE, "\\");
}

// Runs in the DOS window with the keyboard hook out.
void run_copy_window(const char* title, const char* command) {
    unhook_keyboard();
    run_in_dos_window(title, command);
    hook_keyboard();
}

// One entry copied by xcopy into destination_path, after the command itself is shown and
// confirmed when Prompt for COPY is on.
Level copy_by_xcopy(const char* source, Level done) {
    end_destination_with_backslash();
    char command[COPY_COMMAND_SIZE];
    std::snprintf(command, sizeof command, "xcopy %s %s /V", source, shell_state.destination_path);
    if (settings.prompt_copy != 0 && !confirmed(command)) return LEVEL_INPUT;
    run_copy_window("COPY FILE/DIR", command);
    return done;
}

// y with tagged files: the prompt, the checks, then each file through the copy engine.
Level copy_tagged_list(Level done) {
    char answer[SETTING_TEXT_SIZE];
    copy_setting(answer, sizeof answer, shell_state.destination_path);
    if (prompt(TAGGED_LIST_PROMPT, answer, COPY_PROMPT_LENGTH) != KEY_ENTER) return LEVEL_INPUT;
    char* destination = shell_state.destination_path;
    copy_setting(destination, SETTING_TEXT_SIZE, answer);
    if (!check_free_space(destination, tagged_byte_total())) return LEVEL_INPUT;
    strip_trailing_slash(destination);
    if (!check_destination(destination, DRIVE_PATHS_CHECKED)) return LEVEL_INPUT;
    copy_tagged_files(shell_state.current_path, destination);
    return done;
}

// A drop's copy: the tagged files by the interpreter's copy in the DOS window, or else the
// dragged entry by xcopy.
Level copy_dropped(Level done) {
    if (!any_tagged()) {
        const int source_slot = shell_state.drag_source;
        if (source_slot < entries.icon_count || source_slot >= entries.entry_count)
            return LEVEL_INPUT;
        char source[SETTING_TEXT_SIZE];
        source_path(source_slot, source, sizeof source);
        return copy_by_xcopy(source, done);
    }
    char* destination = shell_state.destination_path;
    if (!check_free_space(destination, tagged_byte_total())) return LEVEL_INPUT;
    strip_trailing_slash(destination);
    char question[LABEL_SIZE];
    std::snprintf(question, sizeof question, "copy [TAGGED LIST] to %s", destination);
    if (settings.prompt_copy != 0 && !confirmed(question)) return LEVEL_INPUT;
    std::vector<std::string> commands;
    for (int slot = entries.first_file; slot < entries.entry_count; ++slot) {
        if (entries.tag[slot] == TAG_NONE) continue;
        char name[ENTRY_NAME_SIZE];
        entry_name_upper(slot, name, sizeof name);
        commands.push_back(std::string("copy ") + name + " " + destination);
    }
    unhook_keyboard();
    run_list_in_dos_window("COPY TAGGED LIST", commands);
    hook_keyboard();
    return done;
}

}  // namespace

Level set_destination(int16_t&, Level done) {
    char text[SETTING_TEXT_SIZE];
    copy_setting(text, sizeof text, shell_state.current_path);
    const char* name = shell_state.selected_name;
    if (shell_state.typed_argument) {
        if (name[0] != '\0' && name[1] == ':')
            copy_setting(text, sizeof text, name);
        else
            join_path(text, sizeof text, name);
    } else if (on_panel_entry() && entries.current_entry < entries.first_file) {
        if (entries.current_entry < entries.first_dir)
            copy_setting(text, sizeof text, name);
        else
            join_path(text, sizeof text, name);
    }
    if (prompt("Destination:", text, DESTINATION_LENGTH) == KEY_ENTER)
        copy_setting(shell_state.destination_path, SETTING_TEXT_SIZE, text);
    return done;
}

Level copy_entries(int16_t&, Level done) {
    end_destination_with_backslash();
    if (any_tagged()) return copy_tagged_list(done);
    if (!on_panel_entry()) return LEVEL_INPUT;
    char label[LABEL_SIZE];
    std::snprintf(label, sizeof label, "Copy %s to:", shell_state.selected_name);
    char answer[SETTING_TEXT_SIZE];
    copy_setting(answer, sizeof answer, shell_state.destination_path);
    if (prompt(label, answer, COPY_PROMPT_LENGTH) != KEY_ENTER) return LEVEL_INPUT;
    copy_setting(shell_state.destination_path, SETTING_TEXT_SIZE, answer);
    char source[SETTING_TEXT_SIZE];
    source_path(entries.current_entry, source, sizeof source);
    return copy_by_xcopy(source, done);
}

Level drop_on_file(int16_t&, Level done) {
    if (entries.current_entry != shell_state.drag_source)
        error_message("Select a directory to copy into...");
    return done;
}

Level drop_on_directory(int16_t&, Level done) {
    const int target = entries.current_entry;
    if (!on_panel_entry() || target == shell_state.drag_source || target >= entries.first_file)
        return LEVEL_INPUT;
    if (target < entries.first_dir) {
        // The tree window of that drive chooses the directory; it was drawn over the panel.
        const char letter = static_cast<char>('A' + entries.drive_number[target]);
        if (choose_drop_destination(letter) != TREE_COPY_HERE) return LEVEL_RELAYOUT;
        const Level level = copy_dropped(done);
        return level == LEVEL_INPUT ? LEVEL_RELAYOUT : level;
    }
    // The directory by its name, relative to the current directory the copy runs in.
    copy_setting(shell_state.destination_path, SETTING_TEXT_SIZE, shell_state.selected_name);
    return copy_dropped(done);
}

Level rename_entry(int16_t&, Level done) {
    if (!on_panel_entry() || entries.current_entry < entries.first_dir) return LEVEL_INPUT;
    char label[LABEL_SIZE];
    std::snprintf(label, sizeof label,
                  "Rename/Move to another dir %s to:", shell_state.selected_name);
    char answer[SETTING_TEXT_SIZE] = "";
    if (prompt(label, answer, COPY_PROMPT_LENGTH) != KEY_ENTER) return LEVEL_INPUT;
    rename_or_move(shell_state.current_path, shell_state.selected_name, answer);
    return done;
}

Level delete_entries(int16_t&, Level done) {
    const bool typed = shell_state.typed_argument;
    const char* name = shell_state.selected_name;
    if (!typed && (!on_panel_entry() || entries.current_entry < entries.first_dir))
        return LEVEL_INPUT;
    if (name[0] == '\0') return LEVEL_INPUT;
    const bool tagged = !typed && any_tagged();
    char question[LABEL_SIZE];
    std::snprintf(question, sizeof question, "Delete %s", tagged ? "TAGGED LIST" : name);
    if (settings.prompt_delete != 0 && !confirmed(question)) return LEVEL_INPUT;
    if (typed) {
        dos_delete(name);
    } else if (tagged) {
        delete_tagged_files();
    } else if (entries.current_entry < entries.first_file) {
        dos_remove_directory(name);
    } else if (dos_delete(name) == DOS_ACCESS_DENIED) {
        error_message("File locked");
        return LEVEL_INPUT;
    }
    return done;
}

Level make_directory(int16_t&, Level done) {
    if (shell_state.drop_count > 0) return LEVEL_INPUT;
    if (shell_state.typed_argument) {
        dos_make_directory(shell_state.selected_name);
        return done;
    }
    char answer[SETTING_TEXT_SIZE] = "";
    if (prompt("Make dir:", answer, MAKE_DIR_LENGTH) != KEY_ENTER) return LEVEL_INPUT;
    dos_make_directory(answer);
    return done;
}

Level lock_files(int16_t& code, Level done) {
    const bool lock = code == CODE_LOCK;
    bool changed = false;
    if (any_tagged())
        changed = set_read_only_of_tagged(lock) > 0;
    else if (shell_state.typed_argument || on_panel_entry())
        changed = set_read_only(shell_state.selected_name, lock);
    return changed ? done : LEVEL_INPUT;
}
