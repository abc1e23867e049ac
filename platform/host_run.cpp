/*
 * Looks a program up on the host's PATH, runs it as a child process and waits for its end. The
 * terminal's interrupt and quit keys are ignored in the caller from just before the start until
 * the wait is over, while the child gets their default handling back. A failed start or wait comes
 * back as the return value, apart from the child's own status, so the two cannot be confused.
 */
#include "platform/host_run.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace pc {

namespace {

bool executable_file(const std::string& path) {
    struct stat st;
    // A directory can pass the X_OK test too, so the regular file test has to stand beside it.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The terminal's interrupt and quit keys reach the whole foreground group: the program takes
// them and ends tidily, and its caller lives on to tell what happened.
class KeysIgnored {
  public:
    KeysIgnored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &interrupt_);
        sigaction(SIGQUIT, &ignore, &quit_);
    }
    ~KeysIgnored() {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
    }
    // A copy would put the saved handlers back a second time, at the wrong moment.
    KeysIgnored(const KeysIgnored&) = delete;
    KeysIgnored& operator=(const KeysIgnored&) = delete;

  private:
    struct sigaction interrupt_ = {}, quit_ = {};
};

}  // namespace

std::string find_host_program(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return std::string();
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::string();
    std::string directories = path;
    size_t start = 0;
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        std::string directory = directories.substr(start, end - start);
        // After the last entry this is size + 1, which ends the loop: "/bin:/usr/bin" (13
        // characters) gives starts 0, 5 and 14.
        start = end + 1;
        if (directory.empty() || directory[0] != '/') continue;
        std::string candidate = directory + (directory.back() == '/' ? "" : "/") + name;
        if (executable_file(candidate)) return candidate;
    }
    return std::string();
}

int run_host_program(const std::string& path, const std::vector<std::string>& argv,
                     const std::string& directory, int& status) {
    status = 0;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The pointers lead into argv's own strings, and the null marks the end of the vector.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    // Ignored signals stay ignored across an exec, so without this reset the program would inherit
    // KeysIgnored's setting.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // Set before the start, so that no key press can end the caller in between; the destructor
    // undoes it on each return below.
    KeysIgnored keys;
    pid_t pid = 0;
    int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return error;
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) return errno;
    }
    // A program ended by SIGINT (2) gives 130.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : 1;
    return 0;
}

}  // namespace pc
