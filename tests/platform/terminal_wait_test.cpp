// Whether a program on a pseudo-terminal waits for input, as the watch reads it from /proc:
// real programs started on a terminal of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/terminal_wait.h"

namespace {

using pc::ProgramState;

class Program {
  public:
    explicit Program(const char* command) {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
            _exit(127);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Program() {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }
    bool started() const { return pid_ > 0 && master_ >= 0; }
    int master() const { return master_; }
    bool drain() {
        char buffer[4096];
        bool any = false;
        while (read(master_, buffer, sizeof buffer) > 0)
            any = true;
        return any;
    }

  private:
    pid_t pid_ = -1;
    int master_ = -1;
};

const char* name_of(ProgramState s) {
    return s == ProgramState::WAITING   ? "waiting"
           : s == ProgramState::WORKING ? "working"
                                        : "unknown";
}

// Looks until the watch says `expected`, for at most five seconds; then, for a state that is
// not a wait, goes on looking a while to see that no wait is reported. Whether a wait was
// reported on the way goes to `waited`.
ProgramState settle(pc::InputWatch& watch, Program& p, ProgramState expected, bool& waited) {
    auto start = std::chrono::steady_clock::now();
    ProgramState s = ProgramState::UNKNOWN;
    int after = 0;
    waited = false;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        s = watch.look([&] { return p.drain(); });
        if (s == ProgramState::WAITING) waited = true;
        if (s == expected && (expected == ProgramState::WAITING || ++after > 20)) break;
        poll(nullptr, 0, 5);
    }
    return s;
}

TEST(InputWatch, TellsAProgramThatReadsTheTerminalFromOneThatDoesSomethingElse) {
    struct Case {
        const char* name;
        const char* command;
        ProgramState state;
    };
    const Case cases[] = {
        {"a line read by the shell", "printf 'Name? '; read answer", ProgramState::WAITING},
        {"a program reading", "exec cat", ProgramState::WAITING},
        {"a select on the terminal",
         "exec perl -e 'vec($r, 0, 1) = 1; select($r, undef, undef, undef)'",
         ProgramState::WAITING},
        {"the first of a pipeline reading", "cat | sort", ProgramState::WAITING},
        {"a program that works", "while :; do :; done", ProgramState::WORKING},
        {"a program that sleeps", "exec sleep 30", ProgramState::UNKNOWN},
        {"a read from a pipe", "sleep 30 | cat", ProgramState::UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p(c.command);
        ASSERT_TRUE(p.started());
        pc::InputWatch watch(p.master());
        bool waited = false;
        EXPECT_STREQ(name_of(settle(watch, p, c.state, waited)), name_of(c.state));
        if (c.state != ProgramState::WAITING) {
            EXPECT_FALSE(waited);
        }
    }
}

// Sent bytes are taken once the reader shows it has them: until then it is not yet waiting
// again, so what it answers is not missed.
TEST(InputWatch, AfterALineIsSentTheProgramIsWaitingOnlyOnceItHasAnswered) {
    Program p(
        "while read line; do i=0; while [ $i -lt 20000 ]; do i=$((i+1)); done; "
        "echo \"got $line\"; done");
    ASSERT_TRUE(p.started());
    pc::InputWatch watch(p.master());
    bool waited = false;
    ASSERT_EQ(settle(watch, p, ProgramState::WAITING, waited), ProgramState::WAITING);
    std::string screen;
    auto drain_into = [&] {
        char buffer[4096];
        bool any = false;
        for (ssize_t n; (n = read(p.master(), buffer, sizeof buffer)) > 0;) {
            screen.append(buffer, static_cast<size_t>(n));
            any = true;
        }
        if (any) watch.output_arrived();
        return any;
    };
    for (const char* line : {"one\r", "two\r"}) {
        SCOPED_TRACE(line);
        watch.sending(line);
        ASSERT_EQ(write(p.master(), line, 4), 4);
        auto start = std::chrono::steady_clock::now();
        ProgramState s = ProgramState::UNKNOWN;
        while (s != ProgramState::WAITING &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            drain_into();
            s = watch.look(drain_into);
            if (s != ProgramState::WAITING) poll(nullptr, 0, 1);
        }
        ASSERT_EQ(s, ProgramState::WAITING);
        EXPECT_NE(screen.find(std::string("got ") + std::string(line, 3)), std::string::npos)
            << screen;
    }
}

}  // namespace
