// The headless front end: no window, virtual time, and input read from a script, handed to
// the program one command at a time as it looks for input.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace pc {

struct ScriptCommand {
    enum Kind { KEY, MOVE, DOWN, UP, CLICK, WAIT, SHOT, TEXT, STATE } kind;
    int line;
    HostKey key = HostKey::NONE;  // KEY: the key pressed, NONE for a character without one
    uint8_t ch = 0;               // KEY: the character it types (code page 437), or 0
    bool shift = false, ctrl = false, alt = false;
    int x = 0, y = 0;
    int button = 0;  // 0 left, 1 right
    uint32_t ms = 0;
    std::string path;  // resolved against the script's directory
};

struct ScriptError {
    int line;  // 0: the file itself
    std::string message;
};

// Parses a whole script. Returns false with the first error.
bool parse_script(const std::string& text, const std::string& base_dir,
                  std::vector<ScriptCommand>& out, ScriptError& error);

class ScriptRunner : public FrontEnd {
  public:
    // Loads the script, a regular file of at most SCRIPT_SIZE_MAX bytes; on failure prints
    // "FILE: cannot read the script: reason" or "FILE:LINE: message" and returns false.
    bool load(const std::string& path);
    static constexpr size_t SCRIPT_SIZE_MAX = 4 * 1024 * 1024;
    // Starts with no script at all: the program is asked to quit when it first looks for input.
    void load_empty();

    void poll_input() override { poll(false); }
    // During a wait for a button's release only a release, a move or a wait is handed over;
    // a press or a key waits for the program to look for input again.
    void poll_release() override { poll(true); }
    // A program's output flows: nothing is handed over. A program that is never quiet for
    // BUSY_LIMIT_MS of real time stops the run.
    void poll_busy() override;
    uint64_t now_ms() override { return virtual_ms_; }
    void sleep_ms(uint32_t ms) override { virtual_ms_ += ms; }
    void beep(int frequency_hz, int duration_ms) override;

    // Called once the program has returned: reports commands it never reached.
    void finish() const;

    // Polls of a program that keeps waiting after the script ended, before the run is ended.
    static constexpr uint64_t QUIT_GRACE_POLLS = 200000;
    // Polls for a handed-over input to be taken before the run is ended as stuck.
    static constexpr uint64_t STUCK_POLLS = 2000000;
    // Polls after which a mouse change counts as seen by a program that never reads the mouse.
    static constexpr uint64_t MOUSE_SEEN_POLLS = 1000;
    // Real time a program's output may flow without a pause for input.
    static constexpr int64_t BUSY_LIMIT_MS = 10000;

  private:
    void poll(bool release_wait);
    bool completes_release(const ScriptCommand& c) const;
    bool consumed();
    void hand_over(const ScriptCommand& c);
    void press_key(const ScriptCommand& c);
    void run_output(const ScriptCommand& c);
    [[noreturn]] void fail(int line, const std::string& message, int status) const;

    std::string file_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    bool release_pending_ = false;  // a click's release still to hand over
    bool key_outstanding_ = false;
    bool mouse_outstanding_ = false;
    uint64_t mouse_reads_at_hand_over_ = 0;
    uint64_t polls_ = 0;
    uint64_t hand_over_poll_ = 0;
    uint64_t held_since_poll_ = 0;  // release waits in a row with a press or key held back
    bool held_back_ = false;
    int hand_over_line_ = 0;
    bool waiting_ = false;
    uint64_t wait_until_ = 0;
    uint64_t quit_poll_ = 0;
    uint64_t virtual_ms_ = 0;
    int64_t last_look_ms_ = -1;  // real time of the last look for input
};

// The 80 x 25 text screen as UTF-8, one line a row, trailing blanks dropped; empty in
// graphics mode.
std::string text_screen_utf8();

}  // namespace pc
