/*
 * Gives the program its elapsed time, its date and its speaker. With a front end, time, delays and
 * sound are passed to it; without one, a counter moves on only by the delays asked for, and beeps
 * are dropped. The date comes from the host, or from a chosen moment plus the time clock_ms() has
 * counted since.
 */
#include "platform/clock.h"

#include <cstdio>
#include <cstring>

#include "platform/machine.h"

namespace pc {

namespace {

// Time of a machine without a front end: it passes only by sleeping.
uint64_t quiet_machine_ms = 0;

// Starts zeroed, so the host's clock applies until start_clock_at(); the other two fields count
// only while started is true.
struct RealTimeClock {
    bool started;       // false: the host's own clock
    int64_t moment_ms;  // host time (ms since the epoch) at which it started
    uint64_t start_ms;  // clock_ms() then
};
RealTimeClock rtc;

int days_in_month(int year, int month) {
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

}  // namespace

uint64_t clock_ms() {
    if (FrontEnd* f = front_end()) return f->now_ms();
    return quiet_machine_ms;
}

void sleep_ms(uint32_t ms) {
    if (FrontEnd* f = front_end()) {
        f->sleep_ms(ms);
        return;
    }
    quiet_machine_ms += ms;
}

DateTime local_time() {
    int64_t now_ms = 0;
    if (rtc.started) {
        // Started at moment 5000 when clock_ms() was 200, a reading at 1700 gives 6500.
        now_ms = rtc.moment_ms + static_cast<int64_t>(clock_ms() - rtc.start_ms);
    } else {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        now_ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
    const time_t seconds = static_cast<time_t>(now_ms / 1000);
    tm local{};
    localtime_r(&seconds, &local);
    DateTime d{};
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.weekday = local.tm_wday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    // The milliseconds within the second, cut to hundredths: 567 gives 56.
    d.hundredths = static_cast<int>(now_ms % 1000 / 10);
    return d;
}

void start_clock_at(time_t moment) {
    rtc.started = true;
    rtc.moment_ms = static_cast<int64_t>(moment) * 1000;
    rtc.start_ms = clock_ms();
}

void follow_host_clock() {
    rtc = RealTimeClock{};
}

bool parse_local_time(const char* text, time_t& moment) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, length = 0;
    // The %n is not counted among the six fields; it shows that the whole text was used.
    if (std::strlen(text) != 19 ||
        std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                    &length) != 6 ||
        length != 19)
        return false;
    // sscanf also accepts signs and spaces in a number, so each digit position is checked. This
    // also rules out negative fields below.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (text[i] < '0' || text[i] > '9') return false;
    // The month must be checked before days_in_month() uses it as an index.
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month) || hour > 23 || minute > 59 || second > 59)
        return false;
    tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // whatever the zone's rule says for that day
    moment = mktime(&local);
    // mktime reports failure as -1, and moment has then been overwritten; the earlier refusals
    // leave it alone.
    return moment != static_cast<time_t>(-1);
}

void beep(int frequency_hz, int duration_ms) {
    if (FrontEnd* f = front_end()) f->beep(frequency_hz, duration_ms);
}

}  // namespace pc
