/*
 * Runs the DOS session inside this process and keeps it going across reboots. run_session notes
 * the starting directory, then on each pass resets the machine with boot, rebuilds the environment
 * and runs either the launcher batch file or session_run_shell. That function calls the shell's
 * main directly, then runs the program the shell left to take its place. The static session record
 * and the session_signals flags are shared between them, and the flags decide whether the loop
 * boots again, shows the prompt or ends.
 */
#include "platform/session.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/dos_exec.h"
#include "platform/dos_host.h"
#include "platform/interpreter.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace pc {

namespace {

constexpr const char* SHELL_RUNNING = "OV is already running. Type EXIT to return.";

// boot clears the other two fields but leaves program, which run_session sets before its loop.
// shell_status keeps what the shell itself returned, since the caller's status may be overwritten
// by the program run after it.
struct Session {
    ProgramMain program = nullptr;
    bool shell_running = false;
    int shell_status = 0;
};

Session session;

void append_json_text(std::string& json, const std::string& text) {
    json += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x80) {
            // As the shell's dump writes texts: a byte above 127 is its code page 437 character.
            const char32_t shown = c >= 0x80 ? cp437_to_unicode(c) : c;
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(shown));
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    json += '"';
}

// While no shell runs the dump holds the session alone.
void dump_session(std::string& json) {
    json = "{";
    append_session_member(json);
    json += "}";
}

// Disk 2 with directory WORK gives C:\WORK. On failure the result is empty, which boot reads as no
// directory to return to.
std::string current_dos_directory() {
    char dir[DOS_PATH_MAX + 1];
    if (dos_get_current_directory(0, dir) != DOS_OK) return std::string();
    return std::string(1, static_cast<char>('A' + dos_current_disk())) + ":\\" + dir;
}

// The launcher's DOS path when it lies beside the executable on a mapped drive.
bool launcher_path(std::string& dos_path) {
    char environment[512];
    if (!dos_getenv("ORVANE", environment, sizeof environment)) return false;
    std::string path = environment;
    path += path.back() == '\\' ? "OV.BAT" : "\\OV.BAT";
    std::string host;
    struct stat st;
    if (dos_host_path(path.c_str(), host) != DOS_OK || stat(host.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    dos_path = path;
    return true;
}

// The path is looked up before the file is opened, so a directory with no host path leaves an
// existing file untouched. No newline follows the path.
void write_cwd_file(const std::string& file) {
    std::string host;
    if (dos_host_path(current_dos_directory().c_str(), host) != DOS_OK) return;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << host;
}

void boot(const std::string& launch_directory) {
    // Clears the boot flag that brought run_session round again; left set, the loop would boot
    // without end.
    session_signals() = SessionSignals{};
    session_figures() = SessionFigures{};
    session.shell_running = false;
    session.shell_status = 0;
    if (video_mode() != MODE_TEXT) video_set_mode(MODE_TEXT);
    // As at power on: every drive at its root, then the directory the session started in.
    dos_reset_directories();
    if (!launch_directory.empty()) {
        dos_select_disk(launch_directory[0] - 'A');
        dos_set_current_directory(launch_directory.c_str());
    }
    set_state_dumper(dump_session);
}

}  // namespace

void append_session_member(std::string& json) {
    const SessionFigures& f = session_figures();
    // More than one character means a member already follows the opening brace, so a comma is due.
    if (json.size() > 1) json += ',';
    json +=
        "\"session\":{\"shell_starts\":" + std::to_string(f.shell_starts) + ",\"last_program\":";
    append_json_text(json, f.last_program);
    json += ",\"last_status\":" + std::to_string(f.last_status) + "}";
}

// The return value says whether the shell could start; status is what it, or the program run in
// its place, ended with. When that program cannot run, the reason goes to the screen and the
// result is still DOS_OK.
int session_run_shell(const std::string& argument0, const std::vector<std::string>& words,
                      int& status, std::string& reason) {
    status = 0;
    if (session.program == nullptr) {
        reason = std::strerror(ENOEXEC);
        return DOS_BAD_FORMAT;
    }
    if (session.shell_running) {
        reason = SHELL_RUNNING;
        return DOS_ACCESS_DENIED;
    }
    std::vector<std::string> text{argument0};
    text.insert(text.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // Pointers are taken once text is complete, because adding to it could move the strings. The
    // closing null is not counted in argc.
    for (std::string& t : text)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    session.shell_running = true;
    session_signals().shell_left = false;
    ++session_figures().shell_starts;
    set_state_dumper(nullptr);  // the shell registers its own
    status = session.program(static_cast<int>(text.size()), argv.data());
    session.shell_running = false;
    session.shell_status = status;
    set_state_dumper(dump_session);
    keyboard_hook(false);
    if (video_mode() != MODE_TEXT) video_set_mode(MODE_TEXT);

    FoundProgram program;
    std::vector<std::string> program_words;
    // The request is taken first in the condition, so a quit or boot stops the program from
    // running but not the request from being taken.
    if (take_program_in_place(program, program_words) && !quit_requested() &&
        !session_signals().boot) {
        std::string why;
        if (run_found_program(program, program_words, OutputSink{}, status, why) != DOS_OK) {
            std::string line = "Cannot run " + program.dos_path + ": " + why + "\r\n";
            text_write(line.data(), line.size());
        }
    }
    return DOS_OK;
}

int run_session(const SessionOptions& options) {
    session.program = options.program;
    std::string launch_directory = current_dos_directory();
    std::string argument0 = options.args.empty() ? std::string() : options.args[0];
    int status = 0;
    for (;;) {
        boot(launch_directory);
        dos_environment_reset(argument0.c_str());
        Interpreter top;
        std::string launcher;
        // One argument or none means no words were given; with words, the launcher is passed over
        // and they go straight to the shell.
        if (options.args.size() <= 1 && launcher_path(launcher)) {
            top.run_batch(launcher, {});
        } else {
            std::vector<std::string> words(options.args.begin() + (options.args.empty() ? 0 : 1),
                                           options.args.end());
            int shell_status = 0;
            std::string reason;
            session_run_shell(argument0, words, shell_status, reason);
        }
        if (session_signals().boot) continue;
        if (!session_signals().shell_left && !quit_requested() && !top.exited())
            top.interactive(true);
        if (session_signals().boot) continue;
        status = session_signals().shell_left ? session.shell_status : 0;
        break;
    }
    set_state_dumper(nullptr);
    if (!options.cwd_file.empty()) write_cwd_file(options.cwd_file);
    return status;
}

}  // namespace pc
