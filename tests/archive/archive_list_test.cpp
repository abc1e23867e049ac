// The archiver's list file: the tagged files' names in panel order, or nothing, the mode set
// from the tags even when the file cannot be made, and an old list never left standing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "archive/archive_list.h"
#include "archive/archive_message.h"
#include "archive_support.h"
#include "filemgr/entry_table.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

constexpr const char* LIST = "D:\\ov-list$.tmp";

// The table is set up by hand and the archive state and last message are cleared, so the list
// writer is tested without a panel. Slot 0 stays zeroed; a.txt, notes.doc and b.txt take slots 3
// to 5.
class ArchiveList : public testing::Test {
  protected:
    void SetUp() override {
        std::memset(&entries, 0, sizeof entries);
        const char* names[] = {"C:", "sub", "a.txt", "notes.doc", "b.txt"};
        for (int i = 0; i < 5; ++i)
            std::strcpy(entries.name[1 + i], names[i]);
        entries.icon_count = 1;
        entries.first_dir = 2;
        entries.first_file = 3;
        entries.entry_count = 6;
        reset_archive_state();
        clear_last_archive_message();
    }
    ArchiveDrive drive;
};

TEST_F(ArchiveList, NamesTheTaggedFilesInPanelOrder) {
    // Slot 4 stays untagged between the two, so notes.doc must be missing while a.txt still comes
    // before b.txt.
    entries.tag[5] = entries.tag[3] = TAG_TAGGED;
    entries.tag[2] = TAG_TAGGED;  // a directory's tag does not count
    // The result is 13 in each of these tests, even where the list cannot be made, so success or
    // failure has to be read from the state and the message.
    EXPECT_EQ(write_archive_list(LIST), 13);
    EXPECT_EQ(archive_state.archive_mode, ARCHIVE_TAGGED_FILES);
    EXPECT_EQ(drive.read("ov-list$.tmp"), "a.txt\r\nb.txt\r\n");
    EXPECT_EQ(last_archive_message.count, 0);
}

TEST_F(ArchiveList, IsEmptyWithNothingTaggedAndReplacesAnOldOne) {
    drive.write("ov-list$.tmp", "OLD.TXT\r\n");
    EXPECT_EQ(write_archive_list(LIST), 13);
    EXPECT_EQ(archive_state.archive_mode, ARCHIVE_ALL_FILES);
    EXPECT_TRUE(fs::exists(drive.host("ov-list$.tmp")));
    EXPECT_EQ(drive.read("ov-list$.tmp"), "");
    EXPECT_FALSE(archive_state.stale_list);
}

TEST_F(ArchiveList, ThatCannotBeMadeIsReportedInTheDefaultBox) {
    entries.tag[4] = TAG_TAGGED;
    // A directory under the list's own name cannot be opened as a file for writing, which forces
    // the failure.
    fs::create_directory(drive.host("ov-list$.tmp"));
    EXPECT_EQ(write_archive_list(LIST), 13);
    EXPECT_EQ(archive_state.archive_mode, ARCHIVE_TAGGED_FILES) << "set before the file";
    EXPECT_STREQ(last_archive_message.text, "Enable to make D:\\ov-list$.tmp");
    EXPECT_EQ(last_archive_message.colour, 7);
    EXPECT_TRUE(archive_state.stale_list) << "what stands there is no list of ours";
}

TEST_F(ArchiveList, AnOldListThatCannotGoIsStale) {
    drive.write("ov-list$.tmp", "OLD.TXT\r\n");
    // Without any write bit the old file cannot be opened for writing by an ordinary user, so its
    // old names would remain.
    fs::permissions(drive.host("ov-list$.tmp"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(write_archive_list(LIST), 13);
    EXPECT_TRUE(archive_state.stale_list);
    EXPECT_EQ(last_archive_message.count, 1);
    // The owner's write bit is put back so that the test leaves no read-only file behind.
    fs::permissions(drive.host("ov-list$.tmp"), fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
