// The DOS session in the one window: boot runs the launcher OV.BAT from the program directory
// (or the shell directly), programs run on the same batch line as the shell that left for
// them, and the prompt follows until EXIT, the shell leaving for good, or the window closing.
#pragma once
#include <string>
#include <vector>

#include "platform/machine.h"

namespace pc {

struct SessionOptions {
    std::vector<std::string> args;  // the shell's command line, argument 0 first
    ProgramMain program = nullptr;  // the shell, started in-process
    std::string cwd_file;           // gets the last DOS directory's host path at the end
};

// Runs the session to its end; the exit status is the shell's when the shell ended it, else 0.
int run_session(const SessionOptions& options);

// Starts the shell in-process with its argument 0 and words, fresh, and then the program it
// left to run in its place. Refused while a shell runs.
int session_run_shell(const std::string& argument0, const std::vector<std::string>& words,
                      int& status, std::string& reason);

// The "session" member of the state dump: "session":{...}.
void append_session_member(std::string& json);

}  // namespace pc
