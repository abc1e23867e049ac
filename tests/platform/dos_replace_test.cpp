// Replacing a whole file: the new content under the old name in one step, the old file's
// permissions kept, a link's file replaced and the link kept, and what is no file refused.
#include "tests/platform/dos_host_support.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>

namespace dos_test {
namespace {

// Replaces files through pc::dos_replace_file on a host directory mapped as drive D: and judges
// the outcome from the host side. Each test prepares host files, calls replace() with a DOS path,
// then compares the returned code, the bytes and the directory's list of names, where a leftover
// working file would show. The last test also installs a step hook that makes a chosen step fail.
// That hook is state inside pc, not in the fixture, so TearDown removes it before the base class
// cleans up.
class ReplaceTest : public DosHostTest {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        map('D', "d");
    }
    void TearDown() override {
        pc::set_replace_step_hook(nullptr);
        DosHostTest::TearDown();
    }
    int replace(const char* path, const std::string& text) {
        return pc::dos_replace_file(path, text.data(), static_cast<uint32_t>(text.size()));
    }
    // Sorted because readdir promises no order; the order is by byte, so "CONF.INI" comes before
    // "settings of mine.ini". A directory that cannot be opened gives an empty list.
    std::vector<std::string> listing(const std::string& relative) const {
        std::vector<std::string> names;
        DIR* dir = opendir(host(relative).c_str());
        while (const dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        if (dir != nullptr) closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReplaceTest, TheNewContentTakesTheOldOnesPlaceWithItsPermissions) {
    EXPECT_EQ(replace("D:\\CONF.INI", "first"), pc::DOS_OK);
    EXPECT_EQ(read_host("d/CONF.INI"), "first");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so kept permissions
    // can be told from fresh ones.
    ASSERT_EQ(chmod(host("d/CONF.INI").c_str(), 0640), 0);
    EXPECT_EQ(replace("d:\\conf.ini", "second, longer"), pc::DOS_OK);
    EXPECT_EQ(read_host("d/CONF.INI"), "second, longer");
    EXPECT_EQ(host_mode("d/CONF.INI"), 0640u);
    // Zero bytes are valid content: the file is emptied, and the listing at the end shows that it
    // still exists.
    EXPECT_EQ(replace("D:\\CONF.INI", ""), pc::DOS_OK);
    EXPECT_EQ(read_host("d/CONF.INI"), "");
    // A long host name is found by its short name and keeps its own.
    make_file("d/settings of mine.ini", "old");
    EXPECT_EQ(replace("D:\\SETTIN~1.INI", "new"), pc::DOS_OK);
    EXPECT_EQ(read_host("d/settings of mine.ini"), "new");
    EXPECT_EQ(listing("d"), (std::vector<std::string>{"CONF.INI", "settings of mine.ini"}));
}

TEST_F(ReplaceTest, ALinkInsideTheDriveHasItsFileReplaced) {
    make_dir("d/real");
    make_file("d/real/conf.ini", "old");
    ASSERT_EQ(symlink("real/conf.ini", host("d/CONF.INI").c_str()), 0);
    EXPECT_EQ(replace("D:\\CONF.INI", "new"), pc::DOS_OK);
    EXPECT_EQ(read_host("d/real/conf.ini"), "new");
    // readlink writes no terminator; the zero-filled buffer and the limit of 63 bytes leave one
    // after the target.
    char target[64] = "";
    ASSERT_GT(readlink(host("d/CONF.INI").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "real/conf.ini");
    EXPECT_EQ(listing("d/real"), std::vector<std::string>{"conf.ini"});
}

TEST_F(ReplaceTest, WhatIsNoFileIsNotReplaced) {
    make_dir("d/DIR.INI");
    make_file("d/DIR.INI/inside", "kept");
    make_file("d/LOCKED.INI", "locked");
    // A host rename needs write permission on the directory, not on the file it replaces, so this
    // mode alone would not stop one; the refusal is expected all the same.
    ASSERT_EQ(chmod(host("d/LOCKED.INI").c_str(), 0444), 0);
    make_file("outside.ini", "outside");
    ASSERT_EQ(symlink(host("outside.ini").c_str(), host("d/OUT.INI").c_str()), 0);
    struct Refused {
        const char* path;
        int code;
    };
    const Refused cases[] = {
        {"D:\\DIR.INI", pc::DOS_ACCESS_DENIED},
        {"D:\\LOCKED.INI", pc::DOS_ACCESS_DENIED},
        {"D:\\OUT.INI", pc::DOS_ACCESS_DENIED},  // a link leading out of the drive
        {"D:\\NUL", pc::DOS_ACCESS_DENIED},
        {"D:\\", pc::DOS_ACCESS_DENIED},
        {"D:\\MISSING\\A.INI", pc::DOS_PATH_NOT_FOUND},
        {"Q:\\A.INI", pc::DOS_INVALID_DRIVE},
    };
    for (const Refused& c : cases)
        EXPECT_EQ(replace(c.path, "new"), c.code) << c.path;
    EXPECT_EQ(read_host("d/DIR.INI/inside"), "kept");
    EXPECT_EQ(read_host("d/LOCKED.INI"), "locked");
    EXPECT_EQ(read_host("outside.ini"), "outside");
    EXPECT_EQ(listing("d"), (std::vector<std::string>{"DIR.INI", "LOCKED.INI", "OUT.INI"}));
}

// The hook is given only the step, so the fault to inject reaches it through these two globals,
// set before each replace().
int failing_step = -1;
int failing_errno = 0;
int fail_step(pc::ReplaceStep step) {
    return step == failing_step ? failing_errno : pc::REPLACE_GO;
}

// The host's errors at each step come back as the DOS codes whose texts tell what failed.
TEST_F(ReplaceTest, HostErrorsOfTheStepsComeBackAsDosCodes) {
    struct StepCase {
        pc::ReplaceStep step;
        int error;
        int code;
    };
    const StepCase cases[] = {
        {pc::REPLACE_CREATE, ENOSPC, pc::DOS_DISK_FULL},  // no file entry left
        {pc::REPLACE_CREATE, EACCES, pc::DOS_ACCESS_DENIED},
        {pc::REPLACE_WRITE, ENOSPC, pc::DOS_DISK_FULL},
        {pc::REPLACE_WRITE, EDQUOT, pc::DOS_DISK_FULL},
        {pc::REPLACE_WRITE, EFBIG, pc::DOS_DISK_FULL},
        {pc::REPLACE_FLUSH, EIO, pc::DOS_GENERAL_FAILURE},
        {pc::REPLACE_CLOSE, ENOSPC, pc::DOS_DISK_FULL},
        {pc::REPLACE_RENAME, EROFS, pc::DOS_WRITE_PROTECTED},
    };
    make_file("d/CONF.INI", "old");
    pc::set_replace_step_hook(fail_step);
    // One file serves all cases because each failure must leave the old content and no second name
    // behind.
    for (const StepCase& c : cases) {
        failing_step = c.step;
        failing_errno = c.error;
        EXPECT_EQ(replace("D:\\CONF.INI", "new"), c.code) << c.step << " " << c.error;
        EXPECT_EQ(read_host("d/CONF.INI"), "old");
        EXPECT_EQ(listing("d"), std::vector<std::string>{"CONF.INI"});
    }
    EXPECT_STREQ(pc::dos_error_text(pc::DOS_DISK_FULL), "No space left on device");
}

}  // namespace
}  // namespace dos_test
