// The file operations on temporary drives, their questions answered by scripted keys: the
// destination check with and without drive-letter paths, the free-space check against the
// destination's file system, the tagged copy through the copy engine (host names, the
// overwrite question, the first failure, the progress box), rename and move within and across
// drives, the tagged delete, lock and unlock.
#include "filemgr/file_operations.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "dos/drives.h"
#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "filemgr/paths.h"
#include "files/ini.h"
#include "files/settings.h"
#include "platform/dos_host.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_drive.h"
#include "tests/ui/ui_support.h"
#include "ui/message_box.h"
#include "ui/shown.h"

namespace {

namespace fs = std::filesystem;
using namespace ui_test;
using pc::HostKey;

// Drives are counted from zero, so 2 is C:; where() turns the number back into a letter the same
// way, 'A' + 2 = 'C'.
constexpr int C = 2;
// A fixed time in the past: a copy that took the time of its making instead of its source's would
// not compare equal to it.
constexpr time_t OLD_TIME = 1500000000;

// Holds the text of the latest error box only. An empty string means that none was raised, so a
// test that provokes several errors clears it in between.
std::string error_box;
void record_error_box(const char* text) {
    error_box = text;
}

// The host folder that the latest space query was about; the free-space test compares it with the
// folder that should have been measured.
std::string last_space_dir;
uint64_t fake_free = 0;
// Gives the same answer for every folder, so a test controls the outcome through fake_free alone
// and learns from last_space_dir where the question was directed.
bool fake_space(const std::string& dir, uint64_t& free_bytes, uint64_t& total_bytes) {
    last_space_dir = dir;
    free_bytes = fake_free;
    total_bytes = 1u << 30;
    return true;
}

// C: and D: are folders c and d of a temporary directory; C:\WORK is current and listed in
// the entry table, D:\DATA exists.
class FileOperations : public UiTest {
  protected:
    // The order matters: the host folders must exist and the drives be mapped before C:\WORK can
    // become current.
    void SetUp() override {
        UiTest::SetUp();
        fs::create_directories(drive.host("c/WORK"));
        fs::create_directories(drive.host("d/DATA"));
        ASSERT_TRUE(drive.map('C', "c"));
        ASSERT_TRUE(drive.map('D', "d"));
        dos_select_disk(C);
        ASSERT_EQ(dos_set_current_directory("C:\\WORK"), DOS_OK);
        reset_file_manager_state();
        // Set after the reset, so that nothing the reset does to the model can undo it.
        directory_model.filters.any = 1;
        error_box.clear();
        // The recorder returns at once and takes no key, so errors reported through this hook need
        // no answer in the script. The destination and free-space checks show their errors in an
        // ordinary message box instead, which is why their tests read shown_texts and script an
        // Enter.
        set_file_error_box(record_error_box);
        reset_shown_texts();
    }
    void TearDown() override {
        // The hook outlives the fixture, so it is taken out here and later tests do not write into
        // this recorder.
        set_file_error_box(nullptr);
        UiTest::TearDown();
    }

    // Makes the parent folders too, so a test may remove a whole tree and refill it with calls of
    // this alone. The time is set last, because writing the bytes would move it to the present.
    void write(const std::string& relative, const std::string& bytes,
               time_t mtime = OLD_TIME) const {
        fs::create_directories(drive.host(relative).parent_path());
        drive.write(relative, bytes);
        struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, drive.host(relative).c_str(), times, 0), 0);
    }
    std::string read(const std::string& relative) const { return drive.read(relative); }
    bool exists(const std::string& relative) const { return fs::exists(drive.host(relative)); }
    time_t mtime(const std::string& relative) const {
        // Zeroed first, so a file that is not there gives 0, which does not match OLD_TIME and
        // fails the comparison.
        struct stat st {};
        stat(drive.host(relative).c_str(), &st);
        return st.st_mtime;
    }
    // Every name in a host folder, hidden ones included.
    std::set<std::string> listing(const std::string& relative) const {
        // A set, because a directory iterator promises no order. Comparing the complete set also
        // uncovers leftovers such as a temporary or partial file, which checks of single names
        // would miss.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(drive.host(relative)))
            names.insert(entry.path().filename().string());
        return names;
    }
    static std::string where() {
        // The call gives the directory without drive and leading backslash, so both are put in
        // front: drive 2 with "WORK" becomes "C:\WORK".
        char directory[DOS_PATH_MAX + 1];
        dos_get_current_directory(0, directory);
        return std::string(1, static_cast<char>('A' + dos_current_disk())) + ":\\" + directory;
    }
    // The listing of C:\WORK scanned, the named files tagged.
    static void scan_and_tag(const std::vector<std::string>& names) {
        // Each call reads the directory anew, so files written since the last scan appear and the
        // tags are only those named now.
        scan_directory();
        for (const std::string& name : names) {
            bool found = false;
            // Starts at first_file, so only the file part of the table is searched. The comparison
            // is exact: callers must give the names as the table holds them, short and in lower
            // case, such as longna~1.txt for "Long Name.txt".
            for (int slot = entries.first_file; slot < entries.entry_count; ++slot)
                if (name == entries.name[slot]) {
                    entries.tag[slot] = TAG_TAGGED;
                    found = true;
                }
            // A fatal assertion leaves only this helper, not the test that called it: the test
            // goes on with the remaining names untagged, so the first failure reported is the one
            // to look at.
            ASSERT_TRUE(found) << name;
        }
    }

    // The test framework builds a new fixture object for each test, so every test starts on an
    // empty temporary directory of its own.
    test_support::TempDrive drive;
};

TEST_F(FileOperations, TheDestinationCheckAsksForAMissingDirectoryAndMakesIt) {
    // Occupies the name that the last case asks to have made as a directory; the yes then leads to
    // the error box.
    write("c/WORK/A.TXT", "a");
    struct CheckCase {
        const char* destination;
        // Makes a difference only for paths with a drive letter: D:\NEW is accepted unasked when
        // unchecked, while the relative "backup" is asked about in both modes.
        DriveLetterPaths letters;
        std::vector<Event> keys;
        bool usable;
        const char* asked;  // the question, or "" when none was asked
        const char* error;  // the error box after it, or ""
        // The loop knows two such folders, d/NEW and c/WORK/backup: it removes both before each
        // case and looks for both after it. A case that makes another folder needs both steps
        // extended.
        const char* made;   // the host folder made, or ""
        // A trailing backslash is dropped when the directory is made, "D:\NEW\" becoming "D:\NEW",
        // but stays on a path that exists already, as in "d:\data\".
        const char* after;  // the destination afterwards
    };
    const char* ASK_NEW = "D:\\NEW no found, create (y/n)?";
    // y, O and Enter count as yes; n, Esc and c as no. In the two cases with an error the yes is
    // followed by a second key, Enter, which closes the error box: one fails because the parent
    // D:\NO is missing, the other because a file has the name.
    const CheckCase cases[] = {
        {"D:", DRIVE_PATHS_CHECKED, {}, true, "", "", "", "D:"},
        {"D:\\", DRIVE_PATHS_CHECKED, {}, true, "", "", "", "D:\\"},
        {"D:\\DATA", DRIVE_PATHS_CHECKED, {}, true, "", "", "", "D:\\DATA"},
        {"d:\\data\\", DRIVE_PATHS_CHECKED, {}, true, "", "", "", "d:\\data\\"},
        {"D:\\NEW", DRIVE_PATHS_UNCHECKED, {}, true, "", "", "", "D:\\NEW"},
        {"D:\\NEW", DRIVE_PATHS_CHECKED, {text('y')}, true, ASK_NEW, "", "d/NEW", "D:\\NEW"},
        {"D:\\NEW\\",
         DRIVE_PATHS_CHECKED,
         {text('O')},
         true,
         "D:\\NEW\\ no found, create (y/n)?",
         "",
         "d/NEW",
         "D:\\NEW"},
        {"backup",
         DRIVE_PATHS_CHECKED,
         {key(HostKey::ENTER)},
         true,
         "backup no found, create (y/n)?",
         "",
         "c/WORK/backup",
         "backup"},
        {"backup",
         DRIVE_PATHS_UNCHECKED,
         {text('y')},
         true,
         "backup no found, create (y/n)?",
         "",
         "c/WORK/backup",
         "backup"},
        {"D:\\NEW", DRIVE_PATHS_CHECKED, {text('n')}, false, ASK_NEW, "", "", "D:\\NEW"},
        {"D:\\NEW", DRIVE_PATHS_CHECKED, {key(HostKey::ESCAPE)}, false, ASK_NEW, "", "", "D:\\NEW"},
        {"D:\\NEW", DRIVE_PATHS_CHECKED, {text('c')}, false, ASK_NEW, "", "", "D:\\NEW"},
        {"D:\\NO\\SUB",
         DRIVE_PATHS_CHECKED,
         {text('y'), key(HostKey::ENTER)},
         false,
         "D:\\NO\\SUB no found, create (y/n)?",
         "Directory not made by DOS",
         "",
         "D:\\NO\\SUB"},
        {"A.TXT",
         DRIVE_PATHS_CHECKED,
         {text('y'), key(HostKey::ENTER)},
         false,
         "A.TXT no found, create (y/n)?",
         "Directory not made by DOS",
         "",
         "A.TXT"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.destination);
        // Without this a folder made by an earlier case would be found by the next one, and its
        // question would never be asked.
        fs::remove_all(drive.host("d/NEW"));
        fs::remove_all(drive.host("c/WORK/backup"));
        // The last message stays until it is replaced, so a case that expects no question would
        // otherwise read that of the case before.
        reset_shown_texts();
        fe.set(c.keys);
        // The check may rewrite the path in place, so it gets a writable buffer of full size and
        // not the literal of the table.
        char destination[DOS_PATH_SIZE];
        copy_setting(destination, sizeof destination, c.destination);
        EXPECT_EQ(check_destination(destination, c.letters), c.usable);
        // The two checks guard both sides: keys left over mean that a question was missing, a
        // starved script that there was one too many.
        EXPECT_TRUE(fe.finished()) << "every answer was taken";
        EXPECT_FALSE(fe.starved()) << "no question beyond those expected";
        const std::string last = shown_texts.last_message;
        // Only the latest text is kept. Where an error follows the question it has replaced it, so
        // in those cases the question itself is not compared.
        if (c.error[0] != '\0') {
            EXPECT_EQ(last, c.error);
            EXPECT_EQ(shown_texts.message_colour, BOX_ERROR_COLOUR);
        } else {
            EXPECT_EQ(last, c.asked);
            if (c.asked[0] != '\0') {
                EXPECT_EQ(shown_texts.message_colour, QUESTION_COLOUR);
            }
        }
        EXPECT_EQ(std::string(destination), c.after);
        EXPECT_EQ(exists("d/NEW"), std::string(c.made) == "d/NEW");
        EXPECT_EQ(exists("c/WORK/backup"), std::string(c.made) == "c/WORK/backup");
        EXPECT_EQ(where(), "C:\\WORK") << "the current drive and directory stay";
    }
}

// The question box shows STOP beside GO: a click on it cancels.
TEST_F(FileOperations, TheDestinationQuestionHasAStopButton) {
    char destination[DOS_PATH_SIZE] = "D:\\NEW";
    // The box is 40 cells wide from column 20; STOP is placed 18 cells from its right end,
    // on its fourth row.
    const int stop_x = 8 * (20 + 40 - 18) + 8, stop_y = 16 * (12 + 3) + 8;
    // The press and release are given no position, so the move before them decides where the click
    // lands: x = 8 * 42 + 8 = 344 and y = 16 * 15 + 8 = 248, inside the button's first cell.
    fe.set({move(stop_x, stop_y), down(), up()});
    EXPECT_FALSE(check_destination(destination, DRIVE_PATHS_CHECKED));
    EXPECT_FALSE(exists("d/NEW"));
}

TEST_F(FileOperations, TheFreeSpaceCheckMeasuresTheDestinationsFileSystem) {
    pc::set_disk_space_source(fake_space);
    fake_free = 1000;
    // Fills drive_space with the figures of C: first, so that the comparison at the end can tell
    // whether checking another destination overwrote them.
    measure_free_space(C);
    const DriveSpace shown = drive_space;
    struct SpaceCase {
        const char* destination;
        uint32_t bytes;
        bool enough;
        // For a path that does not exist yet this is the nearest folder above it that does:
        // neither D:\NEW nor D:\NEW\DEEPER is there, so the root of D: is measured. The relative
        // SUB leads to the current C:\WORK.
        const char* measured;  // the host folder measured
    };
    // With 1000 bytes free, 1000 still fit and 1001 do not. 4000000000 is above 2147483647, the
    // largest signed 32-bit number, so a signed comparison would see a negative size and let it
    // pass.
    const SpaceCase cases[] = {
        {"D:\\DATA", 1000, true, "d/DATA"}, {"D:\\DATA", 1001, false, "d/DATA"},
        {"D:\\NEW\\DEEPER", 0, true, "d"},  {"D:\\NEW\\DEEPER", 4000000000u, false, "d"},
        {"SUB", 5, true, "c/WORK"},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.destination);
        reset_shown_texts();
        // Emptied so that a check that measures nothing fails instead of passing on the folder of
        // the case before.
        last_space_dir.clear();
        // Enter closes the refusal box. With enough space no box opens and the key stays unread,
        // so this loop does not ask whether the script was used up.
        fe.set({key(HostKey::ENTER)});
        EXPECT_EQ(check_free_space(c.destination, c.bytes), c.enough);
        EXPECT_EQ(last_space_dir, drive.host(c.measured).string());
        if (c.enough) {
            EXPECT_EQ(std::string(shown_texts.last_message), "");
        } else {
            EXPECT_EQ(std::string(shown_texts.last_message),
                      std::to_string(c.bytes) + " b. to copy, available 1000");
            EXPECT_EQ(shown_texts.message_colour, BOX_ERROR_COLOUR);
        }
    }
    EXPECT_EQ(drive_space, shown) << "the figures of the current drive stay";
}

TEST_F(FileOperations, TheTaggedFilesGoUnderTheirHostNamesWithTimesAndModes) {
    write("c/WORK/a.txt", "alpha");
    write("c/WORK/Long Name.txt", "long one");
    write("c/WORK/skip.txt", "not tagged");
    // An uncommon mode, so that a copy created with default permissions would not match by chance.
    ASSERT_EQ(chmod(drive.host("c/WORK/a.txt").c_str(), 0640), 0);
    // Tagging goes by the short DOS name, yet the copy must arrive as "Long Name.txt", the name
    // the source has on the host.
    scan_and_tag({"a.txt", "longna~1.txt"});
    fe.set({});
    EXPECT_TRUE(copy_tagged_files("C:\\WORK", "D:\\DATA"));
    EXPECT_EQ(listing("d/DATA"), (std::set<std::string>{"a.txt", "Long Name.txt"}));
    EXPECT_EQ(read("d/DATA/a.txt"), "alpha");
    EXPECT_EQ(read("d/DATA/Long Name.txt"), "long one");
    EXPECT_EQ(mtime("d/DATA/Long Name.txt"), OLD_TIME);
    struct stat st {};
    stat(drive.host("d/DATA/a.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::string(shown_texts.last_message), "") << "no question, no error";
    EXPECT_EQ(read("c/WORK/a.txt"), "alpha") << "the sources stay";

    // A bare drive is its current directory there.
    ASSERT_EQ(dos_set_current_directory("D:\\DATA"), DOS_OK);
    // Emptied, or the second copy would ask about overwriting; made again at once, because it is
    // the current directory of D: that the bare "D:" stands for.
    fs::remove_all(drive.host("d/DATA"));
    fs::create_directories(drive.host("d/DATA"));
    // There is no new scan before this call, so it also relies on the first copy having left the
    // tags set.
    EXPECT_TRUE(copy_tagged_files("C:\\WORK", "D:"));
    EXPECT_EQ(listing("d/DATA"), (std::set<std::string>{"a.txt", "Long Name.txt"}));
}

TEST_F(FileOperations, AnExistingFileIsReplacedOnlyAfterAYes) {
    struct OverwriteCase {
        const char* name;
        std::vector<Event> keys;
        // Tells whether the copy ran to its end, not whether every file was copied: skipping b.txt
        // with a no still gives true, only a cancel gives false.
        bool finished;
        const char *a, *b, *c;  // D:\DATA's files afterwards
    };
    const OverwriteCase cases[] = {
        {"yes replaces", {text('y')}, true, "new a", "new b", "new c"},
        {"Enter replaces", {key(HostKey::ENTER)}, true, "new a", "new b", "new c"},
        {"no skips", {text('n')}, true, "new a", "old b", "new c"},
        {"cancel stops", {key(HostKey::ESCAPE)}, false, "new a", "old b", ""},
        {"l cancels", {text('l')}, false, "new a", "old b", ""},
    };
    for (const OverwriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(drive.host("d/DATA"));
        write("c/WORK/a.txt", "new a");
        write("c/WORK/b.txt", "new b");
        write("c/WORK/c.txt", "new c");
        // Only b.txt is there beforehand, so exactly one question comes, between a.txt and c.txt.
        // That shows what each answer does to the files after it, while a.txt is already copied in
        // every case.
        write("d/DATA/b.txt", "old b", OLD_TIME - 100);
        scan_and_tag({"a.txt", "b.txt", "c.txt"});
        reset_shown_texts();
        fe.set(c.keys);
        EXPECT_EQ(copy_tagged_files("C:\\WORK", "D:\\DATA\\"), c.finished);
        EXPECT_TRUE(fe.finished());
        EXPECT_EQ(std::string(shown_texts.last_message), "B.TXT exists, overwrite (y/n)?");
        EXPECT_EQ(shown_texts.message_colour, QUESTION_COLOUR);
        EXPECT_EQ(read("d/DATA/a.txt"), c.a);
        EXPECT_EQ(read("d/DATA/b.txt"), c.b);
        if (c.c[0] == '\0')
            EXPECT_FALSE(exists("d/DATA/c.txt"));
        else
            EXPECT_EQ(read("d/DATA/c.txt"), c.c);
        // a.txt and b.txt are there in each case, c.txt only if the copy was not cancelled; any
        // further name would be a leftover of the copy engine.
        EXPECT_EQ(listing("d/DATA").size(), c.c[0] == '\0' ? 2u : 3u) << "no temporary left";
    }
}

// The first failure is shown and ends the copy; the copies made before it stay.
TEST_F(FileOperations, TheFirstFailureStopsTheTaggedCopy) {
    write("c/WORK/a.txt", "new a");
    write("c/WORK/b.txt", "new b");
    write("c/WORK/c.txt", "new c");
    write("d/DATA/b.txt", "locked b");
    ASSERT_EQ(chmod(drive.host("d/DATA/b.txt").c_str(), 0444), 0);
    scan_and_tag({"a.txt", "b.txt", "c.txt"});
    // The overwrite question comes before the refusal, so even the write-protected target needs
    // its yes.
    fe.set({text('y')});
    EXPECT_FALSE(copy_tagged_files("C:\\WORK", "D:\\DATA"));
    // The box names the source file with its full DOS path, although here it is the target that
    // refuses.
    EXPECT_EQ(error_box, std::string(dos_error_text(DOS_ACCESS_DENIED)) + ", C:\\WORK\\B.TXT");
    EXPECT_EQ(read("d/DATA/a.txt"), "new a");
    EXPECT_EQ(read("d/DATA/b.txt"), "locked b");
    EXPECT_FALSE(exists("d/DATA/c.txt"));

    // Onto itself: refused with its own text, nothing asked.
    error_box.clear();
    scan_and_tag({"a.txt"});
    fe.set({});
    EXPECT_FALSE(copy_tagged_files("C:\\WORK", "C:\\WORK"));
    EXPECT_EQ(error_box, "File cannot be copied onto itself, C:\\WORK\\A.TXT");
    EXPECT_EQ(read("c/WORK/a.txt"), "new a");

    // A disk that fills up half-way: no partial file.
    write("c/WORK/big.bin", std::string(3 << 20, 'b'));
    // c.txt comes after big.bin, so its absence from D: shows that the failure ended the whole
    // copy.
    scan_and_tag({"big.bin", "c.txt"});
    error_box.clear();
    {
        // The limit of 1048576 bytes holds only inside the braces. The source of 3145728 bytes is
        // written before them, so that it is complete and only its copy breaks off, about a third
        // of the way through.
        FileSizeLimit limit(1 << 20);
        EXPECT_FALSE(copy_tagged_files("C:\\WORK", "D:\\"));
    }
    EXPECT_EQ(error_box, "No space left on device, C:\\WORK\\BIG.BIN");
    EXPECT_EQ(listing("d"), (std::set<std::string>{"DATA"}));
}

TEST_F(FileOperations, ALargeFileShowsHowFarItsCopyHasCome) {
    const uint64_t size = COPY_PROGRESS_BYTES + 12345;
    write("c/WORK/big.bin", std::string(size, 'x'));
    // One byte below the size from which progress is shown, the largest file that must stay
    // without a box.
    write("c/WORK/small.txt", std::string(COPY_PROGRESS_BYTES - 1, 's'));
    // The small file has to go first: the last status text remains after a copy, so after big.bin
    // the check for an empty text could not hold.
    scan_and_tag({"small.txt"});
    fe.set({});
    EXPECT_TRUE(copy_tagged_files("C:\\WORK", "D:\\DATA"));
    EXPECT_EQ(std::string(shown_texts.last_status), "") << "a smaller file shows no box";
    scan_and_tag({"big.bin"});
    EXPECT_TRUE(copy_tagged_files("C:\\WORK", "D:\\DATA"));
    // The last update must report the full size, even though the size is not a round multiple of
    // the threshold.
    EXPECT_EQ(std::string(shown_texts.last_status), "Copying BIG.BIN: " + std::to_string(size) +
                                                        " of " + std::to_string(size) + " bytes");
    EXPECT_FALSE(box_state.box_shown) << "the box is gone when the copy ends";
    EXPECT_EQ(fs::file_size(drive.host("d/DATA/big.bin")), size);
}

TEST_F(FileOperations, RenameAndMoveWithinAndAcrossDrives) {
    struct MoveCase {
        const char* name;
        const char* answer;
        std::vector<std::string> present;  // host paths afterwards
        std::vector<std::string> absent;
        // Empty in all the cases here: a move that is refused leaves its files in place and raises
        // no box.
        const char* error;  // the "%s, %s" box, or ""
    };
    // An existing directory as answer takes the entry in under its host name; any other answer is
    // the new name as typed. SUB to "Sub" changes only the case and must not count as moving the
    // directory into itself. Directories do not cross drives, read-only files do not move at all,
    // and an existing target, a missing directory or an unknown drive stops the move.
    const MoveCase cases[] = {
        {"NOTE.TXT", "RENAMED.TXT", {"c/WORK/RENAMED.TXT"}, {"c/WORK/note.txt"}, ""},
        {"LONGNA~1.TXT", "SUB", {"c/WORK/sub/Long Name.txt"}, {"c/WORK/Long Name.txt"}, ""},
        {"LONGNA~1.TXT", "sub\\", {"c/WORK/sub/Long Name.txt"}, {"c/WORK/Long Name.txt"}, ""},
        {"NOTE.TXT", "C:\\", {"c/note.txt"}, {"c/WORK/note.txt"}, ""},
        {"SUB", "OTHER", {"c/WORK/other/sub/inner.txt"}, {"c/WORK/sub"}, ""},
        {"SUB", "Sub", {"c/WORK/Sub/inner.txt"}, {"c/WORK/sub"}, ""},
        {"SUB", "D:\\DATA", {"c/WORK/sub/inner.txt"}, {"d/DATA/sub"}, ""},
        {"SUB", "D:\\MOVED", {"c/WORK/sub/inner.txt"}, {"d/MOVED"}, ""},
        {"NOTE.TXT", "D:\\DATA", {"d/DATA/note.txt"}, {"c/WORK/note.txt"}, ""},
        {"LONGNA~1.TXT", "D:\\DATA\\", {"d/DATA/Long Name.txt"}, {"c/WORK/Long Name.txt"}, ""},
        {"NOTE.TXT", "d:\\N2.TXT", {"d/N2.TXT"}, {"c/WORK/note.txt"}, ""},
        {"LOCKED.TXT", "D:\\DATA", {"c/WORK/locked.txt"}, {"d/DATA/locked.txt"}, ""},
        {"LOCKED.TXT", "SUB", {"c/WORK/locked.txt"}, {"c/WORK/sub/locked.txt"}, ""},
        {"NOTE.TXT", "D:\\DATA\\TAKEN.TXT", {"c/WORK/note.txt", "d/DATA/TAKEN.TXT"}, {}, ""},
        {"NOTE.TXT", "D:\\NODIR\\X.TXT", {"c/WORK/note.txt"}, {"d/NODIR"}, ""},
        {"NOTE.TXT", "Q:\\X.TXT", {"c/WORK/note.txt"}, {}, ""},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " to " + c.answer);
        // Each case moves or renames something, so both trees are built again from nothing.
        // C:\WORK is removed with them, which is why it is made current again once it is back.
        fs::remove_all(drive.host("c"));
        fs::remove_all(drive.host("d"));
        write("c/WORK/note.txt", "note");
        write("c/WORK/Long Name.txt", "long");
        write("c/WORK/locked.txt", "locked");
        ASSERT_EQ(chmod(drive.host("c/WORK/locked.txt").c_str(), 0444), 0);
        fs::create_directories(drive.host("c/WORK/other"));
        fs::create_directories(drive.host("d/DATA"));
        write("c/WORK/sub/inner.txt", "inner");
        write("d/DATA/TAKEN.TXT", "taken");
        ASSERT_EQ(dos_set_current_directory("C:\\WORK"), DOS_OK);
        error_box.clear();
        fe.set({});
        rename_or_move("C:\\WORK", c.name, c.answer);
        for (const std::string& path : c.present)
            EXPECT_TRUE(exists(path)) << path;
        // The case that renames sub to Sub expects the old spelling to be gone, which needs a host
        // file system that tells upper from lower case.
        for (const std::string& path : c.absent)
            EXPECT_FALSE(exists(path)) << path;
        EXPECT_EQ(error_box, c.error);
        EXPECT_EQ(std::string(shown_texts.last_message), "") << "a refused rename says nothing";
    }
}

// Across drives the file is copied with its time, then the source goes; a copy that fails
// half-way is reported and leaves the source and no partial file.
TEST_F(FileOperations, AMoveAcrossDrivesKeepsTheTimeAndNeverLosesTheFile) {
    write("c/WORK/note.txt", "note");
    rename_or_move("C:\\WORK", "NOTE.TXT", "D:\\DATA");
    EXPECT_EQ(read("d/DATA/note.txt"), "note");
    EXPECT_EQ(mtime("d/DATA/note.txt"), OLD_TIME);
    EXPECT_FALSE(exists("c/WORK/note.txt"));

    // The size must be above the progress threshold for the status text and above the limit of
    // 1048576 bytes for the copy to fail; a change of COPY_PROGRESS_BYTES has to keep both true.
    const std::string big(COPY_PROGRESS_BYTES + 1, 'b');
    write("c/WORK/big.bin", big);
    {
        FileSizeLimit limit(1 << 20);
        rename_or_move("C:\\WORK", "BIG.BIN", "D:\\DATA");
    }
    EXPECT_EQ(error_box, "No space left on device, C:\\WORK\\BIG.BIN");
    EXPECT_EQ(read("c/WORK/big.bin"), big);
    EXPECT_EQ(listing("d/DATA"), (std::set<std::string>{"note.txt"}));
    // rfind with position 0 tests only the beginning of the text, since the number of bytes
    // reached before the failure is not fixed.
    EXPECT_EQ(std::string(shown_texts.last_status).rfind("Copying BIG.BIN: ", 0), 0u)
        << "a large file shows its progress in a move too";

    // The same move without the limit now succeeds, so the failed attempt left nothing behind that
    // stands in its way.
    error_box.clear();
    rename_or_move("C:\\WORK", "BIG.BIN", "D:\\DATA");
    EXPECT_EQ(error_box, "");
    EXPECT_EQ(read("d/DATA/big.bin"), big);
    EXPECT_FALSE(exists("c/WORK/big.bin"));
}

TEST_F(FileOperations, TheTaggedDeleteAndTheLocksActOnTaggedFilesInOrder) {
    write("c/WORK/a.txt", "a");
    write("c/WORK/b.txt", "b");
    write("c/WORK/c.txt", "c");
    ASSERT_EQ(chmod(drive.host("c/WORK/b.txt").c_str(), 0444), 0);
    scan_and_tag({"a.txt", "b.txt"});
    // The result counts the files changed, not those tagged: 1 while b.txt is locked already, 0
    // when both are, and 2 when both are unlocked further down.
    EXPECT_EQ(set_read_only_of_tagged(true), 1) << "b.txt was locked already";
    EXPECT_EQ(set_read_only_of_tagged(true), 0);
    uint8_t attributes = 0;
    ASSERT_EQ(dos_get_attributes("A.TXT", attributes), DOS_OK);
    EXPECT_NE(attributes & ATTR_READ_ONLY, 0);
    ASSERT_EQ(dos_get_attributes("C.TXT", attributes), DOS_OK);
    EXPECT_EQ(attributes & ATTR_READ_ONLY, 0) << "c.txt is not tagged";
    // Has to come before the delete, which passes over locked files.
    EXPECT_EQ(set_read_only_of_tagged(false), 2);
    delete_tagged_files();
    EXPECT_FALSE(exists("c/WORK/a.txt"));
    EXPECT_FALSE(exists("c/WORK/b.txt"));
    EXPECT_TRUE(exists("c/WORK/c.txt"));

    // A locked tagged file stays; the delete goes on past it.
    write("c/WORK/d.txt", "d");
    ASSERT_EQ(chmod(drive.host("c/WORK/c.txt").c_str(), 0444), 0);
    // c.txt is locked and comes first, so d.txt can only disappear if the delete carries on after
    // a refusal.
    scan_and_tag({"c.txt", "d.txt"});
    delete_tagged_files();
    EXPECT_TRUE(exists("c/WORK/c.txt"));
    EXPECT_FALSE(exists("c/WORK/d.txt"));
}

TEST_F(FileOperations, LockAndUnlockLeaveSystemFilesAlone) {
    write("c/WORK/plain.txt", "p");
    // A named pipe is no regular file and counts as a system file here, so it serves to check that
    // locking leaves such entries untouched.
    ASSERT_EQ(mkfifo(drive.host("c/WORK/pipe").c_str(), 0644), 0);
    struct LockCase {
        const char* name;
        bool lock;
        // False covers a file already in the wanted state as well as a system file and a name that
        // does not exist.
        bool changed;
    };
    // The order matters, since the PLAIN.TXT cases build on each other: lock, lock again without
    // effect, unlock, unlock again without effect.
    const LockCase cases[] = {
        {"PLAIN.TXT", true, true},   {"PLAIN.TXT", true, false}, {"PLAIN.TXT", false, true},
        {"PLAIN.TXT", false, false}, {"PIPE", true, false},      {"MISSING.TXT", true, false},
    };
    for (const LockCase& c : cases)
        EXPECT_EQ(set_read_only(c.name, c.lock), c.changed) << c.name << " " << c.lock;
    struct stat st {};
    stat(drive.host("c/WORK/pipe").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the system file keeps its bits";
}

}  // namespace
