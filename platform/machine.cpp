#include "platform/machine.h"

namespace pc {

namespace {

struct Machine {
    FrontEnd* front_end = nullptr;
    bool quit = false;
    bool warm_boot = false;
    StateDumper dumper = nullptr;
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

bool quit_requested() {
    return machine.quit;
}
void request_quit() {
    machine.quit = true;
}

void warm_boot() {
    machine.warm_boot = true;
}
bool take_warm_boot() {
    const bool requested = machine.warm_boot;
    machine.warm_boot = false;
    return requested;
}

void set_state_dumper(StateDumper dumper) {
    machine.dumper = dumper;
}
StateDumper state_dumper() {
    return machine.dumper;
}

}  // namespace pc
