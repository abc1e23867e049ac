// Walks over directories: what dos_walk_info tells of links, pseudo file systems and where an
// entry leads, a whole walk that enters every real directory once, and the listings kept for
// reuse, which must never hide a change.
#include <linux/magic.h>
#include <sys/stat.h>

#include <set>

#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

uint32_t fake_type;  // the type the fake source gives the paths it is asked about
bool fake_types(const std::string&, uint32_t& type) {
    type = fake_type;
    return true;
}

// Directories under "pseudo" lie on a file system of the kernel's own.
bool pseudo_below(const std::string& host_path, uint32_t& type) {
    if (host_path.find("/pseudo") == std::string::npos) return false;
    type = SYSFS_MAGIC;
    return true;
}

class WalkTest : public DosHostTest {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        map('D', "d");
        make_dir("d/a");
        make_file("d/a/file.txt", "f");
        ASSERT_EQ(symlink("..", host("d/a/loop").c_str()), 0);
        ASSERT_EQ(symlink("../bb", host("d/a/sib").c_str()), 0);
        std::string deep = "d/bb";
        make_dir(deep);
        for (char c = 'a'; c <= 'h'; ++c) {
            deep += "/" + std::string(8, c);
            make_dir(deep);
        }
        make_dir("d/c");
        ASSERT_EQ(symlink(".", host("d/c/self").c_str()), 0);
        make_dir("d/pseudo");
        make_dir("d/pseudo/inner");
        make_dir("d/.hidden");
    }
    void TearDown() override {
        pc::set_file_system_type_source(nullptr);
        DosHostTest::TearDown();
    }

    static pc::DosWalkInfo info_of(const std::string& path) {
        pc::DosWalkInfo info;
        EXPECT_EQ(pc::dos_walk_info(path.c_str(), info), pc::DOS_OK) << path;
        return info;
    }

    ino_t inode_of(const std::string& relative) const {
        struct stat st;
        EXPECT_EQ(stat(host(relative).c_str(), &st), 0) << relative;
        return st.st_ino;
    }
};

TEST_F(WalkTest, LinksPseudoFileSystemsAndWhereEntriesLead) {
    pc::set_file_system_type_source(pseudo_below);
    struct InfoCase {
        const char* path;
        const char* leads_to;  // host path below the base
        bool link;
        bool pseudo;
    };
    const InfoCase cases[] = {
        {"D:\\", "d", false, false},
        {"D:\\A", "d/a", false, false},
        {"D:\\A\\FILE.TXT", "d/a/file.txt", false, false},
        {"D:\\A\\LOOP", "d", true, false},
        {"D:\\A\\SIB", "d/bb", true, false},
        {"d:a\\sib\\aaaaaaaa", "d/bb/aaaaaaaa", false, false},
        {"D:\\C\\SELF", "d/c", true, false},
        {"D:\\PSEUDO", "d/pseudo", false, true},
        {"D:\\PSEUDO\\INNER", "d/pseudo/inner", false, true},
    };
    struct stat drive;
    ASSERT_EQ(stat(host("d").c_str(), &drive), 0);
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.path);
        pc::DosWalkInfo info = info_of(c.path);
        EXPECT_EQ(info.inode, inode_of(c.leads_to));
        EXPECT_EQ(info.device, drive.st_dev);
        EXPECT_EQ(info.link, c.link);
        EXPECT_EQ(info.pseudo, c.pseudo);
    }
    pc::DosWalkInfo info;
    EXPECT_EQ(pc::dos_walk_info("D:\\NONE", info), pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(pc::dos_walk_info("D:\\NODIR\\NONE", info), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(pc::dos_walk_info("Q:\\", info), pc::DOS_INVALID_DRIVE);
}

TEST_F(WalkTest, PseudoAreTheKernelsOwnFileSystems) {
    pc::set_file_system_type_source(fake_types);
    const uint32_t pseudo[] = {PROC_SUPER_MAGIC,   SYSFS_MAGIC,         DEVPTS_SUPER_MAGIC,
                               CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,
                               TRACEFS_MAGIC,      SECURITYFS_MAGIC,    BPF_FS_MAGIC,
                               PSTOREFS_MAGIC,     0x62656570 /* configfs */};
    for (uint32_t type : pseudo) {
        fake_type = type;
        EXPECT_TRUE(info_of("D:\\A").pseudo) << std::hex << type;
    }
    const uint32_t real[] = {EXT4_SUPER_MAGIC,     TMPFS_MAGIC,     BTRFS_SUPER_MAGIC,
                             XFS_SUPER_MAGIC,      NFS_SUPER_MAGIC, MSDOS_SUPER_MAGIC,
                             OVERLAYFS_SUPER_MAGIC};
    for (uint32_t type : real) {
        fake_type = type;
        EXPECT_FALSE(info_of("D:\\A").pseudo) << std::hex << type;
    }
}

TEST_F(WalkTest, TheHostsDevicesAndProcessesArePseudo) {
    ASSERT_TRUE(pc::drive_map_set(25, "/"));
    EXPECT_TRUE(info_of("Z:\\DEV").pseudo);
    EXPECT_FALSE(info_of("Z:\\DEV").link);
    struct stat st;
    if (stat("/proc/self", &st) == 0) {
        EXPECT_TRUE(info_of("Z:\\PROC").pseudo);
    }
    EXPECT_FALSE(info_of(("Z:" + base).c_str()).pseudo);
}

// A walk as a find makes it: each directory made current and its full path read, its
// subdirectories listed and entered in turn, skipping links, pseudo file systems, directories
// seen before and those that cannot be made current.
void walk(std::vector<std::string>& visited, std::set<std::pair<uint64_t, uint64_t>>& seen) {
    char here[pc::DOS_PATH_MAX + 1];
    ASSERT_EQ(pc::dos_get_current_directory(0, here), pc::DOS_OK);
    std::string full =
        std::string(1, static_cast<char>('A' + pc::dos_current_disk())) + ":\\" + here;
    visited.push_back(full);
    pc::DosFind find{};
    for (int r = pc::dos_find_first("*.*", pc::ATTR_DIRECTORY | pc::ATTR_HIDDEN, find);
         r == pc::DOS_OK; r = pc::dos_find_next(find)) {
        if ((find.attribute & pc::ATTR_DIRECTORY) == 0 || find.name[0] == '.') continue;
        pc::DosWalkInfo info;
        if (pc::dos_walk_info(find.name, info) != pc::DOS_OK || info.link || info.pseudo) continue;
        if (!seen.insert({info.device, info.inode}).second) continue;
        if (pc::dos_set_current_directory(find.name) != pc::DOS_OK) continue;
        walk(visited, seen);
        ASSERT_EQ(pc::dos_set_current_directory(full.c_str()), pc::DOS_OK) << full;
    }
}

TEST_F(WalkTest, AWalkEntersEveryRealDirectoryOnce) {
    pc::set_file_system_type_source(pseudo_below);
    ASSERT_EQ(pc::dos_select_disk(3), 4);
    ASSERT_EQ(pc::dos_set_current_directory("D:\\"), pc::DOS_OK);
    std::vector<std::string> visited;
    std::set<std::pair<uint64_t, uint64_t>> seen;
    walk(visited, seen);
    // BB\AAAAAAAA\...\GGGGGGGG is 65 characters: it and all below it cannot be entered.
    const std::vector<std::string> expected = {
        "D:\\",
        "D:\\A",
        "D:\\BB",
        "D:\\BB\\AAAAAAAA",
        "D:\\BB\\AAAAAAAA\\BBBBBBBB",
        "D:\\BB\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC",
        "D:\\BB\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD",
        "D:\\BB\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE",
        "D:\\BB\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF",
        "D:\\C",
        "D:\\HIDDEN~1",
    };
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(pc::dos_set_current_directory(
                  "D:\\BB\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG"),
              pc::DOS_PATH_NOT_FOUND);
}

class ListingTest : public DosHostTest {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        map('D', "d");
        make_file("d/one.txt", "1");
        make_file("d/other.txt", "o");
        make_dir("d/sub");
    }

    // The directory as if untouched for an hour, so that its listing is kept.
    void settle(const std::string& relative) {
        struct timespec times[2] = {{old_time, 0}, {old_time, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, host(relative).c_str(), times, 0), 0);
    }

    static std::vector<std::string> listed() { return names_of(search("D:\\*.*", 0x16)); }

    time_t old_time = time(nullptr) - 3600;
};

TEST_F(ListingTest, AFileMadeRightAfterAListingIsSeen) {
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "a directory untouched for an hour" : "a directory just made");
        if (settled) settle("d");
        std::vector<std::string> before = listed();
        make_file("d/two.txt", "2");
        std::vector<std::string> after = listed();
        EXPECT_EQ(std::count(before.begin(), before.end(), "TWO.TXT"), 0);
        EXPECT_EQ(std::count(after.begin(), after.end(), "TWO.TXT"), 1);
        EXPECT_EQ(pc::dos_delete("D:\\TWO.TXT"), pc::DOS_OK);
        EXPECT_EQ(listed(), before);
    }
}

TEST_F(ListingTest, TheLayersOwnChangesAreSeenEvenWhenTheDirectoryKeepsItsTime) {
    // A change from outside that puts the directory's time back is not seen: the listing is
    // kept while the time stays. The layer's own changes drop it at once.
    settle("d");
    std::vector<std::string> start = listed();
    make_file("d/outside.txt", "o");
    settle("d");
    EXPECT_EQ(listed(), start) << "the kept listing";
    unlink(host("d/outside.txt").c_str());
    settle("d");

    struct ChangeCase {
        const char* name;
        int (*change)();
        std::vector<std::string> expected;
    };
    // Aliases move up when a name before them goes, so a listing kept past a change would
    // show the old ones.
    const ChangeCase cases[] = {
        {"rename",
         [] { return pc::dos_rename("D:\\ONE.TXT", "D:\\RENAMED.TXT"); },
         {"OTHER.TXT", "RENAMED.TXT", "SUB"}},
        {"rename back",
         [] { return pc::dos_rename("D:\\RENAMED.TXT", "D:\\ONE.TXT"); },
         {"ONE.TXT", "OTHER.TXT", "SUB"}},
        {"create",
         [] {
             int handle;
             int result = pc::dos_create("D:\\MADE.TXT", 0, handle);
             pc::dos_close(handle);
             return result;
         },
         {"MADE.TXT", "ONE.TXT", "OTHER.TXT", "SUB"}},
        {"copy",
         [] { return pc::dos_copy_file("D:\\ONE.TXT", "D:\\A copy of one.txt"); },
         {"ACOPYO~1.TXT", "MADE.TXT", "ONE.TXT", "OTHER.TXT", "SUB"}},
        {"another copy",
         [] { return pc::dos_copy_file("D:\\OTHER.TXT", "D:\\A copy of other.txt"); },
         {"ACOPYO~1.TXT", "ACOPYO~2.TXT", "MADE.TXT", "ONE.TXT", "OTHER.TXT", "SUB"}},
        {"delete",
         [] { return pc::dos_delete("D:\\ACOPYO~1.TXT"); },
         {"ACOPYO~1.TXT", "MADE.TXT", "ONE.TXT", "OTHER.TXT", "SUB"}},
        {"make directory",
         [] { return pc::dos_make_directory("D:\\NEWDIR"); },
         {"ACOPYO~1.TXT", "MADE.TXT", "NEWDIR", "ONE.TXT", "OTHER.TXT", "SUB"}},
        {"remove directory",
         [] { return pc::dos_remove_directory("D:\\NEWDIR"); },
         {"ACOPYO~1.TXT", "MADE.TXT", "ONE.TXT", "OTHER.TXT", "SUB"}},
        {"copy again",
         [] { return pc::dos_copy_file("D:\\ONE.TXT", "D:\\A copy of one.txt"); },
         {"ACOPYO~1.TXT", "ACOPYO~2.TXT", "MADE.TXT", "ONE.TXT", "OTHER.TXT", "SUB"}},
        {"move into a subdirectory",
         [] { return pc::dos_rename("D:\\ACOPYO~1.TXT", "D:\\SUB\\A.TXT"); },
         {"ACOPYO~1.TXT", "MADE.TXT", "ONE.TXT", "OTHER.TXT", "SUB"}},
        {"save a new file",
         [] { return pc::dos_replace_file("D:\\SAVED.TXT", "s", 1); },
         {"ACOPYO~1.TXT", "MADE.TXT", "ONE.TXT", "OTHER.TXT", "SAVED.TXT", "SUB"}},
    };
    // The root is listed through D:\SUB, so both directories of a move are looked at.
    ASSERT_EQ(pc::dos_set_current_directory("D:\\SUB"), pc::DOS_OK);
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        settle("d");
        settle("d/sub");
        names_of(search("D:\\SUB\\..\\*.*", 0x16));
        names_of(search("D:\\SUB\\*.*", 0x16));
        ASSERT_EQ(c.change(), pc::DOS_OK);
        settle("d");
        settle("d/sub");
        EXPECT_EQ(names_of(search("D:\\SUB\\..\\*.*", 0x16)), c.expected);
    }
    EXPECT_EQ(names_of(search("D:\\SUB\\*.*", 0x16)),
              (std::vector<std::string>{".", "..", "A.TXT"}));
    EXPECT_EQ(dos_read_all("D:\\ACOPYO~1.TXT"), "o");
    EXPECT_EQ(dos_read_all("D:\\SUB\\A.TXT"), "1");
}

TEST_F(ListingTest, ALookupOfAPathSeesANewDirectory) {
    settle("d");
    EXPECT_EQ(pc::dos_set_current_directory("D:\\SUB"), pc::DOS_OK);
    make_dir("d/later");
    settle("d");
    // Only the directory's time tells of a change; a host change that keeps it stays unseen
    // until the layer itself changes the directory or the time moves.
    EXPECT_EQ(pc::dos_set_current_directory("D:\\LATER"), pc::DOS_PATH_NOT_FOUND);
    struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ASSERT_EQ(utimensat(AT_FDCWD, host("d").c_str(), now, 0), 0);
    EXPECT_EQ(pc::dos_set_current_directory("D:\\LATER"), pc::DOS_OK);
}

}  // namespace
}  // namespace dos_test
