// A small program for the end-to-end tests of the front ends and the session: it echoes what
// it receives onto the screen and reports it through the state dump.
//   probe [graphics|grey|text|stubborn|flush|nodump|release] [STATUS]
//   probe inplace PROGRAM [ARGS...]
//   probe /RELOAD [...]
// graphics: a yellow 10 x 10 square at every click (grey: on a light grey screen); text:
// typed characters on the text screen, Enter starts a new line; stubborn: ignores the request
// to quit; flush: empties the keyboard buffer before every look for input; nodump: no state
// dump; release: after every press, waits for the left and then the right button to come up,
// as the shell does after a dialog. "!" beeps for 40 ms, Alt-X leaves for good with STATUS
// (default 0), as quit_shell does.
// inplace: asks for PROGRAM to run in the probe's place and ends at once. Started with
// /RELOAD (as the launcher does) or inplace, the dump also holds the arguments and the
// session; leaving deletes OV_TMP.BAT, Alt-R writes a reload batch (OV_TMP.BAT in the program
// directory: RUN, then the launcher again) and ends, Alt-B asks for a warm boot and ends, and Alt-D
// opens a DOS window (the interpreter with an empty tail, below a title row). When PROBE.LOG exists
// in the program directory, each start's first look for input and each Alt-R append a line "start
// NS" or "end NS" (monotonic nanoseconds) to it.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_exec.h"
#include "platform/dos_host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/video.h"

namespace {

struct Received {
    std::vector<int> codes;
    std::vector<int> shifts;
    std::vector<int> shift2s;
    std::vector<int> clicks;  // x, y, buttons for every press
    int releases = 0;
    bool session = false;  // the dump shows the arguments and the session too
    std::vector<std::string> args;
    std::vector<int> dos_window_results;
} received;

void dump(std::string& json) {
    auto list = [](const std::vector<int>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? "," : "") + std::to_string(v[i]);
        return s + "]";
    };
    json = "{\"keys\":" + list(received.codes) + ",\"shift\":" + list(received.shifts) +
           ",\"shift2\":" + list(received.shift2s) + ",\"clicks\":" + list(received.clicks) +
           ",\"releases\":" + std::to_string(received.releases) +
           ",\"time\":" + std::to_string(pc::clock_ms());
    if (received.session) {
        json += ",\"args\":[";
        for (size_t i = 0; i < received.args.size(); ++i) {
            json += i ? ",\"" : "\"";
            for (char c : received.args[i])
                json += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
            json += '"';
        }
        json += "],\"dos_window\":" + list(received.dos_window_results);
        pc::append_session_member(json);
    }
    json += "}";
}

// The program directory's host path, from argument 0.
std::string program_directory(const char* argument0, std::string& dos) {
    char path[512];
    if (pc::dos_program_path(argument0, path, sizeof path) != pc::DOS_OK) return std::string();
    dos = path;
    dos = dos.substr(0, dos.rfind('\\'));
    std::string host;
    pc::dos_host_path(dos.c_str(), host);
    return host;
}

void log_time(const std::string& directory, const char* what) {
    std::string log = directory + "/PROBE.LOG";
    if (directory.empty() || !std::ifstream(log)) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::ofstream(log, std::ios::app)
        << what << " " << (static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) << "\n";
}

void write_reload_batch(const std::string& host_dir, const std::string& dos_dir) {
    std::ofstream(host_dir + "/OV_TMP.BAT", std::ios::binary)
        << "@echo off\r\nrun\r\nOV.BAT " << dos_dir << "\\OV.INI " << dos_dir << "\\OV.DAT";
}

void dos_window() {
    pc::video_set_mode(pc::MODE_TEXT);
    pc::video_set_text_page_start(pc::TEXT_ROW_BYTES);
    char comspec[512];
    int status = 0;
    int result =
        pc::dos_getenv("COMSPEC", comspec, sizeof comspec) ? pc::dos_exec(comspec, "", status) : -1;
    received.dos_window_results.push_back(result);
}

void fill_square(int x, int y) {
    for (int dy = 0; dy < 10; ++dy)
        for (int dx = 0; dx < 10; ++dx)
            if (x + dx < pc::SCREEN_WIDTH && y + dy < pc::SCREEN_HEIGHT)
                pc::video().pixels[(y + dy) * pc::SCREEN_WIDTH + x + dx] = 14;
}

void echo_text(uint8_t ch) {
    auto& t = pc::video().text;
    if (ch == 13) {
        t.cursor_col = 0;
        t.cursor_row = (t.cursor_row + 1) % pc::TEXT_ROWS;
        return;
    }
    t.cells[t.cursor_row * pc::TEXT_COLUMNS + t.cursor_col] = static_cast<uint16_t>(0x1F00 | ch);
    if (++t.cursor_col == pc::TEXT_COLUMNS) t.cursor_col = 0;
}

}  // namespace

int shell_main(int argc, char** argv) {
    received = Received{};
    std::string mode = argc > 1 ? argv[1] : "graphics";
    for (char& c : mode)
        if (mode[0] == '/') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    received.session = mode == "/RELOAD" || mode == "inplace";
    for (int i = 1; i < argc; ++i)
        received.args.push_back(argv[i]);
    std::string dos_dir;
    std::string host_dir = program_directory(argv[0], dos_dir);
    if (mode == "inplace") {
        std::string tail;
        for (int i = 3; i < argc; ++i)
            tail += std::string(i > 3 ? " " : "") + argv[i];
        if (argc > 2 && pc::dos_exec_in_place(argv[2], tail.c_str()) == pc::DOS_OK) return 0;
        pc::note_shell_left();
        return 1;
    }
    bool text = mode == "text";
    if (mode != "nodump") pc::set_state_dumper(dump);
    pc::video_set_mode(text ? pc::MODE_TEXT : pc::MODE_GRAPHICS);
    if (mode == "grey") std::memset(pc::video().pixels, 7, sizeof pc::video().pixels);
    pc::mouse_reset();
    pc::mouse_show();
    uint8_t buttons_before = 0;
    bool started = false;
    for (;;) {
        if (pc::quit_requested() && mode != "stubborn") break;
        if (!started) {
            started = true;
            log_time(host_dir, "start");
        }
        if (mode == "flush") pc::key_flush();
        if (pc::key_available()) {
            pc::BiosKey k{};
            pc::key_take(k);
            int code = k.ch ? k.ch : 1000 + k.scan;
            if (code == 1045) break;
            if (received.session && code == 1019) {  // Alt-R
                write_reload_batch(host_dir, dos_dir);
                log_time(host_dir, "end");
                return 0;
            }
            if (received.session && code == 1048) {  // Alt-B
                pc::warm_boot();
                return 0;
            }
            if (received.session && code == 1032) {  // Alt-D
                dos_window();
                continue;
            }
            received.codes.push_back(code);
            received.shifts.push_back(k.shift);
            received.shift2s.push_back(k.shift2);
            if (text && k.ch) echo_text(k.ch);
            if (code == '!') pc::beep(1000, 40);
            continue;
        }
        int x = 0, y = 0;
        uint8_t buttons = pc::mouse_state(x, y);
        if (buttons & ~buttons_before) {
            received.clicks.insert(received.clicks.end(), {x, y, buttons});
            if (!text) fill_square(x, y);
            if (mode == "release") {
                for (uint8_t mask : {1, 2})
                    while ((pc::mouse_release_state(x, y) & mask) && !pc::quit_requested())
                        continue;
                ++received.releases;
                buttons = 0;
            }
        }
        if (buttons_before & ~buttons) ++received.releases;
        buttons_before = buttons;
    }
    // Leaving for good deletes the reload batch, as quit_shell does.
    if (received.session && !host_dir.empty()) std::remove((host_dir + "/OV_TMP.BAT").c_str());
    pc::note_shell_left();
    return argc > 2 && !received.session ? std::atoi(argv[2]) : 0;
}
