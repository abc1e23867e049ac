/*
 * Checks how drives are recognised and how their space is measured, on drive letters mapped to
 * directories of a temporary tree. Free and total bytes come from replaceable sources that return
 * the fake figures, so a test sets those, installs a source and then measures. One measuring call
 * leaves its result in the shared drive_space, while the one that takes a path returns it and must
 * leave drive_space alone. Drives mapped to a directory that was never created stand for drives
 * that are not ready.
 */
#include "dos/drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/hooks.h"
#include "platform/dos_host.h"
#include "tests/support/temp_drive.h"

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, X = 23, Z = 25;

uint64_t fake_free, fake_total;
// Gives the same figures for whatever directory is asked about. They are read at each call, so a
// test can change them after installing the source.
bool fake_space(const std::string&, uint64_t& free_bytes, uint64_t& total_bytes) {
    free_bytes = fake_free;
    total_bytes = fake_total;
    return true;
}

std::vector<std::string> measured;  // the host directories the space source was asked about
bool recording_space(const std::string& host_dir, uint64_t& free_bytes, uint64_t& total_bytes) {
    measured.push_back(host_dir);
    free_bytes = fake_free;
    total_bytes = fake_total;
    return true;
}

// Each test starts with C mapped to an existing directory and selected, and with no critical error
// recorded. Teardown unhooks the critical error handler, because some tests hook it.
class Drives : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(drive_.map('C', "present"));
        pc::dos_select_disk(C);
        dos_hooks.last_critical_error = 0;
    }
    void TearDown() override { unhook_critical_errors(); }
    std::string present() const { return drive_.host("present").string(); }
    std::string missing() const { return drive_.host("gone").string(); }
    test_support::TempDrive drive_;
};

TEST_F(Drives, ExistsAnswersPerLetterAndKeepsTheCurrentDrive) {
    ASSERT_TRUE(pc::drive_map_set(D, present()));
    ASSERT_TRUE(pc::drive_map_set(E, missing()));  // mapped, but not ready
    ASSERT_TRUE(pc::drive_map_set(A, missing()));  // a floppy drive without its disk
    struct Case {
        int drive;
        int expected;
    };
    // A mapped drive counts as existing even when its directory is missing, as A and E show; A
    // answers 4 where the others answer 1. Unmapped letters and numbers outside 0 to 25 answer 0.
    const Case cases[] = {{A, 4}, {B, 0}, {C, 1}, {D, 1}, {E, 1}, {X, 0}, {Z, 0}, {26, 0}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(drive_exists(c.drive), c.expected) << "drive " << c.drive;
        EXPECT_EQ(pc::dos_current_disk(), C) << "after drive " << c.drive;
    }
}

TEST_F(Drives, ExistsFromAnotherCurrentDrive) {
    ASSERT_TRUE(pc::drive_map_set(D, present()));
    pc::dos_select_disk(D);
    EXPECT_EQ(drive_exists(C), 1);
    EXPECT_EQ(drive_exists(X), 0);
    EXPECT_EQ(pc::dos_current_disk(), D);
}

TEST_F(Drives, FreeSpaceOfAFloppyIsExact) {
    fake_total = 1474560;
    fake_free = 100 * 512;
    pc::set_disk_space_source(fake_space);
    ASSERT_TRUE(pc::drive_map_set(A, present()));
    measure_free_space(A);
    // 100 sectors of 512 bytes are 51200 bytes free, and 1474560 / 1024 is 1440 K in total.
    EXPECT_EQ(drive_space.free_bytes, 51200u);
    EXPECT_EQ(drive_space.total_kilobytes, 1440u);
}

TEST_F(Drives, KilobytesRoundDown) {
    fake_total = 1000 * 512 + 512;  // 500.5 K
    fake_free = 512;
    pc::set_disk_space_source(fake_space);
    measure_free_space(C);
    EXPECT_EQ(drive_space.total_kilobytes, 500u);
    EXPECT_EQ(drive_space.free_bytes, 512u);
}

TEST_F(Drives, LargeDrivesAreComputedWideThenClamped) {
    pc::set_disk_space_source(fake_space);
    fake_total = 100ull << 30;  // 100 GiB: its byte count passes 32 bits
    fake_free = 3ull << 30;
    measure_free_space(C);
    // 100 GiB is 104857600 K, which fits 32 bits although the byte count does not. The 3 GiB free
    // fit only as an unsigned value.
    EXPECT_EQ(drive_space.total_kilobytes, 100u << 20);
    EXPECT_EQ(drive_space.free_bytes, 3u << 30);

    // 8 GiB does not fit 32 bits, so the figure stops at the maximum; cut to its low 32 bits it
    // would read 0.
    fake_free = 8ull << 30;
    measure_free_space(C);
    EXPECT_EQ(drive_space.free_bytes, UINT32_MAX);
}

TEST_F(Drives, ADriveThatCannotBeMeasuredHasNoSpace) {
    fake_total = 1474560;
    fake_free = 51200;
    pc::set_disk_space_source(fake_space);
    // Fills drive_space with figures other than zero first, so that the zeros below must come from
    // the failed measurement.
    measure_free_space(C);
    ASSERT_NE(drive_space.free_bytes, 0u);

    measure_free_space(X);  // not mapped
    EXPECT_EQ(drive_space.free_bytes, 0u);
    EXPECT_EQ(drive_space.total_kilobytes, 0u);
    EXPECT_EQ(dos_hooks.last_critical_error, 0);

    // With the handler hooked, the failure on B shows up in last_critical_error.
    hook_critical_errors();
    ASSERT_TRUE(pc::drive_map_set(B, missing()));
    measure_free_space(C);
    measure_free_space(B);  // the floppy drive is empty
    EXPECT_EQ(drive_space.free_bytes, 0u);
    EXPECT_EQ(drive_space.total_kilobytes, 0u);
    EXPECT_EQ(dos_hooks.last_critical_error, DEVICE_NOT_READY);
}

TEST_F(Drives, SpaceAtAPathIsMeasuredWhereItWouldBeWritten) {
    std::filesystem::create_directories(drive_.host("present/sub"));
    drive_.write("present/sub/file.txt", "f");
    ASSERT_TRUE(drive_.map('D', "other"));
    // Relative paths in the table start from this directory, so NEW\DEEPER means
    // C:\SUB\NEW\DEEPER.
    ASSERT_EQ(pc::dos_set_current_directory("C:\\SUB"), pc::DOS_OK);
    pc::set_disk_space_source(recording_space);
    fake_total = 100ull << 30;
    fake_free = 5ull << 30;
    // Marker values that would show if measuring by path wrote to the shared figures.
    drive_space = DriveSpace{1234, 5678};
    struct AtCase {
        const char* path;
        const char* measured;  // below the test's directory
    };
    const AtCase cases[] = {
        {"C:\\SUB", "present/sub"},
        {"C:\\SUB\\FILE.TXT", "present/sub/file.txt"},
        {"C:\\SUB\\NEW.TXT", "present/sub"},
        {"C:\\SUB\\NEW\\DEEPER\\", "present/sub"},
        {"C:\\NEW\\DEEPER\\STILL", "present"},
        {"NEW\\DEEPER", "present/sub"},
        {"backup", "present/sub"},
        {"D:\\BACKUP", "other"},
        {"D:", "other"},
    };
    for (const AtCase& c : cases) {
        SCOPED_TRACE(c.path);
        measured.clear();
        DriveSpace space = measure_free_space_at(c.path);
        EXPECT_EQ(space.free_bytes, UINT32_MAX);
        EXPECT_EQ(space.total_kilobytes, 100u << 20);
        // Comparing the whole list also proves that the source was asked exactly once.
        EXPECT_EQ(measured, std::vector<std::string>{drive_.host(c.measured).string()});
    }
    EXPECT_EQ(drive_space.free_bytes, 1234u) << "the panel's figure stays";
    EXPECT_EQ(drive_space.total_kilobytes, 5678u);

    fake_free = 12345;
    EXPECT_EQ(measure_free_space_at("C:\\").free_bytes, 12345u);
    measured.clear();
    DriveSpace none = measure_free_space_at("X:\\NEW");
    EXPECT_EQ(none.free_bytes, 0u);
    EXPECT_EQ(none.total_kilobytes, 0u);
    EXPECT_TRUE(measured.empty());
    hook_critical_errors();
    ASSERT_TRUE(pc::drive_map_set(E, missing()));
    EXPECT_EQ(measure_free_space_at("E:\\NEW").free_bytes, 0u);
    EXPECT_EQ(dos_hooks.last_critical_error, DEVICE_NOT_READY);
}

}  // namespace
