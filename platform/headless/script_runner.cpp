/*
 * Plays a text script in place of a user. parse_script turns each line into ScriptCommands, and
 * poll, called when the program looks for input, hands them over one at a time. A key or mouse
 * change must be consumed before the next command goes; screen, text and state files are written
 * in between without using up a poll. After the last command poll requests the end and allows a
 * limited number of further polls. Waits and beeps advance virtual_ms_, while real time serves to
 * catch a program that stays busy. Errors during the run end the process through fail.
 */
#include "platform/headless/script_runner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/frame.h"
#include "platform/host_file.h"
#include "platform/mouse.h"
#include "platform/png.h"
#include "platform/utf8.h"
#include "platform/video.h"

namespace pc {

namespace {

bool iequals(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(b[i])) return false;
    return true;
}

bool istarts(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    // The string must be longer than the prefix, so something is left after it: "ctrl-" alone is
    // an unknown key, while "ctrl--" is Ctrl with the minus key.
    return s.size() > n && iequals(s.substr(0, n), prefix);
}

struct NamedKey {
    const char* name;
    HostKey key;
};

// Matched without regard to case. Each name has at least two characters, so a single character is
// never caught here and goes on to char_command.
const NamedKey NAMED_KEYS[] = {
    {"Enter", HostKey::ENTER},
    {"Esc", HostKey::ESCAPE},
    {"Escape", HostKey::ESCAPE},
    {"Tab", HostKey::TAB},
    {"Backspace", HostKey::BACKSPACE},
    {"Up", HostKey::UP},
    {"Down", HostKey::DOWN},
    {"Left", HostKey::LEFT},
    {"Right", HostKey::RIGHT},
    {"Home", HostKey::HOME},
    {"End", HostKey::END},
    {"PgUp", HostKey::PAGE_UP},
    {"PgDn", HostKey::PAGE_DOWN},
    {"Ins", HostKey::INSERT},
    {"Del", HostKey::DELETE},
    {"F1", HostKey::F1},
    {"F2", HostKey::F2},
    {"F3", HostKey::F3},
    {"F4", HostKey::F4},
    {"F5", HostKey::F5},
    {"F6", HostKey::F6},
    {"F7", HostKey::F7},
    {"F8", HostKey::F8},
    {"F9", HostKey::F9},
    {"F10", HostKey::F10},
    {"F11", HostKey::F11},
    {"F12", HostKey::F12},
};

// Decodes the UTF-8 text into code points; false on a broken sequence.
bool decode_utf8(const std::string& s, std::vector<char32_t>& out) {
    for (size_t at = 0; at < s.size();) {
        // next_utf8 moves at past the character it read, which is why the loop has no step of its
        // own.
        const char32_t c = next_utf8(s, at);
        if (c == UTF8_BROKEN) return false;
        out.push_back(c);
    }
    return true;
}

// A character typed as a key: the US-layout key that makes it, with Shift where needed.
bool char_command(char32_t c, ScriptCommand& cmd, std::string& error) {
    uint8_t code = unicode_to_cp437(c);
    // Control codes are refused; Enter, Tab and the like are given by name through parse_key.
    if (code < 32 || (c >= 0x80 && code == 0)) {
        error = "no key types this character";
        return false;
    }
    cmd.ch = code;
    bool shifted = false;
    // Codes from 128 up, and those without a key on the US layout, skip this branch and travel as
    // plain text.
    if (code < 128 && key_for_char(code, cmd.key, shifted)) {
        // Ctrl-M and Ctrl-m are the same key; only a Shift- prefix adds Shift to a letter.
        bool letter = std::isalpha(code) != 0;
        cmd.shift = cmd.shift || (shifted && !(letter && (cmd.ctrl || cmd.alt)));
        // The character is worked out again from key and Shift, so that "Shift-a" types 'A' and
        // not the 'a' that was written. With Ctrl or Alt press_key sends no text, so cmd.ch does
        // not matter there.
        if (!(cmd.ctrl || cmd.alt)) cmd.ch = char_for_key(cmd.key, cmd.shift);
    } else {
        // NONE makes press_key send the character alone, without key events, which leaves nothing
        // for Ctrl or Alt to combine with.
        cmd.key = HostKey::NONE;
        if (cmd.ctrl || cmd.alt) {
            error = "no key types this character with Ctrl or Alt";
            return false;
        }
    }
    return true;
}

bool parse_key(std::string name, ScriptCommand& cmd, std::string& error) {
    // Prefixes may come in any order: "Shift-Ctrl-F5" sets both flags and leaves "F5". The lengths
    // cut off below must match the prefixes tested.
    for (;;) {
        if (istarts(name, "ctrl-")) {
            cmd.ctrl = true;
            name = name.substr(5);
        } else if (istarts(name, "alt-")) {
            cmd.alt = true;
            name = name.substr(4);
        } else if (istarts(name, "shift-")) {
            cmd.shift = true;
            name = name.substr(6);
        } else {
            break;
        }
    }
    // A blank has to be spelled out, because parse_key_command trims the name before it gets here.
    if (iequals(name, "space")) name = " ";
    for (const NamedKey& k : NAMED_KEYS) {
        if (iequals(name, k.name)) {
            // cmd.ch stays untouched, as a named key is sent by its key code.
            cmd.key = k.key;
            return true;
        }
    }
    std::vector<char32_t> chars;
    if (!decode_utf8(name, chars) || chars.size() != 1) {
        error = "unknown key '" + name + "'";
        return false;
    }
    return char_command(chars[0], cmd, error);
}

bool parse_int(const std::string& s, int low, int high, int& out) {
    // Without this test an empty string would pass as 0, since strtol then leaves end on the
    // terminator.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would be
    // taken for one of this call.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool parse_position(const std::vector<std::string>& w, ScriptCommand& c, std::string& error) {
    // w[1] and w[2] are read unchecked; callers must have made sure of at least three words.
    if (!parse_int(w[1], 0, SCREEN_WIDTH - 1, c.x) || !parse_int(w[2], 0, SCREEN_HEIGHT - 1, c.y)) {
        error = "position must be X 0-639 and Y 0-479";
        return false;
    }
    return true;
}

bool parse_button(const std::string& s, int& button) {
    if (iequals(s, "left")) {
        button = 0;
        return true;
    }
    if (iequals(s, "right")) {
        button = 1;
        return true;
    }
    return false;
}

bool write_file(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    // Closing flushes the buffer, so a write error such as a full disk may show in the stream
    // state only after this.
    out.close();
    return static_cast<bool>(out);
}

// What a command line holds past its verb.
struct CommandLine {
    // The members refer to locals of parse_script and hold only while a parser runs; what must
    // last is copied into the command.
    const std::string& verb;
    const std::string& rest;                // after the verb and one blank, as written
    const std::vector<std::string>& words;  // blank-separated, the verb first
    const std::string& base_dir;
};

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Each parser fills in c (its kind and line are set) and adds the commands the line makes.
using CommandParser = bool (*)(const CommandLine& l, ScriptCommand& c,
                               std::vector<ScriptCommand>& out, std::string& message);

bool parse_key_command(const CommandLine& l, ScriptCommand& c, std::vector<ScriptCommand>& out,
                       std::string& message) {
    std::string name = trimmed(l.rest);
    if (name.empty()) {
        message = "key needs a key name";
        return false;
    }
    if (!parse_key(name, c, message)) return false;
    out.push_back(c);
    return true;
}

bool parse_type(const CommandLine& l, ScriptCommand& c, std::vector<ScriptCommand>& out,
                std::string& message) {
    std::vector<char32_t> chars;
    // The text comes from rest, not words, so its blanks survive: "type a  b" makes four commands,
    // two of them blanks.
    if (l.rest.empty()) {
        message = "type needs text";
        return false;
    }
    if (!decode_utf8(l.rest, chars)) {
        message = "text is not UTF-8";
        return false;
    }
    for (char32_t ch : chars) {
        // Each character starts from a fresh copy, or the Shift of the 'A' in "Ab" would carry
        // over to the 'b'.
        ScriptCommand k = c;
        if (!char_command(ch, k, message)) return false;
        out.push_back(k);
    }
    return true;
}

bool parse_move(const CommandLine& l, ScriptCommand& c, std::vector<ScriptCommand>& out,
                std::string& message) {
    if (l.words.size() != 3) {
        message = "move needs X Y";
        return false;
    }
    if (!parse_position(l.words, c, message)) return false;
    out.push_back(c);
    return true;
}

bool parse_button_change(const CommandLine& l, ScriptCommand& c, std::vector<ScriptCommand>& out,
                         std::string& message) {
    if (l.words.size() != 2 || !parse_button(l.words[1], c.button)) {
        message = l.verb + " needs left or right";
        return false;
    }
    out.push_back(c);
    return true;
}

bool parse_click(const CommandLine& l, ScriptCommand& c, std::vector<ScriptCommand>& out,
                 std::string& message) {
    if (l.words.size() != 3 && l.words.size() != 4) {
        message = "click needs X Y [right]";
        return false;
    }
    if (!parse_position(l.words, c, message)) return false;
    if (l.words.size() == 4 && !parse_button(l.words[3], c.button)) {
        message = "click takes X Y and optionally right";
        return false;
    }
    out.push_back(c);
    return true;
}

bool parse_wait(const CommandLine& l, ScriptCommand& c, std::vector<ScriptCommand>& out,
                std::string& message) {
    int ms = 0;
    // The upper limit is one day, 86400000 ms, which still fits an int.
    if (l.words.size() != 2 || !parse_int(l.words[1], 0, 24 * 3600 * 1000, ms)) {
        message = "wait needs a number of milliseconds";
        return false;
    }
    c.ms = static_cast<uint32_t>(ms);
    out.push_back(c);
    return true;
}

// A file name, resolved against the script's directory.
bool parse_output(const CommandLine& l, ScriptCommand& c, std::vector<ScriptCommand>& out,
                  std::string& message) {
    // Taking the whole rest of the line allows blanks inside a file name.
    const std::string name = trimmed(l.rest);
    if (name.empty()) {
        message = l.verb + " needs a file name";
        return false;
    }
    const std::filesystem::path path(name);
    // With a script in /t, "shot a.png" gives /t/a.png; an absolute name stays as written.
    c.path =
        path.is_absolute() ? path.string() : (std::filesystem::path(l.base_dir) / path).string();
    out.push_back(c);
    return true;
}

struct Command {
    const char* verb;
    ScriptCommand::Kind kind;
    CommandParser parse;
};

// Verbs must be in lower case here, as parse_script lowers the typed verb before an exact
// comparison. key and type share the kind KEY, because typed text becomes one key command per
// character.
const Command COMMANDS[] = {
    {"key", ScriptCommand::KEY, parse_key_command},
    {"type", ScriptCommand::KEY, parse_type},
    {"move", ScriptCommand::MOVE, parse_move},
    {"down", ScriptCommand::DOWN, parse_button_change},
    {"up", ScriptCommand::UP, parse_button_change},
    {"click", ScriptCommand::CLICK, parse_click},
    {"wait", ScriptCommand::WAIT, parse_wait},
    {"shot", ScriptCommand::SHOT, parse_output},
    {"text", ScriptCommand::TEXT, parse_output},
    {"state", ScriptCommand::STATE, parse_output},
};

}  // namespace

// Commands are appended to out, which is not cleared; after an error it still holds those made
// before the bad line. Blank and comment lines count towards the line number in error.
bool parse_script(const std::string& text, const std::string& base_dir,
                  std::vector<ScriptCommand>& out, ScriptError& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the '\r' of a CRLF line end, which would otherwise become part of the
        // text or file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        // '#' marks a comment only as the first character after the blanks, so "type #1" types it.
        if (start == std::string::npos || line[start] == '#') continue;
        size_t verb_end = line.find_first_of(" \t", start);
        std::string verb =
            line.substr(start, verb_end == std::string::npos ? verb_end : verb_end - start);
        for (char& ch : verb)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string rest;
        // Just one blank is dropped after the verb: "type  hi" leaves " hi", and the leading blank
        // is typed. If that blank ends the line, verb_end + 1 equals the size and substr gives an
        // empty string.
        if (verb_end != std::string::npos) rest = line.substr(verb_end + 1);
        const std::vector<std::string> w = words(line.substr(start));
        const CommandLine l{verb, rest, w, base_dir};
        const Command* command = nullptr;
        for (const Command& candidate : COMMANDS)
            if (verb == candidate.verb) command = &candidate;
        // Preset for an unknown verb; a parser that fails replaces it with its own message.
        std::string message = "unknown command '" + verb + "'";
        ScriptCommand c{};
        c.line = number;
        if (command) c.kind = command->kind;
        if (!command || !command->parse(l, c, out, message)) {
            error = ScriptError{number, message};
            return false;
        }
    }
    return true;
}

std::string text_screen_utf8() {
    std::string out;
    // In graphics mode the result is empty, so a text command then writes an empty file.
    if (video_mode() != MODE_TEXT) return out;
    const TextScreen& t = video().text;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        std::string line;
        for (int col = 0; col < TEXT_COLUMNS; ++col) {
            // The low byte of a cell is its character code; the high byte is left out.
            uint8_t ch = static_cast<uint8_t>(t.cells[row * TEXT_COLUMNS + col] & 0xFF);
            append_utf8(line, ch == 0 ? U' ' : cp437_to_unicode(ch));
        }
        size_t end = line.find_last_not_of(' ');
        // A row of blanks shrinks to nothing but still gets its newline, so the line number in the
        // output matches the screen row.
        line.erase(end == std::string::npos ? 0 : end + 1);
        out += line + "\n";
    }
    return out;
}

bool ScriptRunner::load(const std::string& path) {
    file_ = path;
    std::string text, reason;
    if (!read_regular_file(path, SCRIPT_SIZE_MAX, text, reason)) {
        std::fprintf(stderr, "%s: cannot read the script: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    // The path is made absolute first because a bare file name has no parent. The output paths
    // then do not depend on the current directory at the time they are written.
    std::string base =
        std::filesystem::absolute(std::filesystem::path(path)).parent_path().string();
    ScriptError error;
    if (!parse_script(text, base, commands_, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), error.line, error.message.c_str());
        return false;
    }
    return true;
}

void ScriptRunner::load_empty() {
    file_ = "(no script)";
    // With no commands left to give, poll goes straight to asking the program to quit.
    commands_.clear();
}

void ScriptRunner::fail(int line, const std::string& message, int status) const {
    if (line > 0)
        std::fprintf(stderr, "%s:%d: %s\n", file_.c_str(), line, message.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", file_.c_str(), message.c_str());
    // _Exit flushes no streams and runs no destructors, so pending output has to go out here.
    // Callers rely on fail not returning.
    std::fflush(nullptr);
    std::_Exit(status);
}

// A key is taken when the program has emptied the queue; a mouse change is seen once the
// program has read the mouse after it (or has gone on polling for a long while without).
bool ScriptRunner::consumed() {
    const Keyboard& k = keyboard();
    // Equal head and tail mean an empty queue. Once cleared, the flag stays so until the next
    // hand-over, whatever enters the queue later.
    if (key_outstanding_ && k.head == k.tail) key_outstanding_ = false;
    if (mouse_outstanding_ && (mouse_state_reads() > mouse_reads_at_hand_over_ ||
                               polls_ - hand_over_poll_ > MOUSE_SEEN_POLLS))
        mouse_outstanding_ = false;
    return !key_outstanding_ && !mouse_outstanding_;
}

void ScriptRunner::press_key(const ScriptCommand& c) {
    // A character without a key goes in as text only.
    if (c.key == HostKey::NONE) {
        host_text_input(c.ch);
        return;
    }
    // Modifiers go down before the key and come up after it in reverse order, as on a real
    // keyboard, so none stays held for the next command.
    if (c.ctrl) host_key_event(HostKey::LEFT_CTRL, true);
    if (c.alt) host_key_event(HostKey::LEFT_ALT, true);
    if (c.shift) host_key_event(HostKey::LEFT_SHIFT, true);
    host_key_event(c.key, true);
    if (c.ch && !c.ctrl && !c.alt) host_text_input(c.ch);
    host_key_event(c.key, false);
    if (c.shift) host_key_event(HostKey::LEFT_SHIFT, false);
    if (c.alt) host_key_event(HostKey::LEFT_ALT, false);
    if (c.ctrl) host_key_event(HostKey::LEFT_CTRL, false);
}

void ScriptRunner::hand_over(const ScriptCommand& c) {
    // These marks must be set before the input is sent, because consumed and the stuck test in
    // poll measure from them.
    hand_over_poll_ = polls_;
    hand_over_line_ = c.line;
    mouse_reads_at_hand_over_ = mouse_state_reads();
    switch (c.kind) {
        case ScriptCommand::KEY: {
            const Keyboard& k = keyboard();
            // Length of the ring queue; adding the size keeps it from going negative after a wrap.
            // With a size of 16, head 14 and tail 2 give (2 - 14 + 16) % 16 = 4.
            int before = (k.tail - k.head + KEY_QUEUE_SIZE) % KEY_QUEUE_SIZE;
            press_key(c);
            // A key that left the length as it was put nothing in the queue, so there is nothing
            // to wait for.
            key_outstanding_ = ((k.tail - k.head + KEY_QUEUE_SIZE) % KEY_QUEUE_SIZE) != before;
            break;
        }
        case ScriptCommand::MOVE:
            host_mouse_position(c.x, c.y);
            mouse_outstanding_ = true;
            break;
        case ScriptCommand::DOWN:
        case ScriptCommand::UP:
            host_mouse_button(c.button, c.kind == ScriptCommand::DOWN);
            mouse_outstanding_ = true;
            break;
        case ScriptCommand::CLICK:
            // A click takes two hand-overs of the same command: the first moves and presses, the
            // second, with release_pending_ set by poll, lets go. The program thus gets to see the
            // button held.
            if (release_pending_) {
                host_mouse_button(c.button, false);
            } else {
                host_mouse_position(c.x, c.y);
                host_mouse_button(c.button, true);
            }
            mouse_outstanding_ = true;
            break;
        case ScriptCommand::WAIT:
            waiting_ = true;
            // Only the end time is set here; later polls move virtual_ms_ towards it.
            wait_until_ = virtual_ms_ + c.ms;
            break;
        default:
            break;
    }
}

void ScriptRunner::run_output(const ScriptCommand& c) {
    bool ok = false;
    if (c.kind == ScriptCommand::SHOT) {
        // The buffer has room for the tallest mode, while the PNG gets the height that
        // compose_frame returns.
        std::vector<uint32_t> frame(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
        int height = compose_frame(frame.data());
        ok = write_png(c.path, frame.data(), SCREEN_WIDTH, height);
    } else if (c.kind == ScriptCommand::TEXT) {
        ok = write_file(c.path, text_screen_utf8());
    } else {
        std::string json;
        if (StateDumper dumper = state_dumper()) dumper(json);
        // Without a dumper, or when it adds nothing, the file still holds a valid JSON object.
        if (json.empty()) json = "{}";
        ok = write_file(c.path, json + "\n");
    }
    if (!ok) fail(c.line, "cannot write " + c.path, 2);
}

bool ScriptRunner::completes_release(const ScriptCommand& c) const {
    // Tells which commands may go out while the program waits for a button release. MOVE and WAIT
    // let a drag go on with the button held, and a click counts only in its second half; a key or
    // a new press has to wait.
    switch (c.kind) {
        case ScriptCommand::CLICK:
            return release_pending_;
        case ScriptCommand::UP:
        case ScriptCommand::MOVE:
        case ScriptCommand::WAIT:
            return true;
        default:
            return false;
    }
}

namespace {

int64_t real_ms() {
    // The steady clock does not jump when the system time is set; only differences between two
    // readings mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void ScriptRunner::poll_busy() {
    int64_t now = real_ms();
    // A negative value means that no look has been recorded yet, so the time starts at this call.
    // poll renews it, which makes the limit apply to one stretch between looks and not to the
    // whole run.
    if (last_look_ms_ < 0) last_look_ms_ = now;
    if (now - last_look_ms_ > BUSY_LIMIT_MS)
        fail(hand_over_line_, "the program's output never paused for input", 3);
}

void ScriptRunner::poll(bool release_wait) {
    ++polls_;
    last_look_ms_ = real_ms();
    // An ordinary look for input breaks the stretch, so the stuck test below counts only release
    // waits that follow one another.
    if (!release_wait) held_back_ = false;
    if (quit_requested()) {
        // Reached once all commands are done: the program gets QUIT_GRACE_POLLS further looks to
        // end by itself.
        if (polls_ - quit_poll_ > QUIT_GRACE_POLLS)
            fail(0, "the script has ended but the program is still waiting for input", 3);
        return;
    }
    // Nothing new goes out while the last input is untaken, or the program could see two changes
    // as one.
    if (!consumed()) {
        if (polls_ - hand_over_poll_ > STUCK_POLLS)
            fail(hand_over_line_, "the program did not take this input", 3);
        return;
    }
    // With no button held the wait ends by itself; what follows belongs to the program's
    // next look for input.
    if (release_wait && mouse().buttons == 0) return;
    if (waiting_) {
        // Time passes while the program waits, as it would for a person watching.
        if (virtual_ms_ < wait_until_)
            virtual_ms_ += std::min<uint64_t>(10, wait_until_ - virtual_ms_);
        // Each poll adds at most 10 ms, so a wait of 25 ms takes steps of 10, 10 and 5; the third
        // poll reaches the end and goes on to the next command at once.
        if (virtual_ms_ < wait_until_) return;
        waiting_ = false;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_];
        if (c.kind == ScriptCommand::SHOT || c.kind == ScriptCommand::TEXT ||
            c.kind == ScriptCommand::STATE) {
            // Output comes after the previous input was consumed and the program looked again, so
            // it shows the effect of that input. Several in a row are done in one poll.
            run_output(c);
            ++next_;
            continue;
        }
        if (release_wait && !completes_release(c)) {
            // A program that never stops waiting for the release is stuck on this line.
            if (!held_back_) {
                held_back_ = true;
                held_since_poll_ = polls_;
            } else if (polls_ - held_since_poll_ > STUCK_POLLS) {
                fail(c.line, "the program waits for a mouse button to be released", 3);
            }
            return;
        }
        held_back_ = false;
        hand_over(c);
        // After the press next_ stays put, so the same click comes round again for its release;
        // only then does the script move on.
        if (c.kind == ScriptCommand::CLICK && !release_pending_) {
            release_pending_ = true;
        } else {
            release_pending_ = false;
            ++next_;
        }
        // At most one input per poll, which gives the program the chance to react to each.
        return;
    }
    request_quit();
    quit_poll_ = polls_;
}

void ScriptRunner::beep(int, int duration_ms) {
    // The beep takes its time on the virtual clock alone, without holding up the run.
    if (duration_ms > 0) virtual_ms_ += static_cast<uint64_t>(duration_ms);
}

void ScriptRunner::finish() const {
    // Only a notice: it neither ends the process nor sets a status. A click whose release is still
    // due counts as not reached.
    if (next_ < commands_.size())
        std::fprintf(stderr, "%s:%d: the program ended before this line was reached\n",
                     file_.c_str(), commands_[next_].line);
}

}  // namespace pc
