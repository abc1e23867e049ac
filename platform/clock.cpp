#include "platform/clock.h"

#include <ctime>

#include "platform/machine.h"

namespace pc {

namespace {

// Time of a machine without a front end: it passes only by sleeping.
uint64_t quiet_machine_ms = 0;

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
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    DateTime d{};
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.weekday = local.tm_wday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.hundredths = static_cast<int>(now.tv_nsec / 10000000);
    return d;
}

void beep(int frequency_hz, int duration_ms) {
    if (FrontEnd* f = front_end()) f->beep(frequency_hz, duration_ms);
}

}  // namespace pc
