// The program the emulated PC starts: the shell's run, with its state registered for the
// headless runner's "state" command.
#include "platform/machine.h"
#include "shell/shell.h"
#include "shell/state_dump.h"

int shell_main(int argc, char** argv) {
    pc::set_state_dumper(dump_shell_state);
    const int status = run_shell(argc, argv);
    pc::set_state_dumper(nullptr);
    return status;
}
