/*
 * Carries out command lines that come from the keyboard, a command tail or a batch file. A line
 * goes through execute, which fills in % names and takes out redirections, then dispatch, which
 * tries the built-ins, a change of drive and last a program. Starting a batch only puts it on the
 * stack batches_; run_batches then steps through the top one line by line, so whoever starts a
 * batch from outside has to call it afterwards. Prompts and messages go to screen_out_, while out_
 * is swapped for the length of one command.
 */
#include "platform/interpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "platform/dos_host.h"
#include "platform/interpreter_words.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace pc {

using namespace interpreter_detail;

namespace {

constexpr size_t TYPED_LINE_MAX = 127;  // a typed command line, as DOS takes it
constexpr size_t BATCH_FILE_MAX = 1 << 20;

std::string trim_left(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a);
}

constexpr int BATCH_TOO_LARGE = -1;  // read_batch's answer for a file past BATCH_FILE_MAX

// The lines of a batch file: LF or CR LF, a last line without line end included, Ctrl-Z
// ends the file. Read through DOS, which opens regular files only (a pipe or device named as
// a batch would never end); DOS_OK, a DOS error, or BATCH_TOO_LARGE.
int read_batch(const std::string& dos_path, std::vector<std::string>& lines) {
    int handle = -1;
    int result = dos_open(dos_path.c_str(), OPEN_READ, handle);
    if (result != DOS_OK) return result;
    std::string text;
    char buffer[4096];
    for (;;) {
        uint32_t got = 0;
        result = dos_read(handle, buffer, sizeof buffer, got);
        if (result != DOS_OK || got == 0) break;
        text.append(buffer, got);
        // Checked after each block, so the text held in memory passes the limit by less than one
        // buffer.
        if (text.size() > BATCH_FILE_MAX) {
            result = BATCH_TOO_LARGE;
            break;
        }
    }
    dos_close(handle);
    if (result != DOS_OK) return result;
    size_t eof = text.find('\x1a');
    if (eof != std::string::npos) text.resize(eof);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // With no line end left, npos as the count takes the rest. "a\r\nb\r\n" gives "a" and "b"
        // and no empty third line, as start then equals the size.
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return DOS_OK;
}

}  // namespace

void write_output(const OutputSink& sink, const char* bytes, size_t length) {
    if (sink.discard || length == 0) return;
    if (sink.fd < 0) {
        text_write(bytes, length);
        return;
    }
    // The host may take only part of the bytes in one write, so the loop carries on behind them; a
    // write that fails or takes nothing ends it.
    while (length > 0) {
        ssize_t n = ::write(sink.fd, bytes, length);
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

Interpreter::Interpreter(const OutputSink& out) : screen_out_(out), out_(out) {}

// Asked before each prompt and each batch line, so a command that is already running comes to its
// end first.
bool Interpreter::stopping() const {
    return exit_ || quit_requested() || session_signals().boot;
}

void Interpreter::print(const std::string& text) {
    write_output(out_, text.data(), text.size());
}

void Interpreter::error(const std::string& text) {
    // Written to screen_out_, not out_, so a message stays out of the file that the command's
    // output is redirected to.
    std::string line = text + "\r\n";
    write_output(screen_out_, line.data(), line.size());
}

std::string Interpreter::prompt_text() const {
    char dir[DOS_PATH_MAX + 1];
    dos_get_current_directory(0, dir);
    // The directory comes without drive and leading backslash, so both are put in front: drive 2
    // in GAMES gives "C:\GAMES>".
    return std::string(1, static_cast<char>('A' + dos_current_disk())) + ":\\" + dir + ">";
}

// A blank line before every prompt but the first; output left mid-line is ended first.
void Interpreter::show_prompt() {
    std::string text;
    // The cursor column tells where this output stands only when it goes to the screen.
    if (screen_out_.to_screen() && video().text.cursor_col != 0) text += "\r\n";
    if (prompted_) text += "\r\n";
    prompted_ = true;
    text += prompt_text();
    write_output(screen_out_, text.data(), text.size());
}

// False only when the program is to quit. Ctrl-C returns true with an empty line, which runs as
// nothing and leads to a new prompt.
bool Interpreter::read_line(std::string& line) {
    line.clear();
    for (;;) {
        BiosKey key = key_wait();
        // A key of two zeros can also be Ctrl-Break, so only together with the quit request does
        // it mean that no key will come.
        if (quit_requested() && key.ch == 0 && key.scan == 0) return false;
        if (key.ch == 13) {
            error("");
            return true;
        }
        if (key.ch == 3) {
            error("^C");
            line.clear();
            return true;
        }
        if (key.ch == 8) {
            // With nothing typed there is nothing to rub out, and the prompt stays whole.
            if (!line.empty()) {
                line.pop_back();
                write_output(screen_out_, "\b \b", 3);
            }
        } else if (key.ch == 27) {
            for (size_t i = 0; i < line.size(); ++i)
                write_output(screen_out_, "\b \b", 3);
            line.clear();
        } else if (key.ch >= 32 && key.ch != 0xE0 && line.size() < TYPED_LINE_MAX) {
            // Control codes and 0xE0, which extended keys can carry in the character byte, do not
            // get here. A full line ignores further characters but still takes Backspace, Esc and
            // Enter.
            line += static_cast<char>(key.ch);
            write_output(screen_out_, &line.back(), 1);
        }
    }
}

// The key is turned into a capital before the comparison, so answers must be capitals. Other keys
// are ignored without an echo.
char Interpreter::ask(const std::string& question, const char* answers) {
    write_output(screen_out_, question.data(), question.size());
    for (;;) {
        BiosKey key = key_wait();
        if (quit_requested() && key.ch == 0 && key.scan == 0) return 0;
        char c = static_cast<char>(std::toupper(key.ch));
        // strchr also finds the closing zero of answers, so without the first test a key that
        // types no character would count as an answer.
        if (c != 0 && std::strchr(answers, c) != nullptr) {
            std::string echo = std::string(1, c) + "\r\n";
            write_output(screen_out_, echo.data(), echo.size());
            return c;
        }
    }
}

bool Interpreter::ask_terminate() {
    if (batches_.empty()) return false;
    // Anything but N ends the batch, the 0 of a closed window included.
    return ask("Terminate batch job (Y/N)?", "YN") != 'N';
}

// Ctrl-C or Ctrl-Break waiting at the head of the keyboard queue, taken.
bool Interpreter::take_ctrl_c() {
    const Keyboard& k = keyboard();
    if (k.head == k.tail) return false;
    // Only looked at here: another key stays in the queue for the program that the batch starts
    // next.
    const BiosKey& key = k.queue[k.head];
    if (key.ch != 3 && !(key.ch == 0 && key.scan == 0)) return false;
    BiosKey taken;
    key_take_queued(taken);
    write_output(screen_out_, "^C\r\n", 4);
    return true;
}

// Puts in batch arguments and environment variables in one pass; what is put in is not expanded
// again. In a batch called as "GO A", the line "copy %1 %2 100%%" becomes "copy A  100%", since a
// missing argument gives nothing.
std::string Interpreter::expand(const std::string& line) const {
    const Batch* batch = batches_.empty() ? nullptr : &batches_.back();
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c != '%' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        char next = line[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(next)) && batch != nullptr) {
            size_t n = static_cast<size_t>(next - '0');
            if (n < batch->args.size()) out += batch->args[n];
            ++i;
        } else {
            // Outside a batch a digit comes here too, as the start of a variable name. A percent
            // sign without a partner, or with a blank before the partner, stays as text: "50% of
            // 100%" is left unchanged.
            size_t close = line.find('%', i + 1);
            std::string name = close == std::string::npos ? "" : line.substr(i + 1, close - i - 1);
            if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
                out += c;
                continue;
            }
            char value[4096];
            // A variable that is not set leaves nothing behind, as the whole %NAME% is skipped
            // either way.
            if (dos_getenv(name.c_str(), value, sizeof value)) out += value;
            i = close;
        }
    }
    return out;
}

// Takes "> FILE" and ">> FILE" out of the line and opens the file (NUL discards).
bool Interpreter::open_redirect(std::string& line, OutputSink& sink) {
    sink = out_;
    std::string target;
    bool append = false, found = false;
    bool quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '"') quoted = !quoted;
        // A > between quotes is plain text.
        if (quoted || line[i] != '>') {
            ++i;
            continue;
        }
        append = i + 1 < line.size() && line[i + 1] == '>';
        size_t p = i + (append ? 2 : 1);
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
            ++p;
        size_t end = line.find_first_of(" \t<>", p);
        if (end == std::string::npos) end = line.size();
        target = line.substr(p, end - p);
        // The position stays where it is, as the rest of the line has moved up to it: "dir >a.txt
        // /w" becomes "dir  /w". With several redirections the last one counts, and the files of
        // the others are not opened.
        line.erase(i, end - i);
        found = true;
    }
    if (!found) return true;
    if (target.empty()) {
        error("Syntax error");
        return false;
    }
    if (is_device_nul(target)) {
        sink = OutputSink{};
        sink.discard = true;
        return true;
    }
    std::string host;
    int fd = -1;
    // The file is created or cut to nothing here, before the command runs. A link as the last part
    // of the path is refused, and a path that DOS cannot map leaves fd at -1, so both end in the
    // same message.
    if (dos_host_path(target.c_str(), host) == DOS_OK)
        fd =
            open(host.c_str(),
                 O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) {
        error("File creation error");
        return false;
    }
    sink = OutputSink{};
    sink.fd = fd;
    return true;
}

void Interpreter::execute(const std::string& raw) {
    std::string line = expand(raw);
    std::string text = trim_left(line);
    // Tested before the redirection is opened, so that a remark with a > in it creates no file.
    if (upper(text.substr(0, text.find_first_of(" \t"))) == "REM") return;
    OutputSink sink;
    if (!open_redirect(line, sink)) return;
    OutputSink saved = out_;
    out_ = sink;
    dispatch(line, false);
    // Without a redirection the sink is a copy of the current one, whose descriptor is not this
    // line's to close. A batch that the line started runs only after out_ is back, so its lines do
    // not write to this file.
    if (out_.fd >= 0 && out_.fd != saved.fd) close(out_.fd);
    out_ = saved;
}

// The first word of a command: up to a blank or a switch glued to it ("dir/w").
void Interpreter::dispatch(const std::string& raw_line, bool called) {
    std::string line = trim_left(raw_line);
    if (line.empty()) return;
    // A line that starts with a slash is cut at a blank only; cutting at the slash would give an
    // empty word.
    size_t end = line[0] == '/' ? line.find_first_of(" \t") : line.find_first_of(" \t/");
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(0, end);
    std::string rest = line.substr(end);
    // Built-ins come first, so a program file called DIR cannot take the place of the command.
    if (builtin(word, rest, called)) return;
    if (word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0])) &&
        trim_left(rest).empty()) {
        change_drive(word[0]);
        return;
    }
    start_program(word, rest, called);
}

// Only loads the batch and puts it on the stack, where run_batches finds it. On failure the stack
// stays as it was and the message has been shown.
bool Interpreter::start_batch(const FoundProgram& program, const std::string& invoked,
                              const std::vector<std::string>& args, bool replace) {
    Batch batch;
    batch.path = program.dos_path;
    int result = read_batch(program.dos_path, batch.lines);
    if (result == DOS_FILE_NOT_FOUND || result == DOS_PATH_NOT_FOUND) {
        error("Batch file missing");
        return false;
    }
    if (result == BATCH_TOO_LARGE) {
        error("Batch file too large");
        return false;
    }
    if (result != DOS_OK) {
        error(open_failure_text(result));
        return false;
    }
    batch.args.push_back(invoked);
    for (const std::string& a : args)
        batch.args.push_back(a);
    if (replace && !batches_.empty())
        batches_.back() = std::move(batch);
    else
        batches_.push_back(std::move(batch));
    return true;
}

void Interpreter::start_program(const std::string& word, const std::string& rest, bool called) {
    FoundProgram found;
    std::string reason;
    int result = find_command_program(word, found, reason);
    // The part after the last separator, as in "X.COM" for "C:\GAMES\X.COM"; with no separator
    // npos + 1 is 0 and the whole text is kept.
    std::string name = found.dos_path.substr(found.dos_path.find_last_of("\\/:") + 1);
    if (result == DOS_FILE_NOT_FOUND || result == DOS_PATH_NOT_FOUND) {
        error("Bad command or file name");
        return;
    }
    if (result == DOS_ACCESS_DENIED) {
        error("Access denied");
        return;
    }
    if (result != DOS_OK) {
        error("Cannot run " + name + ": " + reason);
        return;
    }
    std::vector<std::string> args = split_tail(rest);
    if (found.kind == ProgramKind::BATCH) {
        // A batch named without CALL takes the running batch's place.
        start_batch(found, word, args, !called);
        return;
    }
    int status = 0;
    result = run_found_program(found, args, out_, status, reason);
    if (result != DOS_OK) {
        error(found.kind == ProgramKind::SHELL ? reason : "Cannot run " + name + ": " + reason);
        return;
    }
    // Reached only when the program ran; one that could not be started leaves the earlier value
    // for IF ERRORLEVEL.
    errorlevel_ = status;
    // A program ended by Ctrl-C inside a batch asks as DOS does.
    if (found.kind == ProgramKind::HOST && status == 128 + 2 && !batches_.empty() &&
        ask_terminate())
        batches_.clear();
}

void Interpreter::run_batch_line(std::string line) {
    line = trim_left(line);
    if (line.empty() || line[0] == ':') return;
    bool quiet = line[0] == '@';
    if (quiet) line = trim_left(line.substr(1));
    if (line.empty()) return;
    if (echo_ && !quiet) {
        show_prompt();
        // The line is shown as written in the batch, before execute fills in its arguments.
        write_output(screen_out_, (line + "\r\n").data(), line.size() + 2);
    }
    execute(line);
}

// Works on the top of the stack until nothing is left, so a batch started with CALL runs to its
// end before its caller goes on with the next line.
void Interpreter::run_batches() {
    while (!batches_.empty()) {
        if (stopping()) {
            batches_.clear();
            break;
        }
        if (take_ctrl_c() && ask_terminate()) {
            batches_.clear();
            break;
        }
        Batch& top = batches_.back();
        if (top.next >= top.lines.size()) {
            batches_.pop_back();
            continue;
        }
        // Copied, and next moved on, before the line runs: the line may push, replace or remove a
        // batch, after which top must not be used, and GOTO sets next itself.
        std::string line = top.lines[top.next++];
        run_batch_line(line);
    }
    // An ECHO OFF lasts until the last batch on the stack has ended.
    echo_ = true;
}

void Interpreter::run_line(const std::string& line) {
    std::string text = trim_left(line);
    if (!text.empty() && text[0] == '@') text = text.substr(1);
    execute(text);
    // execute may have put a batch on the stack; it runs here, before the caller prompts again.
    run_batches();
}

int Interpreter::run_tail(const std::string& tail) {
    std::string text = trim_left(tail);
    if (text.size() >= 2 && text[0] == '/' &&
        std::toupper(static_cast<unsigned char>(text[1])) == 'C') {
        std::string command = text.substr(2);
        // At most one blank after the switch is dropped, so "/C dir" and "/Cdir" both run "dir".
        if (!command.empty() && (command[0] == ' ' || command[0] == '\t'))
            command = command.substr(1);
        run_line(command);
        return errorlevel_;
    }
    // A tail that does not start with /C is not looked at further.
    return interactive(false);
}

int Interpreter::run_batch(const std::string& dos_path, const std::vector<std::string>& args) {
    FoundProgram batch;
    batch.kind = ProgramKind::BATCH;
    batch.dos_path = dos_path;
    // With replace false a batch that is already on the stack is kept. If this one cannot be read,
    // the status returned is the earlier one.
    if (start_batch(batch, dos_path, args, false)) run_batches();
    return errorlevel_;
}

int Interpreter::interactive(bool session_top) {
    while (!stopping()) {
        show_prompt();
        std::string line;
        if (!read_line(line)) break;
        run_line(line);
        if (session_top && session_signals().shell_left) break;
    }
    return errorlevel_;
}

}  // namespace pc
