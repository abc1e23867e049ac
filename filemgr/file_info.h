// The information dialog "Icon info": a file's size, date, attributes and type, or a
// directory's date and attributes; a file is locked and unlocked from it.
#pragma once

// The dialog's window, in cells.
constexpr int INFO_LEFT = 18, INFO_TOP = 10, INFO_RIGHT = 62, INFO_BOTTOM = 19;

struct InfoOutcome {
    bool changed;          // a file was locked or unlocked: the panel is scanned again
    bool screen_restored;  // the panel under the dialog is as it was; else it is drawn again
};

// The dialog for a name as the panel gives it (upper case) or as it was typed: ".." shows as
// "Higher directory" and a drive "X:" as "Drive unit", with nothing more. Enter, Esc, "q",
// Alt-F4, the Quit button or a click outside close it; "+", "l", "v" and the Lock button lock a
// file, "-", "r", "u" and the Unlock button unlock it ("Not allowed..." when DOS refuses); the
// close box opens the window menu.
InfoOutcome show_file_information(const char* name);
