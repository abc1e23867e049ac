// Whether the program on a pseudo-terminal is waiting for what is typed, read from what the
// kernel shows of the terminal's foreground process group in /proc: what each of its tasks is
// blocked in, and how often each has been switched out.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pc {

enum class ProgramState {
    WAITING,  // blocked reading the terminal, everything it wrote drained, what was typed taken
    WORKING,  // a task of it runs (or sleeps uninterruptibly): it is not waiting
    UNKNOWN,  // asleep in something else, or /proc tells nothing: only quiet can tell
};

// One task as last looked at.
struct TaskMark {
    pid_t pid = 0;
    pid_t tid = 0;
    char state = '?';
    uint64_t switches = 0;  // voluntary and involuntary context switches
    bool reads_terminal = false;
    bool operator==(const TaskMark&) const = default;
};

class InputWatch {
  public:
    // `master` is the terminal's master side; the watch never reads or writes it.
    explicit InputWatch(int master);

    // Bytes are about to be sent to the program: until it shows it has them (it woke, or the
    // terminal echoed them), it is not taken to be waiting.
    void sending(const std::string& bytes);
    // Output of the program arrived.
    void output_arrived() { echo_seen_ = true; }
    // The terminal was quiet for long enough that whatever was sent counts as taken.
    void settled() { proof_ = Proof::NONE; }

    // Looks at the program. `drain` reads what the program wrote and not yet taken, returns
    // whether there was any; it runs between two looks, which must agree for WAITING, so that
    // the program's last words before it blocked are on the screen.
    ProgramState look(const std::function<bool()>& drain);

  private:
    // What shows that sent bytes were taken; a later one asks for more.
    enum class Proof { NONE, ECHOED, WOKEN };

    bool snapshot(std::vector<TaskMark>& out);
    bool scan(pid_t group);
    void add_process(pid_t pid);
    bool read_task(pid_t pid, pid_t tid, TaskMark& mark) const;
    bool reads_terminal(pid_t pid, const std::string& syscall_line) const;
    bool woke_since_send(const std::vector<TaskMark>& now) const;
    bool fd_is_terminal(pid_t pid, long fd) const;
    ProgramState judge(const std::vector<TaskMark>& marks) const;

    int master_;
    dev_t terminal_ = 0;  // the slave's device number; 0 when unknown
    bool usable_ = false;
    pid_t group_ = 0;
    std::vector<TaskMark> known_;  // the group's tasks as found by the last scan
    Proof proof_ = Proof::NONE;    // what shows that sent bytes were taken
    std::vector<TaskMark> at_send_;
    bool echo_seen_ = false;
};

}  // namespace pc
