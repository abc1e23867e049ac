// Time and the speaker. In a window, time is the host's; headless, time is virtual and a
// delay passes at once.
#pragma once
#include <cstdint>
#include <ctime>

namespace pc {

uint64_t clock_ms();         // milliseconds since the emulated PC started
void sleep_ms(uint32_t ms);  // waits while window events keep being handled; never spins

struct DateTime {
    int year, month, day;  // month 1-12
    int weekday;           // 0 Sunday
    int hour, minute, second, hundredths;
};
// The real-time clock and the date, in the host's local time (TZ honoured): the host's own
// clock, or, once the clock has been started at a moment, that moment plus the emulated
// clock's time since (virtual time when headless).
DateTime local_time();

// Starts the real-time clock at the given host time (seconds since the epoch) now; from here
// on it runs with clock_ms().
void start_clock_at(time_t moment);
// Back to the host's own clock.
void follow_host_clock();

// A local date and time "YYYY-MM-DDTHH:MM:SS" as a host time. False for a malformed text, a
// date before 1980 or after 2099, or a field out of its range (31 February, 24:00:00).
bool parse_local_time(const char* text, time_t& moment);

void beep(int frequency_hz, int duration_ms);  // square wave; silent without audio

}  // namespace pc
