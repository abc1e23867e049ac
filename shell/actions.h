// The main loop's action table: one row for each action code, with the handler that carries
// the action out and the level at which the loop continues when it did. A code with no row,
// and a row whose operation the shell does not have, beep (with sound on) and continue at
// Input.
#pragma once
#include <cstdint>

#include "shell/levels.h"
#include "shell/pointer_input.h"

// Codes of the table that no other part of the shell names.
constexpr int16_t CODE_TAG = 'x';
constexpr int16_t CODE_TAG_ALL = 'X';
constexpr int16_t CODE_ALT_U = 1022;
constexpr int16_t CODE_ALT_Z = 1044;
constexpr int16_t CODE_F4 = 1062;
constexpr int16_t CODE_ABOUT = 'h';
constexpr int16_t CODE_USER_EXTENSION = 'm';
constexpr int16_t CODE_RENAME = 'n';
constexpr int16_t CODE_COPY = 'y';

// A handler is given its row's level, `done`, and returns it when it carried the action out;
// otherwise the level the action gives instead: Input when there was nothing to do, Dispatch
// with another code put into `code` to hand that on.
using ActionHandler = Level (*)(int16_t& code, Level done);

struct ActionRow {
    int16_t code;
    ActionHandler run;
    Level done;
};

// The row of a code; nullptr for a code the table does not hold.
const ActionRow* find_action(int16_t code);

// The code's action; where the loop goes on. A new code to dispatch is handed on in code. A code
// the table does not hold beeps (when sound is on) and the loop goes on at Input.
Level carry_out_action(int16_t& code);

// The first slot the panel shows: 1 while App puts the icon-bar icons first, except in the
// archive view; else icon_count.
int16_t first_shown_now();
