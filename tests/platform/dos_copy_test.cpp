// The copy engine: every way a copy ends, on one host file system and across two, with and
// without verify; each checks the whole destination drive (no temporary left behind) and that
// the source stayed as it was. And a move between host file systems, which copies with verify.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <map>

#include "tests/platform/dos_host_support.h"
#include "tests/support/file_size_limit.h"

namespace dos_test {
namespace {

namespace fs = std::filesystem;

using Tree = std::map<std::string, std::string>;

// A file that cannot be opened reads as "", just like an empty one; callers tell them apart by
// whether the name is in the tree.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below a host directory, hidden ones too: files with their bytes, directories as
// "<dir>", links as "-> target".
Tree tree_of(const std::string& dir) {
    Tree tree;
    // The iterator does not descend into linked directories, and the link test comes first because
    // is_directory() follows links. A link is thus recorded by its target and never by what lies
    // behind it.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
        std::string name = fs::relative(entry.path(), dir).string();
        if (entry.is_symlink())
            tree[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[name] = "<dir>";
        else
            tree[name] = read_file(entry.path().string());
    }
    return tree;
}

// A directory and all in it, read-only parts included.
void remove_tree(const std::string& dir) {
    // Errors go into this variable instead of being thrown, as this runs during teardown. Each
    // directory gets its owner bits when it is visited, before the iterator steps into it, so a
    // closed one can still be listed and emptied. Links are passed over because the change would
    // reach their targets.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir, error))
        if (entry.is_directory() && !entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(dir, error);
}

// What a copy must carry over besides the bytes: the modification time to the nanosecond and the
// permission bits.
struct Times {
    struct timespec mtime;
    mode_t mode;
};

Times times_of(const std::string& path) {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type from st_mode, so that a mode compares directly with a value
    // such as 0640.
    return {st.st_mtim, st.st_mode & 07777};
}

void set_mtime(const std::string& path, time_t seconds, long nanoseconds) {
    // The first element is the access time, the second the modification time; both get the same
    // moment.
    struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A directory on another host file system than the test's base, or "" when there is none.
std::string other_file_system_dir(const std::string& base) {
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the
    // X's.
    char other[] = "/dev/shm/ovcopy.XXXXXX";
    if (mkdtemp(other) == nullptr) return std::string();
    struct stat here, there;
    // Equal st_dev values mean one file system, where a test across two would prove nothing, so
    // the new directory is removed again. On success the caller owns the directory and has to
    // remove it.
    if (stat(base.c_str(), &here) != 0 || stat(other, &there) != 0 || here.st_dev == there.st_dev) {
        rmdir(other);
        return std::string();
    }
    return other;
}

// One arrangement of the two drives, the parameter of each CopyEngine test. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores and must be unique.
struct Placing {
    const char* name;
    bool source_elsewhere;       // the source drive on the other host file system
    bool destination_elsewhere;  // the destination drive on it
    bool verify;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of Placing; without
// it a failure would print the raw bytes of the struct.
void PrintTo(const Placing& placing, std::ostream* out) {
    *out << placing.name;
}

// Maps D: to a source directory and E: to a destination directory, placed as the parameter says,
// fills both and records their trees. The tests copy from D: to E: and compare the drives with
// those records, so a test that adds a source file and then checks the source has to record it
// anew.
class CopyEngine : public DosHostTest, public ::testing::WithParamInterface<Placing> {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        const Placing& p = GetParam();
        if (p.source_elsewhere || p.destination_elsewhere) {
            elsewhere = other_file_system_dir(base);
            // The skip leaves SetUp at once and the test body does not run, but TearDown does; it
            // finds elsewhere empty and has nothing to remove there.
            if (elsewhere.empty()) GTEST_SKIP() << "no second host file system at /dev/shm";
        }
        source_dir = place_drive('D', "src", p.source_elsewhere);
        destination_dir = place_drive('E', "dst", p.destination_elsewhere);

        // 100000 bytes that vary with their position, so a lost or moved part shows. The largest
        // product, 99999 * 7919, is about 792 million and fits an int.
        std::string data;
        for (int i = 0; i < 100000; ++i)
            data += static_cast<char>((i * 7919) >> 3);
        write_file(source_dir + "/data.bin", data);
        chmod((source_dir + "/data.bin").c_str(), 0640);
        // Set after the content, since writing would change the time again. The odd nanoseconds
        // show whether a copy keeps more than whole seconds, and 0640 above whether it keeps the
        // mode.
        set_mtime(source_dir + "/data.bin", 1600000000, 123456789);
        write_file(source_dir + "/Long Name Report.txt", "report");
        set_mtime(source_dir + "/Long Name Report.txt", 1500000000, 0);
        write_file(source_dir + "/locked.txt", "locked");
        chmod((source_dir + "/locked.txt").c_str(), 0444);
        mkdir((source_dir + "/sub").c_str(), 0755);

        mkdir((destination_dir + "/out").c_str(), 0755);
        mkdir((destination_dir + "/clash").c_str(), 0755);
        // A directory with the name of a source file: copying DATA.BIN into E:\CLASH runs into it.
        mkdir((destination_dir + "/clash/data.bin").c_str(), 0755);
        write_file(destination_dir + "/out/old.bin", "old");
        write_file(destination_dir + "/out/ro.bin", "ro");
        chmod((destination_dir + "/out/ro.bin").c_str(), 0444);
        // Recorded last, when all files are in place; each later comparison rests on these two.
        source_before = tree_of(source_dir);
        destination_before = tree_of(destination_dir);
    }

    void TearDown() override {
        // The directory on the other file system lies outside the base, so it is removed here on
        // its own.
        if (!elsewhere.empty()) remove_tree(elsewhere);
        DosHostTest::TearDown();
    }

    std::string place_drive(char letter, const std::string& name, bool other) {
        std::string dir = (other ? elsewhere : base) + "/" + name;
        mkdir(dir.c_str(), 0755);
        // Drives are numbered from A: as 0, so 'D' gives 3 and 'E' gives 4.
        EXPECT_TRUE(pc::drive_map_set(letter - 'A', dir));
        return dir;
    }

    // Replaces the content of an existing file, which EveryWayACopyEnds uses to put old.bin back.
    static void write_file(const std::string& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    // Only replace differs from case to case; verify comes from the parameter, so each case runs
    // with and without it.
    pc::DosCopyOptions options(bool replace) const {
        pc::DosCopyOptions o;
        o.replace = replace;
        o.verify = GetParam().verify;
        return o;
    }

    // The tree covers names and bytes of the whole source drive; time and mode are checked for
    // data.bin alone, against the values SetUp gave it.
    void expect_source_untouched() {
        EXPECT_EQ(tree_of(source_dir), source_before);
        Times data = times_of(source_dir + "/data.bin");
        EXPECT_EQ(data.mtime.tv_sec, 1600000000);
        EXPECT_EQ(data.mtime.tv_nsec, 123456789);
        EXPECT_EQ(data.mode, 0640u);
    }

    std::string elsewhere;
    std::string source_dir, destination_dir;
    Tree source_before, destination_before;
};

// One call of the copy engine and its outcome. An empty list of made entries means that the
// destination drive must stay exactly as it was, also where the result is DOS_OK.
struct CopyCase {
    const char* name;
    const char* from;
    const char* to;
    bool replace;
    int expected;
    // Entries of the destination drive that the copy made or changed, and the source file
    // whose bytes, permission bits and times each must have.
    std::vector<std::pair<std::string, std::string>> made;
};

TEST_P(CopyEngine, EveryWayACopyEnds) {
    // The host names in the last column show the naming rule. A new name is taken as typed, so
    // COPY.BIN and Copy.Bin keep their case; a replaced file keeps its own, so OLD.BIN writes
    // old.bin; and a copy into a directory takes the source's host name, so LONGNA~1.TXT arrives
    // as "Long Name Report.txt". "E:" alone means the current directory of that drive, here its
    // root.
    const CopyCase cases[] = {
        {"a new file",
         "D:\\DATA.BIN",
         "E:\\OUT\\COPY.BIN",
         false,
         pc::DOS_OK,
         {{"out/COPY.BIN", "data.bin"}}},
        {"a new name in another case",
         "d:data.bin",
         "e:\\out\\Copy.Bin",
         false,
         pc::DOS_OK,
         {{"out/Copy.Bin", "data.bin"}}},
        {"into a directory, by the source's long name",
         "D:\\LONGNA~1.TXT",
         "E:\\OUT",
         false,
         pc::DOS_OK,
         {{"out/Long Name Report.txt", "Long Name Report.txt"}}},
        {"into a path ending in a backslash",
         "D:\\LONGNA~1.TXT",
         "E:\\OUT\\",
         false,
         pc::DOS_OK,
         {{"out/Long Name Report.txt", "Long Name Report.txt"}}},
        {"into a drive's current directory",
         "D:\\DATA.BIN",
         "E:",
         false,
         pc::DOS_OK,
         {{"data.bin", "data.bin"}}},
        {"a read-only source stays read-only",
         "D:\\LOCKED.TXT",
         "E:\\OUT",
         false,
         pc::DOS_OK,
         {{"out/locked.txt", "locked.txt"}}},
        {"an existing file is kept",
         "D:\\DATA.BIN",
         "E:\\OUT\\OLD.BIN",
         false,
         pc::DOS_FILE_EXISTS,
         {}},
        {"an existing file replaced",
         "D:\\DATA.BIN",
         "E:\\OUT\\OLD.BIN",
         true,
         pc::DOS_OK,
         {{"out/old.bin", "data.bin"}}},
        {"a read-only destination is never replaced",
         "D:\\DATA.BIN",
         "E:\\OUT\\RO.BIN",
         true,
         pc::DOS_ACCESS_DENIED,
         {}},
        {"a directory of the source's name is never replaced",
         "D:\\DATA.BIN",
         "E:\\CLASH",
         true,
         pc::DOS_ACCESS_DENIED,
         {}},
        {"into a directory named through ..",
         "D:\\DATA.BIN",
         "E:\\CLASH\\..\\OUT",
         false,
         pc::DOS_OK,
         {{"out/data.bin", "data.bin"}}},
        {"onto itself", "D:\\DATA.BIN", "D:\\data.bin", true, pc::DOS_SAME_FILE, {}},
        {"onto itself, into its own directory",
         "D:\\DATA.BIN",
         "D:\\",
         true,
         pc::DOS_SAME_FILE,
         {}},
        {"a missing source", "D:\\NONE.BIN", "E:\\OUT", false, pc::DOS_FILE_NOT_FOUND, {}},
        {"a missing source directory",
         "D:\\NODIR\\DATA.BIN",
         "E:\\OUT",
         false,
         pc::DOS_PATH_NOT_FOUND,
         {}},
        {"a missing destination directory",
         "D:\\DATA.BIN",
         "E:\\NODIR\\DATA.BIN",
         false,
         pc::DOS_PATH_NOT_FOUND,
         {}},
        {"into a missing directory",
         "D:\\DATA.BIN",
         "E:\\NODIR\\",
         false,
         pc::DOS_PATH_NOT_FOUND,
         {}},
        {"into a file", "D:\\DATA.BIN", "E:\\OUT\\OLD.BIN\\", false, pc::DOS_PATH_NOT_FOUND, {}},
        {"a directory as source", "D:\\SUB", "E:\\OUT", false, pc::DOS_ACCESS_DENIED, {}},
        {"a wildcard source", "D:\\*.BIN", "E:\\OUT", false, pc::DOS_FILE_NOT_FOUND, {}},
        {"a name DOS cannot make",
         "D:\\DATA.BIN",
         "E:\\OUT\\A?.BIN",
         false,
         pc::DOS_PATH_NOT_FOUND,
         {}},
        {"an unmapped drive", "D:\\DATA.BIN", "Q:\\X.BIN", false, pc::DOS_INVALID_DRIVE, {}},
        {"to NUL, which keeps nothing", "D:\\DATA.BIN", "E:\\OUT\\NUL", false, pc::DOS_OK, {}},
        {"to another device", "D:\\DATA.BIN", "PRN", false, pc::DOS_ACCESS_DENIED, {}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pc::dos_copy_file(c.from, c.to, options(c.replace)), c.expected);
        // Starts from the untouched drive and lays the made entries over it. Comparing whole trees
        // then finds a wrong copy, a changed neighbour and a forgotten temporary alike.
        Tree expected = destination_before;
        for (const auto& [made, source] : c.made)
            expected[made] = read_file(source_dir + "/" + source);
        EXPECT_EQ(tree_of(destination_dir), expected);
        // The tree holds neither modes nor times, so these are compared with the source file
        // separately.
        for (const auto& [made, source] : c.made) {
            Times copy = times_of(destination_dir + "/" + made);
            Times original = times_of(source_dir + "/" + source);
            EXPECT_EQ(copy.mode, original.mode) << made;
            EXPECT_EQ(copy.mtime.tv_sec, original.mtime.tv_sec) << made;
            EXPECT_EQ(copy.mtime.tv_nsec, original.mtime.tv_nsec) << made;
        }
        expect_source_untouched();
        // Back to the start for the next case.
        for (const auto& [made, source] : c.made) {
            std::string path = destination_dir + "/" + made;
            chmod(path.c_str(), 0644);
            unlink(path.c_str());
        }
        // The case that replaces old.bin had it removed just above, so it is created again; after
        // the others this writes the same content.
        write_file(destination_dir + "/out/old.bin", "old");
        // Stops the test if the drive is not back to its start, because the next case would be
        // judged against a false record.
        ASSERT_EQ(tree_of(destination_dir), destination_before);
    }
}

TEST_P(CopyEngine, AWriteFailingHalfWayLeavesNoPartialFile) {
    std::string big(3 << 20, 'b');
    write_file(source_dir + "/big.bin", big);
    // big.bin is new on the source drive, so the record is taken again; otherwise
    // expect_source_untouched would fail on it.
    source_before = tree_of(source_dir);
    std::vector<uint64_t> reported;
    int result;
    {
        // The file has 3 MiB and the limit is 1 MiB, so the copy fails with part of its data
        // written. The inner block ends the limit's lifetime before the checks.
        FileSizeLimit limit(1 << 20);
        result = pc::dos_copy_file("D:\\BIG.BIN", "E:\\OUT\\BIG.BIN", options(false),
                                   [&](uint64_t done, uint64_t) { reported.push_back(done); });
    }
    EXPECT_EQ(result, pc::DOS_DISK_FULL);
    EXPECT_STREQ(pc::dos_error_text(result), "No space left on device");
    EXPECT_EQ(tree_of(destination_dir), destination_before) << "no partial file, no temporary";
    expect_source_untouched();
    // Progress may count only what was written, so no report goes beyond the 1 MiB limit. No
    // report at all passes too.
    for (uint64_t done : reported)
        EXPECT_LE(done, uint64_t{1} << 20);
}

TEST_P(CopyEngine, ProgressAfterEachChunk) {
    std::string big;
    // Each block of 4096 bytes is filled with the low byte of its number: the block at 4096 holds
    // 1, the one at 8192 holds 2. The pattern repeats after 256 blocks, which is 1 MiB.
    for (int i = 0; i < (17 << 20); i += 4096)
        big += std::string(4096, static_cast<char>(i >> 12));
    write_file(source_dir + "/big.bin", big);
    std::vector<std::pair<uint64_t, uint64_t>> reported;
    ASSERT_EQ(pc::dos_copy_file("D:\\BIG.BIN", "E:\\OUT", options(false),
                                [&](uint64_t done, uint64_t total) {
                                    reported.push_back({done, total});
                                }),
              pc::DOS_OK);
    EXPECT_EQ(read_file(destination_dir + "/out/big.bin"), big);
    // 17 MiB in chunks of at most 8 MiB takes three or more, such as 8 + 8 + 1.
    ASSERT_GE(reported.size(), 3u) << "chunks of at most 8 MiB";
    uint64_t before = 0;
    for (const auto& [done, total] : reported) {
        EXPECT_EQ(total, big.size());
        // Reports count bytes done so far, not the size of a chunk: the first is above 0, each is
        // larger than the one before, by 8 MiB at most, and the last equals the file's size.
        EXPECT_GT(done, before);
        EXPECT_LE(done - before, uint64_t{8} << 20);
        before = done;
    }
    EXPECT_EQ(before, big.size());
}

// With no bytes to copy the file must still be made. The tree shows it as a name with empty
// content, which differs from a missing name.
TEST_P(CopyEngine, AnEmptyFile) {
    write_file(source_dir + "/empty.txt", "");
    ASSERT_EQ(pc::dos_copy_file("D:\\EMPTY.TXT", "E:\\OUT", options(false)), pc::DOS_OK);
    Tree expected = destination_before;
    expected["out/empty.txt"] = "";
    EXPECT_EQ(tree_of(destination_dir), expected);
}

// At most one drive lies on the other file system, so these are copies within one file system and
// in both directions between two, each with and without verify.
INSTANTIATE_TEST_SUITE_P(Placings, CopyEngine,
                         ::testing::Values(Placing{"OneFileSystem", false, false, false},
                                           Placing{"OneFileSystemVerified", false, false, true},
                                           Placing{"ToAnother", false, true, false},
                                           Placing{"ToAnotherVerified", false, true, true},
                                           Placing{"FromAnother", true, false, false},
                                           Placing{"FromAnotherVerified", true, false, true}),
                         [](const ::testing::TestParamInfo<Placing>& info) {
                             // Ends the test's name, as in
                             // Placings/CopyEngine.AnEmptyFile/ToAnother.
                             return std::string(info.param.name);
                         });

class CopyTest : public DosHostTest {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        map('D', "d");
        make_file("d/data.txt", "data");
    }
};

// Two names for one inode, so comparing paths cannot tell that they are the same file. Writing to
// one would overwrite the bytes being read through the other.
TEST_F(CopyTest, AHardLinkOfTheSourceIsTheSourceItself) {
    ASSERT_EQ(link(host("d/data.txt").c_str(), host("d/linked.txt").c_str()), 0);
    EXPECT_EQ(pc::dos_copy_file("D:\\DATA.TXT", "D:\\LINKED.TXT", {true, false}),
              pc::DOS_SAME_FILE);
    EXPECT_STREQ(pc::dos_error_text(pc::DOS_SAME_FILE), "File cannot be copied onto itself");
    EXPECT_EQ(read_host("d/linked.txt"), "data");
}

TEST_F(CopyTest, ADirectoryThatCannotBeWrittenGetsNothing) {
    // Permission bits do not stop the superuser, so the copy would succeed and the test would say
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any directory";
    make_dir("d/closed");
    ASSERT_EQ(chmod(host("d/closed").c_str(), 0555), 0);
    EXPECT_EQ(pc::dos_copy_file("D:\\DATA.TXT", "D:\\CLOSED"), pc::DOS_ACCESS_DENIED);
    ASSERT_EQ(chmod(host("d/closed").c_str(), 0755), 0);
    EXPECT_TRUE(tree_of(host("d/closed")).empty());
    EXPECT_EQ(read_host("d/data.txt"), "data");
}

// A drive whose directories lie on two host file systems: a rename between them copies the
// file with verify, and only then removes the original.
class MoveTest : public DosHostTest {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        elsewhere = other_file_system_dir(base);
        if (elsewhere.empty()) GTEST_SKIP() << "no second host file system at /dev/shm";
        // With the host's root as the drive, "Z:" followed by an absolute host path names any
        // file, on either file system.
        ASSERT_TRUE(pc::drive_map_set(25, "/"));  // Z: holds both
        make_dir("d");
        make_file("d/move.txt", std::string(3 << 20, 'm'));
    }
    void TearDown() override {
        if (!elsewhere.empty()) remove_tree(elsewhere);
        DosHostTest::TearDown();
    }
    std::string elsewhere;
};

TEST_F(MoveTest, AFailedCopyLeavesTheOriginalAndNoCopy) {
    int result;
    {
        // The 3 MiB file meets a limit of 1 MiB, so the copy inside the rename fails part way, and
        // the original must still be whole.
        FileSizeLimit limit(1 << 20);
        result = pc::dos_rename(("Z:" + host("d/move.txt")).c_str(),
                                ("Z:" + elsewhere + "/moved.txt").c_str());
    }
    EXPECT_EQ(result, pc::DOS_DISK_FULL);
    EXPECT_EQ(read_host("d/move.txt"), std::string(3 << 20, 'm'));
    EXPECT_TRUE(tree_of(elsewhere).empty()) << "no partial file, no temporary";
}

TEST_F(MoveTest, AnExistingNameIsNeverReplaced) {
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the rename starts.
    std::ofstream(elsewhere + "/moved.txt") << "there";
    // The name is given in capitals while the host file is in small letters, so a lookup by the
    // exact host name would miss it. A rename reports DOS_ACCESS_DENIED here, where dos_copy_file
    // gives DOS_FILE_EXISTS.
    EXPECT_EQ(pc::dos_rename(("Z:" + host("d/move.txt")).c_str(),
                             ("Z:" + elsewhere + "/MOVED.TXT").c_str()),
              pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(tree_of(elsewhere), (Tree{{"moved.txt", "there"}}));
    EXPECT_TRUE(host_exists("d/move.txt"));
}

}  // namespace
}  // namespace dos_test
