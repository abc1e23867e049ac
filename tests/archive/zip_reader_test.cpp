// The ZIP lister on archives made by Info-ZIP zip at test time, and on damaged files.
#include "archive/zip_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_message.h"
#include "archive/lzh_reader.h"
#include "dos/memory.h"
#include "filemgr/entry_table.h"
#include "gfx/draw.h"
#include "tests/archive/archive_support.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

// The tests compare this text with EXPECT_STREQ, so it must match the reader's message character
// for character, spelling included. Change both together or not at all.
const char* const NO_END_RECORD = "Header no found, perhaps spaned";

// One slot the lister should fill. The position in the expected vector is the slot number, so the
// order of these entries is checked as well as their contents.
struct ExpectedEntry {
    std::string name;
    uint8_t kind;
    std::optional<uint32_t> size;  // checked for files
};

// A file to create before zip runs. The path is relative to the case's folder and may contain
// directories, which make_files creates on the way.
struct MemberFile {
    std::string path;
    std::string content;
};

class ZipReaderTest : public ::testing::Test {
  protected:
    // The hook is set again for every test because MessagesGoThroughTheHook replaces it with its
    // own. Tests that list more than once must clear the message and refill the pattern
    // themselves, since this runs only once per test.
    void SetUp() override {
        ASSERT_EQ(allocate_memory_blocks(), 0);
        archive_message = record_archive_message;
        clear_last_archive_message();
        fill_entry_table_with_pattern();
    }

    // Creates the files under the directory `folder` of the drive.
    void make_files(const std::string& folder, const std::vector<MemberFile>& files) const {
        for (const MemberFile& file : files) {
            // The parent directories have to exist before the write, so that a path such as
            // src/a.c works in a new folder.
            fs::path path = drive.host(folder) / file.path;
            fs::create_directories(path.parent_path());
            drive.write((fs::path(folder) / file.path).string(), file.content);
        }
    }

    // Runs Info-ZIP zip in the directory `folder` of the drive: zip -q ARGUMENTS.
    void zip(const std::string& folder, const std::string& arguments,
             const std::string& input = "") const {
        std::string command = "zip -q " + arguments;
        // The input goes to printf as an argument of %s and not as the format, so percent signs
        // and backslashes in it reach zip unchanged.
        if (!input.empty()) command = "printf %s " + shell_quote(input) + " | " + command;
        fs::create_directories(drive.host(folder));
        // A fatal assertion in a helper leaves only the helper. The calling test is marked as
        // failed but goes on with its next statement.
        ASSERT_EQ(run_in(drive.host(folder), command), 0) << command;
    }

    // Offset of the n-th (from 0) central directory header of a ZIP held in `bytes`.
    static size_t central_header(const std::string& bytes, int n) {
        const std::string signature("PK\x01\x02", 4);
        // This is a plain byte search, so the same four bytes inside member data or a name would
        // count as a header too. The result is npos when there are fewer than n + 1 matches; n = 1
        // gives the second header.
        size_t at = bytes.find(signature);
        for (int i = 0; i < n && at != std::string::npos; ++i)
            at = bytes.find(signature, at + 1);
        return at;
    }

    // Stores the low byte first, as ZIP fields are laid out: 2 becomes 02 00. Both at and at + 1
    // must lie inside the string, which is overwritten in place and never grows.
    static void put_u16(std::string& bytes, size_t at, uint16_t value) {
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>(value >> 8);
    }

    // The low half goes first, so 0xFFFFFFF0 is stored as F0 FF FF FF. Four bytes from `at` must
    // already exist.
    static void put_u32(std::string& bytes, size_t at, uint32_t value) {
        put_u16(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
        put_u16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
    }

    // Checks a listing that should succeed. The caller must clear the last message and fill the
    // table with the pattern before it lists, or the two checks at the end would see what an
    // earlier listing left behind.
    static void expect_listing(int result, const std::vector<ExpectedEntry>& expected) {
        // This has to be fatal: the loop below indexes the listed entries by the expected count,
        // so a shorter listing would be read past its end.
        ASSERT_EQ(result, static_cast<int>(expected.size()));
        std::vector<Listed> listed = listed_entries(result);
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            EXPECT_EQ(listed[i].name, expected[i].name);
            EXPECT_EQ(listed[i].kind, expected[i].kind);
            // Directory entries are expected without a size, so theirs is not compared.
            if (expected[i].size) {
                EXPECT_EQ(listed[i].size, *expected[i].size);
            }
            EXPECT_EQ(entries.tag[i], TAG_NONE);
        }
        // Slots from `result` onwards must still hold the pattern, which shows that the lister
        // wrote no slot beyond the count it returned.
        EXPECT_TRUE(entry_table_untouched_from(result));
        EXPECT_EQ(last_archive_message.count, 0) << last_archive_message.text;
    }

    ArchiveDrive drive;
};

// One archive to build and the listing it should give. The order of names in the zip arguments
// matters, because the expected slots follow the order in which zip stores the members.
struct ZipCase {
    const char* title;
    std::vector<MemberFile> files;
    // These need a list of their own because make_files creates directories only as parents of
    // files.
    std::vector<std::string> empty_directories;
    std::string zip_arguments;  // after the archive's name
    std::string input;          // fed to zip, for comments
    std::vector<ExpectedEntry> expected;
};

std::string repeated(char c, size_t count) {
    return std::string(count, c);
}

// Text that zip -z stores as a comment of exactly `length` bytes: zip ends each line with CR LF
// (and breaks lines longer than 256), so the lines are 100 characters.
std::string comment_text(size_t length) {
    // Each full line is 100 characters and a newline, which zip stores as 102 bytes. For 2026 the
    // loop writes 19 lines (1938 bytes) and leaves 88 characters for the last one, which has no
    // newline and so adds no CR LF. Because the loop stops at 102 and not below it, a non-zero
    // length never ends in an empty line.
    std::string text;
    while (length > 102) {
        text += repeated('c', 100) + "\n";
        length -= 102;
    }
    return text + repeated('c', length);
}

// Each member adds the first component of its path, unless a slot already has that name in any mix
// of case. Src/A.C gives "src", SRC/b.c then adds nothing, ReadMe.Txt keeps its case as a file,
// and README.TXT is dropped as a duplicate. The first member to use a name decides the kind, so
// DOCS stays a file although docs/x.txt follows it.
TEST_F(ZipReaderTest, ListsFirstPathComponentsOfInfoZipArchives) {
    // In the long-name case, the correct last.txt entry shows that the reader moved past the whole
    // of each stored name and not just the part it kept. In the last case, -0 stores the data
    // uncompressed, so the 22 bytes of fake.bin appear in the archive as a complete end record
    // claiming nine entries. The real record lies after it and must be the one used.
    const std::vector<ZipCase> cases = {
        {"a directory and a top-level file",
         {{"src/a.c", "int a;\n"}, {"src/b.c", "int b;\n"}, {"readme.txt", "hello\n"}},
         {},
         "-r src readme.txt",
         "",
         {{"src", ZIP_MEMBER_DIRECTORY, {}}, {"readme.txt", ZIP_MEMBER_FILE, 6}}},
        {"members without a directory record",
         {{"dir/a.txt", "a\n"}, {"b.txt", "bb\n"}},
         {},
         "dir/a.txt b.txt",
         "",
         {{"dir", ZIP_MEMBER_DIRECTORY, {}}, {"b.txt", ZIP_MEMBER_FILE, 3}}},
        {"a name that begins with another",
         {{"readme.txt", "12345\n"}, {"readme", "1\n"}},
         {},
         "readme.txt readme",
         "",
         {{"readme.txt", ZIP_MEMBER_FILE, 6}, {"readme", ZIP_MEMBER_FILE, 2}}},
        {"a long file name is cut to twelve characters",
         {{"LONGFILENAME.TXT", "long\n"}},
         {},
         "LONGFILENAME.TXT",
         "",
         {{"LONGFILENAME", ZIP_MEMBER_FILE, 5}}},
        {"directories in lower case, duplicates compared without case",
         {{"Src/A.C", "a\n"}, {"SRC/b.c", "b\n"}, {"ReadMe.Txt", "r\n"}, {"README.TXT", "R\n"}},
         {},
         "Src/A.C SRC/b.c ReadMe.Txt README.TXT",
         "",
         {{"src", ZIP_MEMBER_DIRECTORY, {}}, {"ReadMe.Txt", ZIP_MEMBER_FILE, 2}}},
        {"a file and a directory of one name",
         {{"DOCS", "file\n"}, {"docs/x.txt", "x\n"}},
         {},
         "DOCS docs/x.txt",
         "",
         {{"DOCS", ZIP_MEMBER_FILE, 5}}},
        {"empty directories make no entry",
         {{"a.txt", "a\n"}},
         {"empty", repeated('u', 100)},
         "-r empty " + repeated('u', 100) + " a.txt",
         "",
         {{"a.txt", ZIP_MEMBER_FILE, 2}}},
        {"names longer than the name buffer stay in step",
         {{repeated('y', 80) + "/f", "1\n"},
          {repeated('x', 81) + "/g", "2\n"},
          {repeated('w', 200) + ".txt", "333\n"},
          {"ABCDEFGHIJKLMNOPQRSTUVWXYZ/deep/file.c", "4\n"},
          {"last.txt", "last\n"}},
         {},
         repeated('y', 80) + "/f " + repeated('x', 81) + "/g " + repeated('w', 200) +
             ".txt ABCDEFGHIJKLMNOPQRSTUVWXYZ/deep/file.c last.txt",
         "",
         {{"yyyyyyyyyyyy", ZIP_MEMBER_DIRECTORY, {}},
          {"xxxxxxxxxxxx", ZIP_MEMBER_DIRECTORY, {}},
          {"wwwwwwwwwwww", ZIP_MEMBER_FILE, 4},
          {"abcdefghijkl", ZIP_MEMBER_DIRECTORY, {}},
          {"last.txt", ZIP_MEMBER_FILE, 5}}},
        {"a backslash between path components",
         {{"win\\dir.txt", "w\n"}, {"Top.txt", "t\n"}},
         {},
         "'win\\dir.txt' Top.txt",
         "",
         {{"win", ZIP_MEMBER_DIRECTORY, {}}, {"Top.txt", ZIP_MEMBER_FILE, 2}}},
        {"member comments are skipped",
         {{"one.txt", "1\n"}, {"two.txt", "22\n"}, {"three.txt", "333\n"}},
         {},
         "-c one.txt two.txt three.txt",
         "first comment\nsecond, a longer comment\nthird\n",
         {{"one.txt", ZIP_MEMBER_FILE, 2},
          {"two.txt", ZIP_MEMBER_FILE, 3},
          {"three.txt", ZIP_MEMBER_FILE, 4}}},
        {"a stored member holding an end record signature",
         {{"fake.bin",
           std::string("PK\x05\x06\x00\x00\x00\x00\x09\x00\x09\x00", 12) + repeated('\0', 10)}},
         {},
         "-0 fake.bin",
         "",
         {{"fake.bin", ZIP_MEMBER_FILE, 22}}},
    };
    int number = 0;
    for (const ZipCase& test : cases) {
        SCOPED_TRACE(test.title);
        // A folder for each case keeps the archives apart. zip adds to an archive that already
        // exists, so a shared T.ZIP would collect the members of earlier cases.
        std::string folder = "CASE" + std::to_string(++number);
        make_files(folder, test.files);
        for (const std::string& empty : test.empty_directories) {
            fs::create_directories(drive.host(folder) / empty);
        }
        zip(folder, "T.ZIP " + test.zip_arguments, test.input);
        fill_entry_table_with_pattern();
        clear_last_archive_message();
        expect_listing(list_zip_directory((folder + "\\T.ZIP").c_str()), test.expected);
    }
}

TEST_F(ZipReaderTest, TakesDatesAndReadOnlyMarksFromTheCentralDirectory) {
    make_files("", {{"old.txt", "old\n"}, {"locked.txt", "locked\n"}, {"lib/x.c", "x\n"}});
    // The times and the mode must be set before zip runs, because zip copies them into the
    // archive.
    ASSERT_EQ(run_in(drive.root(),
                     "touch -d '1994-03-07 10:30' old.txt && "
                     "touch -d '2003-12-31 23:00' locked.txt lib/x.c && "
                     "chmod 444 locked.txt"),
              0);
    zip("", "DATES.ZIP old.txt locked.txt lib/x.c");
    ASSERT_EQ(list_zip_directory("DATES.ZIP"), 3);
    std::vector<Listed> listed = listed_entries(3);
    struct Expected {
        const char* name;
        int day, month, year;
        char mark;
    };
    // Months count from 0 and years from 1980, so 7 March 1994 is 7, 2, 14 and 31 December 2003 is
    // 31, 11, 23. The entry for lib takes its date from lib/x.c, the only member below it.
    const Expected expected[] = {
        {"old.txt", 7, 2, 14, ' '}, {"locked.txt", 31, 11, 23, '*'}, {"lib", 31, 11, 23, ' '}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(listed[i].name, expected[i].name);
        EXPECT_EQ(listed[i].day, expected[i].day);
        EXPECT_EQ(listed[i].month, expected[i].month);
        EXPECT_EQ(listed[i].year, expected[i].year);
        EXPECT_EQ(listed[i].read_only_mark, expected[i].mark);
    }
}

TEST_F(ZipReaderTest, FilesWithoutAnEndRecordInTheirTail) {
    // An Info-ZIP archive with a zip comment of a given length.
    auto with_comment = [this](const std::string& name, size_t length) {
        // The archive is made first and given its comment by a second run, as -z here works on an
        // existing archive. This also leaves c.txt on the drive for the SIGTAIL.ZIP archive below.
        make_files("", {{"c.txt", "comment\n"}});
        zip("", name + " c.txt");
        zip("", "-z " + name, comment_text(length));
        std::string bytes = drive.read(name);
        // The comment length is the last field of the end record, just before the comment itself.
        // 2026 is 0x07EA, so the bytes must be EA 07. A mismatch means that zip stored a different
        // length and the boundary cases below would test the wrong sizes.
        EXPECT_EQ(bytes.substr(bytes.size() - length - 2, 2),
                  std::string(1, static_cast<char>(length & 0xFF)) + static_cast<char>(length >> 8))
            << "comment length field";
    };
    struct Case {
        const char* title;
        std::string name;
        int result;
    };
    drive.write("EMPTY.BIN", "");
    // Signature and 17 bytes make 21, while an end record takes 22. The next file has one byte
    // more and is a complete record with zero entries.
    drive.write("SHORT.BIN", std::string("PK\x05\x06", 4) + repeated('\0', 17));
    drive.write("RECORD.ZIP", std::string("PK\x05\x06", 4) + repeated('\0', 18));
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "This is a text file, not an archive.\r\n";
    drive.write("TEXT.TXT", text);
    // The 22-byte record and a comment of 2026 bytes make 2048, so the record starts exactly 2048
    // bytes before the end of the file and is still found. With 2027 it starts one byte earlier
    // and is missed.
    with_comment("C2026.ZIP", 2026);
    // A comment ending in an end record signature with too few bytes after it for a record.
    zip("", "SIGTAIL.ZIP c.txt");
    std::string tail = drive.read("SIGTAIL.ZIP");
    // The archive has no comment yet, so its last two bytes are a zero length. Setting the low
    // byte to 10 makes the ten bytes appended next a valid comment. The signature in them has too
    // little behind it for a record, so the search must go on to the real one.
    tail[tail.size() - 2] = 10;
    drive.write("SIGTAIL.ZIP", tail + std::string("PK\x05\x06\x01\x00\x01\x00\x01\x00", 10));
    with_comment("C2027.ZIP", 2027);
    const Case cases[] = {
        {"an empty file", "EMPTY.BIN", ZIP_NO_END_RECORD},
        {"21 bytes, one short of an end record", "SHORT.BIN", ZIP_NO_END_RECORD},
        {"only an end record", "RECORD.ZIP", 0},
        {"a text file", "TEXT.TXT", ZIP_NO_END_RECORD},
        {"a comment that leaves the end record in the tail", "C2026.ZIP", 1},
        {"a comment one byte too long", "C2027.ZIP", ZIP_NO_END_RECORD},
        {"a signature in the last 21 bytes", "SIGTAIL.ZIP", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        clear_last_archive_message();
        fill_entry_table_with_pattern();
        EXPECT_EQ(list_zip_directory(test.name.c_str()), test.result);
        if (test.result == ZIP_NO_END_RECORD) {
            EXPECT_STREQ(last_archive_message.text, NO_END_RECORD);
            EXPECT_EQ(last_archive_message.colour, MESSAGE_COLOUR_ERROR);
            EXPECT_EQ(last_archive_message.count, 1);
        } else {
            EXPECT_EQ(last_archive_message.count, 0) << last_archive_message.text;
        }
        EXPECT_TRUE(entry_table_untouched_from(test.result));
    }
}

TEST_F(ZipReaderTest, AnEmptyInfoZipArchiveListsNothing) {
    make_files("", {{"only.txt", "x\n"}});
    zip("", "EMPTY.ZIP only.txt");
    zip("", "-d EMPTY.ZIP only.txt");
    // 22 bytes is a bare end record, which confirms that zip kept the archive after its only
    // member was deleted.
    ASSERT_EQ(drive.read("EMPTY.ZIP").size(), 22u);
    expect_listing(list_zip_directory("EMPTY.ZIP"), {});
}

TEST_F(ZipReaderTest, AnArchiveThatCannotBeOpenedIsReportedByName) {
    struct Case {
        std::string name;
        std::string message;
    };
    // The name exists but is a directory, and the lister must report it just like a missing file.
    fs::create_directory(drive.host("FOLDER.ZIP"));
    const std::string long_name = "D:\\" + repeated('N', 150) + ".ZIP";
    // The name with %S must come out literally, which would fail if it were used as a format
    // string. The long name gives a message of 172 characters, of which at most
    // ARCHIVE_MESSAGE_SIZE are expected.
    const Case cases[] = {
        {"NONE.ZIP", "Enable to open NONE.ZIP"},
        {"100%S.ZIP", "Enable to open 100%S.ZIP"},
        {"FOLDER.ZIP", "Enable to open FOLDER.ZIP"},
        {long_name, ("Enable to open " + long_name).substr(0, ARCHIVE_MESSAGE_SIZE)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        clear_last_archive_message();
        EXPECT_EQ(list_zip_directory(test.name.c_str()), ZIP_CANNOT_OPEN);
        EXPECT_EQ(last_archive_message.text, test.message);
        EXPECT_EQ(last_archive_message.colour, MESSAGE_COLOUR_ERROR);
        EXPECT_EQ(last_archive_message.count, 1);
        EXPECT_TRUE(entry_table_untouched_from(0));
    }
}

struct Shown {
    std::string text;
    uint8_t colour = 0;
};
// Kept at namespace scope so that the hook in the next test can be a lambda without captures. The
// text is copied into a string, so the checks do not depend on how long the reader's buffer lives.
Shown shown_by_hook;

TEST_F(ZipReaderTest, MessagesGoThroughTheHook) {
    archive_message = [](const char* text, uint8_t colour) { shown_by_hook = {text, colour}; };
    EXPECT_EQ(list_zip_directory("MISSING.ZIP"), ZIP_CANNOT_OPEN);
    EXPECT_EQ(shown_by_hook.text, "Enable to open MISSING.ZIP");
    EXPECT_EQ(shown_by_hook.colour, MESSAGE_COLOUR_ERROR);
    // The recording hook was replaced above, so a count other than 0 would mean that the message
    // had bypassed the current hook.
    EXPECT_EQ(last_archive_message.count, 0);
}

// Both listings overwrite the shared work buffer, so a window area saved there is stale.
TEST_F(ZipReaderTest, ListingsTakeTheSharedWorkBuffer) {
    make_files("", {{"a.txt", "a\n"}});
    zip("", "A.ZIP a.txt");
    drive.write("A.LZH", lzh_level1_member("A.TXT", "0123456789", dos_date(1994, 3, 7)) + '\0');
    struct Case {
        const char* name;
        int (*list)(const char*);
    };
    for (const Case& test : {Case{"A.ZIP", list_zip_directory}, Case{"A.LZH", list_lzh_archive}}) {
        SCOPED_TRACE(test.name);
        // The buffer is claimed for another user before each listing. Without this, the second
        // listing could pass on the mark left by the first.
        claim_work_buffer(WORK_WINDOW_SAVE);
        EXPECT_EQ(test.list(test.name), 1);
        EXPECT_EQ(save_under.work_user, WORK_ARCHIVE);
    }
}

TEST_F(ZipReaderTest, ADamagedCentralDirectoryKeepsWhatWasListed) {
    make_files("", {{"a.txt", "a\n"}, {"b.txt", "bb\n"}, {"c.txt", "ccc\n"}});
    zip("", "GOOD.ZIP a.txt b.txt c.txt");
    const std::string good = drive.read("GOOD.ZIP");
    // Both offsets are taken from the undamaged archive and stay valid for each case, because
    // every damage function starts from a fresh copy of it.
    const size_t second = central_header(good, 1);
    const size_t end_record = good.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(end_record, std::string::npos);
    const ExpectedEntry a{"a.txt", ZIP_MEMBER_FILE, 2}, b{"b.txt", ZIP_MEMBER_FILE, 3},
        c{"c.txt", ZIP_MEMBER_FILE, 4};
    struct Case {
        const char* title;
        void (*damage)(std::string& bytes, size_t second, size_t end_record);
        std::vector<ExpectedEntry> expected;
    };
    // The offsets are fields of the ZIP records: 10 and 16 in the end record are the total of
    // entries and the directory offset, 28 and 30 in a central header are the name and extra field
    // lengths. An oversized extra field still lets its own entry b be listed, as only the step to
    // the next header fails. An oversized name loses the entry itself. A total of 65535 gives just
    // the three real entries.
    const Case cases[] = {
        {"undamaged", [](std::string&, size_t, size_t) {}, {a, b, c}},
        {"second header without its signature",
         [](std::string& bytes, size_t second, size_t) { bytes[second + 2] = 'X'; },
         {a}},
        {"a total of two entries",
         [](std::string& bytes, size_t, size_t end) { put_u16(bytes, end + 10, 2); },
         {a, b}},
        {"a total of 65535 entries",
         [](std::string& bytes, size_t, size_t end) { put_u16(bytes, end + 10, 0xFFFF); },
         {a, b, c}},
        {"directory offset past the end",
         [](std::string& bytes, size_t, size_t end) { put_u32(bytes, end + 16, 0xFFFFFFF0u); },
         {}},
        {"second name running past the end of the file",
         [](std::string& bytes, size_t second, size_t) { put_u16(bytes, second + 28, 0xFFFF); },
         {a}},
        {"second extra field hiding the third header",
         [](std::string& bytes, size_t second, size_t) { put_u16(bytes, second + 30, 0xFFFF); },
         {a, b}},
        {"file cut inside the third header",
         [](std::string& bytes, size_t, size_t end) {
             // The end record is copied before the cut and put back after it, so the reader still
             // finds it. The directory start has not moved, so its stored offset stays right and
             // the listing fails only at the third header, of which 10 bytes remain.
             std::string tail = bytes.substr(end);
             bytes.resize(central_header(bytes, 2) + 10);
             bytes += tail;
         },
         {a, b}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        std::string bytes = good;
        test.damage(bytes, second, end_record);
        drive.write("DAMAGED.ZIP", bytes);
        fill_entry_table_with_pattern();
        clear_last_archive_message();
        expect_listing(list_zip_directory("DAMAGED.ZIP"), test.expected);
    }
}

TEST_F(ZipReaderTest, AnArchiveLargerThanTheTableFillsIt) {
    std::string list;
    // Sizes repeat from 0 to 6, so an entry written to a neighbouring slot shows a wrong size as
    // well as a wrong name: slot 511 has size 0 and slot 512 has size 1.
    for (int i = 0; i < ENTRY_SLOTS + 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%04d.txt", i);
        drive.write(name, std::string(static_cast<size_t>(i % 7), 'x'));
        list += std::string(name) + "\n";
    }
    drive.write("names.lst", list);
    // With -@ zip reads the names from its input, which avoids a very long command line and stores
    // the members in the order of the list.
    ASSERT_EQ(run_in(drive.root(), "zip -q BIG.ZIP -@ < names.lst"), 0);
    // The 100 extra members are left out and the result is the number of slots, not the number of
    // members in the archive.
    ASSERT_EQ(list_zip_directory("BIG.ZIP"), ENTRY_SLOTS);
    std::vector<Listed> listed = listed_entries(ENTRY_SLOTS);
    for (int i : {0, 1, 511, 512, ENTRY_SLOTS - 1}) {
        char name[16];
        std::snprintf(name, sizeof name, "f%04d.txt", i);
        EXPECT_EQ(listed[i].name, name);
        EXPECT_EQ(listed[i].size, static_cast<uint32_t>(i % 7));
    }
    EXPECT_TRUE(entry_table_untouched_from(ENTRY_SLOTS));
}

}  // namespace
