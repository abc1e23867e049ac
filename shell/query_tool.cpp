/*
 * Turns an action code into a one-line explanation and shows it in a balloon instead of carrying
 * the code out. show_query_note picks where the text comes from: the panel entry under the cursor,
 * the menu icon recorded in the shell state, or the fixed table that query_text searches. Drive
 * entries go through that table too. The current entry, selected name and icon index are shared
 * state that must be set before the call.
 */
#include "shell/query_tool.h"

#include <cstdio>
#include <cstring>

#include "filemgr/entry_table.h"
#include "filemgr/paths.h"
#include "files/applications.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "shell/actions.h"
#include "shell/commands.h"
#include "shell/cursor_keys.h"
#include "shell/shell_state.h"
#include "ui/balloon.h"
#include "ui/keys.h"

// The first row of a code wins, so h reads "About"; q is QUIT_HERE, which saves nothing.
const QueryRow QUERY_TABLE[QUERY_TABLE_ROWS] = {
    {83, "System menu"},
    {104, "About"},
    {104, "Help"},
    {86, "View background"},
    {9, "Switch for text or icons"},
    {60, "Sort on/off"},
    {43, "Extended directory"},
    {32, "Display applications"},
    {6, "Display files"},
    {101, "Display EXE files"},
    {99, "Display COM files"},
    {98, "Display BAT files"},
    {97, "Display all files"},
    {100, "Display sub-directories"},
    {65, "A floppy"},
    {66, "B floppy"},
    {67, "C drive"},
    {68, "D drive"},
    {69, "E drive"},
    {70, "F drive"},
    {71, "G drive"},
    {72, "H drive"},
    {111, "Send command to MS-DOS"},
    {1059, "Display help file"},
    {1083, "Remove"},
    {1060, "Save desktop"},
    {90, "Display user files"},
    {13, "Launch program"},
    {118, "Display more info"},
    {105, "Install an application"},
    {108, "Lock file/list"},
    {117, "Unlock file/list"},
    {1019, "Read file"},
    {115, "Setup"},
    {116, "Display tree"},
    {121, "Copy file/tagged list"},
    {27, "Cancel"},
    {113, "Quit"},
    {1017, "Change bar design"},
    {122, "Make ZIP archive"},
    {1107, "Exit"},
};

namespace {

// "The root" when the current directory's parent is the root ("C:\WORK"), else the parent's
// name: "The WORK directory" in C:\WORK\SRC.
void describe_parent(char* out, size_t size) {
    char parent[SETTING_TEXT_SIZE];
    copy_setting(parent, SETTING_TEXT_SIZE, shell_state.current_path);
    strip_trailing_slash(parent);
    // In C:\WORK\SRC this cut leaves C:\WORK, whose last part is WORK; in C:\WORK it leaves C:,
    // and the lack of a backslash there means the root.
    if (char* last = std::strrchr(parent, '\\')) *last = '\0';
    const char* name = std::strrchr(parent, '\\');
    if (name == nullptr)
        std::snprintf(out, size, "The root");
    else
        std::snprintf(out, size, "The %s directory", name + 1);
}

}  // namespace

const char* query_text(int16_t code) {
    for (const QueryRow& row : QUERY_TABLE)
        if (row.code == code) return row.text;
    return nullptr;
}

void describe_entry(char* out, size_t size) {
    out[0] = '\0';
    if (panel_empty()) return;
    const int slot = entries.current_entry;
    if (slot < entries.icon_count) {
        // Slot 0 and slots past the icon bar's own count get no title, so out stays empty.
        if (slot >= 1 && slot < icon_bar.count)
            std::snprintf(out, size, "%s", icon_bar.slot[slot].title);
        return;
    }
    // The kind is looked up by slot but the name comes from the shell state, so both must describe
    // the same entry.
    const char* name = shell_state.selected_name;
    switch (entries.kind[slot]) {
        case KIND_FLOPPY:
        case KIND_DRIVE: {
            // Drive 0 gives 65, "A floppy", and drive 2 gives 67, "C drive"; drive 8 gives 73,
            // which has no row, so the note is empty.
            const char* text = query_text(static_cast<int16_t>('A' + entries.drive_number[slot]));
            std::snprintf(out, size, "%s", text != nullptr ? text : "");
            break;
        }
        case KIND_PARENT:
            describe_parent(out, size);
            break;
        case KIND_DIRECTORY:
            std::snprintf(out, size, "The %s directory", name);
            break;
        default:
            std::snprintf(out, size, "The %s file", name);
            break;
    }
}

Level show_query_note(int16_t code) {
    if (code == KEY_ESC) {
        shell_state.pointer_tool = TOOL_NORMAL;
        set_pointer_shape(POINTER_ARROW);
        return LEVEL_INPUT;
    }
    char note[QUERY_NOTE_SIZE] = "";
    // Neither click code has a table row, so both are resolved from shell state before the table
    // is tried.
    if (code == CODE_DESCRIBE_ENTRY) {
        describe_entry(note, sizeof note);
    } else if (code == CODE_NAME_MENU_ICON) {
        const int k = shell_state.menu_icon_index;
        if (k >= 0 && k < MENU_ICON_COUNT)
            std::snprintf(note, sizeof note, "%s", MENU_COMMANDS[k].name);
    } else if (const char* text = query_text(code)) {
        std::snprintf(note, sizeof note, "%s", text);
    }
    if (note[0] == '\0') return LEVEL_INPUT;
    // A click's note stays while its button is held; a key's would vanish at once, so it
    // stays a second. A key read last clears mouse_input.
    const bool held =
        code == CODE_DESCRIBE_ENTRY || code == CODE_NAME_MENU_ICON || mouse_state.mouse_input;
    // A click on a filter cell gives the same code as its key, 101 for EXE files, so only
    // mouse_input tells them apart; click_top_bar does not wait for the release with this tool.
    if (held)
        show_balloon(note);
    else
        show_balloon_timed(note);
    return LEVEL_INPUT;
}
