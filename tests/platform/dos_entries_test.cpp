// Attributes, delete, rename and move, make and remove directory.
#include <sys/stat.h>
#include <sys/time.h>

#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

// Checks the calls that change directory entries, by return code and by what the host then holds.
// Each test starts from the same small tree on D:, made in SetUp: a plain file, a write-protected
// file, an empty directory and a directory with a file inside. Most tests run a table of refused
// calls and then confirm on the host that nothing moved, so a refusal must be free of side
// effects. Entries are named in DOS form in the calls and by their exact host names in the checks,
// which makes letter case matter only in the latter.
class EntryTest : public DosHostTest {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        map('D', "d");
        make_file("d/plain.txt", "plain");
        make_file("d/locked.txt", "locked");
        // Mode 0444 has no write bit, which the DOS side reports as the read-only attribute.
        ASSERT_EQ(chmod(host("d/locked.txt").c_str(), 0444), 0);
        make_dir("d/sub");
        make_dir("d/full");
        make_file("d/full/inner.txt", "inner");
    }
};

TEST_F(EntryTest, LockedFileCannotBeDeletedOrRenamed) {
    // The host would allow this, since removing a file depends on the directory's permissions and
    // not on the file's. The refusal comes from the DOS rules.
    EXPECT_EQ(pc::dos_delete("D:\\LOCKED.TXT"), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_rename("D:\\LOCKED.TXT", "D:\\OTHER.TXT"), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_rename("D:\\LOCKED.TXT", "D:\\SUB\\LOCKED.TXT"), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(read_host("d/locked.txt"), "locked");
    EXPECT_FALSE(host_exists("d/OTHER.TXT"));
    // Attributes of 0 clear read-only, after which the same delete succeeds.
    ASSERT_EQ(pc::dos_set_attributes("D:\\LOCKED.TXT", 0), pc::DOS_OK);
    EXPECT_EQ(pc::dos_delete("D:\\LOCKED.TXT"), pc::DOS_OK);
    EXPECT_FALSE(host_exists("d/locked.txt"));
}

TEST_F(EntryTest, DeleteFailures) {
    struct DeleteCase {
        const char* path;
        int expected;
    };
    // "*.TXT" would match two files here, but delete expands no wildcards and reports the pattern
    // as a file not found. Directories and the root are denied, not missing.
    const DeleteCase cases[] = {
        {"D:\\MISSING.TXT", pc::DOS_FILE_NOT_FOUND},
        {"D:\\NODIR\\PLAIN.TXT", pc::DOS_PATH_NOT_FOUND},
        {"D:\\SUB", pc::DOS_ACCESS_DENIED},
        {"D:\\", pc::DOS_ACCESS_DENIED},
        {"D:\\*.TXT", pc::DOS_FILE_NOT_FOUND},
    };
    for (const DeleteCase& c : cases)
        EXPECT_EQ(pc::dos_delete(c.path), c.expected) << c.path;
    EXPECT_TRUE(host_exists("d/plain.txt"));
    EXPECT_TRUE(host_exists("d/sub"));
    // A path without a backslash, in mixed case, still finds plain.txt in the root, which is the
    // current directory of D:.
    EXPECT_EQ(pc::dos_delete("d:plain.TXT"), pc::DOS_OK);
    EXPECT_FALSE(host_exists("d/plain.txt"));
}

TEST_F(EntryTest, RenameAcrossDrivesIsRefused) {
    map('E', "e");
    EXPECT_EQ(pc::dos_rename("D:\\PLAIN.TXT", "E:\\PLAIN.TXT"), pc::DOS_NOT_SAME_DEVICE);
    // Both letters on one host directory are still two drives.
    map('F', "d");
    EXPECT_EQ(pc::dos_rename("D:\\PLAIN.TXT", "F:\\MOVED.TXT"), pc::DOS_NOT_SAME_DEVICE);
    // Neither refusal may have moved the file, although the second target lies in the same host
    // directory and the host could have renamed it.
    EXPECT_TRUE(host_exists("d/plain.txt"));
    EXPECT_FALSE(host_exists("e/PLAIN.TXT"));
}

TEST_F(EntryTest, RenameAndMoveWithinADrive) {
    ASSERT_EQ(pc::dos_rename("D:\\PLAIN.TXT", "D:\\SUB\\Moved.txt"), pc::DOS_OK);
    // A new name is stored in the letter case it was given, here Moved.txt.
    EXPECT_EQ(read_host("d/sub/Moved.txt"), "plain");
    EXPECT_FALSE(host_exists("d/plain.txt"));
    ASSERT_EQ(pc::dos_set_current_directory("D:\\SUB"), pc::DOS_OK);
    // Both paths are relative to SUB, and the source matches Moved.txt in spite of its case.
    ASSERT_EQ(pc::dos_rename("MOVED.TXT", "..\\BACK.TXT"), pc::DOS_OK);
    EXPECT_EQ(read_host("d/BACK.TXT"), "plain");
    ASSERT_EQ(pc::dos_set_current_directory("D:\\"), pc::DOS_OK);
    // A directory is moved with everything in it, under the new name as typed.
    ASSERT_EQ(pc::dos_rename("D:\\FULL", "D:\\SUB\\NESTED"), pc::DOS_OK);
    EXPECT_EQ(read_host("d/sub/NESTED/inner.txt"), "inner");
    // A change of letter case only.
    ASSERT_EQ(pc::dos_rename("D:\\BACK.TXT", "D:\\back.txt"), pc::DOS_OK);
    EXPECT_EQ(read_host("d/back.txt"), "plain");
    // On a host that tells letter case apart, the old spelling has to be gone: the existing
    // back.txt must not be mistaken for another entry that blocks the rename.
    EXPECT_FALSE(host_exists("d/BACK.TXT"));
}

TEST_F(EntryTest, RenameFailures) {
    make_file("d/Long Name.txt", "long");
    struct RenameCase {
        const char* from;
        const char* to;
        int expected;
    };
    // An existing target is never overwritten, whether it is a file, a directory or a file named
    // by its alias: LONGNA~1.TXT stands for Long Name.txt. A missing directory on either side and
    // a wildcard in the new name give path not found.
    const RenameCase cases[] = {
        {"D:\\MISSING.TXT", "D:\\NEW.TXT", pc::DOS_FILE_NOT_FOUND},
        {"D:\\NODIR\\X.TXT", "D:\\NEW.TXT", pc::DOS_PATH_NOT_FOUND},
        {"D:\\PLAIN.TXT", "D:\\NODIR\\NEW.TXT", pc::DOS_PATH_NOT_FOUND},
        {"D:\\PLAIN.TXT", "D:\\LOCKED.TXT", pc::DOS_ACCESS_DENIED},
        {"D:\\PLAIN.TXT", "D:\\SUB", pc::DOS_ACCESS_DENIED},
        {"D:\\PLAIN.TXT", "D:\\LONGNA~1.TXT", pc::DOS_ACCESS_DENIED},
        {"D:\\PLAIN.TXT", "D:\\A?.TXT", pc::DOS_PATH_NOT_FOUND},
        {"D:\\SUB", "D:\\SUB\\INSIDE", pc::DOS_ACCESS_DENIED},
        {"D:\\", "D:\\ROOT", pc::DOS_ACCESS_DENIED},
        {"G:\\PLAIN.TXT", "D:\\NEW.TXT", pc::DOS_INVALID_DRIVE},
    };
    for (const RenameCase& c : cases)
        EXPECT_EQ(pc::dos_rename(c.from, c.to), c.expected) << c.from << " -> " << c.to;
    EXPECT_EQ(read_host("d/plain.txt"), "plain");
    EXPECT_EQ(read_host("d/Long Name.txt"), "long");
    EXPECT_TRUE(host_exists("d/sub"));
    // Renaming a file to its own alias changes nothing.
    EXPECT_EQ(pc::dos_rename("D:\\LONGNA~1.TXT", "D:\\longna~1.txt"), pc::DOS_OK);
    // The host name must survive: taking the new name literally would have turned Long Name.txt
    // into longna~1.txt.
    EXPECT_EQ(read_host("d/Long Name.txt"), "long");
}

// Into an existing directory the entry keeps its host name, never its alias, and never takes
// another entry's place.
TEST_F(EntryTest, MoveIntoADirectoryKeepsTheHostName) {
    make_file("d/Long Name.txt", "long");
    // This file takes the name that plain.txt would need in SUB, for the first refusal in the
    // table below.
    make_file("d/sub/plain.txt", "other");
    ASSERT_EQ(pc::dos_move_into("D:\\LONGNA~1.TXT", "D:\\FULL"), pc::DOS_OK);
    // The source was named by its alias, yet the file arrives under its full host name.
    EXPECT_EQ(read_host("d/full/Long Name.txt"), "long");
    EXPECT_FALSE(host_exists("d/Long Name.txt"));
    ASSERT_EQ(pc::dos_set_current_directory("D:\\FULL"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_move_into("LONGNA~1.TXT", "..\\"), pc::DOS_OK) << "a trailing backslash";
    EXPECT_EQ(read_host("d/Long Name.txt"), "long");
    // The shell steps out of FULL before moving it, since a current directory cannot be renamed.
    ASSERT_EQ(pc::dos_set_current_directory("D:\\"), pc::DOS_OK);
    ASSERT_EQ(pc::dos_move_into("D:\\FULL", "D:\\SUB"), pc::DOS_OK) << "a directory";
    // The directory was typed as FULL but keeps its host spelling, full.
    EXPECT_EQ(read_host("d/sub/full/inner.txt"), "inner");

    struct MoveCase {
        const char* from;
        const char* directory;
        int expected;
    };
    map('E', "e");
    // The rows build on the moves above: full now lies inside sub, and Long Name.txt is back in
    // the root.
    const MoveCase cases[] = {
        {"D:\\PLAIN.TXT", "D:\\SUB", pc::DOS_ACCESS_DENIED},  // sub/plain.txt is taken
        {"D:\\PLAIN.TXT", "D:\\", pc::DOS_ACCESS_DENIED},     // already there
        {"D:\\LOCKED.TXT", "D:\\SUB\\FULL", pc::DOS_ACCESS_DENIED},
        {"D:\\PLAIN.TXT", "D:\\NODIR", pc::DOS_PATH_NOT_FOUND},
        {"D:\\PLAIN.TXT", "D:\\LONGNA~1.TXT", pc::DOS_PATH_NOT_FOUND},  // a file
        {"D:\\PLAIN.TXT", "E:\\", pc::DOS_NOT_SAME_DEVICE},
        {"D:\\SUB", "D:\\SUB\\FULL", pc::DOS_ACCESS_DENIED},  // into itself
        {"D:\\MISSING.TXT", "D:\\SUB", pc::DOS_FILE_NOT_FOUND},
        {"D:\\", "D:\\SUB", pc::DOS_ACCESS_DENIED},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(pc::dos_move_into(c.from, c.directory), c.expected)
            << c.from << " into " << c.directory;
    EXPECT_EQ(read_host("d/plain.txt"), "plain");
    EXPECT_EQ(read_host("d/sub/plain.txt"), "other");
    EXPECT_EQ(read_host("d/locked.txt"), "locked");
    EXPECT_TRUE(host_exists("d/sub/full/inner.txt"));
}

TEST_F(EntryTest, MoveBetweenHostFileSystemsOfOneDrive) {
    // This must be a writable array, because mkdtemp replaces the X characters in place.
    char other[] = "/dev/shm/ovdos.XXXXXX";
    if (mkdtemp(other) == nullptr) GTEST_SKIP() << "no second file system at /dev/shm";
    struct stat here, there;
    ASSERT_EQ(stat(base.c_str(), &here), 0);
    ASSERT_EQ(stat(other, &there), 0);
    // Equal device numbers mean one file system, where a plain host rename would do and the copy
    // would go untested. The new directory is removed first, since the skip leaves the test.
    if (here.st_dev == there.st_dev) {
        rmdir(other);
        GTEST_SKIP() << "/dev/shm is on the same file system";
    }
    // A rename must stay on one letter, so Z: is rooted at "/", above both file systems.
    ASSERT_TRUE(pc::drive_map_set(25, "/"));  // Z: holds both
    make_file("d/move.txt", "moving");
    // An unusual mode and an old time are set so that the checks can tell a copy that carries them
    // over from a newly made file.
    ASSERT_EQ(chmod(host("d/move.txt").c_str(), 0640), 0);
    struct timeval times[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(utimes(host("d/move.txt").c_str(), times), 0);
    std::string moved = std::string(other) + "/Moved.txt";
    // The host cannot rename across file systems, so the content has to be copied and the source
    // removed.
    EXPECT_EQ(pc::dos_rename(("Z:" + host("d/move.txt")).c_str(), ("Z:" + moved).c_str()),
              pc::DOS_OK);
    EXPECT_FALSE(host_exists("d/move.txt"));
    struct stat st;
    ASSERT_EQ(stat(moved.c_str(), &st), 0);
    // The mask drops the file type bits and leaves only the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtime, 1600000000);
    std::ifstream in(moved);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "moving");
    // A directory is not copied: the host cannot move it in one step.
    EXPECT_EQ(pc::dos_rename(("Z:" + host("d/full")).c_str(),
                             ("Z:" + std::string(other) + "/full").c_str()),
              pc::DOS_NOT_SAME_DEVICE);
    // After the refusal the directory is still whole at its old place.
    EXPECT_TRUE(host_exists("d/full/inner.txt"));
    // This directory lies outside the temporary tree and has to be removed here, the file first,
    // because rmdir takes only empty directories.
    unlink(moved.c_str());
    rmdir(other);
}

TEST_F(EntryTest, CurrentDirectoryCannotBeRemovedOrRenamed) {
    ASSERT_EQ(pc::dos_set_current_directory("D:\\FULL"), pc::DOS_OK);
    EXPECT_EQ(pc::dos_rename("D:\\FULL", "D:\\OTHER"), pc::DOS_ACCESS_DENIED);
    // Emptying the directory leaves its being current as the only reason to refuse the removal
    // that follows.
    ASSERT_EQ(pc::dos_delete("D:\\FULL\\INNER.TXT"), pc::DOS_OK);
    EXPECT_EQ(pc::dos_remove_directory("D:\\FULL"), pc::DOS_CURRENT_DIRECTORY);
    EXPECT_TRUE(host_exists("d/full"));
    ASSERT_EQ(pc::dos_set_current_directory(".."), pc::DOS_OK);
    // The same call succeeds once the shell has stepped out.
    EXPECT_EQ(pc::dos_remove_directory("D:\\FULL"), pc::DOS_OK);
    EXPECT_FALSE(host_exists("d/full"));
}

TEST_F(EntryTest, MakeAndRemoveDirectory) {
    ASSERT_EQ(pc::dos_make_directory("D:\\SUB\\NEW"), pc::DOS_OK);
    EXPECT_TRUE(host_exists("d/sub/NEW"));
    struct DirCase {
        int (*call)(const char*);
        const char* path;
        int expected;
    };
    // Making something that exists is denied whatever its kind or letter case, while removing a
    // file or a missing name gives path not found. NEW has to stay in SUB through the whole table,
    // for the second row and the last.
    const DirCase cases[] = {
        {pc::dos_make_directory, "D:\\SUB", pc::DOS_ACCESS_DENIED},
        {pc::dos_make_directory, "D:\\sub\\new", pc::DOS_ACCESS_DENIED},
        {pc::dos_make_directory, "D:\\PLAIN.TXT", pc::DOS_ACCESS_DENIED},
        {pc::dos_make_directory, "D:\\NODIR\\NEW", pc::DOS_PATH_NOT_FOUND},
        {pc::dos_make_directory, "D:\\BAD*", pc::DOS_PATH_NOT_FOUND},
        {pc::dos_make_directory, "D:\\", pc::DOS_ACCESS_DENIED},
        {pc::dos_remove_directory, "D:\\FULL", pc::DOS_ACCESS_DENIED},
        {pc::dos_remove_directory, "D:\\PLAIN.TXT", pc::DOS_PATH_NOT_FOUND},
        {pc::dos_remove_directory, "D:\\MISSING", pc::DOS_PATH_NOT_FOUND},
        {pc::dos_remove_directory, "D:\\", pc::DOS_ACCESS_DENIED},
        {pc::dos_remove_directory, "D:\\SUB", pc::DOS_ACCESS_DENIED},  // holds NEW
    };
    for (const DirCase& c : cases)
        EXPECT_EQ(c.call(c.path), c.expected) << c.path;
    EXPECT_TRUE(host_exists("d/full/inner.txt"));
    // The inner directory goes first, as only an empty directory can be removed.
    EXPECT_EQ(pc::dos_remove_directory("D:\\SUB\\NEW"), pc::DOS_OK);
    EXPECT_EQ(pc::dos_remove_directory("D:\\SUB"), pc::DOS_OK);
    EXPECT_FALSE(host_exists("d/sub"));
}

TEST_F(EntryTest, LockAndUnlockMapToTheWriteBits) {
    // Mode 0666 lets the test see which write bits are cleared and which of them come back.
    ASSERT_EQ(chmod(host("d/plain.txt").c_str(), 0666), 0);
    ASSERT_EQ(pc::dos_set_attributes("D:\\PLAIN.TXT", pc::ATTR_READ_ONLY), pc::DOS_OK);
    // Setting read-only clears all three write bits: 0666 becomes 0444.
    EXPECT_EQ(host_mode("d/plain.txt"), 0444u);
    uint8_t attributes = 0;
    ASSERT_EQ(pc::dos_get_attributes("D:\\PLAIN.TXT", attributes), pc::DOS_OK);
    EXPECT_EQ(attributes, pc::ATTR_READ_ONLY);
    ASSERT_EQ(pc::dos_set_attributes("D:\\PLAIN.TXT", pc::ATTR_ARCHIVE), pc::DOS_OK);
    // Clearing read-only gives back the owner's write bit alone, so 0444 becomes 0644 and not the
    // earlier 0666.
    EXPECT_EQ(host_mode("d/plain.txt"), 0644u);
    ASSERT_EQ(pc::dos_get_attributes("D:\\PLAIN.TXT", attributes), pc::DOS_OK);
    // The archive bit is accepted when set but is not stored: reading the attributes back gives 0.
    EXPECT_EQ(attributes, 0);

    EXPECT_EQ(pc::dos_set_attributes("D:\\PLAIN.TXT", pc::ATTR_DIRECTORY), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_set_attributes("D:\\PLAIN.TXT", pc::ATTR_VOLUME), pc::DOS_ACCESS_DENIED);
    EXPECT_EQ(pc::dos_set_attributes("D:\\MISSING", 0), pc::DOS_FILE_NOT_FOUND);
    // The refused calls must leave the host mode as it was.
    EXPECT_EQ(host_mode("d/plain.txt"), 0644u);
}

TEST_F(EntryTest, AttributesFollowTheKindOfHostEntry) {
    // A leading dot marks a host file as hidden. Its alias drops the dot and is numbered,
    // CONFIG~1.
    make_file("d/.config", "c");
    ASSERT_EQ(mkfifo(host("d/pipe").c_str(), 0644), 0);
    // Without write bits a directory reports read-only together with the directory attribute.
    ASSERT_EQ(chmod(host("d/sub").c_str(), 0555), 0);
    struct AttributeCase {
        const char* path;
        uint8_t expected;
    };
    const AttributeCase cases[] = {
        {"D:\\PLAIN.TXT", 0},
        {"D:\\LOCKED.TXT", pc::ATTR_READ_ONLY},
        {"D:\\CONFIG~1", pc::ATTR_HIDDEN},
        {"D:\\PIPE", pc::ATTR_SYSTEM},
        {"D:\\FULL", pc::ATTR_DIRECTORY},
        {"D:\\SUB", pc::ATTR_DIRECTORY | pc::ATTR_READ_ONLY},
    };
    for (const AttributeCase& c : cases) {
        // The starting value is none of the expected ones, so a call that returned success without
        // writing a result would be noticed, even where 0 is expected.
        uint8_t attributes = 0xEE;
        ASSERT_EQ(pc::dos_get_attributes(c.path, attributes), pc::DOS_OK) << c.path;
        EXPECT_EQ(attributes, c.expected) << c.path;
    }
    uint8_t attributes;
    EXPECT_EQ(pc::dos_get_attributes("D:\\MISSING", attributes), pc::DOS_FILE_NOT_FOUND);
    EXPECT_EQ(pc::dos_get_attributes("D:\\NODIR\\X", attributes), pc::DOS_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace dos_test
