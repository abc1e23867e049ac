// Running programs: a file chosen in the panel or typed at "Program to run:", an icon's
// command line (command results 4 and 5), and the reload batch that runs a program and then
// starts the shell again. A program that starts ends the shell's run; one that cannot start
// leaves the desktop as it was, with the red run box.
#pragma once
#include <cstdint>

#include "shell/levels.h"

constexpr int PROGRAM_BUFFER_SIZE = 80;    // the program word of run_file and its NUL
constexpr int PROGRAM_PROMPT_LENGTH = 80;  // characters typed at "Program to run:"

struct ProgramRun {
    char program[PROGRAM_BUFFER_SIZE];  // the program word of run_file, upper-cased
    bool operator==(const ProgramRun&) const = default;
};
extern ProgramRun program_run;

void reset_program_run();

// Runs a BAT, COM or EXE file: the first word of name is the program, the rest its
// arguments as typed. With self-reloading on in reload mode, anything but a batch file goes
// through the reload batch; a batch file always runs through the command interpreter.
Level run_file(const char* name);

// Runs an icon's command line in the shell's place: the first word is the program when it
// names a file, else the text before its first "/" or "-" (a "/" switch stays glued to the
// first argument, a "-" is dropped); every later word is passed whole. A drive in the program
// path becomes current.
Level run_direct(const char* command);

// Writes OV_TMP.BAT (the command run in the current drive and directory, a pause for a pausing
// icon under the cursor, then back to the start directory and the launcher OV.BAT) and ends
// the shell's run. A program that cannot start gives the run box and no batch.
Level write_reload_batch(const char* command);

struct ProgramStart {
    const char* command;  // the command line as typed
    int16_t result;       // 4 a program, 5 a batch file for the command interpreter
    uint8_t return_flag;  // the icon's "Return to OV"
};

// Starts an icon's program: result 4 through the reload batch when the icon returns, else
// directly; result 5 directly through the command interpreter, whatever the flag says.
Level start_program(const ProgramStart& start);
