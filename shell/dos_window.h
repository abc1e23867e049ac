// The DOS command window: the 80 x 25 text screen with a one-line title, where a command runs
// through the command interpreter while the shell waits, or where the user types commands at
// the interpreter's prompt until exit. The caller takes the keyboard hook out around it and
// redraws the desktop afterwards.
#pragma once
#include <string>
#include <vector>

constexpr int DOS_COMMAND_LENGTH = 68;  // characters typed at "DOS command:"

struct DosWindowState {
    char last_command[DOS_COMMAND_LENGTH + 1];  // offered again at the next "DOS command:"
    bool operator==(const DosWindowState&) const = default;
};
extern DosWindowState dos_window_state;

void reset_dos_window_state();

// Text mode with the title (or "DOS COMMAND") on row 1 in white on the title colour, the DOS
// window's colours in palette registers 0 and 7, row 1 kept out of the text page, and the
// cursor at the start of row 3.
void open_dos_window(const char* title);

// Opens the window and runs the command through the interpreter that COMSPEC names, then
// "Press a key to continue..." until a key or a button; an empty command gives the
// interpreter's prompt until exit. Without COMSPEC nothing runs and no message is shown.
void run_in_dos_window(const char* title, const char* command);

// Opens the window and runs the commands one after the other, each echoed before it runs, then
// "Press a key to continue..." as above.
void run_list_in_dos_window(const char* title, const std::vector<std::string>& commands);
