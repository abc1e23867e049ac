/*
 * Keeps the state that the platform, the front end and the running program share in one file-local
 * object, and passes each poll to the registered front end, doing nothing when there is none.
 * Requests are only recorded here as flags; other code has to look at them and act.
 */
#include "platform/machine.h"

namespace pc {

namespace {

struct Machine {
    FrontEnd* front_end = nullptr;
    bool quit = false;
    StateDumper dumper = nullptr;
    SessionSignals signals{};
    SessionFigures figures{};
};

Machine machine;

}  // namespace

void set_front_end(FrontEnd* front_end) {
    machine.front_end = front_end;
}
FrontEnd* front_end() {
    return machine.front_end;
}

void poll_input() {
    if (machine.front_end) machine.front_end->poll_input();
}

void poll_busy() {
    if (machine.front_end) machine.front_end->poll_busy();
}

void poll_quiet() {
    if (machine.front_end) machine.front_end->poll_quiet();
}

// Stays true once set, since nothing here clears it.
bool quit_requested() {
    return machine.quit;
}
void request_quit() {
    machine.quit = true;
}

void warm_boot() {
    machine.signals.boot = true;
}
// Reading consumes the request: a second call returns false until warm_boot is called again.
bool take_warm_boot() {
    const bool requested = machine.signals.boot;
    machine.signals.boot = false;
    return requested;
}

void set_state_dumper(StateDumper dumper) {
    machine.dumper = dumper;
}
StateDumper state_dumper() {
    return machine.dumper;
}

SessionSignals& session_signals() {
    return machine.signals;
}
void note_shell_left() {
    machine.signals.shell_left = true;
}

SessionFigures& session_figures() {
    return machine.figures;
}

}  // namespace pc
