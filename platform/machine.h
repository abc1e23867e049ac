// The emulated PC as a whole: the front end that owns the process (a window or the headless
// script runner), the request to quit, and the program it runs.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // The program looks for input (a key check, a key wait, a mouse query). A window handles
    // its events here and presents a changed frame; the script runner hands over its next
    // command once everything handed over before has been consumed.
    virtual void poll_input() = 0;
    // The program waits for a held button to be released; it is not looking for new input.
    // A window treats this like any other look while a button is held and answers at once
    // when none is; the script runner hands over only what can complete the release.
    virtual void poll_release() { poll_input(); }
    virtual uint64_t now_ms() = 0;
    virtual void sleep_ms(uint32_t ms) = 0;
    virtual void beep(int frequency_hz, int duration_ms) = 0;
    // Waits, at most one frame, until the screen as it stands now has been shown.
    virtual void wait_frame() {}
    // A program's output is flowing and nobody looks for input: a window handles its events
    // and presents the screen; the script runner hands nothing over.
    virtual void poll_busy() {}
    // A program of the session has gone quiet and may wait for a key, while the platform also
    // waits for its next output or its end, which are no events of the front end: input is
    // looked for as in poll_input, but a window handles its events without sleeping.
    virtual void poll_quiet() { poll_input(); }
};

void set_front_end(FrontEnd* front_end);  // nullptr: a quiet machine for tests (virtual time)
FrontEnd* front_end();
void poll_input();
void poll_busy();
void poll_quiet();

// Set when the window is closed or the script has ended; the program leaves as on EXIT.
bool quit_requested();
void request_quit();

// A warm boot asked for by the program: it ends its run, and the session boots again as at
// launch. take_warm_boot reports the request once and clears it.
void warm_boot();
bool take_warm_boot();

// The program registers what the script command "state" writes: one JSON object.
using StateDumper = void (*)(std::string& json);
void set_state_dumper(StateDumper dumper);
StateDumper state_dumper();

// The session's signals from the program it runs: the shell left for good (quit_shell,
// fatal_allocation), or asked for a warm boot (warm_boot). The session reads and clears them.
struct SessionSignals {
    bool shell_left;
    bool boot;
};
SessionSignals& session_signals();
void note_shell_left();

// What the session has run since it booted, for the state dump's "session" member.
struct SessionFigures {
    int shell_starts;
    std::string last_program;
    int last_status;
};
SessionFigures& session_figures();

// The program the session starts in-process, fresh each time (shell_main).
using ProgramMain = int (*)(int argc, char** argv);

}  // namespace pc

// The program the emulated PC starts, with the platform's "--" options removed. Defined by
// the shell; returns the program's exit code.
int shell_main(int argc, char** argv);
