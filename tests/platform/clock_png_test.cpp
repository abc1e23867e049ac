#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "tests/support/png_read.h"

namespace {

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

TEST(Png, WritesPixelsThatReadBack) {
    auto path = std::filesystem::temp_directory_path() / "ov_png_test.png";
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
    EXPECT_FALSE(
        pc::write_png((std::filesystem::temp_directory_path() / "z.png").string(), &pixel, 0, 1));
}

}  // namespace
