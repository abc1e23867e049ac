#include "platform/terminal_wait.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pc {

namespace {

// A small /proc file whole; false when it cannot be read.
bool read_small(const char* path, std::string& out) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    out.clear();
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return !out.empty();
}

bool numeric(const char* name, pid_t& out) {
    if (*name < '0' || *name > '9') return false;
    char* end = nullptr;
    long v = std::strtol(name, &end, 10);
    if (*end != '\0' || v <= 0) return false;
    out = static_cast<pid_t>(v);
    return true;
}

uint64_t status_number(const std::string& status, const char* key) {
    size_t at = status.find(key);
    if (at == std::string::npos) return 0;
    return std::strtoull(status.c_str() + at + std::strlen(key), nullptr, 10);
}

// The process group of a process, from /proc/PID/stat (after the command name in brackets).
pid_t process_group(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::string stat;
    if (!read_small(path, stat)) return 0;
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    int ppid = 0, group = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &ppid, &group) != 3) return 0;
    if (state == 'Z' || state == 'X') return 0;
    return static_cast<pid_t>(group);
}

// Whether the bytes, typed on a terminal with these settings, wake a reader: every byte does
// without line editing; with it only what ends a line or raises a signal.
bool wakes_reader(const termios& t, const std::string& bytes) {
    if (!(t.c_lflag & ICANON)) return true;
    for (char b : bytes) {
        unsigned char c = static_cast<unsigned char>(b);
        if (c == '\n') return true;
        if (c == '\r' && !(t.c_iflag & IGNCR) && (t.c_iflag & ICRNL)) return true;
        const int ends[] = {VEOF, VEOL, VEOL2};
        for (int e : ends)
            if (t.c_cc[e] != _POSIX_VDISABLE && c == t.c_cc[e]) return true;
        if (t.c_lflag & ISIG) {
            const int signals[] = {VINTR, VQUIT, VSUSP};
            for (int s : signals)
                if (t.c_cc[s] != _POSIX_VDISABLE && c == t.c_cc[s]) return true;
        }
    }
    return false;
}

// The numeric entries of a /proc directory: processes, or the tasks of one.
std::vector<pid_t> list_ids(const char* path) {
    std::vector<pid_t> out;
    DIR* dir = opendir(path);
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        pid_t id = 0;
        if (numeric(e->d_name, id)) out.push_back(id);
    }
    closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
}

// The ids in `now` that are not in `before` (both sorted).
std::vector<pid_t> new_ids(const std::vector<pid_t>& before, const std::vector<pid_t>& now) {
    std::vector<pid_t> out;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                        std::back_inserter(out));
    return out;
}

}  // namespace

InputWatch::InputWatch(int master) : master_(master) {
    char name[128];
    struct stat st {};
    if (master >= 0 && ptsname_r(master, name, sizeof name) == 0 && stat(name, &st) == 0 &&
        S_ISCHR(st.st_mode))
        terminal_ = st.st_rdev;
    usable_ = terminal_ != 0 && access("/proc/self/syscall", R_OK) == 0;
}

bool InputWatch::fd_is_terminal(pid_t pid, long fd) const {
    if (fd < 0 || fd > 1 << 20) return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/fd/%ld", static_cast<int>(pid), fd);
    struct stat st {};
    return stat(path, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == terminal_;
}

// The syscall a sleeping task is in, its number and arguments as /proc shows them: reading
// the terminal directly, or waiting for it to become readable among other descriptors.
bool InputWatch::reads_terminal(pid_t pid, const std::string& line) const {
    long number = 0;
    unsigned long a[6] = {};
    if (std::sscanf(line.c_str(), "%ld %lx %lx %lx %lx %lx %lx", &number, &a[0], &a[1], &a[2],
                    &a[3], &a[4], &a[5]) != 7)
        return false;
    if (number == SYS_read || number == SYS_readv)
        return fd_is_terminal(pid, static_cast<long>(a[0]));
    bool select_call = number == SYS_pselect6;
#ifdef SYS_select
    select_call = select_call || number == SYS_select;
#endif
    if (select_call) {
        long count = std::min<long>(static_cast<long>(a[0]), FD_SETSIZE);
        if (count <= 0 || a[1] == 0) return false;
        unsigned char bits[FD_SETSIZE / 8] = {};
        iovec local{bits, static_cast<size_t>((count + 7) / 8)};
        iovec remote{reinterpret_cast<void*>(a[1]), local.iov_len};
        if (process_vm_readv(pid, &local, 1, &remote, 1, 0) != static_cast<ssize_t>(local.iov_len))
            return false;
        for (long fd = 0; fd < count; ++fd)
            if ((bits[fd / 8] >> (fd % 8)) & 1 && fd_is_terminal(pid, fd)) return true;
        return false;
    }
    bool poll_call = number == SYS_ppoll;
#ifdef SYS_poll
    poll_call = poll_call || number == SYS_poll;
#endif
    if (poll_call) {
        pollfd fds[64];
        size_t count = std::min<size_t>(a[1], 64);
        if (count == 0 || a[0] == 0) return false;
        iovec local{fds, count * sizeof(pollfd)};
        iovec remote{reinterpret_cast<void*>(a[0]), local.iov_len};
        if (process_vm_readv(pid, &local, 1, &remote, 1, 0) != static_cast<ssize_t>(local.iov_len))
            return false;
        for (size_t i = 0; i < count; ++i)
            if ((fds[i].events & POLLIN) && fd_is_terminal(pid, fds[i].fd)) return true;
    }
    return false;
}

bool InputWatch::read_task(pid_t pid, pid_t tid, TaskMark& mark) const {
    char path[96];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/status", static_cast<int>(pid),
                  static_cast<int>(tid));
    std::string status;
    if (!read_small(path, status)) return false;
    size_t at = status.find("\nState:");
    if (at == std::string::npos) return false;
    at = status.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos) return false;
    mark.pid = pid;
    mark.tid = tid;
    mark.state = status[at];
    mark.switches = status_number(status, "\nvoluntary_ctxt_switches:") +
                    status_number(status, "\nnonvoluntary_ctxt_switches:");
    mark.reads_terminal = false;
    if (mark.state == 'S') {
        std::snprintf(path, sizeof path, "/proc/%d/task/%d/syscall", static_cast<int>(pid),
                      static_cast<int>(tid));
        std::string line;
        if (read_small(path, line)) mark.reads_terminal = reads_terminal(pid, line);
    }
    return true;
}

// Adds every task of the process. Its tasks are listed again after they were read, until no
// new one turns up: a thread made meanwhile is not missed behind its maker's marks.
void InputWatch::add_process(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
    std::vector<pid_t> seen;
    for (std::vector<pid_t> fresh = list_ids(path); !fresh.empty() && seen.size() < 4096;) {
        for (pid_t tid : fresh) {
            TaskMark mark;
            if (read_task(pid, tid, mark) && mark.state != 'Z' && mark.state != 'X')
                known_.push_back(mark);
        }
        seen.insert(seen.end(), fresh.begin(), fresh.end());
        std::sort(seen.begin(), seen.end());
        fresh = new_ids(seen, list_ids(path));
    }
}

// Every task of every process in the group, found by a walk of /proc, done only when the group
// may have changed. The processes are listed again after their tasks were read, until no new
// member turns up, so that a process made while the walk went on is not missed behind the
// marks of its parent (which, read later, no longer show that it ran).
bool InputWatch::scan(pid_t group) {
    known_.clear();
    group_ = group;
    std::vector<pid_t> seen;
    // Bounded: on a machine that starts processes without pause the listing never settles.
    for (int round = 0; round < 8; ++round) {
        std::vector<pid_t> listed = list_ids("/proc");
        std::vector<pid_t> fresh = round == 0 ? listed : new_ids(seen, listed);
        if (fresh.empty()) break;
        for (pid_t pid : fresh)
            if (process_group(pid) == group) add_process(pid);
        seen.insert(seen.end(), fresh.begin(), fresh.end());
        std::sort(seen.begin(), seen.end());
    }
    std::sort(known_.begin(), known_.end(), [](const TaskMark& x, const TaskMark& y) {
        return x.pid != y.pid ? x.pid < y.pid : x.tid < y.tid;
    });
    return !known_.empty();
}

// The group's tasks now. A group whose tasks all sleep as they did at the last walk cannot
// have made a new process since (that takes one of them running), so the walk is kept.
bool InputWatch::snapshot(std::vector<TaskMark>& out) {
    out.clear();
    pid_t group = tcgetpgrp(master_);
    if (group <= 0) return false;
    if (group != group_ || known_.empty()) {
        if (!scan(group)) return false;
        out = known_;
        return true;
    }
    bool same = true, asleep = true;
    for (const TaskMark& k : known_) {
        TaskMark now;
        if (!read_task(k.pid, k.tid, now)) {
            same = false;
            continue;
        }
        if (now.state != 'S') asleep = false;
        if (!(now == k)) same = false;
        out.push_back(now);
    }
    if (same || !asleep) return !out.empty();
    if (!scan(group)) return false;
    out = known_;
    return true;
}

ProgramState InputWatch::judge(const std::vector<TaskMark>& marks) const {
    bool reading = false, asleep = true;
    for (const TaskMark& m : marks) {
        if (m.state == 'R' || m.state == 'D' || m.state == 'W') return ProgramState::WORKING;
        if (m.state != 'S') asleep = false;
        if (m.reads_terminal) reading = true;
    }
    return reading && asleep ? ProgramState::WAITING : ProgramState::UNKNOWN;
}

void InputWatch::sending(const std::string& bytes) {
    if (!usable_ || bytes.empty()) return;
    termios t{};
    Proof proof = Proof::ECHOED;  // settings unknown: either sign will do
    if (tcgetattr(master_, &t) == 0) {
        if (wakes_reader(t, bytes))
            proof = Proof::WOKEN;
        else if (t.c_lflag & ECHO)
            proof = Proof::ECHOED;
        else
            proof = Proof::NONE;
    }
    if (proof_ == Proof::NONE) {
        if (!snapshot(at_send_)) at_send_.clear();
        echo_seen_ = false;
    }
    proof_ = std::max(proof_, proof);
}

// A task that was reading the terminal when the bytes were sent has run since, or is gone.
// Bytes typed ahead while nothing read prove nothing this way.
bool InputWatch::woke_since_send(const std::vector<TaskMark>& now) const {
    for (const TaskMark& sent : at_send_) {
        if (!sent.reads_terminal) continue;
        auto same_task = [&](const TaskMark& m) { return m.tid == sent.tid; };
        auto it = std::find_if(now.begin(), now.end(), same_task);
        if (it == now.end() || it->switches != sent.switches) return true;
    }
    return false;
}

ProgramState InputWatch::look(const std::function<bool()>& drain) {
    if (!usable_) return ProgramState::UNKNOWN;
    std::vector<TaskMark> before;
    if (!snapshot(before)) return ProgramState::UNKNOWN;
    ProgramState state = judge(before);
    if (state != ProgramState::WAITING) return state;
    if (proof_ != Proof::NONE) {
        if (!(woke_since_send(before) || (proof_ == Proof::ECHOED && echo_seen_)))
            return ProgramState::UNKNOWN;
        proof_ = Proof::NONE;
    }
    if (drain()) return ProgramState::UNKNOWN;
    std::vector<TaskMark> after;
    if (!snapshot(after)) return ProgramState::UNKNOWN;
    if (after != before)
        return judge(after) == ProgramState::WORKING ? ProgramState::WORKING
                                                     : ProgramState::UNKNOWN;
    return ProgramState::WAITING;
}

}  // namespace pc
