#include "dos/bios.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

constexpr uint16_t GREY_ON_BLACK = 0x07;

void scroll_up(pc::TextScreen& screen) {
    std::memmove(screen.cells, screen.cells + pc::TEXT_COLUMNS,
                 sizeof(uint16_t) * pc::TEXT_COLUMNS * (pc::TEXT_ROWS - 1));
    for (int col = 0; col < pc::TEXT_COLUMNS; ++col)
        screen.cells[(pc::TEXT_ROWS - 1) * pc::TEXT_COLUMNS + col] =
            static_cast<uint16_t>(GREY_ON_BLACK << 8 | ' ');
}

void line_feed(pc::TextScreen& screen) {
    if (screen.cursor_row < pc::TEXT_ROWS - 1)
        ++screen.cursor_row;
    else
        scroll_up(screen);
}

uint8_t bcd(int value) {
    return static_cast<uint8_t>(value / 10 << 4 | value % 10);
}

}  // namespace

void console_write(const char* text) {
    pc::TextScreen& screen = pc::video().text;
    if (screen.cursor_row < 0 || screen.cursor_row >= pc::TEXT_ROWS) screen.cursor_row = 0;
    if (screen.cursor_col < 0) screen.cursor_col = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        if (c == '\r') {
            screen.cursor_col = 0;
        } else if (c == '\n') {
            line_feed(screen);
        } else {
            if (screen.cursor_col >= pc::TEXT_COLUMNS) {
                screen.cursor_col = 0;
                line_feed(screen);
            }
            screen.cells[screen.cursor_row * pc::TEXT_COLUMNS + screen.cursor_col] =
                static_cast<uint16_t>(GREY_ON_BLACK << 8 | c);
            ++screen.cursor_col;
        }
    }
}

void bios_read_time(uint8_t& hours, uint8_t& minutes, uint8_t& seconds) {
    const pc::DateTime now = pc::local_time();
    hours = bcd(now.hour);
    minutes = bcd(now.minute);
    seconds = bcd(now.second);
}

void speaker_beep(int frequency_hz, int duration_ms) {
    pc::beep(frequency_hz, duration_ms);
}

void warm_boot() {
    pc::warm_boot();
}
