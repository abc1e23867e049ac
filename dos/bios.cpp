/*
 * Forwards the shell's console, clock, speaker and restart calls to the platform layer, converting
 * on the way: cells from 1-based to 0-based, clock fields to binary-coded decimal.
 */
#include "dos/bios.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/video.h"

Speaker speaker;

namespace {

// The tens go into the high nibble: 47 gives 4 << 4 | 7, which is 47h. Holds for 0 to 99.
uint8_t bcd(int value) {
    return static_cast<uint8_t>(value / 10 << 4 | value % 10);
}

}  // namespace

void console_write(const char* text) {
    pc::text_write(text, std::strlen(text));
}

void console_goto(int col, int row) {
    pc::text_set_cursor(col - 1, row - 1);
}

void console_write_attribute(const char* text, uint8_t attribute) {
    for (const char* c = text; *c != '\0'; ++c)
        pc::text_put(static_cast<uint8_t>(*c), attribute);
}

void set_text_page_start(uint16_t bytes) {
    pc::video_set_text_page_start(bytes);
}

void bios_read_time(uint8_t& hours, uint8_t& minutes, uint8_t& seconds) {
    // One reading serves all three fields, so a minute that turns over meanwhile cannot mix two
    // times.
    const pc::DateTime now = pc::local_time();
    hours = bcd(now.hour);
    minutes = bcd(now.minute);
    seconds = bcd(now.second);
}

void speaker_beep(int frequency_hz, int duration_ms) {
    ++speaker.beeps;
    pc::beep(frequency_hz, duration_ms);
}

void warm_boot() {
    pc::warm_boot();
}
