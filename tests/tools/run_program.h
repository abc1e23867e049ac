// Runs a program as a child process and collects what it prints, for tests of the companion
// programs and of the shell function that wraps JUV.
#pragma once
#include <string>
#include <vector>

namespace tools_test {

struct RunResult {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;  // exit status, or -1 when the child did not exit normally
};

// argv[0] is the program's path. The child gets exactly `environment` ("NAME=value" items),
// starts in `directory` when it is not empty, and reads an empty standard input.
RunResult run_program(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment,
                      const std::string& directory = "");

}  // namespace tools_test
