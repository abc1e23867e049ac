// BIOS services the shell uses directly: text written to the console in teletype fashion (the
// text screen, as DOS's standard output shows it), the PC speaker and the warm restart.
#pragma once
#include <cstdint>

// Writes text at the text screen's cursor in light grey on black; CR returns to the line's
// start, LF moves down a line, and the screen scrolls at the bottom.
void console_write(const char* text);

// A tone on the speaker; silent where there is no sound.
void speaker_beep(int frequency_hz, int duration_ms);

// The warm restart through the BIOS reset entry: the program's run ends when it returns to the
// machine, which then starts it again as at power on. Nothing is saved.
void warm_boot();
