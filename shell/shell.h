// The shell's run: start-up in its order, the main loop, and the two ways of leaving.
#pragma once
#include <cstdint>

#include "files/ini.h"
#include "files/settings.h"
#include "shell/levels.h"

constexpr int16_t CODE_NOTHING = 0;
constexpr int16_t CODE_CTRL_A = 1;
constexpr int16_t CODE_CTRL_F = 6;
constexpr int16_t CODE_CTRL_Q = 17;
constexpr int16_t CODE_QUIT_HERE = 113;  // q
constexpr int16_t CODE_ALT_W = 1017;
constexpr int16_t CODE_ALT_X = 1045;
constexpr int16_t CODE_F2 = 1060;
constexpr int16_t CODE_SYSTEM_MENU = 83;  // S
constexpr int BEEP_HZ = 1000;
constexpr int BEEP_MS = 40;

constexpr int ERROR_TEXT_SIZE = FILE_ERROR_SIZE;

struct ShellRun {
    bool quit;  // quit_shell ran: the loop ends
    int exit_code;
    char error_text[ERROR_TEXT_SIZE];  // the last error box of the shell's files
    bool operator==(const ShellRun&) const = default;
};
extern ShellRun shell_run;

// Start-up, then the loop from Restart until the shell quits. The exit code.
int run_shell(int argc, const char* const* argv);

// Where DOS is left when the shell quits: the start directory again (EXIT) or the directory
// the shell last showed (QUIT_HERE).
enum StayHere : uint8_t { LEAVE_TO_START = 0, STAY_HERE = 1 };

// Leaves the shell: OV_TMP.BAT deleted, text mode, hooks out, then back to the start directory
// or not as stay_here says; the run ends with exit code 0.
void quit_shell(StayHere stay_here);

// The red error box of the shell's files. Before the first desktop the screen is put into
// graphics mode first, so that the box can be seen.
void show_file_error(const char* text);

// "Alloc error..." on the text screen, hooks out, exit code 0.
void fatal_allocation();

// An icon's working path or the start directory made current: the drive of "X:" first, then
// the rest as the directory. An empty path does nothing.
void make_path_current(const char* path);

// The Redraw level's work: the title bar, the menu bar and its icons; the drop state reset.
void redraw_desktop();

// current_path from the current drive and directory.
void read_current_path();

// The sizes of the tagged slots from first_file to the end of the table, at most the largest
// 32-bit figure.
uint32_t tagged_byte_total();

// What the archive view and the tag tool let through of an action code: in the archive view
// only Tab, Enter, Esc, "+", Home, PgUp, End and PgDn; with the tag tool Enter becomes "x" and
// only "x", Esc, Home, PgUp, End and PgDn pass. Others become 0.
int16_t filter_action_code(int16_t code);

struct MainLoopState {
    char listed_path[SETTING_TEXT_SIZE];  // the drive and directory the last Rescan listed
    bool operator==(const MainLoopState&) const = default;
};
extern MainLoopState main_loop_state;

// Dispatch of an action code: the selected name, the cursor keys, the archive-view and
// tag-tool filters, the query tool, then the action table; an action that leaves the listed
// directory continues at Rescan at least. Where the loop goes on; a code handed on is in code.
Level dispatch_code(int16_t& code);

// Enters the main loop at Restart and runs it until the shell quits.
void run_main_loop();
