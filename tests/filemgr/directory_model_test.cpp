/*
 * Checks how a DOS directory search becomes the file manager's table, and how that table is
 * classified, filtered and sorted. The tests share the global entries table and the
 * directory_model settings. Its slots run in four ranges: icons up to icon_count, then drives up
 * to first_dir, directories up to first_file and files up to entry_count. The scan tests build a
 * real directory, set filters or flags, call scan_directory() and read those ranges back. The sort
 * tests need no drive: they fill the table by hand and compare it with a standard library sort.
 */
#include "filemgr/directory_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "platform/dos_host.h"
#include "tests/platform/fat12_support.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

// A host directory mapped as drive C:, made the current drive; A: is mapped too when asked.
class ScanTest : public ::testing::Test {
  protected:
    test_support::TempDrive drive_;
    // Members are initialised in the order they are declared, so drive_ has to stay above root.
    const fs::path root = drive_.root();

    void SetUp() override {
        ASSERT_TRUE(drive_.map('C'));
        // DOS counts drives from 0, so 2 is C:.
        dos_select_disk(2);
        ASSERT_EQ(dos_set_current_directory("C:\\"), 0);
        reset_directory_model();
        std::memset(&entries, 0, sizeof entries);
        // With one icon and only C: mapped, slot 0 is the icon, slot 1 is the drive and listings
        // start at slot 2. Several expected numbers below rest on this.
        entries.icon_count = 1;
    }

    // Writes straight to the host directory, with size bytes of 'x' as content. The directory part
    // of relative must exist already, since ofstream does not make it.
    void file(const std::string& relative, size_t size = 0) {
        std::ofstream out(root / relative, std::ios::binary);
        out << std::string(size, 'x');
    }
    void dir(const std::string& relative) { fs::create_directories(root / relative); }
    void enter(const char* path) { ASSERT_EQ(dos_set_current_directory(path), 0) << path; }

    // The range is half open: the slot at to is not included, so equal bounds give an empty list.
    std::vector<std::string> names(int from, int to) const {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i)
            out.emplace_back(entries.name[i]);
        return out;
    }
    std::vector<std::string> dirs() const { return names(entries.first_dir, entries.first_file); }
    std::vector<std::string> files() const {
        return names(entries.first_file, entries.entry_count);
    }
    // For tests that leave the sort off: the host may hand out its files in any order, so only the
    // set of names can be compared.
    std::set<std::string> file_set() const {
        std::vector<std::string> f = files();
        return {f.begin(), f.end()};
    }
};

TEST_F(ScanTest, DrivesComeFirstWithTheirKinds) {
    fs::path floppy = root / "floppy";
    fs::path other = root / "other";
    fs::create_directories(floppy);
    fs::create_directories(other);
    // The drive map counts from 0 as well: 0 is A:, 4 is E: and 7 is H:.
    pc::drive_map_set(0, floppy.string());
    pc::drive_map_set(4, other.string());
    pc::drive_map_set(7, other.string());  // H: is never listed
    entries.icon_count = 3;
    scan_directory();
    // Three icons fill slots 0 to 2 and the drives A:, C: and E: fill slots 3 to 5, so directories
    // begin at slot 6.
    EXPECT_EQ(entries.first_dir, 3 + 3);
    EXPECT_EQ(names(3, 6), (std::vector<std::string>{"A:", "C:", "E:"}));
    EXPECT_EQ(entries.kind[3], KIND_FLOPPY);
    EXPECT_EQ(entries.kind[4], KIND_DRIVE);
    EXPECT_EQ(entries.kind[5], KIND_DRIVE);
    // drive_number holds the DOS number, not the place in the list: E: is third here but keeps 4.
    EXPECT_EQ(entries.drive_number[3], 0);
    EXPECT_EQ(entries.drive_number[4], 2);
    EXPECT_EQ(entries.drive_number[5], 4);
}

TEST_F(ScanTest, TableFillsWithDirectoriesFirst) {
    // More directories than the whole table has slots, so the table is full before the file's turn
    // comes.
    for (int i = 0; i < ENTRY_SLOTS + 100; ++i)
        dir("d" + std::to_string(i));
    file("late.exe");
    entries.icon_count = 20;
    scan_directory();
    EXPECT_EQ(entries.first_dir, 21);  // C: only
    EXPECT_EQ(entries.first_file, ENTRY_SLOTS);
    EXPECT_EQ(entries.entry_count, ENTRY_SLOTS);
    // 20 icons and C: take 21 slots and directories get all the rest. first_file then equals
    // entry_count, which means late.exe is not listed.
    EXPECT_EQ(entries.first_file - entries.first_dir, ENTRY_SLOTS - 21);
}

// More than the DOS-era 512 slots: a host directory such as /usr/bin is listed whole.
TEST_F(ScanTest, AHostDirectoryOfTwoThousandFilesIsListedWhole) {
    for (int i = 0; i < 2000; ++i)
        file("f" + std::to_string(i) + ".exe");
    scan_directory();
    EXPECT_EQ(entries.entry_count - entries.first_file, 2000);
}

TEST_F(ScanTest, FilesStopAtTheLastSlot) {
    // The .exe ending matters: with the filters as reset, names of no known kind are left out of
    // the listing.
    for (int i = 0; i < ENTRY_SLOTS + 8; ++i)
        file("f" + std::to_string(i) + ".exe");
    scan_directory();
    EXPECT_EQ(entries.entry_count, ENTRY_SLOTS);
    // The two missing slots are the icon and C:. At the root there is no ".." to take another.
    EXPECT_EQ(entries.entry_count - entries.first_file, ENTRY_SLOTS - 2);
}

TEST_F(ScanTest, ParentEntryOnlyBelowTheRootAndSortedWithTheOthers) {
    dir("sub/abc");
    dir("sub/-old");
    dir("sub/0new");
    scan_directory();
    EXPECT_EQ(dirs(), std::vector<std::string>{"sub"});

    enter("\\SUB");
    directory_model.indicators.sort_by_name = 1;
    scan_directory();
    // ".." gets no fixed place at the top. In character order '-' (0x2D) comes before '.' (0x2E),
    // which comes before '0' (0x30), so "-old" stands above it.
    EXPECT_EQ(dirs(), (std::vector<std::string>{"-old", "..", "0new", "abc"}));
    EXPECT_EQ(entries.kind[entries.first_dir + 1], KIND_PARENT);
    EXPECT_EQ(entries.kind[entries.first_dir], KIND_DIRECTORY);

    directory_model.filters.dir = 0;
    scan_directory();
    EXPECT_EQ(entries.first_file, entries.first_dir) << "the dir filter hides \"..\" too";
}

TEST_F(ScanTest, FiltersByKind) {
    for (const char* name : {"README", "SETUP.EX", "PKG.LZH", "ARC.ZIP", "RUN.BAT", "TOOL.COM",
                             "APP.EXE", "NOTES.TXT"}) {
        file(name);
    }
    struct Case {
        // As the cases show, the first four flags let through EXE, COM, BAT and ZIP, and the fifth
        // lets through everything else, LZH included. The sixth is 1 throughout.
        ScanFilters filters;
        std::set<std::string> shown;
    };
    const Case cases[] = {
        {{1, 1, 1, 1, 0, 1}, {"arc.zip", "run.bat", "tool.com", "app.exe"}},
        {{0, 0, 0, 0, 1, 1}, {"readme", "setup.ex", "pkg.lzh", "notes.txt"}},
        {{1, 0, 0, 0, 0, 1}, {"app.exe"}},
        {{0, 1, 0, 0, 0, 1}, {"tool.com"}},
        {{0, 0, 1, 0, 0, 1}, {"run.bat"}},
        {{0, 0, 0, 1, 0, 1}, {"arc.zip"}},
        {{0, 0, 0, 0, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        directory_model.filters = c.filters;
        scan_directory();
        EXPECT_EQ(file_set(), c.shown) << "any=" << int(c.filters.any);
    }
    directory_model.filters = {1, 1, 1, 1, 1, 1};
    scan_directory();
    const std::pair<const char*, EntryKind> kinds[] = {
        {"readme", KIND_OTHER}, {"setup.ex", KIND_OTHER},  {"pkg.lzh", KIND_LZH},
        {"arc.zip", KIND_ZIP},  {"run.bat", KIND_BAT},     {"tool.com", KIND_COM},
        {"app.exe", KIND_EXE},  {"notes.txt", KIND_OTHER},
    };
    ASSERT_EQ(entries.entry_count - entries.first_file, 8);
    std::vector<std::string> listed = files();
    for (auto [name, kind] : kinds) {
        // A name that is missing gives the distance to end(), which is 8 because the count was
        // just checked, so the next line catches it before the index is used.
        auto found = std::find(listed.begin(), listed.end(), name) - listed.begin();
        ASSERT_LT(found, 8) << name;
        EXPECT_EQ(entries.kind[entries.first_file + found], kind) << name;
    }
}

TEST_F(ScanTest, UserExtensionTakesTheZipFilter) {
    file("OLD.ZIP");
    file("NEW.ARJ");
    // The group takes the place of ZIP in the fourth filter. NEW.ARJ then passes as an archive,
    // while OLD.ZIP falls to the filter for other files.
    set_user_extension_group("arj");
    directory_model.filters = {0, 0, 0, 1, 0, 1};
    scan_directory();
    EXPECT_EQ(file_set(), std::set<std::string>{"new.arj"});
    directory_model.filters = {0, 0, 0, 0, 1, 1};
    scan_directory();
    EXPECT_EQ(file_set(), std::set<std::string>{"old.zip"});
}

TEST_F(ScanTest, HiddenFilesListedSystemFilesNot) {
    file(".profile");  // hidden on the host's terms
    file("plain.exe");
    // The name ends in .exe so that the filters would let it through; what keeps it out is that it
    // is a pipe.
    ASSERT_EQ(mkfifo((root / "pipe.exe").c_str(), 0600), 0);  // neither file nor directory
    scan_directory();
    EXPECT_EQ(file_set(), std::set<std::string>{"plain.exe"});
    directory_model.filters.any = 1;
    scan_directory();
    // The two are plain.exe and .profile. The count is checked rather than the name, so the test
    // does not depend on the DOS name .profile gets.
    EXPECT_EQ(file_set().size(), 2u) << "the hidden file is listed";
    EXPECT_FALSE(file_set().count("pipe.exe"));
}

TEST_F(ScanTest, FileFieldsComeFromTheSearch) {
    file("Big.Exe", 1234);
    file("lock.com", 7);
    // All three write permissions are removed, so the file is read-only for its owner, group and
    // others alike.
    fs::permissions(root / "lock.com",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // 31 December 1999 in local time; tm_mon counts from 0. Noon keeps the date clear of midnight,
    // so an hour of daylight saving cannot move the day.
    std::tm when{};
    when.tm_year = 1999 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 31;
    when.tm_hour = 12;
    utimbuf times{std::mktime(&when), std::mktime(&when)};
    // Set after the file is written, because writing would replace the time again.
    ASSERT_EQ(utime((root / "Big.Exe").c_str(), &times), 0);
    directory_model.indicators.sort_by_name = 1;
    scan_directory();
    ASSERT_EQ(files(), (std::vector<std::string>{"big.exe", "lock.com"}));
    // The sort puts big.exe in the first file slot and lock.com in the one after it, which is why
    // big + 1 is used below.
    int big = entries.first_file;
    EXPECT_EQ(entries.size[big], 1234u);
    EXPECT_EQ(entries.kind[big], KIND_EXE);
    EXPECT_EQ(entries.read_only_mark[big], ' ');
    EXPECT_EQ(entries.day[big], 31);
    // The table counts months from 0, so December is 11, while days count from 1. Years count from
    // 1980 as DOS does: 1999 gives 19.
    EXPECT_EQ(entries.month[big], 11);
    EXPECT_EQ(entries.year[big], 19);
    EXPECT_EQ(entries.read_only_mark[big + 1], '*');
    EXPECT_EQ(entries.kind[big + 1], KIND_COM);
}

TEST_F(ScanTest, AnImageDriveListsItsDiskAsADirectoryDriveWould) {
    std::string image = (root / "a.img").string();
    fat12_test::mformat(image, 1440);
    // game and note are only the sources for the copies. They lie in the directory mapped as C:,
    // so they cannot turn up in the listing of A:.
    file("game", 3000);
    file("note");
    fat12_test::mcopy(image, (root / "game").string(), "/GAME.EXE");
    fat12_test::mcopy(image, (root / "note").string(), "/A long note.txt");
    fat12_test::mtools_do("mmd", image, {"::/SAVES"});
    fat12_test::mtools_do("mattrib", image, {"+r", "::/GAME.EXE"});
    ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, image));
    // The scan reads the current directory of the current drive, so A: has to be selected first.
    dos_select_disk(0);
    directory_model.filters.any = 1;
    scan_directory();
    EXPECT_EQ(names(1, entries.first_dir), (std::vector<std::string>{"A:", "C:"}));
    EXPECT_EQ(entries.kind[1], KIND_FLOPPY);
    EXPECT_EQ(dirs(), (std::vector<std::string>{"saves"}));
    // This is the order on the disk, not a sorted one, which would put "alongn~1.txt" first. That
    // short name is the long one without its blanks, cut to six characters, with "~1" added.
    ASSERT_EQ(files(), (std::vector<std::string>{"game.exe", "alongn~1.txt"}));
    EXPECT_EQ(entries.size[entries.first_file], 3000u);
    EXPECT_EQ(entries.kind[entries.first_file], KIND_EXE);
    EXPECT_EQ(entries.read_only_mark[entries.first_file], '*');
    enter("A:\\SAVES");
    scan_directory();
    // A FAT subdirectory holds entries for both "." and ".."; just the second is listed.
    EXPECT_EQ(dirs(), (std::vector<std::string>{".."}));
    EXPECT_EQ(files(), (std::vector<std::string>{}));
}

TEST_F(ScanTest, SortOrderComparesLettersInUpperCase) {
    for (const char* name : {"zeta", "alpha", "_x", "beta"})
        file(name);
    directory_model.filters.any = 1;
    directory_model.indicators.sort_by_name = 1;
    scan_directory();
    // '_' (0x5F) lies between 'Z' (0x5A) and 'a' (0x61). Compared in upper case "_x" comes last;
    // compared in lower case it would come first.
    EXPECT_EQ(files(), (std::vector<std::string>{"alpha", "beta", "zeta", "_x"}));
}

TEST_F(ScanTest, TagsFollowTheirFilesThroughASort) {
    for (const char* name : {"d.exe", "b.exe", "e.exe", "a.exe", "c.exe"})
        file(name);
    scan_directory();
    int n = entries.entry_count - entries.first_file;
    ASSERT_EQ(n, 5);
    std::set<std::string> tagged;
    // The tags are set by name because the unsorted scan may have put the files in any slots.
    for (int i = entries.first_file; i < entries.entry_count; ++i) {
        std::string name = entries.name[i];
        if (name == "b.exe" || name == "e.exe") {
            entries.tag[i] = TAG_TAGGED;
            tagged.insert(name);
        }
    }
    // The second argument is a count of entries, not an end slot.
    sort_entries(entries.first_file, n);
    EXPECT_EQ(files(), (std::vector<std::string>{"a.exe", "b.exe", "c.exe", "d.exe", "e.exe"}));
    for (int i = entries.first_file; i < entries.entry_count; ++i) {
        EXPECT_EQ(entries.tag[i] == TAG_TAGGED, tagged.count(entries.name[i]) == 1)
            << entries.name[i];
    }
    // A new scan drops the tags, also in the slots past the last file, so none can attach itself
    // to a file listed there later.
    scan_directory();
    for (int i = entries.icon_count; i < ENTRY_SLOTS; ++i)
        EXPECT_EQ(entries.tag[i], TAG_NONE);
}

// What Srt does when it is turned on: each range sorted in place, the tags with their files.
TEST(SortListing, DirectoriesAndFilesEachInTheirRangeTagsKept) {
    std::memset(&entries, 0, sizeof entries);
    const char* names[] = {"icon", "D:",    "C:",    "zed",   "..",    "-old",
                           "mid",  "b.txt", "c.exe", "a.bat", "e.zip", "d.com"};
    for (int slot = 0; slot < 12; ++slot) {
        std::strcpy(entries.name[slot], names[slot]);
        // The size records the slot an entry started in, so a row can be followed through the
        // sort.
        entries.size[slot] = static_cast<uint32_t>(slot);
    }
    entries.icon_count = 1;
    // Slot 0 is the icon, slots 1 and 2 are drives, 3 to 6 directories and 7 to 11 files.
    entries.first_dir = 3;
    entries.first_file = 7;
    entries.entry_count = 12;
    entries.tag[8] = TAG_TAGGED;   // c.exe
    entries.tag[11] = TAG_TAGGED;  // d.com
    sort_listing();
    std::vector<std::string> listed;
    for (int slot = 0; slot < 12; ++slot)
        listed.emplace_back(entries.name[slot]);
    // D: still stands before C:, since the drives are not part of either sorted range.
    EXPECT_EQ(listed, (std::vector<std::string>{"icon", "D:", "C:", "-old", "..", "mid", "zed",
                                                "a.bat", "b.txt", "c.exe", "d.com", "e.zip"}));
    for (int slot = 7; slot < 12; ++slot) {
        const std::string name = entries.name[slot];
        EXPECT_EQ(entries.tag[slot] != TAG_NONE, name == "c.exe" || name == "d.com") << name;
    }
    // c.exe started in slot 8 and ends in slot 9.
    EXPECT_EQ(entries.size[9], 8u) << "the size moved with c.exe";
}

TEST_F(ScanTest, FilOffLeavesOnlyTheIcons) {
    dir("sub");
    file("a.exe");
    entries.icon_count = 4;
    directory_model.indicators.show_files = 0;
    scan_directory();
    // The three bounds meet at the icon count: with files turned off even the drive C: gets no
    // slot.
    EXPECT_EQ(entries.first_dir, 4);
    EXPECT_EQ(entries.first_file, 4);
    EXPECT_EQ(entries.entry_count, 4);
}

// A scan fills the table from icon_count on, so the names and tags of the icons below it must come
// through unchanged.
TEST_F(ScanTest, IconSlotsAreLeftAlone) {
    entries.icon_count = 3;
    std::strcpy(entries.name[1], "Editor");
    std::strcpy(entries.name[2], "Games");
    entries.tag[2] = TAG_TAGGED;
    file("z.exe");
    scan_directory();
    EXPECT_STREQ(entries.name[1], "Editor");
    EXPECT_STREQ(entries.name[2], "Games");
    EXPECT_EQ(entries.tag[2], TAG_TAGGED);
}

TEST(ClassifyName, KindTable) {
    reset_directory_model();
    struct Case {
        const char* name;
        EntryKind kind;
    };
    // Names are expected in upper case, so "app.exe" matches nothing. The extension starts at the
    // first dot, which gives "A.B.EXE" no known kind, and three characters of it count, so
    // "APP.EXEC" is still an EXE.
    const Case cases[] = {
        {"README", KIND_OTHER},  {"SETUP.EX", KIND_OTHER}, {"PKG.LZH", KIND_LZH},
        {"ARC.ZIP", KIND_ZIP},   {"RUN.BAT", KIND_BAT},    {"TOOL.COM", KIND_COM},
        {"APP.EXE", KIND_EXE},   {"app.exe", KIND_OTHER},  {"APP.EXEC", KIND_EXE},
        {"A.B.EXE", KIND_OTHER}, {"NAME.", KIND_OTHER},    {".EXE", KIND_EXE},
        {"X.Exe", KIND_OTHER},   {"COMEXE", KIND_OTHER},   {"X.ATC", KIND_OTHER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify_name(c.name), c.kind) << c.name;
}

TEST(ClassifyName, UserExtensionGroup) {
    struct Case {
        const char* extension;
        const char* name;
        EntryKind kind;
    };
    // The group's extension is put in upper case when it is set, the file name is not: "Rar"
    // matches X.RAR, but "rar" does not match X.rar. It is three characters long: "abcd" is cut to
    // match X.ABC, and "a" also matches "X.A" followed by blanks.
    const Case cases[] = {
        {"arj", "X.ARJ", KIND_ZIP}, {"arj", "X.ZIP", KIND_OTHER}, {"a", "X.A", KIND_ZIP},
        {"a", "X.A  ", KIND_ZIP},   {"abcd", "X.ABC", KIND_ZIP},  {"", "X.ZIP", KIND_ZIP},
        {"Rar", "X.RAR", KIND_ZIP}, {"rar", "X.rar", KIND_OTHER},
    };
    for (const Case& c : cases) {
        // The extension stays set until the model is reset, so without this a case could match
        // through the one before it.
        reset_directory_model();
        set_user_extension_group(c.extension);
        EXPECT_EQ(classify_name(c.name), c.kind) << c.extension << " " << c.name;
    }
    reset_directory_model();
    set_user_extension_group("lzh");
    EXPECT_EQ(classify_name("P.LZH"), KIND_ZIP) << "the fourth group is tried before LZH";
}

// ---- the sort against a plain reference ----

std::string key(const std::string& name) {
    std::string k = name;
    for (char& c : k) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return k;
}

bool reference_less(const std::string& a, const std::string& b) {
    std::string ka = key(a), kb = key(b);
    return std::lexicographical_compare(
        ka.begin(), ka.end(), kb.begin(), kb.end(), [](char x, char y) {
            // Compared as unsigned, so a byte of 0x80 or more comes after the plain characters
            // even where char is signed.
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
}

// Fills the slots from first on with values worked out from each name's index, so that a check can
// tell later which row a slot came from. Index 4, for example, gets size 4, no tag, kind 4 and day
// 5. The read-only mark, month and year are not touched.
void fill_table(int first, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
        int slot = first + static_cast<int>(i);
        std::strncpy(entries.name[slot], names[i].c_str(), ENTRY_NAME_SIZE - 1);
        // strncpy adds no end mark when the name fills the space it is given.
        entries.name[slot][ENTRY_NAME_SIZE - 1] = '\0';
        entries.size[slot] = static_cast<uint32_t>(i);  // the original position
        entries.tag[slot] = static_cast<uint8_t>(i % 3 == 0 ? TAG_TAGGED : TAG_NONE);
        entries.kind[slot] = static_cast<uint8_t>(i % 6);
        entries.day[slot] = static_cast<uint8_t>(i % 31 + 1);
    }
}

// Expects the table as fill_table() left it, sorted since, with the same first and names. The size
// leads back to the original index, and from that the other fields are worked out again.
void expect_sorted_like_reference(int first, const std::vector<std::string>& names) {
    std::vector<std::string> expected = names;
    std::stable_sort(expected.begin(), expected.end(), reference_less);
    for (size_t i = 0; i < names.size(); ++i) {
        int slot = first + static_cast<int>(i);
        // Keys are compared rather than names: "a" and "A" are equal to the sort, and their order
        // among themselves is left open.
        ASSERT_EQ(key(entries.name[slot]), key(expected[i])) << "position " << i;
        // Every field moved with its name.
        uint32_t from = entries.size[slot];
        // Stops before a damaged size could be used as an index into names.
        ASSERT_LT(from, names.size());
        EXPECT_EQ(names[from], entries.name[slot]);
        EXPECT_EQ(entries.tag[slot], from % 3 == 0 ? TAG_TAGGED : TAG_NONE);
        EXPECT_EQ(entries.kind[slot], from % 6);
        EXPECT_EQ(entries.day[slot], from % 31 + 1);
    }
}

TEST(SortEntries, RandomNamesMatchAPlainSort) {
    // A fixed seed gives the same names on every run, so a failing round can be repeated.
    std::mt19937 random(20260);
    // Small alphabets give many equal prefixes and equal names; the letters in both cases and
    // the characters around them test the ordering.
    const std::string alphabets[] = {"ab", "aAbB_", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_!~",
                                     "zZ"};
    for (int round = 0; round < 60; ++round) {
        const std::string& alphabet = alphabets[round % 4];
        // 0 to 479 names, so empty ranges can occur too; the first eight rounds add up to 7 more.
        int count = static_cast<int>(random() % 480) + (round < 8 ? round : 0);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            int length = 1 + static_cast<int>(random() % 8);
            std::string name;
            for (int k = 0; k < length; ++k)
                name += alphabet[random() % alphabet.size()];
            // In every fifth round about half of the names repeat an earlier one. The test for i >
            // 0 also keeps the modulo from dividing by zero while names is empty.
            if (round % 5 == 0 && i > 0 && random() % 2) name = names[random() % names.size()];
            names.push_back(name);
        }
        // Some rounds start from a list already in order, and the next branch from one in reverse,
        // the inputs on which a simple quicksort does worst.
        if (round % 7 == 3) std::sort(names.begin(), names.end(), reference_less);
        if (round % 7 == 4) {
            std::sort(names.begin(), names.end(), reference_less);
            std::reverse(names.begin(), names.end());
        }
        // At least 1, so that there is a slot in front of the range for the guard entry.
        int first = 1 + static_cast<int>(random() % 20);
        fill_table(first, names);
        // The guards are chosen to be drawn in by a sort that overruns: 0x7F in front sorts after
        // all the names used here, and 0x01 behind sorts before them.
        std::strcpy(entries.name[first - 1], "\x7f");
        std::strcpy(entries.name[first + count], "\x01");
        sort_entries(first, count);
        expect_sorted_like_reference(first, names);
        EXPECT_STREQ(entries.name[first - 1], "\x7f") << "the sort stays inside its range";
        EXPECT_STREQ(entries.name[first + count], "\x01") << "the sort stays inside its range";
        // An ASSERT that fails in the helper ends the helper alone, so the loop is stopped here,
        // with the round noted, before later rounds bury the first failure.
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "round " << round << " with " << count << " names";
            return;
        }
    }
}

// Ranges of up to six names, where the edges of a partitioning step lie closest: none, one, two in
// both orders, all equal, and names that are equal but for case or are prefixes of one another.
TEST(SortEntries, SmallAndEqualRanges) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"b"},
        {"b", "a"},
        {"a", "b"},
        {"c", "b", "a"},
        {"b", "c", "a"},
        {"a", "a", "a", "a"},
        {"b", "a", "b", "a", "b"},
        {"ab", "a", "abc", "A", "aB"},
        {"x", "x", "y", "x", "w", "x"},
    };
    for (const auto& names : cases) {
        fill_table(10, names);
        sort_entries(10, static_cast<int>(names.size()));
        expect_sorted_like_reference(10, names);
    }
}

TEST(SwapEntries, ExchangesEveryField) {
    fill_table(0, {"first", "second"});
    // fill_table() does not set the mark, month and year, so the values to be followed through the
    // swap are set by hand.
    entries.read_only_mark[0] = '*';
    entries.read_only_mark[1] = ' ';
    entries.month[0] = 3;
    entries.year[1] = 40;
    swap_entries(0, 1);
    EXPECT_STREQ(entries.name[0], "second");
    EXPECT_STREQ(entries.name[1], "first");
    // The size is the index given by fill_table(), so 1 in slot 0 means the second row moved
    // there.
    EXPECT_EQ(entries.size[0], 1u);
    EXPECT_EQ(entries.read_only_mark[1], '*');
    EXPECT_EQ(entries.read_only_mark[0], ' ');
    EXPECT_EQ(entries.month[1], 3);
    EXPECT_EQ(entries.year[0], 40);
    EXPECT_EQ(entries.tag[1], TAG_TAGGED);
}

}  // namespace
