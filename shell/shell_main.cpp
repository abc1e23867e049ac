// The program the emulated PC starts: the shell's run, with its state registered for the
// headless runner's "state" command.
#include "dos/hooks.h"
#include "shell/shell.h"
#include "shell/state_dump.h"

int shell_main(int argc, char** argv) {
    set_state_dumper(dump_shell_state);
    const int status = run_shell(argc, argv);
    set_state_dumper(nullptr);
    return status;
}
