// The command interpreter (COMMAND.COM) of the session: the DOS built-in commands, batch
// files and the start of programs, with output on the text screen or redirected to a file.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/dos_exec.h"

namespace pc {

class Interpreter {
  public:
    explicit Interpreter(const OutputSink& out = OutputSink{});
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // A COMMAND.COM command tail: "/C command" (also "/Ccommand") runs the command and
    // returns; an empty tail prompts until EXIT. The exit status of the last program.
    int run_tail(const std::string& tail);
    // Runs a batch file with its arguments (%1 ...); %0 is the path as given.
    int run_batch(const std::string& dos_path, const std::vector<std::string>& args);
    // Prompts and runs typed lines until EXIT or the window closes; the session's own
    // interpreter also ends after a line that ended the shell for good.
    int interactive(bool session_top);
    // One line as typed, batches it starts included.
    void run_line(const std::string& line);
    bool exited() const { return exit_; }

  private:
    struct Batch {
        std::string path;
        std::vector<std::string> lines;
        size_t next = 0;
        std::vector<std::string> args;  // %0 to %9 and beyond
    };

    bool stopping() const;
    void run_batches();
    void run_batch_line(std::string line);
    void execute(const std::string& line);
    void dispatch(const std::string& line, bool called);
    bool start_batch(const FoundProgram& program, const std::string& invoked,
                     const std::vector<std::string>& args, bool replace);
    void start_program(const std::string& word, const std::string& rest, bool called);
    std::string expand(const std::string& line) const;
    bool open_redirect(std::string& line, OutputSink& sink);

    // Output.
    void print(const std::string& text);
    void print_line(const std::string& text) { print(text + "\r\n"); }
    void error(const std::string& text);
    void show_prompt();
    std::string prompt_text() const;
    bool read_line(std::string& line);
    // A Y/N (or Y/N/A) answer, echoed; 0 when the window closed.
    char ask(const std::string& question, const char* answers);
    bool ask_terminate();
    bool take_ctrl_c();

    // Built-in commands (interpreter_builtins.cpp).
    bool builtin(const std::string& word, const std::string& rest, bool called);
    void cmd_echo(const std::string& rest);
    void cmd_cd(const std::string& rest);
    void cmd_dir(const std::string& rest);
    // COPY and XCOPY (interpreter_copy.cpp), both on the platform's copy engine.
    void cmd_copy(const std::string& rest);
    void cmd_xcopy(const std::string& rest);
    enum class CopyOutcome { COPIED, SKIPPED, STOP };
    // One file; an existing target is replaced only on Yes or after All (then set).
    CopyOutcome copy_one(const std::string& from, const std::string& to, const std::string& shown,
                         bool verify, bool& all);
    void cmd_del(const std::string& rest);
    void cmd_ren(const std::string& rest);
    void cmd_type(const std::string& rest);
    void cmd_if(const std::string& rest, bool called);
    void cmd_goto(const std::string& rest);
    void cmd_pause();
    void change_drive(char letter);

    OutputSink screen_out_;  // where the interpreter itself writes
    OutputSink out_;         // where the current command writes
    std::vector<Batch> batches_;
    bool echo_ = true;
    bool exit_ = false;
    bool prompted_ = false;
    int errorlevel_ = 0;
};

// The text written for an interpreter's messages and listings goes through here: code page
// 437 bytes with CR LF line ends, to the screen below the page start or to the sink's file.
void write_output(const OutputSink& sink, const char* bytes, size_t length);

}  // namespace pc
