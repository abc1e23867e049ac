#include "shell/run_program.h"

#include "shell/commands.h"

// No program is started: the beep of a code with nothing to do, and the desktop drawn again.
Level start_program(const ProgramStart&) {
    sound_beep();
    return LEVEL_REDRAW;
}
