// The shell's state as one JSON object, for the headless runner's "state" command.
#pragma once
#include <string>

void dump_shell_state(std::string& json);
