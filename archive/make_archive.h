// Making and unpacking ZIP archives with the configured archiver and unarchiver: the dialog
// that asks for the archive's name and its five options, the command lines built from them,
// run in the DOS command window, and the unpacking into a destination directory.
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/settings.h"

constexpr int ARCHIVE_OPTIONS = 5;  // update, recurse, pathnames, span, wipe
constexpr int ARCHIVE_NAME_MAX = 72;
constexpr int ARCHIVE_DIALOG_MIN_WIDTH = 45;
constexpr int ARCHIVE_DIALOG_MAX_WIDTH = 80;
constexpr int ARCHIVE_DIALOG_HEIGHT = 12;
constexpr int UNPACK_DESTINATION_LENGTH = 80;

// The command lines are built whole, never cut (a cut line names another file): the archiver,
// its switches, the archive's name, " @" and the list file's path, held whole; the unarchiver,
// the archive's name and the destination.
constexpr size_t SETTING_TEXT_MAX = SETTING_TEXT_SIZE - 1;
constexpr size_t ARCHIVE_SWITCHES_MAX = 14;  // " -u -&w -p -r "
constexpr size_t ARCHIVE_COMMAND_SIZE =
    SETTING_TEXT_MAX + ARCHIVE_SWITCHES_MAX + SETTING_TEXT_MAX + 2 + SHELL_PATH_SIZE;
constexpr size_t UNARCHIVE_COMMAND_SIZE = 3 * SETTING_TEXT_MAX + 3;

// Kept for the whole run, never saved.
struct MakeArchiveState {
    uint8_t opt_update;
    uint8_t opt_recurse;
    uint8_t opt_pathnames;
    uint8_t opt_span;
    uint8_t opt_wipe;
    // The dialog's rectangle in cells; moving and sizing it change it for the rest of the run.
    int archive_dialog_left, archive_dialog_top, archive_dialog_width, archive_dialog_height;
    bool dialog_open;
    bool operator==(const MakeArchiveState&) const = default;
};
extern MakeArchiveState make_archive_state;

// At each start of the shell: every option off, the dialog at 10, 10, 50 x 12.
void reset_make_archive_state();

// Option i (0 update ... 4 wipe), in the order of the dialog's rows.
uint8_t& archive_option(int i);

// How a command runs in the DOS command window under a title; the shell's run_in_dos_window.
using DosWindowRunner = void (*)(const char* title, const char* command);

// The dialog over its rectangle, titled by archive_mode; the archive's name is edited in
// name (room for 81 characters). 13 to make it, 27 or 1107 to cancel, 1050 after the
// rectangle was moved or sized (the dialog closes; it opens at the new place next time).
int16_t archive_dialog(char* name);

// The archiver's command for the archive name and list file, from the options: archiver,
// then "-u " or "-a ", then "-&w " or "-& ", "-p ", "-r ", the name, " @" and the list. False
// after the red "For WIPE option, set A or B floppy!" when wipe is on for a name that does not
// begin with A: or B:.
bool build_archive_command(char* command, size_t size, const char* archiver, const char* name,
                           const char* list);

// Deletes the list file through the command interpreter ("del LIST > NUL").
void remove_archive_list(const char* list);

// The dialog, then the archiver on the list file in the DOS window "MAKING ARCHIVE" with both
// hooks out, then the list deleted and name cut to its drive and directory. 13 when the
// archiver ran, else 0 (cancelled, the wipe refused, or an old list that could not go).
int make_archive(char* name, const char* list, DosWindowRunner run);

// The unarchiver's command: unarchiver, a blank, the archive's name in upper case, a blank and
// the destination. False, with nothing built, when they do not fit whole.
bool build_unarchive_command(char* command, size_t size, const char* unarchiver,
                             const char* archive, const char* destination);

// U and Alt-U: archive (a file of the given kind) unpacked into "Destination:", which
// destination holds (room for 81 characters), with the keyboard hook out around the window
// "UNZIP ARCHIVE". "Not a ZIP archive name" for any other kind. 13 when the unarchiver ran,
// else 0.
int unpack_archive(const char* archive, uint8_t kind, char* destination, DosWindowRunner run);
