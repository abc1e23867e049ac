// Time and the speaker. In a window, time is the host's; headless, time is virtual and a
// delay passes at once.
#pragma once
#include <cstdint>

namespace pc {

uint64_t clock_ms();         // milliseconds since the emulated PC started
void sleep_ms(uint32_t ms);  // waits while window events keep being handled; never spins

struct DateTime {
    int year, month, day;  // month 1-12
    int weekday;           // 0 Sunday
    int hour, minute, second, hundredths;
};
DateTime local_time();  // real-time clock and date, local time

void beep(int frequency_hz, int duration_ms);  // square wave; silent without audio

}  // namespace pc
