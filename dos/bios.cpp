#include "dos/bios.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/video.h"

void console_write(const char* text) {
    pc::text_write(text, std::strlen(text));
}

void set_text_page_start(uint16_t bytes) {
    pc::video_set_text_page_start(bytes);
}

void speaker_beep(int frequency_hz, int duration_ms) {
    pc::beep(frequency_hz, duration_ms);
}

void warm_boot() {
    pc::warm_boot();
}
