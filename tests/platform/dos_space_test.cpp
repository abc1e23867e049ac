// Free space as four 16-bit numbers, on real and on very large file systems, and the host's
// texts for DOS error codes.
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

// Checks how byte counts of 64 bits are turned into sectors per cluster, bytes per sector, free
// clusters and total clusters, and how DOS codes become host texts. The first tests call
// pc::disk_space_figures directly with chosen sizes. The fixture's tests go through
// pc::dos_free_space, once with a fake source that supplies the sizes and records the directory
// asked about, and once against statvfs.
constexpr uint64_t KB = 1024, MB = KB * KB, GB = MB * KB, TB = GB * KB;
// 2^30 is 32768 * 32768, the product of the two largest powers of two that 16 bits hold.
constexpr uint64_t LARGEST_CLUSTER = uint64_t{1} << 30;

// Widened before multiplying, so the product is formed in 64 bits.
uint64_t cluster_of(const pc::DiskSpaceFigures& f) {
    return uint64_t{f.sectors_per_cluster} * f.bytes_per_sector;
}

TEST(DiskSpaceFigures, ProductsGiveTheRealFiguresOrTheLargestTheyHold) {
    struct SpaceCase {
        uint64_t free_bytes, total_bytes;
    };
    // The sizes lie on both sides of the limit: 60 TB is 61440 clusters of 1 GB and still fits in
    // 16 bits, while 64 TB is 65536, one too many.
    const SpaceCase cases[] = {
        {0, 0},
        {1457664, 1457664},
        {12345678, 100 * MB},
        {3000000000, TB},
        {500 * GB, 2 * TB},
        {7 * TB, 60 * TB},
        {64 * TB, 64 * TB},
        {5 * GB, uint64_t{1} << 60},
        {uint64_t{1} << 59, uint64_t{1} << 60},
        {UINT64_MAX, UINT64_MAX},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.free_bytes) + " of " + std::to_string(c.total_bytes));
        pc::DiskSpaceFigures f = pc::disk_space_figures(c.free_bytes, c.total_bytes);
        uint64_t cluster = cluster_of(f);
        // These two stop the test on failure because a cluster of 0 would be a division by zero
        // below.
        ASSERT_GE(f.bytes_per_sector, 512);
        ASSERT_GE(f.sectors_per_cluster, 1);
        // A power of two shares no bit with the number below it: 512 & 511 is 0, but 1536 & 1535
        // is 1024.
        EXPECT_EQ(cluster & (cluster - 1), 0u) << "cluster " << cluster;
        if (c.total_bytes / LARGEST_CLUSTER <= 0xFFFF) {
            // Both counts round down. For 100 MB, clusters of 1024 bytes would number 102400, so
            // 2048 is used: 51200 in total, and 12345678 free bytes give 6028.
            EXPECT_EQ(f.total_clusters, c.total_bytes / cluster);
            EXPECT_EQ(f.free_clusters, c.free_bytes / cluster);
            // No smaller cluster would have counted the drive in 16 bits.
            EXPECT_TRUE(cluster == 512 || c.total_bytes / (cluster / 2) > 0xFFFF) << cluster;
        } else {
            EXPECT_EQ(cluster, LARGEST_CLUSTER);
            EXPECT_EQ(f.total_clusters, 0xFFFF);
            // Free space is clamped on its own: 5 GB free of 2^60 bytes is still reported as 5
            // clusters.
            EXPECT_EQ(f.free_clusters, std::min<uint64_t>(c.free_bytes / cluster, 0xFFFF));
        }
    }
}

TEST(DiskSpaceFigures, KnownDrives) {
    pc::DiskSpaceFigures floppy = pc::disk_space_figures(1457664, 1457664);
    EXPECT_EQ(cluster_of(floppy), 512u);
    EXPECT_EQ(floppy.total_clusters, 2847);
    EXPECT_EQ(floppy.free_clusters, 2847);
    // 1 TB: 2^40 / 2^25 = 32768 clusters of 32 MB; 3,000,000,000 bytes free is 89 of them.
    pc::DiskSpaceFigures disk = pc::disk_space_figures(3000000000, TB);
    EXPECT_EQ(cluster_of(disk), 32 * MB);
    EXPECT_EQ(disk.total_clusters, 32768);
    EXPECT_EQ(disk.free_clusters, 89);
    // More free than total (a source that rounds differently) never wraps.
    pc::DiskSpaceFigures odd = pc::disk_space_figures(2 * GB, GB);
    // The free figure is kept in full although it exceeds the total passed in, so the reported
    // total has to be at least as high.
    EXPECT_EQ(uint64_t{odd.free_clusters} * cluster_of(odd), 2 * GB);
    EXPECT_GE(odd.total_clusters, odd.free_clusters);
}

class FreeSpaceTest : public DosHostTest {
  protected:
    // Static because the source is a plain function without a fixture object. The values outlast a
    // test, so a test that uses the fake sets them first; a total of 0 makes the source report
    // failure.
    static inline std::string asked_dir;
    static inline uint64_t fake_free = 0, fake_total = 0;
    static bool fake_source(const std::string& dir, uint64_t& free_bytes, uint64_t& total_bytes) {
        asked_dir = dir;
        free_bytes = fake_free;
        total_bytes = fake_total;
        return fake_total != 0;
    }
};

TEST_F(FreeSpaceTest, LargeFileSystemIsClampedNotWrapped) {
    map('D', "d");
    map('E', "e");
    pc::set_disk_space_source(fake_source);
    // In clusters of 1 GB these are 307200 and 512000, both above 65535.
    fake_free = 300 * TB;
    fake_total = 500 * TB;
    uint16_t spc, free_clusters, bps, total_clusters;
    ASSERT_EQ(pc::dos_free_space(5, spc, free_clusters, bps, total_clusters), pc::DOS_OK);
    EXPECT_EQ(asked_dir, host("e"));
    EXPECT_EQ(free_clusters, 0xFFFF);
    EXPECT_EQ(total_clusters, 0xFFFF);
    EXPECT_EQ(uint64_t{spc} * bps, LARGEST_CLUSTER);
    // What the shell computes from them in 64 bits is the largest figure it can show.
    EXPECT_GT(uint64_t{spc} * bps * free_clusters, uint64_t{UINT32_MAX});

    // 40 GB needs clusters of 1 MB (40960 of them; 512 KB would give 81920). The free space is
    // then 3072 clusters, and the odd 12345 bytes are dropped, which the two bounds below check.
    fake_free = 3 * GB + 12345;
    fake_total = 40 * GB;
    ASSERT_EQ(pc::dos_free_space(0, spc, free_clusters, bps, total_clusters), pc::DOS_OK);
    EXPECT_EQ(asked_dir, host("d"));  // drive 0 is the current drive
    uint64_t cluster = uint64_t{spc} * bps;
    EXPECT_EQ(cluster * total_clusters, 40 * GB);
    EXPECT_LE(cluster * free_clusters, fake_free);
    EXPECT_GT(cluster * free_clusters + cluster, fake_free);

    fake_total = 0;  // the source cannot measure
    EXPECT_EQ(pc::dos_free_space(4, spc, free_clusters, bps, total_clusters),
              pc::DOS_DRIVE_NOT_READY);
}

TEST_F(FreeSpaceTest, RealFileSystemAgreesWithStatvfs) {
    map('D', "d");
    struct statvfs figures;
    ASSERT_EQ(statvfs(host("d").c_str(), &figures), 0);
    // statvfs counts f_blocks in units of f_frsize, not of f_bsize.
    uint64_t total = uint64_t{figures.f_blocks} * figures.f_frsize;
    uint16_t spc, free_clusters, bps, total_clusters;
    ASSERT_EQ(pc::dos_free_space(4, spc, free_clusters, bps, total_clusters), pc::DOS_OK);
    uint64_t cluster = uint64_t{spc} * bps;
    // Beyond this limit the total is clamped and the bounds would not hold. Only the total is
    // compared with statvfs, since free space can change between the two calls.
    if (total / LARGEST_CLUSTER <= 0xFFFF) {
        EXPECT_LE(cluster * total_clusters, total);
        EXPECT_GT(cluster * total_clusters + cluster, total);
    }
    EXPECT_LE(free_clusters, total_clusters);
}

TEST(DosErrorText, HostTextForEachCode) {
    struct TextCase {
        int code;
        int host_error;
    };
    // Several codes share one host text, and the unknown code 9999 gets that of EINVAL.
    const TextCase cases[] = {
        {pc::DOS_FILE_NOT_FOUND, ENOENT},      {pc::DOS_PATH_NOT_FOUND, ENOENT},
        {pc::DOS_TOO_MANY_OPEN_FILES, EMFILE}, {pc::DOS_ACCESS_DENIED, EACCES},
        {pc::DOS_INVALID_HANDLE, EBADF},       {pc::DOS_INVALID_DRIVE, ENODEV},
        {pc::DOS_CURRENT_DIRECTORY, EBUSY},    {pc::DOS_NOT_SAME_DEVICE, EXDEV},
        {pc::DOS_NO_MORE_FILES, ENOENT},       {pc::DOS_WRITE_PROTECTED, EROFS},
        {pc::DOS_DRIVE_NOT_READY, ENOMEDIUM},  {pc::DOS_FILE_EXISTS, EEXIST},
        {pc::DOS_GENERAL_FAILURE, EIO},        {pc::DOS_INVALID_FUNCTION, EINVAL},
        {pc::DOS_INVALID_ACCESS, EINVAL},      {9999, EINVAL},
    };
    for (const TextCase& c : cases)
        EXPECT_STREQ(pc::dos_error_text(c.code), std::strerror(c.host_error)) << c.code;
    EXPECT_STREQ(pc::dos_error_text(pc::DOS_FILE_NOT_FOUND), "No such file or directory");
}

}  // namespace
}  // namespace dos_test
