// The copy engine and the whole-file replacement with image drives on either side: what lands
// where, checked with mtools and fsck.fat, and failures that leave the destination as it was.
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/dos_host_support.h"
#include "tests/platform/fat12_support.h"

namespace {

namespace fs = std::filesystem;
using dos_test::dos_read_all;
using dos_test::names_of;
using dos_test::search;
using namespace fat12_test;

// Drives A: and B: are FAT12 images of 1440 KB and 720 KB, and C: is a host directory, so a test
// can copy in either direction and then check the images with tools that don't go through the
// driver.
class Fat12CopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        a = drive.host("a.img").string();
        b = drive.host("b.img").string();
        mformat(a, 1440);
        mformat(b, 720);
        ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, a));
        ASSERT_TRUE(pc::drive_map_set_kind(1, pc::DriveKind::IMAGE, b));
        ASSERT_TRUE(drive.map('C', "c"));
        write_file(drive.host("c/report.txt"), "a report\r\n");
        write_file(drive.host("c/big.bin"), BIG);
        fs::permissions(drive.host("c/report.txt"), fs::perms(0444));
        // The time is an even number because FAT stores write times in two-second steps, so an odd
        // second could not come back equal after a trip through an image.
        struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
        utimensat(AT_FDCWD, drive.host("c/report.txt").c_str(), times, 0);
    }

    // Gives back the write access that SetUp took away. This overload of fs::permissions throws if
    // the path is missing, so a test must leave report.txt in place.
    void TearDown() override { fs::permissions(drive.host("c/report.txt"), fs::perms(0644)); }

    // 40000 bytes do not fill the last cluster on either disk: 78 clusters of 512 bytes, or 39 of
    // 1024, hold 39936, and the last 64 bytes need one more. Copies thus cover a chain of several
    // clusters with a short tail.
    const std::string BIG = pattern_bytes(40000, 11);
    test_support::TempDrive drive;
    std::string a, b;
};

TEST_F(Fat12CopyTest, CopiesBetweenDirectoryDrivesAndImagesBothWays) {
    uint64_t reported = 0;
    // Keeps just the latest count, so the check after the copy is about the last report: it must
    // reach the full size.
    auto progress = [&reported](uint64_t done, uint64_t) { reported = done; };
    ASSERT_EQ(pc::dos_copy_file("C:\\BIG.BIN", "A:\\", {}, progress), pc::DOS_OK);
    EXPECT_EQ(reported, BIG.size());
    ASSERT_EQ(pc::dos_copy_file("C:\\REPORT.TXT", "A:\\NOTES.TXT"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_make_directory("A:\\SUB"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_copy_file("A:\\BIG.BIN", "A:\\SUB"), pc::DOS_OK);
    // A destination of "B:" without a backslash names the drive's current directory, which is the
    // root here, as the listing of B: shows further down.
    ASSERT_EQ(pc::dos_copy_file("A:\\SUB\\BIG.BIN", "B:"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_copy_file("B:\\BIG.BIN", "C:\\BACK.BIN", {false, true}), pc::DOS_OK);
    ASSERT_EQ(pc::dos_copy_file("A:\\NOTES.TXT", "C:\\"), pc::DOS_OK);

    EXPECT_EQ(mtype(a, "/BIG.BIN"), BIG);
    EXPECT_EQ(mtype(a, "/SUB/BIG.BIN"), BIG);
    EXPECT_EQ(mtype(b, "/BIG.BIN"), BIG);
    EXPECT_EQ(mtype(a, "/NOTES.TXT"), "a report\r\n");
    EXPECT_EQ(read_file(drive.host("c/BACK.BIN")), BIG);
    EXPECT_EQ(read_file(drive.host("c/NOTES.TXT")), "a report\r\n");
    // The lock and the date travel with the file, there and back.
    uint8_t attributes = 0;
    // NOTES.TXT came from report.txt, which is 0444 on the host. The missing write bits must show
    // as the read-only attribute on the image, and turn into missing write bits again on C:.
    ASSERT_EQ(pc::dos_get_attributes("A:\\NOTES.TXT", attributes), pc::DOS_OK);
    EXPECT_EQ(attributes, pc::ATTR_ARCHIVE | pc::ATTR_READ_ONLY);
    struct stat st;
    ASSERT_EQ(stat(drive.host("c/NOTES.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_EQ(st.st_mtime, 1500000000);  // DOS keeps even seconds
    // No temporary file is left anywhere.
    EXPECT_EQ(names_of(search("A:\\*.*", 0xFF)),
              (std::vector<std::string>{"BIG.BIN", "NOTES.TXT", "SUB"}));
    EXPECT_EQ(names_of(search("B:\\*.*", 0xFF)), (std::vector<std::string>{"BIG.BIN"}));
    EXPECT_TRUE(fsck_clean(a));
    EXPECT_TRUE(fsck_clean(b));
}

TEST_F(Fat12CopyTest, ALongNameGoesOntoTheDiskAndComesBackWhole) {
    // The copies below name this file by its short alias, QUARTE~1.TXT, while mtype and read_file
    // look for the long name. They pass only if the engine carries the long name across.
    write_file(drive.host("c/Quarterly Report.txt"), "q3");
    ASSERT_EQ(pc::dos_copy_file("C:\\QUARTE~1.TXT", "A:\\"), pc::DOS_OK);
    EXPECT_EQ(names_of(search("A:\\*.*", 0xFF)), (std::vector<std::string>{"QUARTE~1.TXT"}));
    EXPECT_EQ(mtype(a, "/Quarterly Report.txt"), "q3");
    // A second copy finds the first by its long name.
    EXPECT_EQ(pc::dos_copy_file("C:\\QUARTE~1.TXT", "A:\\"), pc::DOS_FILE_EXISTS);
    ASSERT_EQ(pc::dos_copy_file("C:\\QUARTE~1.TXT", "A:\\", {true, false}), pc::DOS_OK);
    // Still one entry: the overwrite took the place of the first copy and did not add a
    // QUARTE~2.TXT beside it.
    EXPECT_EQ(names_of(search("A:\\*.*", 0xFF)), (std::vector<std::string>{"QUARTE~1.TXT"}));
    fs::create_directories(drive.host("c/back"));
    ASSERT_EQ(pc::dos_copy_file("A:\\QUARTE~1.TXT", "C:\\BACK"), pc::DOS_OK);
    EXPECT_EQ(read_file(drive.host("c/back/Quarterly Report.txt")), "q3");
    EXPECT_TRUE(fsck_clean(a));
}

TEST_F(Fat12CopyTest, ReplacingAskedForAndRefusedAsOnADirectoryDrive) {
    ASSERT_EQ(pc::dos_copy_file("C:\\BIG.BIN", "A:\\DATA.BIN"), pc::DOS_OK);
    EXPECT_EQ(pc::dos_copy_file("C:\\REPORT.TXT", "A:\\DATA.BIN"), pc::DOS_FILE_EXISTS);
    // Names are compared without regard to case, so data.bin is the source itself. The overwrite
    // flag does not get past this check.
    EXPECT_EQ(pc::dos_copy_file("A:\\DATA.BIN", "A:\\data.bin", {true, false}), pc::DOS_SAME_FILE);
    ASSERT_EQ(pc::dos_copy_file("C:\\REPORT.TXT", "A:\\DATA.BIN", {true, false}), pc::DOS_OK);
    EXPECT_EQ(mtype(a, "/DATA.BIN"), "a report\r\n");
    EXPECT_EQ(pc::dos_copy_file("C:\\BIG.BIN", "A:\\DATA.BIN", {true, false}),
              pc::DOS_ACCESS_DENIED);  // read-only now, as its source was
    EXPECT_EQ(pc::dos_copy_file("C:\\NONE.TXT", "A:\\"), pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(pc::dos_copy_file("C:\\BIG.BIN", "A:\\NODIR\\"), pc::DOS_PATH_NOT_FOUND);
    // NUL is a device: the copy succeeds but creates no entry, so the listing that follows holds
    // DATA.BIN alone.
    EXPECT_EQ(pc::dos_copy_file("C:\\BIG.BIN", "A:\\NUL"), pc::DOS_OK);
    EXPECT_EQ(names_of(search("A:\\*.*", 0xFF)), (std::vector<std::string>{"DATA.BIN"}));
    EXPECT_TRUE(fsck_clean(a));
    uint16_t sectors, free_clusters, bytes, total;
    // Drive 1 is A: in this call, while drive_map_set_kind counts A: as 0.
    ASSERT_EQ(pc::dos_free_space(1, sectors, free_clusters, bytes, total), pc::DOS_OK);
    // A 1.44 MB disk has 2880 sectors, less 1 for the boot sector, 18 for two FATs and 14 for the
    // root, which leaves 2847 clusters of one sector. The 10-byte report uses one. BIG.BIN had
    // used 79, which would be missing here if the replacement had not freed them.
    EXPECT_EQ(free_clusters, 2847 - 1);  // the big file's clusters went back
}

TEST_F(Fat12CopyTest, AFullDiskTakesNoPartOfACopyAndKeepsTheOldFile) {
    ASSERT_EQ(pc::dos_copy_file("C:\\REPORT.TXT", "B:\\KEEP.TXT"), pc::DOS_OK);
    // The 720 KB disk has 713 clusters of 1024 bytes, 730112 in total. KEEP.TXT holds one, so 712
    // are free and this file needs 713.
    std::string huge = pattern_bytes(730112, 12);  // one cluster more than is left
    write_file(drive.host("c/huge.bin"), huge);
    EXPECT_EQ(pc::dos_copy_file("C:\\HUGE.BIN", "B:\\HUGE.BIN"), pc::DOS_DISK_FULL);
    // KEEP.TXT took the read-only attribute from its source. Without clearing it, the next copy
    // would be refused with access denied before it could show the full disk.
    EXPECT_EQ(pc::dos_set_attributes("B:\\KEEP.TXT", 0), pc::DOS_OK);
    // Freeing KEEP.TXT first would make just enough room, 712 + 1 clusters. The expected error
    // therefore shows that the old file keeps its cluster until the new one is completely written.
    EXPECT_EQ(pc::dos_copy_file("C:\\HUGE.BIN", "B:\\KEEP.TXT", {true, false}), pc::DOS_DISK_FULL);
    EXPECT_EQ(mtype(b, "/KEEP.TXT"), "a report\r\n");
    EXPECT_EQ(names_of(search("B:\\*.*", 0xFF)), (std::vector<std::string>{"KEEP.TXT"}));
    EXPECT_TRUE(fsck_clean(b));
    uint64_t free_bytes = 0, total_bytes = 0;
    ASSERT_EQ(pc::dos_free_space_at("B:\\KEEP.TXT", free_bytes, total_bytes), pc::DOS_OK);
    EXPECT_EQ(free_bytes, 730112u - 1024u);
    EXPECT_EQ(total_bytes, 730112u);
}

TEST_F(Fat12CopyTest, AWholeFileReplacedOnAnImage) {
    // The file goes from 7 bytes in one cluster to 9000 bytes in 18, so the replacement has to
    // allocate a longer chain.
    const std::string first = "first\r\n", second = pattern_bytes(9000, 13);
    ASSERT_EQ(pc::dos_replace_file("A:\\OV.INI", first.data(), uint32_t(first.size())), pc::DOS_OK);
    ASSERT_EQ(pc::dos_replace_file("A:\\OV.INI", second.data(), uint32_t(second.size())),
              pc::DOS_OK);
    EXPECT_EQ(mtype(a, "/OV.INI"), second);
    EXPECT_EQ(pc::dos_replace_file("A:\\NODIR\\OV.INI", "x", 1), pc::DOS_PATH_NOT_FOUND);
    ASSERT_EQ(pc::dos_make_directory("A:\\DIR"), pc::DOS_OK);
    // An existing directory cannot be replaced by a file. The listing below shows that DIR
    // survives and that the two refused calls leave nothing extra behind.
    EXPECT_EQ(pc::dos_replace_file("A:\\DIR", "x", 1), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(names_of(search("A:\\*.*", 0xFF)), (std::vector<std::string>{"OV.INI", "DIR"}));
    EXPECT_TRUE(fsck_clean(a));
}

TEST_F(Fat12CopyTest, WalkInformationTellsDirectoriesOfAnImageApart) {
    ASSERT_EQ(pc::dos_make_directory("A:\\ONE"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_make_directory("A:\\TWO"), pc::DOS_OK);
    pc::DosWalkInfo root, one, two, again, host;
    ASSERT_EQ(pc::dos_walk_info("A:\\", root), pc::DOS_OK);
    ASSERT_EQ(pc::dos_walk_info("A:\\ONE", one), pc::DOS_OK);
    ASSERT_EQ(pc::dos_walk_info("A:\\TWO", two), pc::DOS_OK);
    // A detour through ".." must give the same inode as the direct path, so that device and inode
    // together identify a directory however it was reached.
    ASSERT_EQ(pc::dos_walk_info("A:\\ONE\\..\\ONE", again), pc::DOS_OK);
    ASSERT_EQ(pc::dos_walk_info("C:\\", host), pc::DOS_OK);
    EXPECT_EQ(one.device, root.device);
    EXPECT_NE(one.inode, root.inode);
    EXPECT_NE(one.inode, two.inode);
    EXPECT_EQ(again.inode, one.inode);
    EXPECT_NE(host.device, root.device);
    EXPECT_FALSE(one.link);
    EXPECT_EQ(pc::dos_walk_info("A:\\NONE", again), pc::DOS_FILE_NOT_FOUND);
}

}  // namespace
