// Starting a program that a command line names (command results 4 and 5).
#pragma once
#include <cstdint>

#include "shell/levels.h"

struct ProgramStart {
    const char* command;  // the command line as typed
    int16_t result;       // 4 a program, 5 a batch file for the command interpreter
    int16_t icon_slot;    // the icon-bar slot whose command it is, 0 for none
    uint8_t return_flag;  // the icon's "Return to OV"
    uint8_t pause_flag;   // the icon's "Pause at end"
};

// Starts the program; where the main loop goes on when the shell is still running.
Level start_program(const ProgramStart& start);
