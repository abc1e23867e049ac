// The FAT12 driver on the three floppy sizes, on images made by mformat and filled by mcopy:
// what DOS lists and reads there, and every change it makes checked by mtools and fsck.fat.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "platform/dos_fat12.h"
#include "tests/platform/dos_host_support.h"
#include "tests/platform/fat12_support.h"

namespace {

namespace fs = std::filesystem;
using dos_test::dos_read_all;
using dos_test::Listed;
using dos_test::names_of;
using dos_test::search;
using namespace fat12_test;

// The facts a test needs about one floppy size. The free bytes of an empty disk are clusters times
// sectors per cluster times 512, as in 713 * 2 * 512 = 730112, so the fields must change together.
struct DiskCase {
    int kilobytes;
    uint16_t sectors_per_cluster;
    uint16_t clusters;
    uint32_t empty_free_bytes;
    // The fixed number of entries the root directory holds. AFullRootTakesNoMoreEntries fills
    // exactly this many.
    int root_entries;
};

const DiskCase DISKS[] = {
    {720, 2, 713, 730112, 112},
    {1440, 1, 2847, 1457664, 224},
    {2880, 2, 2863, 2931712, 240},
};

// 3000 bytes take 6 clusters of 512 bytes or 3 of 1024, with the last one only partly used in both
// cases.
const std::string INNER = pattern_bytes(3000, 1);  // spans clusters of every size
// 20000 bytes take 40 clusters of 512 bytes or 20 of 1024. The seek tests count on this length.
const std::string BIG = pattern_bytes(20000, 2);
// Files that mcopy puts on the disk carry the archive bit, so the expected attributes build on it.
constexpr uint8_t A = pc::ATTR_ARCHIVE;

// mtime 2021-03-14 15:09:26 local time, as DOS keeps it: date and time words.
time_t sample_time() {
    // struct tm counts years from 1900 and months from 0, so 121 and 2 are March 2021. The seconds
    // are even because DOS stores them halved, and an odd value would not come back the same.
    struct tm local = {};
    local.tm_year = 121;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 15;
    local.tm_min = 9;
    local.tm_sec = 26;
    // A negative value lets mktime work out for itself whether daylight saving time applies, so
    // the hour stays 15 in any time zone.
    local.tm_isdst = -1;
    return mktime(&local);
}

// Each test gets its own temporary directory with a freshly formatted image of the size under
// test, mapped as drive A:. The driver changes the image through the pc:: calls while mtools and
// fsck.fat read the same file.
class Fat12Test : public ::testing::TestWithParam<DiskCase> {
  protected:
    // The image is formatted before it is mapped. Drive 0 is A: here and in dos_select_disk, while
    // dos_free_space and dos_get_current_directory count A: as 1.
    void SetUp() override {
        image = drive.host("disk.img").string();
        mformat(image, GetParam().kilobytes);
        ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, image));
    }

    // The files every listing test starts from.
    void fill() {
        // The order of the copies below fixes the order of the directory entries, which the
        // listing tests compare exactly.
        fs::create_directory(drive.host("src"));
        struct Source {
            const char* host;
            std::string bytes;
            const char* on_disk;
        };
        // The host names are plain, and the name on the disk comes from the mcopy target. The last
        // one needs a long name, with LONGFI~1.TXT as its short alias.
        const Source sources[] = {{"readme", "hello\r\n", "README.TXT"},
                                  {"locked", "keep", "LOCKED.TXT"},
                                  {"secret", "hush", "SECRET.SYS"},
                                  {"long", "a long one", "Long File Name.txt"}};
        for (const Source& source : sources) {
            fs::path host = drive.host("src") / source.host;
            write_file(host, source.bytes);
            // The time has to be set before the copy, because mcopy takes it over into the
            // directory entry.
            set_mtime(host);
            mcopy(image, host.string(), std::string("/") + source.on_disk);
        }
        // SUB is made after the four files, so it is the fifth entry in the root.
        mtools_do("mmd", image, {"::/SUB"});
        for (auto [name, bytes] : {std::pair{"INNER.DAT", INNER}, std::pair{"BIG.BIN", BIG}}) {
            fs::path host = drive.host("src") / name;
            write_file(host, bytes);
            set_mtime(host);
            mcopy(image, host.string(), std::string("/SUB/") + name);
        }
        // Attributes are added last and leave the archive bit in place, so LOCKED.TXT ends up with
        // both archive and read-only set.
        mtools_do("mattrib", image, {"+r", "::/LOCKED.TXT"});
        mtools_do("mattrib", image, {"+h", "::/SECRET.SYS"});
    }

    // Sets both access and modification time. A failed ASSERT_EQ leaves only this function, so
    // fill goes on, though the test is marked as failed.
    static void set_mtime(const fs::path& host) {
        struct timespec times[2] = {{sample_time(), 0}, {sample_time(), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
    }

    // Creates or empties a file through the driver and writes the bytes in one call. It returns
    // the DOS error of the create or the write, or -1 when the write reports success but took
    // fewer bytes than given.
    static int write_file_on_disk(const std::string& path, const std::string& bytes) {
        int handle;
        int result = pc::dos_create(path.c_str(), 0, handle);
        if (result != pc::DOS_OK) return result;
        uint32_t done = 0;
        result = pc::dos_write(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), done);
        // The handle is closed before the result is looked at, so a failed write does not leave it
        // open.
        pc::dos_close(handle);
        if (result == pc::DOS_OK && done != bytes.size()) return -1;
        return result;
    }

    test_support::TempDrive drive;
    // The host path of the image, given both to the drive map and to the mtools helpers.
    std::string image;
};

TEST_P(Fat12Test, ListsTheStoredShortNamesWithTheirAttributesInDiskOrder) {
    fill();
    // The mask 0xFF lets entries with any attribute through. The long name file shows up under its
    // alias only, and its long name entries are not listed as files.
    EXPECT_EQ(search("A:\\*.*", 0xFF), (std::vector<Listed>{{"README.TXT", A},
                                                            {"LOCKED.TXT", A | pc::ATTR_READ_ONLY},
                                                            {"SECRET.SYS", A | pc::ATTR_HIDDEN},
                                                            {"LONGFI~1.TXT", A},
                                                            {"SUB", pc::ATTR_DIRECTORY}}));
    // Without the hidden and directory bits in the mask, as DOS leaves them out.
    EXPECT_EQ(names_of(search("A:\\*.*", 0)),
              (std::vector<std::string>{"README.TXT", "LOCKED.TXT", "LONGFI~1.TXT"}));
    // The two dot entries are directories, so they appear only because the directory bit is in the
    // mask, and they come first in a subdirectory.
    EXPECT_EQ(names_of(search("A:\\SUB\\*.*", pc::ATTR_DIRECTORY)),
              (std::vector<std::string>{".", "..", "INNER.DAT", "BIG.BIN"}));
    // The pattern is matched against the short name, so the long name file is found by the
    // extension of its alias.
    EXPECT_EQ(names_of(search("A:\\*.TXT", 0xFF)),
              (std::vector<std::string>{"README.TXT", "LOCKED.TXT", "LONGFI~1.TXT"}));
    // "?" also takes the blanks that pad a short name.
    EXPECT_EQ(names_of(search("a:\\sub\\???.*", 0)), (std::vector<std::string>{"BIG.BIN"}));
    // A search without a match gives an empty list, not an error the caller must handle.
    EXPECT_EQ(names_of(search("A:\\NOTHING.*", 0xFF)), (std::vector<std::string>{}));

    pc::DosFind find{};
    // The mask 0 still finds a file with the archive bit, as that bit does not hide an entry.
    ASSERT_EQ(pc::dos_find_first("A:\\SUB\\BIG.BIN", 0, find), pc::DOS_OK);
    EXPECT_EQ(find.size, BIG.size());
    // The date and time mcopy kept from the host file.
    struct tm local;
    // The expected words are built from the same local time that was put on the host file, so the
    // test holds in any time zone.
    time_t when = sample_time();
    localtime_r(&when, &local);
    // Seven bits of years since 1980, four of month and five of day: 41 << 9 | 3 << 5 | 14 is
    // 21102.
    uint16_t date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                          local.tm_mday);
    // Five bits of hour, six of minutes and five of two-second steps: 15 << 11 | 9 << 5 | 13 is
    // 31021.
    uint16_t time =
        static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    EXPECT_EQ(find.date, date);
    EXPECT_EQ(find.time, time);
    // A name without wildcards matches one entry, so the search ends after it.
    EXPECT_EQ(pc::dos_find_next(find), pc::DOS_NO_MORE_FILES);
    // A missing directory and a missing file give different errors, and programs tell them apart.
    EXPECT_EQ(pc::dos_find_first("A:\\NOSUCH\\*.*", 0xFF, find), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_find_first("A:\\MISSING.TXT", 0xFF, find), pc::DOS_FILE_NOT_FOUND);
}

TEST_P(Fat12Test, ReadsTheBytesByShortNameLongNameAndRelativePath) {
    fill();
    EXPECT_EQ(dos_read_all("A:\\README.TXT"), "hello\r\n");
    EXPECT_EQ(dos_read_all("a:\\longfi~1.txt"), "a long one");
    // A long name finds its file in any mix of upper and lower case.
    EXPECT_EQ(dos_read_all("A:\\long file name.TXT"), "a long one");
    EXPECT_EQ(dos_read_all("A:\\SUB\\INNER.DAT"), INNER);
    EXPECT_EQ(dos_read_all("A:\\SUB\\BIG.BIN"), BIG);

    // This sets the current directory of A: only. The paths "A:BIG.BIN" and "A:..\\README.TXT"
    // below have no backslash after the colon, so they start from SUB.
    ASSERT_EQ(pc::dos_set_current_directory("A:\\SUB"), pc::DOS_OK);
    char current[pc::DOS_PATH_MAX + 1];
    ASSERT_EQ(pc::dos_get_current_directory(1, current), pc::DOS_OK);
    // The path comes back without the drive letter and without a leading backslash.
    EXPECT_STREQ(current, "SUB");
    EXPECT_EQ(dos_read_all("A:BIG.BIN"), BIG);
    EXPECT_EQ(dos_read_all("A:..\\README.TXT"), "hello\r\n");
    // With A: as the current disk, a path without a drive letter also starts from A:\SUB.
    pc::dos_select_disk(0);
    EXPECT_EQ(dos_read_all("INNER.DAT"), INNER);
    EXPECT_EQ(dos_read_all("..\\..\\README.TXT"), "hello\r\n");  // ".." stops at the root

    // Seeking, and reads across the end.
    int handle;
    ASSERT_EQ(pc::dos_open("BIG.BIN", pc::OPEN_READ, handle), pc::DOS_OK);
    int64_t position;
    // 20000 - 10 gives position 19990.
    ASSERT_EQ(pc::dos_seek(handle, -10, pc::SEEK_FROM_END, position), pc::DOS_OK);
    EXPECT_EQ(position, 19990);
    char tail[64];
    uint32_t done = 0;
    // The read asks for 64 bytes with 10 left. It succeeds and reports the 10 it got, so a short
    // count marks the end of the file.
    ASSERT_EQ(pc::dos_read(handle, tail, sizeof tail, done), pc::DOS_OK);
    EXPECT_EQ(std::string(tail, done), BIG.substr(19990));
    ASSERT_EQ(pc::dos_seek(handle, 1000, pc::SEEK_FROM_START, position), pc::DOS_OK);
    ASSERT_EQ(pc::dos_read(handle, tail, 10, done), pc::DOS_OK);
    EXPECT_EQ(std::string(tail, done), BIG.substr(1000, 10));
    // A position before the start of the file is refused, and the handle stays usable.
    EXPECT_EQ(pc::dos_seek(handle, -1, pc::SEEK_FROM_START, position), pc::DOS_INVALID_FUNCTION);
    // The handle was opened for reading only, so the write is refused.
    EXPECT_EQ(pc::dos_write(handle, "x", 1, done), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_close(handle), pc::DOS_OK);

    int other;
    // A directory cannot be opened as a file, even for reading.
    EXPECT_EQ(pc::dos_open("A:\\SUB", pc::OPEN_READ, other), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_open("A:\\NONE.TXT", pc::OPEN_READ, other), pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(pc::dos_open("A:\\NONE\\X.TXT", pc::OPEN_READ, other), pc::DOS_PATH_NOT_FOUND);
}

TEST_P(Fat12Test, AttributesAsStoredAndReadOnlyKeptFromChange) {
    fill();
    uint8_t attributes = 0;
    ASSERT_EQ(pc::dos_get_attributes("A:\\LOCKED.TXT", attributes), pc::DOS_OK);
    EXPECT_EQ(attributes, A | pc::ATTR_READ_ONLY);
    // The root has no directory entry of its own on a FAT12 disk, so its attributes cannot come
    // from one, yet it must answer as a directory.
    ASSERT_EQ(pc::dos_get_attributes("A:\\", attributes), pc::DOS_OK);
    EXPECT_EQ(attributes, pc::ATTR_DIRECTORY);
    int handle;
    // Read-only blocks every way of changing the file tried here: opening for writing, creating
    // over it, deleting and renaming. The mtype below shows that none of them touched the bytes
    // first.
    EXPECT_EQ(pc::dos_open("A:\\LOCKED.TXT", pc::OPEN_WRITE, handle), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_create("A:\\LOCKED.TXT", 0, handle), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_delete("A:\\LOCKED.TXT"), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_rename("A:\\LOCKED.TXT", "A:\\OTHER.TXT"), pc::DOS_ACCESS_DENIED);
    // SUB is not read-only. It is refused because a directory is not deleted as a file.
    EXPECT_EQ(pc::dos_delete("A:\\SUB"), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(mtype(image, "/LOCKED.TXT"), "keep");

    // Setting attributes replaces the old ones and is allowed on a read-only file: archive and
    // read-only are both gone afterwards.
    ASSERT_EQ(pc::dos_set_attributes("A:\\LOCKED.TXT", pc::ATTR_HIDDEN), pc::DOS_OK);
    ASSERT_EQ(pc::dos_get_attributes("A:\\LOCKED.TXT", attributes), pc::DOS_OK);
    EXPECT_EQ(attributes, pc::ATTR_HIDDEN);
    // The directory bit may not be passed in, even for something that is a directory. The next
    // call leaves it out and the driver keeps it by itself.
    EXPECT_EQ(pc::dos_set_attributes("A:\\SUB", pc::ATTR_DIRECTORY), pc::DOS_ACCESS_DENIED);
    ASSERT_EQ(pc::dos_set_attributes("A:\\SUB", pc::ATTR_READ_ONLY), pc::DOS_OK);
    ASSERT_EQ(pc::dos_get_attributes("A:\\SUB", attributes), pc::DOS_OK);
    EXPECT_EQ(attributes, pc::ATTR_DIRECTORY | pc::ATTR_READ_ONLY);
    tools_test::RunResult listed = run_tool("mattrib", {"-i", image, "::/LOCKED.TXT"});
    // The blanks around the H are part of the match, so the flags in the neighbouring columns have
    // to be unset.
    EXPECT_NE(listed.out.find("  H  "), std::string::npos) << listed.out;
    EXPECT_TRUE(fsck_clean(image));
}

TEST_P(Fat12Test, FreeSpaceComesFromTheClusters) {
    const DiskCase& disk = GetParam();
    uint16_t sectors, free_clusters, bytes, total;
    // The total counts all clusters of the disk, and the free count leaves out those in use. On
    // this empty disk the two are equal.
    ASSERT_EQ(pc::dos_free_space(1, sectors, free_clusters, bytes, total), pc::DOS_OK);
    EXPECT_EQ(sectors, disk.sectors_per_cluster);
    EXPECT_EQ(bytes, 512);
    EXPECT_EQ(total, disk.clusters);
    EXPECT_EQ(uint32_t(free_clusters) * sectors * bytes, disk.empty_free_bytes);
    fill();
    ASSERT_EQ(pc::dos_free_space(1, sectors, free_clusters, bytes, total), pc::DOS_OK);
    std::string listing = mdir(image, "/", false);
    // The blanks go in from the right, so an insert does not shift the places still to come:
    // "1457664" becomes "1457 664" and then "1 457 664".
    std::string expected = std::to_string(uint32_t(free_clusters) * sectors * bytes);
    // mdir groups the digits by three with blanks.
    for (int at = static_cast<int>(expected.size()) - 3; at > 0; at -= 3)
        expected.insert(static_cast<size_t>(at), " ");
    EXPECT_NE(listing.find(expected + " bytes free"), std::string::npos) << listing;
    EXPECT_EQ(pc::drive_ready(0), pc::DOS_OK);
    // The drive type is the same for all three disk sizes, since it describes the drive and not
    // the disk in it.
    EXPECT_EQ(pc::bios_floppy_type(0), 4);
}

TEST_P(Fat12Test, CreateAndWriteAsMtoolsReadsThem) {
    fill();
    // 5000 bytes need 10 clusters of 512 bytes or 5 of 1024, so the write has to link a chain.
    std::string bytes = pattern_bytes(5000, 3);
    ASSERT_EQ(write_file_on_disk("A:\\NEW.BIN", bytes), pc::DOS_OK);
    ASSERT_EQ(write_file_on_disk("A:\\SUB\\EMPTY.TXT", ""), pc::DOS_OK);
    EXPECT_EQ(mtype(image, "/NEW.BIN"), bytes);
    EXPECT_EQ(mtype(image, "/SUB/EMPTY.TXT"), "");

    // Written in pieces, past the end after a seek, and cut back by a write of nothing.
    int handle;
    ASSERT_EQ(pc::dos_open("A:\\README.TXT", pc::OPEN_READ_WRITE, handle), pc::DOS_OK);
    int64_t position;
    uint32_t done = 0;
    // README.TXT holds 7 bytes, so "more" is added from there and the file becomes 11 bytes long.
    ASSERT_EQ(pc::dos_seek(handle, 0, pc::SEEK_FROM_END, position), pc::DOS_OK);
    ASSERT_EQ(pc::dos_write(handle, "more", 4, done), pc::DOS_OK);
    // The seek goes past the end and is allowed. The gap is filled by the write that follows.
    ASSERT_EQ(pc::dos_seek(handle, 2000, pc::SEEK_FROM_START, position), pc::DOS_OK);
    ASSERT_EQ(pc::dos_write(handle, "end", 3, done), pc::DOS_OK);
    ASSERT_EQ(pc::dos_close(handle), pc::DOS_OK);
    // 1989 zero bytes lie between position 11 and 2000, so nothing left over in the clusters may
    // show through. The whole file has 2003 bytes.
    std::string expected = "hello\r\nmore" + std::string(2000 - 11, '\0') + "end";
    EXPECT_EQ(mtype(image, "/README.TXT"), expected);
    ASSERT_EQ(pc::dos_open("A:\\SUB\\BIG.BIN", pc::OPEN_WRITE, handle), pc::DOS_OK);
    ASSERT_EQ(pc::dos_seek(handle, 100, pc::SEEK_FROM_START, position), pc::DOS_OK);
    // In DOS a write of zero bytes sets the file's size to the current position, here 100.
    ASSERT_EQ(pc::dos_write(handle, "", 0, done), pc::DOS_OK);
    ASSERT_EQ(pc::dos_close(handle), pc::DOS_OK);
    EXPECT_EQ(mtype(image, "/SUB/BIG.BIN"), BIG.substr(0, 100));

    // Creating over a file empties it.
    ASSERT_EQ(write_file_on_disk("A:\\SUB\\INNER.DAT", "short"), pc::DOS_OK);
    EXPECT_EQ(mtype(image, "/SUB/INNER.DAT"), "short");
    // Cutting BIG.BIN and emptying INNER.DAT gives clusters back. fsck.fat would report chains
    // that were left allocated or are longer than the size in the entry.
    EXPECT_TRUE(fsck_clean(image));
}

TEST_P(Fat12Test, NewLongNamesGetAliasesThatNeverTakeAnotherFile) {
    fill();
    // fill has already used LONGFI~1.TXT, so the next names with the same first six letters have
    // to take ~2 and ~3.
    ASSERT_EQ(write_file_on_disk("A:\\Long File Other.txt", "2"), pc::DOS_OK);
    ASSERT_EQ(write_file_on_disk("A:\\Long File Third.txt", "3"), pc::DOS_OK);
    // The blank is dropped and the extension cut to three letters, which gives AB~1.TEX.
    ASSERT_EQ(write_file_on_disk("A:\\a b.text", "4"), pc::DOS_OK);
    ASSERT_EQ(write_file_on_disk("A:\\lower.txt", "5"), pc::DOS_OK);
    // The mask 0 leaves out the hidden SECRET.SYS and the directory SUB.
    EXPECT_EQ(names_of(search("A:\\*.*", 0)),
              (std::vector<std::string>{"README.TXT", "LOCKED.TXT", "LONGFI~1.TXT", "LONGFI~2.TXT",
                                        "LONGFI~3.TXT", "AB~1.TEX", "LOWER.TXT"}));
    EXPECT_EQ(mtype(image, "/LONGFI~1.TXT"), "a long one");
    EXPECT_EQ(mtype(image, "/LONGFI~2.TXT"), "2");
    EXPECT_EQ(mtype(image, "/LONGFI~3.TXT"), "3");
    // The long names are kept beside the aliases, as mtools reads them, and find their files.
    EXPECT_EQ(dos_read_all("A:\\Long File Name.txt"), "a long one");
    EXPECT_EQ(dos_read_all("A:\\long file other.TXT"), "2");
    std::string listing = mdir(image, "/", false);
    for (const char* name : {"Long File Other.txt", "Long File Third.txt", "a b.text"})
        EXPECT_NE(listing.find(name), std::string::npos) << name << "\n" << listing;
    EXPECT_EQ(listing.find("lower.txt"), std::string::npos) << "an 8.3 name needs no long one";
    // Made again under its long name, the file is emptied, not made twice.
    ASSERT_EQ(write_file_on_disk("A:\\Long File Other.txt", "again"), pc::DOS_OK);
    EXPECT_EQ(mtype(image, "/LONGFI~2.TXT"), "again");
    // Three visible files from fill and the four new ones make seven. Creating an existing name
    // again adds none.
    EXPECT_EQ(search("A:\\*.*", 0).size(), 7u);
    int handle;
    // A name with a wildcard in it cannot be created, and it gives the same error as a missing
    // directory.
    EXPECT_EQ(pc::dos_create("A:\\bad*name", 0, handle), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_create("A:\\NOSUCH\\X.TXT", 0, handle), pc::DOS_PATH_NOT_FOUND);
    EXPECT_TRUE(fsck_clean(image));
}

TEST_P(Fat12Test, DeleteTakesTheLongNameWithIt) {
    fill();
    // The file is named by its long name here, yet the alias has to go as well, as the two checks
    // on the listing show.
    ASSERT_EQ(pc::dos_delete("A:\\Long File Name.txt"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_delete("A:\\SUB\\BIG.BIN"), pc::DOS_OK);
    EXPECT_EQ(pc::dos_delete("A:\\SUB\\BIG.BIN"), pc::DOS_FILE_NOT_FOUND);
    std::string listing = mdir(image, "/", false);
    EXPECT_EQ(listing.find("Long File Name"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("LONGFI"), std::string::npos) << listing;
    EXPECT_EQ(mdir(image, "/SUB", true).find("BIG"), std::string::npos);
    EXPECT_TRUE(fsck_clean(image));
    uint16_t sectors, free_clusters, bytes, total;
    ASSERT_EQ(pc::dos_free_space(1, sectors, free_clusters, bytes, total), pc::DOS_OK);
    // README, LOCKED, SECRET (one cluster each), SUB and INNER are left.
    uint32_t cluster = sectors * 512u;
    // INNER.DAT's clusters are rounded up: 3511 / 512 is 6 and 4023 / 1024 is 3. So 10 clusters
    // are in use on the 1440 disk and 7 on the other two. A cluster not freed by the deletes would
    // show here.
    uint32_t used = 3 + 1 + (3000 + cluster - 1) / cluster;
    EXPECT_EQ(free_clusters, GetParam().clusters - used);
}

TEST_P(Fat12Test, RenameAndMoveFilesAndDirectories) {
    fill();
    ASSERT_EQ(pc::dos_rename("A:\\README.TXT", "A:\\READ.ME"), pc::DOS_OK);
    // A rename to a path in another directory moves the file.
    ASSERT_EQ(pc::dos_rename("A:\\READ.ME", "A:\\SUB\\MOVED.TXT"), pc::DOS_OK);
    // The new name fits 8.3, so the old long name must not stay behind. The mdir check below looks
    // for it.
    ASSERT_EQ(pc::dos_rename("A:\\Long File Name.txt", "A:\\SHORT.TXT"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_make_directory("A:\\OTHER"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_rename("A:\\SUB", "A:\\OTHER\\INSIDE"), pc::DOS_OK);
    // A directory cannot move below itself. That would cut the whole branch off from the root.
    EXPECT_EQ(pc::dos_rename("A:\\OTHER", "A:\\OTHER\\INSIDE\\DEEPER"), pc::DOS_ACCESS_DENIED);
    // The target exists, and being hidden does not let it be overwritten.
    EXPECT_EQ(pc::dos_rename("A:\\SHORT.TXT", "A:\\SECRET.SYS"), pc::DOS_ACCESS_DENIED);
    // Source and target are the same file here, differing only in case, so this does not count as
    // a name already taken.
    EXPECT_EQ(pc::dos_rename("A:\\SHORT.TXT", "A:\\short.txt"), pc::DOS_OK);
    EXPECT_EQ(pc::dos_rename("A:\\NONE.TXT", "A:\\X.TXT"), pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(pc::dos_rename("A:\\SHORT.TXT", "A:\\NODIR\\X.TXT"), pc::DOS_PATH_NOT_FOUND);

    EXPECT_EQ(mtype(image, "/OTHER/INSIDE/MOVED.TXT"), "hello\r\n");
    EXPECT_EQ(mtype(image, "/OTHER/INSIDE/BIG.BIN"), BIG);
    EXPECT_EQ(mtype(image, "/SHORT.TXT"), "a long one");
    EXPECT_EQ(mdir(image, "/", false).find("Long File Name"), std::string::npos);
    // Read-only stops a move, while the hidden file in the next step moves and gets a long name.
    ASSERT_EQ(pc::dos_rename("A:\\LOCKED.TXT", "A:\\OTHER\\Not Locked Now.txt"),
              pc::DOS_ACCESS_DENIED);
    ASSERT_EQ(pc::dos_rename("A:\\SECRET.SYS", "A:\\OTHER\\Secret Name.sys"), pc::DOS_OK);
    EXPECT_EQ(mtype(image, "/OTHER/Secret Name.sys"), "hush");
    // The moved directory's ".." leads to its new parent.
    EXPECT_EQ(dos_read_all("A:\\OTHER\\INSIDE\\..\\INSIDE\\MOVED.TXT"), "hello\r\n");
    EXPECT_TRUE(fsck_clean(image));

    // The current directory, and what holds it, stays where it is.
    ASSERT_EQ(pc::dos_set_current_directory("A:\\OTHER\\INSIDE"), pc::DOS_OK);
    // The current directory is INSIDE, so its parent OTHER may not be renamed either, or the
    // stored path would no longer lead anywhere.
    EXPECT_EQ(pc::dos_rename("A:\\OTHER", "A:\\ELSE"), pc::DOS_ACCESS_DENIED);
    // A rename only changes directory entries, so it cannot take a file to another drive.
    EXPECT_EQ(pc::dos_rename("A:\\SHORT.TXT", "C:\\SHORT.TXT"), pc::DOS_NOT_SAME_DEVICE);
}

TEST_P(Fat12Test, MoveIntoADirectoryKeepsTheLongName) {
    fill();
    ASSERT_EQ(pc::dos_make_directory("A:\\OTHER"), pc::DOS_OK);
    // The source is named by its alias, and still the long name arrives in the new directory.
    ASSERT_EQ(pc::dos_move_into("A:\\LONGFI~1.TXT", "A:\\OTHER"), pc::DOS_OK);
    // The target directory may be given with a backslash at its end.
    ASSERT_EQ(pc::dos_move_into("A:\\SUB", "A:\\OTHER\\"), pc::DOS_OK);
    EXPECT_EQ(mtype(image, "/OTHER/Long File Name.txt"), "a long one");
    EXPECT_EQ(mtype(image, "/OTHER/SUB/BIG.BIN"), BIG);
    EXPECT_EQ(pc::dos_move_into("A:\\LOCKED.TXT", "A:\\OTHER"), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_move_into("A:\\README.TXT", "A:\\NODIR"), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_move_into("A:\\README.TXT", "C:\\"), pc::DOS_NOT_SAME_DEVICE);
    // SUB is inside OTHER by now, so this would move a directory into its own branch.
    EXPECT_EQ(pc::dos_move_into("A:\\OTHER", "A:\\OTHER\\SUB"), pc::DOS_ACCESS_DENIED);
    // The refused moves have to leave the source where it was.
    EXPECT_EQ(mtype(image, "/README.TXT"), "hello\r\n");
    EXPECT_TRUE(fsck_clean(image));
}

TEST_P(Fat12Test, MakeAndRemoveDirectories) {
    ASSERT_EQ(pc::dos_make_directory("A:\\NEWDIR"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_make_directory("A:\\NEWDIR\\DEEP"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_make_directory("A:\\NEWDIR\\A long name"), pc::DOS_OK);
    // A name already in use is refused, and the existing directory stays.
    EXPECT_EQ(pc::dos_make_directory("A:\\NEWDIR"), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_make_directory("A:\\NONE\\X"), pc::DOS_PATH_NOT_FOUND);
    ASSERT_EQ(write_file_on_disk("A:\\NEWDIR\\DEEP\\F.TXT", "f"), pc::DOS_OK);
    EXPECT_EQ(mdir(image, "/NEWDIR", true), "::/NEWDIR/DEEP/\n::/NEWDIR/A long name/\n");
    EXPECT_EQ(mtype(image, "/NEWDIR/DEEP/F.TXT"), "f");
    EXPECT_TRUE(fsck_clean(image));

    // Only an empty directory can be removed, and DEEP still holds F.TXT.
    EXPECT_EQ(pc::dos_remove_directory("A:\\NEWDIR\\DEEP"), pc::DOS_ACCESS_DENIED);
    // F.TXT is a file, so as a directory path it is not found.
    EXPECT_EQ(pc::dos_remove_directory("A:\\NEWDIR\\DEEP\\F.TXT"), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_remove_directory("A:\\"), pc::DOS_ACCESS_DENIED);
    // The alias leaves out the blanks and keeps six letters of "A long name" before the ~1.
    ASSERT_EQ(pc::dos_set_current_directory("A:\\NEWDIR\\ALONGN~1"), pc::DOS_OK);
    EXPECT_EQ(pc::dos_remove_directory("A:\\NEWDIR\\ALONGN~1"), pc::DOS_CURRENT_DIRECTORY);
    // The current directory is moved away first, since the directory could not be removed while it
    // was current.
    ASSERT_EQ(pc::dos_set_current_directory("A:\\"), pc::DOS_OK);
    // The tree is taken down from the deepest entry up, because a directory with something in it
    // is refused.
    ASSERT_EQ(pc::dos_delete("A:\\NEWDIR\\DEEP\\F.TXT"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_remove_directory("A:\\NEWDIR\\DEEP"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_remove_directory("A:\\NEWDIR\\ALONGN~1"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_remove_directory("A:\\NEWDIR"), pc::DOS_OK);
    EXPECT_EQ(mdir(image, "/", true), "");
    EXPECT_TRUE(fsck_clean(image));
    uint16_t sectors, free_clusters, bytes, total;
    ASSERT_EQ(pc::dos_free_space(1, sectors, free_clusters, bytes, total), pc::DOS_OK);
    // This test does not call fill, so every cluster of the disk has to be free again, including
    // those of the directories.
    EXPECT_EQ(free_clusters, GetParam().clusters);
}

TEST_P(Fat12Test, AFullDiskFailsTheWriteAndStaysConsistent) {
    fill();
    // MANY is made while there is still room, as a new directory takes a cluster of its own.
    ASSERT_EQ(pc::dos_make_directory("A:\\MANY"), pc::DOS_OK);
    uint16_t sectors, free_clusters, bytes, total;
    ASSERT_EQ(pc::dos_free_space(1, sectors, free_clusters, bytes, total), pc::DOS_OK);
    uint32_t room = uint32_t(free_clusters) * sectors * bytes;
    // The buffer holds 5000 bytes more than the free clusters can take.
    std::string bytes_out = pattern_bytes(room + 5000, 4);
    int handle;
    ASSERT_EQ(pc::dos_create("A:\\HUGE.BIN", 0, handle), pc::DOS_OK);
    uint32_t done = 0;
    // A full disk is not an error for a DOS write. The call succeeds, and the caller sees the
    // shortage only from the count.
    ASSERT_EQ(pc::dos_write(handle, bytes_out.data(), uint32_t(bytes_out.size()), done),
              pc::DOS_OK);
    EXPECT_EQ(done, room);
    ASSERT_EQ(pc::dos_write(handle, "x", 1, done), pc::DOS_OK);
    EXPECT_EQ(done, 0u);
    ASSERT_EQ(pc::dos_close(handle), pc::DOS_OK);
    ASSERT_EQ(pc::dos_free_space(1, sectors, free_clusters, bytes, total), pc::DOS_OK);
    EXPECT_EQ(free_clusters, 0);
    // A directory that needs one more cluster cannot grow, and says so.
    int result = pc::DOS_OK;
    // An entry takes 32 bytes, so MANY's first cluster has room for 16 or 32, less the two dot
    // entries. The create that needs a second cluster fails at i = 14 or 30, well before 200. The
    // files are empty and take no clusters themselves.
    for (int i = 0; i < 200 && result == pc::DOS_OK; ++i) {
        result = pc::dos_create(("A:\\MANY\\F" + std::to_string(i)).c_str(), 0, handle);
        if (result == pc::DOS_OK) pc::dos_close(handle);
    }
    EXPECT_EQ(result, pc::DOS_ACCESS_DENIED);
    // The root still has free entries, but the new directory needs a cluster for its contents.
    EXPECT_EQ(pc::dos_make_directory("A:\\NOROOM"), pc::DOS_ACCESS_DENIED);
    EXPECT_TRUE(fsck_clean(image));
    EXPECT_EQ(mtype(image, "/HUGE.BIN"), bytes_out.substr(0, room));

    ASSERT_EQ(pc::dos_delete("A:\\HUGE.BIN"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_free_space(1, sectors, free_clusters, bytes, total), pc::DOS_OK);
    // MANY kept its single cluster throughout, so deleting HUGE.BIN brings back exactly the room
    // measured before.
    EXPECT_EQ(uint32_t(free_clusters) * sectors * bytes, room);
    EXPECT_TRUE(fsck_clean(image));
}

TEST_P(Fat12Test, AFullRootTakesNoMoreEntries) {
    int made = 0;
    int handle;
    int result = pc::DOS_OK;
    // The bound allows one create more than the root can hold. A driver that never refuses would
    // stop with made one too high instead of looping on.
    while (result == pc::DOS_OK && made <= GetParam().root_entries) {
        result = pc::dos_create(("A:\\F" + std::to_string(made) + ".TXT").c_str(), 0, handle);
        if (result == pc::DOS_OK) {
            // Each handle is closed at once, so the loop runs out of entries and not out of
            // handles.
            pc::dos_close(handle);
            ++made;
        }
    }
    EXPECT_EQ(result, pc::DOS_ACCESS_DENIED);
    // The root of a FAT12 disk has a fixed size and cannot grow like a subdirectory. All 112, 224
    // or 240 entries must be usable, each 8.3 name taking one.
    EXPECT_EQ(made, GetParam().root_entries);
    EXPECT_EQ(search("A:\\*.*", 0).size(), size_t(made));
    EXPECT_TRUE(fsck_clean(image));
}

TEST_P(Fat12Test, ASubdirectoryGrowsPastOneCluster) {
    ASSERT_EQ(pc::dos_make_directory("A:\\GROW"), pc::DOS_OK);
    // 70 files and the two dot entries need 72 * 32 = 2304 bytes, which is 5 clusters of 512 bytes
    // or 3 of 1024.
    for (int i = 0; i < 70; ++i)
        ASSERT_EQ(
            write_file_on_disk("A:\\GROW\\FILE" + std::to_string(i) + ".TXT", std::to_string(i)),
            pc::DOS_OK);
    EXPECT_EQ(search("A:\\GROW\\*.*", 0).size(), 70u);
    EXPECT_EQ(mtype(image, "/GROW/FILE69.TXT"), "69");
    EXPECT_TRUE(fsck_clean(image));
    // Deleting every second file leaves holes, the first of them where FILE0.TXT was.
    for (int i = 0; i < 70; i += 2)
        ASSERT_EQ(pc::dos_delete(("A:\\GROW\\FILE" + std::to_string(i) + ".TXT").c_str()),
                  pc::DOS_OK);
    ASSERT_EQ(write_file_on_disk("A:\\GROW\\AGAIN.TXT", "again"), pc::DOS_OK);
    // The mask 0 leaves out the dot entries, so the front of the list is the first file slot, the
    // one FILE0.TXT had.
    EXPECT_EQ(search("A:\\GROW\\*.*", 0).front().name, "AGAIN.TXT");  // the first free slot
    EXPECT_TRUE(fsck_clean(image));
}

TEST_P(Fat12Test, NothingIsKeptBetweenCalls) {
    fill();
    int handle;
    // An open file and a running search are both started on the old disk, to be used again after
    // it has been replaced.
    ASSERT_EQ(pc::dos_open("A:\\README.TXT", pc::OPEN_READ, handle), pc::DOS_OK);
    pc::DosFind find{};
    ASSERT_EQ(pc::dos_find_first("A:\\*.*", 0xFF, find), pc::DOS_OK);
    // The disk is made new behind the driver's back.
    fs::remove(image);
    mformat(image, GetParam().kilobytes);
    // The host file "locked" from fill holds "keep", which is what FRESH.TXT gives back at the
    // end.
    mcopy(image, (drive.host("src") / "locked").string(), "/FRESH.TXT");
    EXPECT_EQ(names_of(search("A:\\*.*", 0xFF)), (std::vector<std::string>{"FRESH.TXT"}));
    // The search that began on the old disk must not hand out names remembered from it.
    EXPECT_EQ(pc::dos_find_next(find), pc::DOS_NO_MORE_FILES);
    char buffer[16];
    uint32_t done = 0;
    // The handle's file is gone with the old disk, so reading fails rather than giving old bytes
    // or those of FRESH.TXT. Closing the handle still works.
    EXPECT_EQ(pc::dos_read(handle, buffer, sizeof buffer, done), pc::DOS_GENERAL_FAILURE);
    EXPECT_EQ(pc::dos_close(handle), pc::DOS_OK);
    EXPECT_EQ(dos_read_all("A:\\FRESH.TXT"), "keep");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Fat12Test, ::testing::ValuesIn(DISKS),
                         [](const ::testing::TestParamInfo<DiskCase>& info) {
                             // Names the runs K720, K1440 and K2880. GoogleTest wants unique names
                             // made of letters, digits and underscores.
                             return "K" + std::to_string(info.param.kilobytes);
                         });

// Images that hold no disk, and the drive map's ways of naming floppies and images.
class ImageDriveTest : public ::testing::Test {
  protected:
    // No image is mapped in advance. Each test makes and maps what it needs inside this directory.
    test_support::TempDrive drive;
};

TEST_F(ImageDriveTest, AnImageWithoutAFat12DiskIsADriveWithoutADisk) {
    struct NoDisk {
        const char* what;
        std::string bytes;  // "-" for no file at all
    };
    const NoDisk cases[] = {
        {"missing", "-"},
        {"empty", ""},
        {"zeros", std::string(1474560, '\0')},
        {"text", "just some text that is not a disk\n"},
    };
    for (const NoDisk& c : cases) {
        SCOPED_TRACE(c.what);
        std::string image = drive.host(std::string(c.what) + ".img").string();
        if (c.bytes != "-") write_file(image, c.bytes);
        // Mapping succeeds even when the file is missing or no disk. The fault shows only when the
        // drive is used, like a floppy drive with nothing in it.
        ASSERT_TRUE(pc::drive_map_set_kind(1, pc::DriveKind::IMAGE, image));
        EXPECT_EQ(pc::drive_ready(1), pc::DOS_DRIVE_NOT_READY);
        pc::DosFind find{};
        EXPECT_EQ(pc::dos_find_first("B:\\*.*", 0xFF, find), pc::DOS_DRIVE_NOT_READY);
        int handle;
        EXPECT_EQ(pc::dos_create("B:\\X.TXT", 0, handle), pc::DOS_DRIVE_NOT_READY);
        EXPECT_EQ(pc::dos_make_directory("B:\\D"), pc::DOS_DRIVE_NOT_READY);
        uint16_t s, f, b, t;
        // Drive 2 is B: here, the same drive that is number 1 in drive_ready.
        EXPECT_EQ(pc::dos_free_space(2, s, f, b, t), pc::DOS_DRIVE_NOT_READY);
        EXPECT_EQ(pc::bios_floppy_type(1), 4);
        // The create and make-directory calls above must neither bring a missing image into being
        // nor write to one that holds something else.
        EXPECT_EQ(fs::exists(image), c.bytes != "-");
        if (c.bytes != "-") {
            EXPECT_EQ(read_file(image), c.bytes);
        }
    }
    // A FAT16 disk is not one of ours either.
    std::string big = drive.host("big.img").string();
    // 65536 sectors of 512 bytes make a 32 MB disk, and -C has mformat create the file.
    tools_test::RunResult made =
        run_tool("mformat", {"-C", "-T", "65536", "-h", "4", "-s", "32", "-i", big, "::"});
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_TRUE(pc::drive_map_set_kind(1, pc::DriveKind::IMAGE, big));
    EXPECT_EQ(pc::drive_ready(1), pc::DOS_DRIVE_NOT_READY);
}

TEST_F(ImageDriveTest, AnImageThatCannotBeWrittenIsAWriteProtectedDisk) {
    std::string image = drive.host("a.img").string();
    mformat(image, 720);
    write_file(drive.host("one"), "one");
    mcopy(image, drive.host("one").string(), "/ONE.TXT");
    ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, image));
    // The immutable flag stops root as well, which ordinary permission bits would not.
    if (!set_immutable(image, true))
        GTEST_SKIP() << "no immutable files here (needs root on a file system that has them)";
    std::string before = read_file(image);
    int handle;
    // The results are only collected while the image is immutable. Checking them here could end
    // the test with the flag still set, and the temporary files could then not be removed.
    int created = pc::dos_create("A:\\NEW.TXT", 0, handle);
    int removed = pc::dos_delete("A:\\ONE.TXT");
    int made = pc::dos_make_directory("A:\\D");
    std::string read = dos_read_all("A:\\ONE.TXT");
    ASSERT_TRUE(set_immutable(image, false));
    EXPECT_EQ(created, pc::DOS_WRITE_PROTECTED);
    EXPECT_EQ(removed, pc::DOS_WRITE_PROTECTED);
    EXPECT_EQ(made, pc::DOS_WRITE_PROTECTED);
    EXPECT_EQ(read, "one");
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole disk images.
    EXPECT_TRUE(read_file(image) == before);
}

TEST_F(ImageDriveTest, AnImageDriveHasNoHostPath) {
    std::string image = drive.host("a.img").string();
    mformat(image, 1440);
    ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, image));
    EXPECT_TRUE(pc::drive_is_image(0));
    // The drive counts as mapped although its host root is empty, so an empty root does not mean
    // that there is no drive.
    EXPECT_TRUE(pc::drive_mapped(0));
    EXPECT_EQ(pc::drive_host_root(0), "");
    EXPECT_EQ(pc::drive_image_path(0), image);
    std::string host;
    // No host file stands for a path inside an image, so the call is refused and the output string
    // stays empty.
    EXPECT_EQ(pc::dos_host_path("A:\\X.TXT", host), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(host, "");
    // Made current, the host's working directory stays where it was.
    std::error_code error;
    fs::path before = fs::current_path(error);
    pc::dos_select_disk(0);
    EXPECT_EQ(pc::dos_current_disk(), 0);
    EXPECT_EQ(fs::current_path(error), before);
}

TEST_F(ImageDriveTest, FloppyAndImageLinesOfTheMapFile) {
    fs::create_directories(drive.host("conf/floppy"));
    fs::create_directories(drive.host("conf/disk"));
    // The lines try a relative image path, a relative floppy directory, two letters that cannot be
    // floppies, and a second line for B: whose directory does not exist.
    write_file(drive.host("conf/drives.map"),
               "A: image disks/a.img\n"
               "B: floppy disk\n"
               "C: image c.img\n"
               "D: floppy " +
                   drive.host("conf/disk").string() +
                   "\n"
                   "B:= floppy  ~/nothere\n");
    const char* saved = std::getenv("HOME");
    // The value is copied because setenv may make the pointer from getenv invalid.
    std::string saved_home = saved != nullptr ? saved : "";
    setenv("HOME", drive.host("conf").c_str(), 1);
    // The lines for C: and D: are refused, yet the last line still takes effect, so a bad line
    // does not end the loading. The result is 0 when all lines are taken, as in the second load
    // below.
    EXPECT_EQ(pc::drive_map_load_file(drive.host("conf/drives.map").string()), 3);
    // HOME is put back before the checks, and removed again if it was not set before, so later
    // tests see the old environment.
    if (saved != nullptr)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(pc::drive_kind(0), pc::DriveKind::IMAGE);
    // A relative path counts from the directory of the map file, and the image does not have to
    // exist.
    EXPECT_EQ(pc::drive_image_path(0), drive.host("conf/disks/a.img").string());
    EXPECT_EQ(pc::drive_kind(1), pc::DriveKind::FLOPPY);
    // The later line for B: wins, with "~" replaced by HOME.
    EXPECT_EQ(pc::drive_host_root(1), drive.host("conf/nothere").string());
    EXPECT_FALSE(pc::drive_mapped(2));
    EXPECT_FALSE(pc::drive_mapped(3));

    // A lone word is a directory of that name.
    write_file(drive.host("conf/drives.map"), "A: floppy\nE: image\n");
    EXPECT_EQ(pc::drive_map_load_file(drive.host("conf/drives.map").string()), 0);
    EXPECT_EQ(pc::drive_kind(0), pc::DriveKind::DIRECTORY);
    EXPECT_EQ(pc::drive_host_root(0), drive.host("conf/floppy").string());
    EXPECT_EQ(pc::drive_host_root(4), drive.host("conf/image").string());
    // Only A: and B: can be floppies or images, so numbers 2 (C:) and 25 (Z:) are refused.
    EXPECT_FALSE(pc::drive_map_set_kind(2, pc::DriveKind::FLOPPY, "/tmp"));
    EXPECT_FALSE(pc::drive_map_set_kind(25, pc::DriveKind::IMAGE, "/tmp/z.img"));
}

TEST_F(ImageDriveTest, TheMapTravelsToACompanionAsOptions) {
    fs::create_directories(drive.host("c/work/deep"));
    fs::create_directories(drive.host("b"));
    std::string image = drive.host("a.img").string();
    mformat(image, 720);
    ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, image));
    ASSERT_TRUE(pc::drive_map_set_kind(1, pc::DriveKind::FLOPPY, drive.host("b").string()));
    ASSERT_TRUE(drive.map('C', "c"));
    // H: lies inside the tree of C:, and both have to keep their own root and current directory.
    ASSERT_TRUE(drive.map('H', "c/work"));
    ASSERT_EQ(pc::dos_make_directory("A:\\SUB"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_set_current_directory("A:\\SUB"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_set_current_directory("C:\\WORK\\DEEP"), pc::DOS_OK);
    pc::dos_select_disk(0);
    std::vector<std::string> arguments = pc::drive_map_arguments();
    // The order matters when the options are read back: old drives are cleared first, then the
    // drives are set, and only then come the current directories and the current disk, which need
    // those drives.
    EXPECT_EQ(
        arguments,
        (std::vector<std::string>{
            "--clear-drives", "--image=A:=" + image, "--floppy=B:=" + drive.host("b").string(),
            "--drive=C:=" + drive.host("c").string(), "--drive=H:=" + drive.host("c/work").string(),
            "--cd=A:\\SUB", "--cd=B:\\", "--cd=C:\\WORK\\DEEP", "--cd=H:\\", "--current=A:"}));

    // Read back in another map, in both forms.
    pc::drive_map_default();
    // Q: is not in the saved map, so it must be gone once the options have been taken.
    ASSERT_TRUE(drive.map('Q', "b"));
    // "--drive" and its value are two words here, while the generated options join them with "=".
    std::vector<std::string> words = {"prog", "--drive", "Q:=-"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.push_back("A:");
    // The pointers lead into the strings of words, so words must not change once this is filled.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // Starts after the program name. The call can move i on by itself when an option takes the
    // next word as its value.
    int i = 1;
    std::string error;
    for (;
         i < int(argv.size()) && pc::drive_map_take_option(int(argv.size()), argv.data(), i, error);
         ++i)
        ASSERT_EQ(error, "") << argv[i];
    // The loop stops at the first word that is not an option and leaves i on it, for the program
    // to use.
    EXPECT_STREQ(argv[i], "A:");
    // Writing the map out again gives the same list, so nothing was lost or added on the way.
    EXPECT_EQ(pc::drive_map_arguments(), arguments);

    // In turn: an image on a letter that is no floppy, a drive without a colon, a directory on a
    // drive that is not mapped, and an option whose value is missing.
    const std::vector<std::string> bad[] = {
        {"p", "--image=C:=/x.img"}, {"p", "--drive=Cx"}, {"p", "--cd=Z:\\X"}, {"p", "--floppy"}};
    // Each list is copied, because the call takes writable character pointers and the table is
    // const.
    for (std::vector<std::string> words_bad : bad) {
        std::vector<char*> p;
        for (std::string& word : words_bad)
            p.push_back(word.data());
        int at = 1;
        std::string message;
        // True means the word was recognised as a drive option, even a faulty one. The fault is
        // told only by the message, so a caller has to check both.
        EXPECT_TRUE(pc::drive_map_take_option(int(p.size()), p.data(), at, message));
        EXPECT_NE(message, "") << words_bad[1];
    }
}

}  // namespace
