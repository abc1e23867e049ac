// The location: the one path form of the current drive and directory, the drive keys, the
// change to a path given as one string, and the free-space text of the title bar from the
// host's figures.
#include "filemgr/location.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "dos/dos.h"
#include "dos/drives.h"
#include "files/settings.h"
#include "platform/dos_host.h"

namespace fs = std::filesystem;

namespace {

constexpr int A = 0, C = 2, D = 3;

uint64_t fake_free, fake_total;
bool fake_space(const std::string&, uint64_t& free_bytes, uint64_t& total_bytes) {
    free_bytes = fake_free;
    total_bytes = fake_total;
    return true;
}

// C: and D: are temporary directories, C:\WORK\SRC and D:\GAMES exist; E: is mapped to a
// directory that is missing; C:\ is current.
class LocationTest : public ::testing::Test {
  protected:
    fs::path root;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ov-location-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "c" / "WORK" / "SRC");
        fs::create_directories(root / "d" / "GAMES");
        pc::drive_map_clear();
        ASSERT_TRUE(pc::drive_map_set(C, (root / "c").string()));
        ASSERT_TRUE(pc::drive_map_set(D, (root / "d").string()));
        ASSERT_TRUE(pc::drive_map_set(4, (root / "gone").string()));
        dos_select_disk(C);
        ASSERT_EQ(dos_set_current_directory("C:\\"), 0);
        ASSERT_EQ(dos_set_current_directory("D:\\"), 0);
        reset_shell_state();
        reset_location();
    }
    void TearDown() override {
        pc::set_disk_space_source(nullptr);
        pc::drive_map_clear();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static std::string where() {
        read_current_path();
        return shell_state.current_path;
    }
};

TEST_F(LocationTest, ThePathOfTheRootAndOfADirectory) {
    EXPECT_EQ(where(), "C:\\");
    ASSERT_EQ(dos_set_current_directory("WORK\\SRC"), 0);
    EXPECT_EQ(where(), "C:\\WORK\\SRC");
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
        {"\\WORK\\SRC", false, DOS_OK, "C:\\WORK\\SRC"},
        // The command line of a command: its second word is the path.
        {"JUV D:\\GAMES", true, DOS_OK, "D:\\GAMES"},
        {"  juv   d:\\games  extra", true, DOS_OK, "D:\\GAMES"},
        // What cannot be entered leaves the drive and directory as they were.
        {"Q:\\WORK", false, DOS_INVALID_DRIVE, "C:\\"},
        {"D:\\NOWHERE", false, DOS_PATH_NOT_FOUND, "C:\\"},
        {"E:\\", false, DOS_DRIVE_NOT_READY, "C:\\"},  // a mapped drive whose directory is gone
        {"C:\\NOWHERE", false, DOS_PATH_NOT_FOUND, "C:\\"},
        {"JUV", true, DOS_PATH_NOT_FOUND, "C:\\"},
        {"", false, DOS_PATH_NOT_FOUND, "C:\\"},
        {"JUV C:\\WORK\\SRC", false, DOS_PATH_NOT_FOUND, "C:\\"},  // a path with a blank
    };
    for (const Case& c : cases) {
        dos_select_disk(C);
        ASSERT_EQ(dos_set_current_directory("C:\\"), 0);
        ASSERT_EQ(dos_set_current_directory("D:\\"), 0);
        EXPECT_EQ(change_to_path(c.text, c.command_line), c.result) << c.text;
        EXPECT_EQ(where(), c.where) << c.text;
    }
}

TEST_F(LocationTest, AFailedDirectoryOnAnotherDriveKeepsTheCurrentDrive) {
    ASSERT_EQ(dos_set_current_directory("C:\\WORK"), 0);
    EXPECT_NE(change_to_path("D:\\NOWHERE", false), DOS_OK);
    EXPECT_EQ(where(), "C:\\WORK");
    EXPECT_EQ(dos_current_disk(), C);
}

// A path longer than a DOS path is refused whole: a cut one would name another directory.
TEST_F(LocationTest, APathTooLongIsRefusedNotCut) {
    const std::string deep = "C:\\WORK\\SRC\\" + std::string(90, 'A');
    EXPECT_EQ(change_to_path(deep.c_str(), false), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(where(), "C:\\");
    const std::string line = "JUV " + deep;
    EXPECT_EQ(change_to_path(line.c_str(), true), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(where(), "C:\\");
}

TEST_F(LocationTest, DriveKeysSelectWithoutACheck) {
    change_drive('D');
    EXPECT_EQ(where(), "D:\\");
    change_drive('H');  // no drive H: the current drive stays
    EXPECT_EQ(where(), "D:\\");
    change_drive('E');  // mapped, its directory missing: current, at its root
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
        // 2,880 K is still kilobytes, one cluster more is megabytes.
        {512, 2880 * 1024, "       512 free       2880 k    "},
        // 40 GB and 700 K: megabytes rounded down; the free bytes held at 32 bits.
        {3ull << 30, (40ull << 30) + 700 * 1024, "3221225472 free      40960 megas"},
        {5ull << 30, (40ull << 30) + 700 * 1024, "4294967295 free      40960 megas"},
    };
    char text[TITLE_SPACE_SIZE];
    for (const Case& c : cases) {
        fake_free = c.free_bytes;
        fake_total = c.total_bytes;
        read_location();
        format_space_text(text, sizeof text);
        EXPECT_STREQ(text, c.want) << c.total_bytes;
    }

    // A mapped drive whose directory is missing measures nothing.
    pc::set_disk_space_source(nullptr);
    change_drive('E');
    read_location();
    format_space_text(text, sizeof text);
    EXPECT_STREQ(text, "         0 free          0 k    ");
    EXPECT_STREQ(shell_state.current_path, "E:\\");
}

}  // namespace
