// The location: the one path form of the current drive and directory, the drive keys, the
// change to a path given as one string, and the free-space text of the title bar from the
// host's figures.
#include "filemgr/location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "platform/dos_host.h"
#include "tests/support/temp_drive.h"

namespace {

constexpr int C = 2;

uint64_t fake_free, fake_total;
bool fake_space(const std::string&, uint64_t& free_bytes, uint64_t& total_bytes) {
    free_bytes = fake_free;
    total_bytes = fake_total;
    return true;
}

// C: and D: are folders of a temporary directory, with C:\WORK\SRC and D:\GAMES; E: is mapped
// to a folder that is missing; C:\ is current.
class LocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(drive.map('C', "c"));
        ASSERT_TRUE(drive.map('D', "d"));
        std::filesystem::create_directories(drive.host("c/WORK/SRC"));
        std::filesystem::create_directories(drive.host("d/GAMES"));
        ASSERT_TRUE(pc::drive_map_set(4, drive.host("gone").string()));
        at_roots();
        reset_location();
    }

    static void at_roots() {
        dos_select_disk(C);
        ASSERT_EQ(dos_set_current_directory("C:\\"), 0);
        ASSERT_EQ(dos_set_current_directory("D:\\"), 0);
    }

    static std::string where() {
        char path[LOCATION_TEXT_SIZE];
        read_location_path(path, sizeof path);
        return path;
    }

    test_support::TempDrive drive;
};

TEST_F(LocationTest, ThePathOfTheRootAndOfADirectory) {
    EXPECT_EQ(where(), "C:\\");
    ASSERT_EQ(dos_set_current_directory("WORK\\SRC"), 0);
    EXPECT_EQ(where(), "C:\\WORK\\SRC");
    char small[6];
    read_location_path(small, sizeof small);
    EXPECT_STREQ(small, "C:\\WO") << "cut to its buffer";
}

TEST_F(LocationTest, ChangeToAPath) {
    struct Case {
        const char* text;
        bool command_line;
        int result;
        const char* where;
    };
    const Case cases[] = {
        {"C:\\WORK\\SRC", false, DOS_OK, "C:\\WORK\\SRC"},
        {"d:\\games", false, DOS_OK, "D:\\GAMES"},  // upper-cased
        {"D:", false, DOS_OK, "D:\\"},              // the drive alone
        {"work", false, DOS_OK, "C:\\WORK"},        // relative to the current directory
        {"  \\WORK\\SRC", false, DOS_OK, "C:\\WORK\\SRC"},
        // The command line of a command: its second word is the path.
        {"JUV D:\\GAMES", true, DOS_OK, "D:\\GAMES"},
        {"  juv   d:\\games  extra", true, DOS_OK, "D:\\GAMES"},
        {"JUV", true, DOS_OK, "C:\\"},  // nothing to change
        // A drive that does not exist changes nothing; a directory that does not exist
        // leaves the directory of the drive it names.
        {"Q:\\WORK", false, DOS_INVALID_DRIVE, "C:\\"},
        {"5:\\WORK", false, DOS_PATH_NOT_FOUND, "C:\\"},
        {"C:\\NOWHERE", false, DOS_PATH_NOT_FOUND, "C:\\"},
        {"D:\\NOWHERE", false, DOS_PATH_NOT_FOUND, "D:\\"},
        {"E:\\", false, DOS_DRIVE_NOT_READY, "E:\\"},  // mapped, its folder gone
    };
    for (const Case& c : cases) {
        at_roots();
        EXPECT_EQ(change_to_path(c.text, c.command_line), c.result) << c.text;
        EXPECT_EQ(where(), c.where) << c.text;
    }
}

TEST_F(LocationTest, DriveKeysSelectWithoutACheck) {
    change_drive('D');
    EXPECT_EQ(where(), "D:\\");
    change_drive('H');  // no drive H: the current drive stays
    EXPECT_EQ(where(), "D:\\");
    change_drive('E');  // mapped, its folder missing: current, at its root
    EXPECT_EQ(dos_current_disk(), 4);
    EXPECT_EQ(where(), "E:\\");
    change_drive('a');  // not a drive key
    EXPECT_EQ(dos_current_disk(), 4);
}

TEST_F(LocationTest, TheFreeSpaceTextOfTheTitleBar) {
    pc::set_disk_space_source(fake_space);
    struct Case {
        uint64_t free_bytes, total_bytes;
        const char* want;
    };
    const Case cases[] = {
        // A 1.44 MB diskette: its capacity in kilobytes.
        {1457664, 1457664, "   1457664 free       1423 k    "},
        {0, 1457664, "         0 free       1423 k    "},
        // 2,880 K is still kilobytes.
        {512, 2880 * 1024, "       512 free       2880 k    "},
        // 40 GB and 700 K: megabytes rounded down; free bytes past 32 bits are held there.
        {3ull << 30, (40ull << 30) + 700 * 1024, "3221225472 free      40960 megas"},
        {5ull << 30, (40ull << 30) + 700 * 1024, "4294967295 free      40960 megas"},
    };
    char path[LOCATION_TEXT_SIZE];
    char text[TITLE_SPACE_SIZE];
    for (const Case& c : cases) {
        fake_free = c.free_bytes;
        fake_total = c.total_bytes;
        read_location(path, sizeof path);
        format_space_text(text, sizeof text);
        EXPECT_STREQ(text, c.want) << c.total_bytes;
        EXPECT_STREQ(path, "C:\\");
    }

    // A mapped drive whose folder is missing measures nothing.
    pc::set_disk_space_source(nullptr);
    change_drive('E');
    read_location(path, sizeof path);
    format_space_text(text, sizeof text);
    EXPECT_STREQ(text, "         0 free          0 k    ");
    EXPECT_STREQ(path, "E:\\");
}

}  // namespace
