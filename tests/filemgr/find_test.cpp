// Find on the emulated PC over temporary drives, driven by scripted keys: every box that waited
// for an answer is recorded with its colour. The walk's order and what it does not enter
// (links, pseudo file systems, directories too deep for DOS), the drive letter of the pattern,
// Esc in a box and between directories, keys left for the next box, the drives and directories
// made current again, and how often "Searching" is drawn.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "filemgr/find.h"
#include "filemgr/location.h"
#include "files/settings.h"
#include "gfx/text.h"
#include "platform/dos_host.h"
#include "tests/filemgr/box_recorder.h"
#include "tests/support/temp_drive.h"
#include "tests/ui/ui_support.h"
#include "ui/message_box.h"
#include "ui/shown.h"

namespace {

using namespace ui_test;
using filemgr_test::Box;
using filemgr_test::RecordingFrontEnd;
namespace fs = std::filesystem;

// Directories under "pseudo" lie on a file system of the kernel's own.
bool pseudo_below(const std::string& host_path, uint32_t& type) {
    if (host_path.find("/pseudo") == std::string::npos) return false;
    type = 0x62656572;  // sysfs
    return true;
}

// Eight levels of eight letters: the eighth is deeper than a DOS path can reach.
const char* const DEEP[] = {"deepaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeee",
                            "ffffffff", "gggggggg", "hhhhhhhh", "iiiiiiii"};

class Find : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        pc::set_front_end(&rec);
        set_default_settings();
        use_font(main_font());
        ASSERT_TRUE(drive.map('C', "c"));
        ASSERT_TRUE(drive.map('D', "d"));
        fs::create_directories(drive.host("c/work"));
        for (const char* dir : {"d/a/sub", "d/b", "d/pseudo", "d/empty"})
            fs::create_directories(drive.host(dir));
        for (const char* file :
             {"d/readme.txt", "d/a/readme.doc", "d/a/sub/readme", "d/b/notes.txt", "d/b/readme.txt",
              "d/pseudo/readme.txt", "c/work/readme.txt", "c/readme.1st"})
            drive.write(file, "x");
        // A link that sorts before the directory it leads to.
        ASSERT_EQ(symlink("a", drive.host("d/0link").c_str()), 0);
        std::string deep = "d";
        for (const char* level : DEEP) {
            deep += std::string("/") + level;
            fs::create_directories(drive.host(deep));
            drive.write(deep + "/readme.txt", "x");
        }
        pc::set_file_system_type_source(pseudo_below);
        // D: was last left in \B, C: is current in \WORK.
        pc::dos_select_disk(3);
        ASSERT_EQ(dos_set_current_directory("\\B"), DOS_OK);
        pc::dos_select_disk(2);
        ASSERT_EQ(dos_set_current_directory("\\WORK"), DOS_OK);
    }
    void TearDown() override {
        pc::set_file_system_type_source(nullptr);
        UiTest::TearDown();
    }

    FindOutcome run(const char* pattern, std::vector<Event> events) {
        rec.set(std::move(events));
        const FindOutcome outcome = find_files(pattern);
        EXPECT_FALSE(rec.starved()) << "a box waited for more than the script holds";
        EXPECT_TRUE(rec.finished()) << "keys were left over";
        return outcome;
    }

    static std::string where(int drive) {
        char here[DOS_PATH_MAX + 1] = "";
        pc::dos_get_current_directory(drive + 1, here);
        return std::string(1, static_cast<char>('A' + drive)) + ":\\" + here;
    }

    static std::vector<Event> enters(int n) {
        return std::vector<Event>(static_cast<size_t>(n), key(pc::HostKey::ENTER));
    }

    test_support::TempDrive drive;
    RecordingFrontEnd rec;
};

TEST_F(Find, WalksEachRealDirectoryOnceDepthFirstAndShowsEveryHit) {
    const FindOutcome outcome = run("d:readme", enters(12));
    // The link, the pseudo file system and the levels past 64 characters are not entered.
    const std::string deep = "D:\\DEEPAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF";
    const std::vector<Box> expected = {
        {"D:\\ (README.TXT)", 7},
        {"D:\\A (README.DOC)", 7},
        {"D:\\A\\SUB (README)", 7},
        {"D:\\B (README.TXT)", 7},
        {"D:\\DEEPAAAA (README.TXT)", 7},
        {"D:\\DEEPAAAA\\BBBBBBBB (README.TXT)", 7},
        {"D:\\DEEPAAAA\\BBBBBBBB\\CCCCCCCC (README.TXT)", 7},
        {"D:\\DEEPAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD (README.TXT)", 7},
        {"D:\\DEEPAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE (README.TXT)", 7},
        {deep + " (README.TXT)", 7},
        // Cut as the box shows it.
        {deep + "\\GGGGGGGG (README.TX", 7},
        {"Found: 11", 2},
    };
    EXPECT_EQ(rec.boxes, expected);
    EXPECT_EQ(outcome.hits, 11);
    EXPECT_FALSE(outcome.cancelled);
    // Where the user was, on both drives.
    EXPECT_EQ(pc::dos_current_disk(), 2);
    EXPECT_EQ(where(2), "C:\\WORK");
    EXPECT_EQ(where(3), "D:\\B");
    EXPECT_FALSE(box_state.box_shown);
}

TEST_F(Find, PatternsAndDrives) {
    struct Case {
        const char* pattern;
        std::vector<Box> boxes;
    };
    const Case cases[] = {
        // The current drive from its root; a dot in the name keeps it as it is.
        {"readme.txt", {{"C:\\WORK (README.TXT)", 7}, {"Found: 1", 2}}},
        {"README", {{"C:\\ (README.1ST)", 7}, {"C:\\WORK (README.TXT)", 7}, {"Found: 2", 2}}},
        {"*.1st", {{"C:\\ (README.1ST)", 7}, {"Found: 1", 2}}},
        // A backslash after the drive letter; a directory is a hit like a file.
        {"D:\\SUB", {{"D:\\A (SUB)", 7}, {"Found: 1", 2}}},
        {"d:notes.t?t", {{"D:\\B (NOTES.TXT)", 7}, {"Found: 1", 2}}},
        // A drive that does not exist finds nothing and leaves the current drive.
        {"q:readme", {{"Found: 0", 2}}},
        {"nothing", {{"Found: 0", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        rec.boxes.clear();
        const FindOutcome outcome = run(c.pattern, enters(static_cast<int>(c.boxes.size())));
        EXPECT_EQ(rec.boxes, c.boxes);
        EXPECT_EQ(outcome.hits, static_cast<int>(c.boxes.size()) - 1);
        EXPECT_EQ(where(2), "C:\\WORK");
        EXPECT_EQ(where(3), "D:\\B");
        EXPECT_EQ(pc::dos_current_disk(), 2);
    }
}

TEST_F(Find, EscEndsTheSearchInABoxOrBetweenDirectoriesAndOtherKeysWaitForTheNextBox) {
    struct Case {
        const char* name;
        const char* pattern;
        std::vector<Event> events;
        std::vector<Box> boxes;
        bool cancelled;
    };
    const Case cases[] = {
        // Esc in the first hit: one hit counted, the closing box in the usual colour.
        {"Esc in the first box",
         "d:readme",
         {key(pc::HostKey::ESCAPE), key(pc::HostKey::ENTER)},
         {{"D:\\ (README.TXT)", 7}, {"Found: 1", 7}},
         true},
        // Esc typed after the second hit: taken when the walk has read that directory, before
        // it goes on to the next.
        {"Esc after the second box",
         "d:readme",
         {key(pc::HostKey::ENTER), key(pc::HostKey::ENTER), key(pc::HostKey::ESCAPE),
          key(pc::HostKey::ENTER)},
         {{"D:\\ (README.TXT)", 7}, {"D:\\A (README.DOC)", 7}, {"Found: 2", 7}},
         true},
        // The root holds no NOTES: Esc, waiting after the root was read, is taken there.
        {"Esc between directories",
         "d:notes",
         {key(pc::HostKey::ESCAPE), key(pc::HostKey::ENTER)},
         {{"Found: 0", 7}},
         true},
        // Another key waiting then is left for the box of the next hit, which goes on.
        {"another key between directories",
         "d:notes",
         {text('x'), key(pc::HostKey::ENTER)},
         {{"D:\\B (NOTES.TXT)", 7}, {"Found: 1", 2}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.boxes.clear();
        const FindOutcome outcome = run(c.pattern, c.events);
        EXPECT_EQ(rec.boxes, c.boxes);
        EXPECT_EQ(outcome.cancelled, c.cancelled);
        EXPECT_EQ(outcome.hits, static_cast<int>(c.boxes.size()) - 1);
        EXPECT_EQ(where(2), "C:\\WORK");
        EXPECT_EQ(where(3), "D:\\B");
        EXPECT_EQ(pc::dos_current_disk(), 2);
    }
}

TEST_F(Find, SearchingIsShownWhileTheSearchRunsAtMostFiveTimesASecond) {
    for (int i = 0; i < 120; ++i)
        fs::create_directories(drive.host("d/empty/e" + std::to_string(i)));
    bool shown_meanwhile = false;
    rec.on_hand_over(
        [](size_t, void* flag) {
            // Handed over while the walk looks for a waiting key: the status box is up.
            *static_cast<bool*>(flag) = box_state.box_shown && shown_texts.message[0] == '\0';
        },
        &shown_meanwhile);
    rec.step_ms = 10;  // each look for a key takes 10 ms
    // The x stays queued through the walk and answers the closing box.
    const FindOutcome outcome = run("d:nothing", {text('x')});
    const uint64_t spent = rec.now_ms();
    EXPECT_TRUE(shown_meanwhile);
    EXPECT_GT(spent, 1000u);
    EXPECT_GE(outcome.status_shown, static_cast<int>(spent / FIND_STATUS_INTERVAL_MS) - 1);
    EXPECT_LE(outcome.status_shown, static_cast<int>(spent / FIND_STATUS_INTERVAL_MS) + 1);
    EXPECT_EQ(rec.boxes, (std::vector<Box>{{"Found: 0", 2}}));
}

}  // namespace
