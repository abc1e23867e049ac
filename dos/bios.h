// BIOS services the shell uses directly: text written to the console in teletype fashion (the
// text screen, as DOS's standard output shows it) or in an attribute of its own, the cursor,
// the text page start, the real-time clock, the PC speaker and the warm restart.
#pragma once
#include <cstdint>

// Writes text at the text screen's cursor in light grey on black; CR returns to the line's
// start, LF moves down a line, BS moves back, BEL beeps, and the page scrolls at the bottom.
// Rows above the page start are left alone.
void console_write(const char* text);

// The text cursor, column 1-80 and row 1-25 (INT 10h AH=02h).
void console_goto(int col, int row);

// Text written from the cursor along its row in the given attribute (background x 16 +
// foreground), on any row, the one above the page start included; the cursor moves on and
// the text stops at the row's end.
void console_write_attribute(const char* text, uint8_t attribute);

// The real-time clock (INT 1Ah 02h) in the host's local time: hours 0-23, minutes and seconds
// 0-59, each in binary-coded decimal (twelve minutes is 12h).
void bios_read_time(uint8_t& hours, uint8_t& minutes, uint8_t& seconds);

// The page start word at 0040:004Eh, in bytes (160 a row): output and programs keep off the
// rows above it. Every mode set puts it back to 0.
void set_text_page_start(uint16_t bytes);

struct Speaker {
    int beeps;  // tones since the shell started
    bool operator==(const Speaker&) const = default;
};
extern Speaker speaker;

// A tone on the speaker, counted; silent where there is no sound.
void speaker_beep(int frequency_hz, int duration_ms);

// The warm restart through the BIOS reset entry: the shell's run ends when it returns to the
// machine (it leaves its loop after the call), nothing is saved, and the session boots again as
// at launch. The host is never restarted.
void warm_boot();
