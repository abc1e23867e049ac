// Host programs that a companion program hands its work to (zip, unzip): found on the host's
// PATH and started with an argument vector, never as a command line through a host shell.
#pragma once
#include <string>
#include <vector>

namespace pc {

// The host file of an executable program `name` in the directories of the host's PATH; only
// absolute directories count (an empty or relative entry would take whatever lies in the
// current directory). Empty when there is none.
std::string find_host_program(const std::string& name);

// Runs the program at `path` with `argv` (argv[0] first) in the host directory `directory`,
// on the same standard input, output and error, and waits for it. The caller is not stopped
// by the terminal's interrupt or quit keys meanwhile; the program gets them. Returns 0 with
// `status` the exit status (128 + the signal for a program that a signal ended), or the errno
// for which the program could not be started.
int run_host_program(const std::string& path, const std::vector<std::string>& argv,
                     const std::string& directory, int& status);

}  // namespace pc
