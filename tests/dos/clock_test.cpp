// The date and the real-time clock as DOS and the BIOS give them: local time of the host's
// zone (TZ), the time of day in binary-coded decimal, both running on from a start moment
// with the emulated clock, across midnight and a change to summer time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "dos/bios.h"
#include "dos/dos.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace {

struct Shown {
    uint16_t year;
    uint8_t month, day, hours, minutes, seconds;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02x:%02x:%02x", s.year, s.month, s.day,
                  s.hours, s.minutes, s.seconds);
    *os << text;
}

Shown now() {
    Shown s{};
    dos_get_date(s.year, s.month, s.day);
    bios_read_time(s.hours, s.minutes, s.seconds);
    return s;
}

class DosClock : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pc::front_end(), nullptr) << "the quiet machine: time passes by sleeping";
        const char* tz = std::getenv("TZ");
        had_tz_ = tz != nullptr;
        if (had_tz_) old_tz_ = tz;
    }
    void TearDown() override {
        if (had_tz_)
            setenv("TZ", old_tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        pc::follow_host_clock();
    }
    static void zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    bool had_tz_ = false;
    std::string old_tz_;
};

constexpr time_t UTC_2026_03_07_000503 = 1772841903;
constexpr time_t UTC_2026_03_29_005958 = 1774745998;  // two seconds before summer time in Europe

TEST_F(DosClock, LocalTimeOfTheZoneInBinaryCodedDecimal) {
    struct Case {
        const char* tz;
        Shown shown;
    };
    const Case cases[] = {
        {"UTC0", {2026, 3, 7, 0x00, 0x05, 0x03}},
        {"JST-9", {2026, 3, 7, 0x09, 0x05, 0x03}},
        {"EST5", {2026, 3, 6, 0x19, 0x05, 0x03}},
        {"XXX-5:30", {2026, 3, 7, 0x05, 0x35, 0x03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        zone(c.tz);
        pc::start_clock_at(UTC_2026_03_07_000503);
        EXPECT_EQ(now(), c.shown);
    }
}

TEST_F(DosClock, RunsOnWithTheEmulatedClockAcrossMidnightAndSummerTime) {
    zone("JST-9");
    time_t moment = 0;
    ASSERT_TRUE(pc::parse_local_time("2026-12-31T23:59:59", moment));
    pc::start_clock_at(moment);
    EXPECT_EQ(now(), (Shown{2026, 12, 31, 0x23, 0x59, 0x59}));
    pc::sleep_ms(999);
    EXPECT_EQ(now().seconds, 0x59) << "a second passes only when it is whole";
    pc::sleep_ms(1);
    EXPECT_EQ(now(), (Shown{2027, 1, 1, 0x00, 0x00, 0x00}));
    pc::sleep_ms(3600 * 1000 + 12 * 60 * 1000 + 34 * 1000);
    EXPECT_EQ(now(), (Shown{2027, 1, 1, 0x01, 0x12, 0x34}));

    zone("CET-1CEST,M3.5.0,M10.5.0/3");
    pc::start_clock_at(UTC_2026_03_29_005958);
    EXPECT_EQ(now(), (Shown{2026, 3, 29, 0x01, 0x59, 0x58}));
    pc::sleep_ms(3000);
    EXPECT_EQ(now(), (Shown{2026, 3, 29, 0x03, 0x00, 0x01}));
}

TEST_F(DosClock, WithoutAStartItIsTheHostsClock) {
    zone("UTC0");
    pc::follow_host_clock();
    const time_t before = std::time(nullptr);
    const Shown shown = now();
    // time() may read a coarse clock a few milliseconds behind the precise one the PC reads,
    // so the second after the last reading counts too.
    const time_t after = std::time(nullptr) + 1;
    bool found = false;
    for (time_t t = before; t <= after; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        auto bcd = [](int v) { return static_cast<uint8_t>(v / 10 * 16 + v % 10); };
        found = found || shown == Shown{static_cast<uint16_t>(utc.tm_year + 1900),
                                        static_cast<uint8_t>(utc.tm_mon + 1),
                                        static_cast<uint8_t>(utc.tm_mday),
                                        bcd(utc.tm_hour),
                                        bcd(utc.tm_min),
                                        bcd(utc.tm_sec)};
    }
    EXPECT_TRUE(found);
}

}  // namespace
