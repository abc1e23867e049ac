// The text screen as the terminal of host programs: a pseudo-terminal whose output a terminal
// emulator draws into the 80-column text screen below the page start, and the BIOS keys the
// program is sent. Also dosbox's quiet run beside the waiting text screen.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/dos_exec.h"
#include "platform/keyboard.h"
#include "platform/video.h"

struct VTerm;
struct VTermScreen;

namespace pc {

// The emulator between a program's output and the text screen: 80 columns by the rows below
// the page start, starting with what those rows show now so that output continues under it.
class TerminalScreen {
  public:
    TerminalScreen();
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    int rows() const { return rows_; }
    // Output of the program: drawn into the text screen.
    void write(const char* bytes, size_t length);
    // The bytes a key sends to the program.
    std::string key_bytes(const BiosKey& key);
    // What the emulator answers the program on its own (cursor reports); taken.
    std::string take_answers();

    // Emulator callbacks.
    void draw_cell(int row, int col);
    void move_cursor(int row, int col, bool visible);
    void set_cursor_visible(bool visible);

  private:
    void replay_rows(const TextScreen& saved);

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int top_ = 0;
    int rows_ = 0;
    std::string answers_;
};

// Runs a host program (argv[0] its host path) on the pseudo-terminal in the current DOS
// directory and waits: 0 and its exit status, or a DOS error with the reason. Output to a
// file or NUL takes the program's standard output. When the window closes the program gets
// SIGHUP, and SIGKILL two seconds later.
int run_on_terminal(const std::vector<std::string>& argv, const OutputSink& out, int& status,
                    std::string& reason);
// The same without a terminal: no input, output discarded (dosbox shows its own window).
int run_quietly(const std::vector<std::string>& argv, int& status, std::string& reason);

// Real-time quiet after which a program that cannot be seen waiting is taken to wait for input.
constexpr int TERMINAL_QUIET_MS = 50;
// How long a hung-up program has before it is killed.
constexpr int HANG_UP_GRACE_MS = 2000;

}  // namespace pc
