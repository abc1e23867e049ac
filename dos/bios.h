// BIOS services the shell uses directly: text written to the console in teletype fashion (the
// text screen, as DOS's standard output shows it), the real-time clock, the PC speaker and the
// warm restart.
#pragma once
#include <cstdint>

// Writes text at the text screen's cursor in light grey on black; CR returns to the line's
// start, LF moves down a line, and the screen scrolls at the bottom.
void console_write(const char* text);

// The real-time clock (INT 1Ah 02h) in the host's local time: hours 0-23, minutes and seconds
// 0-59, each in binary-coded decimal (twelve minutes is 12h).
void bios_read_time(uint8_t& hours, uint8_t& minutes, uint8_t& seconds);

// A tone on the speaker; silent where there is no sound.
void speaker_beep(int frequency_hz, int duration_ms);

// The warm restart through the BIOS reset entry: the program's run ends when it returns to the
// machine, which then starts it again as at power on. Nothing is saved.
void warm_boot();
