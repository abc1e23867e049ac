// A small program for the end-to-end tests of the front ends: it echoes what it receives onto
// the screen and reports it through the state dump.
//   probe [graphics|grey|text|stubborn|flush|nodump|release] [STATUS]
// graphics: a yellow 10 x 10 square at every click (grey: on a light grey screen); text:
// typed characters on the text screen, Enter starts a new line; stubborn: ignores the request
// to quit; flush: empties the keyboard buffer before every look for input; nodump: no state
// dump; release: after every press, waits for the left and then the right button to come up,
// as the shell does after a dialog. "!" beeps for 40 ms, Alt-X leaves with STATUS (default 0).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace {

struct Received {
    std::vector<int> codes;
    std::vector<int> shifts;
    std::vector<int> shift2s;
    std::vector<int> clicks;  // x, y, buttons for every press
    int releases = 0;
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
           ",\"time\":" + std::to_string(pc::clock_ms()) + "}";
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
    std::string mode = argc > 1 ? argv[1] : "graphics";
    bool text = mode == "text";
    if (mode != "nodump") pc::set_state_dumper(dump);
    pc::video_set_mode(text ? pc::MODE_TEXT : pc::MODE_GRAPHICS);
    if (mode == "grey") std::memset(pc::video().pixels, 7, sizeof pc::video().pixels);
    pc::mouse_reset();
    pc::mouse_show();
    uint8_t buttons_before = 0;
    for (;;) {
        if (pc::quit_requested() && mode != "stubborn") break;
        if (mode == "flush") pc::key_flush();
        if (pc::key_available()) {
            pc::BiosKey k{};
            pc::key_take(k);
            int code = k.ch ? k.ch : 1000 + k.scan;
            if (code == 1045) break;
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
    return argc > 2 ? std::atoi(argv[2]) : 0;
}
