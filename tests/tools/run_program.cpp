/*
 * Forks a child, points its output streams at two pipes, and gathers both in one poll loop until
 * each pipe ends; after that the child is waited for and its exit status stored. If a pipe or the
 * fork fails, the result has empty strings and status -1.
 */
#include "tests/tools/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tools_test {

namespace {

// The pointers refer into the strings of `items`, which must outlive the result; the closing null
// ends the list for execve.
std::vector<char*> pointers(const std::vector<std::string>& items) {
    std::vector<char*> p;
    for (const std::string& s : items)
        p.push_back(const_cast<char*>(s.c_str()));
    p.push_back(nullptr);
    return p;
}

}  // namespace

RunResult run_program(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment, const std::string& directory) {
    RunResult result;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0) return result;
    if (pipe(err_pipe) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return result;
    }
    std::vector<char*> args = pointers(argv);
    std::vector<char*> env = pointers(environment);
    pid_t pid = fork();
    if (pid == 0) {
        int null_in = open("/dev/null", O_RDONLY);
        dup2(null_in, 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
        // execve returns only on failure, so 127 reports that and 126 a directory that could not
        // be entered.
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    // While the parent holds a write end, read cannot report the end of the pipe, and the loop
    // below would not finish.
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (pid < 0) {
        close(out_pipe[0]);
        close(err_pipe[0]);
        return result;
    }
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_count = 2;
    // Reading one pipe to its end first could stall a child that has filled the other.
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll skips a negative descriptor, so a finished pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

}  // namespace tools_test
