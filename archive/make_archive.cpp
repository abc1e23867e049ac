/*
 * Runs the configured archiver and unarchiver: a dialog edits the archive's name and the option
 * flags, a command line is built from them, and a runner given by the caller executes it while the
 * keyboard hook is out. The dialog loop hands the code that ended each edit to act, which switches
 * options, follows clicks and the window menu, or ends the loop with a nonzero code. Options and
 * rectangle live in make_archive_state and so outlast one dialog; reset_make_archive_state must
 * give them their starting values before the first one opens.
 */
#include "archive/make_archive.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "archive/archive_list.h"
#include "archive/archive_message.h"
#include "dos/dos.h"
#include "dos/hooks.h"
#include "filemgr/entry_table.h"
#include "filemgr/file_operations.h"
#include "filemgr/panel_view.h"
#include "filemgr/paths.h"
#include "gfx/mouse.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/move_size.h"
#include "ui/popup_menu.h"
#include "ui/shown.h"
#include "ui/window.h"

MakeArchiveState make_archive_state;

namespace {

constexpr uint8_t INTERIOR = 7;
constexpr uint8_t TITLE_COLOUR = 2;
constexpr uint8_t INK = 0;
constexpr uint8_t MESSAGE_COLOUR_DEFAULT = 7;

constexpr int FIELD_COL = 2;
constexpr int FIELD_ROW = 4;
constexpr int FIELD_ROOM = 7;  // the field is the width less 7 characters
constexpr int LABEL_COL = 3;
constexpr int BOX_COL = 30;
constexpr int FIRST_OPTION_ROW = 6;
constexpr int BUTTON_FROM_RIGHT = 9;
constexpr int STOP_ROW = 6;
constexpr int GO_ROW = 9;

// The codes must stay consecutive, because a code less KEY_F2 is the option's index: 1062 - 1060 =
// 2, the pathnames.
constexpr int16_t KEY_F2 = 1060;  // F2 to F6 switch the options in their order
constexpr int16_t KEY_F6 = 1064;

constexpr const char* OPTION_LABELS[ARCHIVE_OPTIONS] = {
    "Update archive          F2", "Recurse subdirectories  F3", "Include pathnames       F4",
    "Span disk               F5", "Wipe target w/span      F6"};

// Must differ from every code that closes the dialog, since archive_dialog repeats as long as the
// result equals it.
constexpr int LOOP = 0;  // the dialog goes on

const char* dialog_title() {
    return archive_state.archive_mode == ARCHIVE_TAGGED_FILES ? "ZIP Archiving tagged list"
                                                              : "ZIP Archiving all files";
}

// Draws the fixed parts only. The check boxes are left to archive_dialog, which paints them on
// each pass because they change while the window stays open.
void draw_dialog(int length) {
    const MakeArchiveState& a = make_archive_state;
    hide_pointer();
    set_window_colours(INTERIOR, TITLE_COLOUR, INK);
    open_window(a.archive_dialog_left, a.archive_dialog_top,
                a.archive_dialog_left + a.archive_dialog_width - 1,
                a.archive_dialog_top + a.archive_dialog_height - 1, dialog_title());
    draw_labelled_field(FIELD_COL, FIELD_ROW, length + 2, SYMBOL_CLEAR, "Archive to make/update:");
    place_stop_button(a.archive_dialog_width - BUTTON_FROM_RIGHT, STOP_ROW);
    place_go_button(a.archive_dialog_width - BUTTON_FROM_RIGHT, GO_ROW);
    set_window_text_colours(INTERIOR, INK);
    for (int i = 0; i < ARCHIVE_OPTIONS; ++i)
        window_text(LABEL_COL, FIRST_OPTION_ROW + i, OPTION_LABELS[i]);
}

// The rubber band on the dialog's rectangle; the dialog closes and opens at the new place
// next time. A frame click set the drag mode already; a key or the menu sets it here.
int16_t move_or_size(int16_t code, bool mode_set) {
    if (!mode_set) {
        if (code == KEY_MOVE)
            set_drag_mode(DRAG_MOVE);
        else if (code == KEY_SIZE_RIGHT)
            set_drag_mode(DRAG_RIGHT);
        else
            set_drag_mode(DRAG_LEFT);
    }
    MakeArchiveState& a = make_archive_state;
    // It stays over the panel, which the main loop draws again after it.
    move_size_state.window_top_limit = PANEL_FRAME_Y;
    // The minimum and maximum height are the same constant, which leaves only the width to change,
    // from 45 to 80.
    move_size_window(a.archive_dialog_left, a.archive_dialog_top, a.archive_dialog_width,
                     a.archive_dialog_height, ARCHIVE_DIALOG_MIN_WIDTH, ARCHIVE_DIALOG_HEIGHT,
                     ARCHIVE_DIALOG_MAX_WIDTH, ARCHIVE_DIALOG_HEIGHT);
    // The same code for moving and sizing: it is not LOOP, so the dialog closes, and not
    // KEY_ENTER, so make_archive runs nothing.
    return KEY_MOVE;
}

bool is_rubber_band(int16_t code) {
    return code == KEY_SIZE_LEFT || code == KEY_ALT_S || code == KEY_SIZE_RIGHT || code == KEY_MOVE;
}

// Declared ahead because click and act call each other: a click on a check box goes back in as its
// function key.
int16_t act(int16_t code, char* name, bool from_menu);

// A click inside the window on no field.
int16_t click(char* name) {
    for (int i = 0; i < ARCHIVE_OPTIONS; ++i)
        if (hit_check_box(BOX_COL, FIRST_OPTION_ROW + i))
            return act(static_cast<int16_t>(KEY_F2 + i), name, false);
    if (hit_stop_button()) return KEY_ESC;
    if (hit_go_button()) return KEY_ENTER;
    // Falls through to LOOP, so the editor starts again on the emptied name.
    if (hit_symbol_button(SYMBOL_CLEAR)) name[0] = '\0';
    return LOOP;
}

// The code that ended the edit: LOOP, or what the dialog returns.
int16_t act(int16_t code, char* name, bool from_menu) {
    if (code == KEY_ENTER || code == KEY_ESC || code == KEY_ALT_F4) return code;
    if (code >= KEY_F2 && code <= KEY_F6) {
        // The reference points into make_archive_state, so the switch holds even when the dialog
        // is then cancelled.
        uint8_t& option = archive_option(code - KEY_F2);
        option = option != 0 ? 0 : 1;
        return LOOP;
    }
    if (code == KEY_F1 || code == KEY_CLOSE)
        return act(static_cast<int16_t>(window_menu()), name, true);
    // Mouse input alone does not prove a frame click: an item picked with the mouse in the window
    // menu has set no drag mode, and from_menu makes move_or_size set it.
    if (is_rubber_band(code)) return move_or_size(code, mouse_state.mouse_input && !from_menu);
    if (code == KEY_WINDOW_CLICK) return click(name);
    return LOOP;
}

bool on_a_floppy(const char* name) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return (letter == 'A' || letter == 'B') && name[1] == ':';
}

// `size` is the whole buffer, NUL included. Text that does not fit is cut without notice: with
// size 10 and 6 characters used, 3 more go in. Callers that need it whole must provide the room.
void append(char* out, size_t size, const char* text) {
    const size_t used = std::strlen(out);
    if (used + 1 >= size) return;
    std::strncat(out, text, size - used - 1);
}

}  // namespace

void reset_make_archive_state() {
    make_archive_state = MakeArchiveState{};
    make_archive_state.archive_dialog_left = 10;
    make_archive_state.archive_dialog_top = 10;
    make_archive_state.archive_dialog_width = 50;
    make_archive_state.archive_dialog_height = ARCHIVE_DIALOG_HEIGHT;
}

uint8_t& archive_option(int i) {
    MakeArchiveState& a = make_archive_state;
    switch (i) {
        case 0:
            return a.opt_update;
        case 1:
            return a.opt_recurse;
        case 2:
            return a.opt_pathnames;
        case 3:
            return a.opt_span;
        // Any index outside 0 to 3 lands on wipe, so callers must keep to 0 to 4.
        default:
            return a.opt_wipe;
    }
}

int16_t archive_dialog(char* name) {
    // At the starting width of 50 this gives 50 - 7 = 43; at 80 it would be 73, and
    // ARCHIVE_NAME_MAX holds it to 72.
    const int length =
        std::min(make_archive_state.archive_dialog_width - FIELD_ROOM, ARCHIVE_NAME_MAX);
    make_archive_state.dialog_open = true;
    draw_dialog(length);
    int16_t result = LOOP;
    for (bool again = false; result == LOOP; again = true) {
        hide_pointer();
        for (int i = 0; i < ARCHIVE_OPTIONS; ++i)
            draw_check_box(BOX_COL, FIRST_OPTION_ROW + i, archive_option(i) != 0);
        // The editor waits for the buttons to be up; back in the field, the keys typed
        // meanwhile are the user's.
        line_editor_options.keep_typeahead = again;
        set_cursor_in_window(FIELD_COL, FIELD_ROW);
        result = act(edit_line(name, length), name, false);
    }
    // A click that ended it is over before what follows (the archiver's window) looks for
    // input.
    if (mouse_state.mouse_input) wait_buttons_released();
    make_archive_state.dialog_open = false;
    shown_texts.dialog[0] = '\0';
    return result;
}

// With update and wipe on, archiver ARC, name B:DOCS and list FILES.LST give "ARC -u -&w B:DOCS
// @FILES.LST".
bool build_archive_command(char* command, size_t size, const char* archiver, const char* name,
                           const char* list) {
    const MakeArchiveState& a = make_archive_state;
    if (size == 0) return false;
    command[0] = '\0';
    append(command, size, archiver);
    append(command, size, " ");
    append(command, size, a.opt_update != 0 ? "-u " : "-a ");
    // Wipe is looked at first: with span on as well, only "-&w " goes in.
    if (a.opt_wipe != 0) {
        if (!on_a_floppy(name)) {
            report_archive_message(MESSAGE_COLOUR_ERROR, "For WIPE option, set A or B floppy!");
            command[0] = '\0';
            return false;
        }
        append(command, size, "-&w ");
    } else if (a.opt_span != 0) {
        append(command, size, "-& ");
    }
    if (a.opt_pathnames != 0) append(command, size, "-p ");
    if (a.opt_recurse != 0) append(command, size, "-r ");
    append(command, size, name);
    append(command, size, " @");
    append(command, size, list);
    return true;
}

void remove_archive_list(const char* list) {
    char interpreter[SHELL_PATH_SIZE];
    if (!dos_getenv("COMSPEC", interpreter, sizeof interpreter) || interpreter[0] == '\0') return;
    // The literal in the size is both fixed parts joined, 7 + 6 characters and the NUL, so a list
    // path that fits SHELL_PATH_SIZE is not cut.
    char tail[SHELL_PATH_SIZE + sizeof "/c del  > NUL"] = "/c del ";
    append(tail, sizeof tail, list);
    append(tail, sizeof tail, " > NUL");
    int status = 0;
    dos_exec(interpreter, tail, status);
}

// A return of 0 leaves the list file where it is and the name as the dialog left it; both are
// dealt with only after the archiver ran.
int make_archive(char* name, const char* list, DosWindowRunner run) {
    if (archive_dialog(name) != KEY_ENTER) return 0;
    // An old list that could not be removed would hand the archiver other files.
    if (archive_state.stale_list) return 0;
    char command[ARCHIVE_COMMAND_SIZE];
    if (!build_archive_command(command, sizeof command, settings.archiver, name, list)) return 0;
    unhook_critical_errors();
    unhook_keyboard();
    run("MAKING ARCHIVE", command);
    hook_keyboard();
    hook_critical_errors();
    // The archiver reads its file names from this list, so `run` must not return before the
    // archiver is done.
    remove_archive_list(list);
    directory_part(name);
    return KEY_ENTER;
}

bool build_unarchive_command(char* command, size_t size, const char* unarchiver,
                             const char* archive, const char* destination) {
    if (size == 0) return false;
    command[0] = '\0';
    // The 3 stands for two blanks and the NUL: texts of 5, 8 and 6 characters need 22 bytes. It is
    // checked first because append would cut silently.
    if (std::strlen(unarchiver) + std::strlen(archive) + std::strlen(destination) + 3 > size)
        return false;
    append(command, size, unarchiver);
    append(command, size, " ");
    // Marks where the archive's name begins, so that the unarchiver's text before it and the
    // destination added later keep their case.
    const size_t start = std::strlen(command);
    append(command, size, archive);
    for (char* c = command + start; *c != '\0'; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    append(command, size, " ");
    append(command, size, destination);
    return true;
}

int unpack_archive(const char* archive, uint8_t kind, char* destination, DosWindowRunner run) {
    if (kind != KIND_ZIP) {
        report_archive_message(MESSAGE_COLOUR_DEFAULT, "Not a ZIP archive name");
        return 0;
    }
    // An empty answer (0) runs nothing, as a cancel does.
    if (prompt("Destination:", destination, UNPACK_DESTINATION_LENGTH) != KEY_ENTER) return 0;
    // Changes the caller's buffer, so the check and the command line both see the stripped text.
    strip_trailing_slash(destination);
    if (!check_destination(destination, DRIVE_PATHS_UNCHECKED)) return 0;
    char command[UNARCHIVE_COMMAND_SIZE];
    if (!build_unarchive_command(command, sizeof command, settings.unarchiver, archive,
                                 destination))
        return 0;
    // Only the keyboard hook goes out here; the critical error hook stays in, unlike in
    // make_archive.
    unhook_keyboard();
    run("UNZIP ARCHIVE", command);
    hook_keyboard();
    return KEY_ENTER;
}
