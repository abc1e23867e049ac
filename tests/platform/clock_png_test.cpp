/*
 * Checks the emulated machine's clock, the parser for local times and the PNG writer. The clock
 * tests share one process-wide clock: it moves by sleeping, can be started at a parsed moment, and
 * is handed back to the host at the end of the test that starts it. The PNG tests write a tiny
 * picture to the temporary directory and read it back with a separate test reader.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "tests/support/png_read.h"

namespace {

// With no front end the clock stands still between calls, so the sums are exact: 250 + 0 + 70000
// gives 70250.
TEST(Clock, QuietMachineTimePassesOnlyBySleeping) {
    ASSERT_EQ(pc::front_end(), nullptr);
    uint64_t start = pc::clock_ms();
    EXPECT_EQ(pc::clock_ms(), start);
    pc::sleep_ms(250);
    EXPECT_EQ(pc::clock_ms(), start + 250);
    pc::sleep_ms(0);
    pc::sleep_ms(70000);
    EXPECT_EQ(pc::clock_ms(), start + 70250);
}

TEST(Clock, LocalTimeIsACalendarDate) {
    pc::DateTime d = pc::local_time();
    EXPECT_GE(d.year, 2020);
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    EXPECT_GE(d.day, 1);
    EXPECT_LE(d.day, 31);
    EXPECT_GE(d.weekday, 0);
    EXPECT_LE(d.weekday, 6);
    EXPECT_LT(d.hour, 24);
    EXPECT_LT(d.hundredths, 100);
}

TEST(Clock, LocalTimesParseOnlyWhenWellFormedAndOnTheCalendar) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Years run from 1980 to 2099, so 1900 and 2100 fail although both have a 28 February. 2000
    // and 2024 are leap years, 2025 is not.
    const Case cases[] = {
        {"2026-03-07T09:05:03", true},
        {"1980-01-01T00:00:00", true},
        {"2099-12-31T23:59:59", true},
        {"2024-02-29T12:00:00", true},
        {"2000-02-29T12:00:00", true},
        {"1900-02-28T12:00:00", false},
        {"2100-02-28T12:00:00", false},
        {"2025-02-29T12:00:00", false},
        {"1979-12-31T23:59:59", false},
        {"2026-04-31T00:00:00", false},
        {"2026-13-01T00:00:00", false},
        {"2026-00-01T00:00:00", false},
        {"2026-03-00T00:00:00", false},
        {"2026-03-07T24:00:00", false},
        {"2026-03-07T09:60:00", false},
        {"2026-03-07T09:05:60", false},
        {"2026-03-07 09:05:03", false},
        {"2026-3-7T9:5:3", false},
        {"2026-03-07T09:05", false},
        {"2026-03-07T09:05:03Z", false},
        {"+026-03-07T09:05:03", false},
        {"2026-03-07T-9:05:03", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A start value that no case names: if the parser returned true without setting it, the
        // text made from it below would not match.
        time_t moment = 12345;
        EXPECT_EQ(pc::parse_local_time(c.text, moment), c.ok) << c.text;
        if (!c.ok) continue;
        tm local{};
        localtime_r(&moment, &local);
        char back[32];
        std::strftime(back, sizeof back, "%Y-%m-%dT%H:%M:%S", &local);
        EXPECT_STREQ(back, c.text) << "the moment is that local time";
    }
}

TEST(Clock, AStartedClockRunsWithTheEmulatedClock) {
    time_t moment = 0;
    ASSERT_TRUE(pc::parse_local_time("2026-03-07T09:05:03", moment));
    pc::start_clock_at(moment);
    pc::DateTime d = pc::local_time();
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 7);
    EXPECT_EQ(d.weekday, 6);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.minute, 5);
    EXPECT_EQ(d.second, 3);
    EXPECT_EQ(d.hundredths, 0);
    // 61990 ms is 1 minute 1.99 seconds, so 09:05:03.00 becomes 09:06:04.99.
    pc::sleep_ms(61990);
    d = pc::local_time();
    EXPECT_EQ(d.minute, 6);
    EXPECT_EQ(d.second, 4);
    EXPECT_EQ(d.hundredths, 99);
    // The started clock would otherwise stay in force for later tests in this process.
    pc::follow_host_clock();
    const time_t host = std::time(nullptr);
    d = pc::local_time();
    tm shown{};
    shown.tm_year = d.year - 1900;
    shown.tm_mon = d.month - 1;
    shown.tm_mday = d.day;
    shown.tm_hour = d.hour;
    shown.tm_min = d.minute;
    shown.tm_sec = d.second;
    // -1 lets mktime work out summer time itself; 0 would put the result an hour off while it
    // applies.
    shown.tm_isdst = -1;
    EXPECT_LE(std::abs(static_cast<long>(mktime(&shown) - host)), 2) << "back on the host's clock";
}

TEST(Png, WritesPixelsThatReadBack) {
    auto path = std::filesystem::temp_directory_path() / "ov_png_test.png";
    // Width and height differ, and so do the three bytes of 0x123456, so swapped sizes or colour
    // channels show.
    const uint32_t pixels[6] = {0x000000, 0xFFFFFF, 0xAA5500, 0x123456, 0x00FF00, 0xFE0001};
    ASSERT_TRUE(pc::write_png(path.string(), pixels, 3, 2));
    std::vector<uint32_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(read_png(path.string(), back, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back[i], pixels[i]) << i;
    std::filesystem::remove(path);
}

TEST(Png, FailsOnAPathThatCannotBeWritten) {
    const uint32_t pixel = 0;
    EXPECT_FALSE(pc::write_png("/nonexistent-dir/x.png", &pixel, 1, 1));
    // The directory can be written here, so the failure comes from the zero width.
    EXPECT_FALSE(
        pc::write_png((std::filesystem::temp_directory_path() / "z.png").string(), &pixel, 0, 1));
}

}  // namespace
