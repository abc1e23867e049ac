// A directory read once for many names: each name finds the entry a path lookup finds, the
// entries carry what a walk needs, and nothing leads out of the drive.
#include <linux/magic.h>

#include "tests/platform/dos_host_support.h"

namespace dos_test {
namespace {

// Stands in for the query of a file system's type: a path with "/pseudo" anywhere in it is
// reported as sysfs, so a plain directory can play one without a mount. For other paths it returns
// false and leaves type alone.
bool sysfs_below_pseudo(const std::string& host_path, uint32_t& type) {
    if (host_path.find("/pseudo") == std::string::npos) return false;
    type = SYSFS_MAGIC;
    return true;
}

// Builds a D: drive with one entry for each kind a directory read has to tell apart: long and
// short names, a device name, a subdirectory, a pseudo file system, a pipe, and links that stay
// inside the drive or lead out of it.
class DosDirectoryTest : public DosHostTest {
  protected:
    void SetUp() override {
        DosHostTest::SetUp();
        map('D', "d");
        make_file("d/Long File Name.txt", "long");
        make_file("d/readme.txt", "readme");
        make_file("d/nul", "a file DOS calls NUL~1");
        make_dir("d/sub");
        make_file("d/sub/inner.txt");
        make_dir("d/pseudo");
        make_dir("outside");
        make_file("outside/secret.txt");
        // Link targets are relative to the link's own directory: d/away leads to the directory
        // beside d and so out of the drive, while d/near leads to d/sub.
        ASSERT_EQ(symlink("../outside", host("d/away").c_str()), 0);
        ASSERT_EQ(symlink("sub", host("d/near").c_str()), 0);
        ASSERT_EQ(mkfifo(host("d/pipe").c_str(), 0600), 0);
        pc::set_file_system_type_source(sysfs_below_pseudo);
    }
    void TearDown() override {
        // The source is set for the whole process, so it is taken back before another test runs.
        pc::set_file_system_type_source(nullptr);
        DosHostTest::TearDown();
    }
};

TEST_F(DosDirectoryTest, NamesFindTheEntriesAPathLookupFinds) {
    pc::DosDirectory d;
    ASSERT_EQ(d.read("D:\\"), pc::DOS_OK);
    EXPECT_EQ(d.host_path(), host("d"));
    struct Lookup {
        const char* name;
        const char* host_name;  // nullptr: nothing found
    };
    // Case does not matter and a trailing dot is dropped. "nul" finds nothing because it names the
    // device, though a host file has that name; its alias NUL~1 reaches it. A wildcard, the link
    // out of the drive and an empty name find nothing either.
    const Lookup lookups[] = {
        {"LONGFI~1.TXT", "Long File Name.txt"},
        {"longfi~1.txt", "Long File Name.txt"},
        {"Long File Name.txt", "Long File Name.txt"},
        {"LONG FILE NAME.TXT", "Long File Name.txt"},
        {"README.TXT", "readme.txt"},
        {"readme.txt.", "readme.txt"},
        {"NUL~1", "nul"},
        {"nul", nullptr},
        {"*.TXT", nullptr},
        {"AWAY", nullptr},
        {"NEAR", "near"},
        {"", nullptr},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        const pc::DosDirectoryEntry* entry = d.find(l.name);
        ASSERT_EQ(entry != nullptr, l.host_name != nullptr);
        if (entry == nullptr) continue;
        EXPECT_EQ(entry->host_name, l.host_name);
        // The same as resolving the path on its own.
        std::string host_path;
        // Ties the two ways together: a name found in the listing must lead to the same host file
        // when the full path is resolved.
        ASSERT_EQ(pc::dos_host_path(("D:\\" + std::string(l.name)).c_str(), host_path), pc::DOS_OK);
        EXPECT_EQ(host_path, host("d/" + entry->host_name));
    }
}

TEST_F(DosDirectoryTest, EntriesCarryWhatAWalkNeeds) {
    pc::DosDirectory d;
    ASSERT_EQ(d.read("d:"), pc::DOS_OK);
    // Host and DOS name are joined so that one comparison covers order, aliases and missing
    // entries. Capitals sort before small letters, so "Long File Name.txt" comes first.
    std::vector<std::string> names;
    for (const pc::DosDirectoryEntry& e : d.entries())
        names.push_back(e.host_name + "=" + e.dos_name);
    // In the order of the host names; the link out of the drive is not there.
    EXPECT_EQ(names, (std::vector<std::string>{"Long File Name.txt=LONGFI~1.TXT", "near=NEAR",
                                               "nul=NUL~1", "pipe=PIPE", "pseudo=PSEUDO",
                                               "readme.txt=README.TXT", "sub=SUB"}));
    const pc::DosDirectoryEntry* near = d.find("NEAR");
    const pc::DosDirectoryEntry* sub = d.find("SUB");
    ASSERT_TRUE(near && sub);
    EXPECT_TRUE(near->link);
    EXPECT_FALSE(sub->link);
    EXPECT_EQ(near->kind, pc::DosEntryKind::DIRECTORY);
    // Device and inode are those of the link's target, so a walk can see that NEAR and SUB are one
    // directory.
    EXPECT_EQ(near->device, sub->device);
    EXPECT_EQ(near->inode, sub->inode);
    EXPECT_EQ(d.find("PIPE")->kind, pc::DosEntryKind::OTHER);
    EXPECT_EQ(d.find("README.TXT")->kind, pc::DosEntryKind::FILE);
    EXPECT_TRUE(d.find("PSEUDO")->pseudo);
    EXPECT_FALSE(sub->pseudo);

    pc::DosDirectory inner;
    ASSERT_EQ(d.read_subdirectory(*near, inner), pc::DOS_OK);
    // The path keeps the link's name instead of the resolved d/sub.
    EXPECT_EQ(inner.host_path(), host("d/near"));
    ASSERT_EQ(inner.entries().size(), 1u);
    EXPECT_EQ(inner.entries()[0].dos_name, "INNER.TXT");
    EXPECT_EQ(d.read_subdirectory(*d.find("README.TXT"), inner), pc::DOS_PATH_NOT_FOUND);
}

TEST_F(DosDirectoryTest, ASubdirectoryThatNowLeadsOutIsNotRead) {
    pc::DosDirectory d;
    ASSERT_EQ(d.read("D:\\"), pc::DOS_OK);
    // A copy from the listing made before the change below. After it the same name is a link that
    // leads out of the drive, so the check has to happen when the subdirectory is read, not when
    // it was listed.
    pc::DosDirectoryEntry sub = *d.find("SUB");
    ASSERT_EQ(rename(host("d/sub").c_str(), host("d/old").c_str()), 0);
    ASSERT_EQ(symlink("../outside", host("d/sub").c_str()), 0);
    pc::DosDirectory into;
    EXPECT_EQ(d.read_subdirectory(sub, into), pc::DOS_PATH_NOT_FOUND);
    // The directory outside holds a file, so an empty list shows that nothing of it came through.
    EXPECT_TRUE(into.entries().empty());
}

TEST_F(DosDirectoryTest, WhatIsNoReadableDirectoryGivesTheDosError) {
    pc::DosDirectory d;
    EXPECT_EQ(d.read("D:\\README.TXT"), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(d.read("D:\\NOSUCH"), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(d.read("D:\\AWAY"), pc::DOS_PATH_NOT_FOUND);
    EXPECT_EQ(d.read("Q:\\"), pc::DOS_INVALID_DRIVE);
    // The file exists on the drive, but none of the reads succeeded, so there is no listing to
    // find it in.
    EXPECT_EQ(d.find("README.TXT"), nullptr);
}

}  // namespace
}  // namespace dos_test
