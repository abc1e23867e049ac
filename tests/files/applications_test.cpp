// OV.APP read and written byte for byte, the reader's rows for damaged files, a write that
// fails, the user extension and the file-type descriptions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "files/applications.h"
#include "files/extensions.h"
#include "files/ini.h"
#include "files/settings.h"
#include "platform/dos_host.h"
#include "tests/files/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

using files_test::fixture;
using files_test::slurp;
using files_test::spit;

// Test texts are written with bare \n, and a CR goes in before each one, so "A\nB\n" becomes
// "A\r\nB\r\n". Text that already holds CR LF would get a second CR, so pass it only the bare
// form.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The text the writer makes from the current icon bar, taken by the returned length. The static
// buffer is overwritten on the next call, so the result is copied out into a string.
std::string formatted() {
    static char data[16384];
    const size_t length = format_applications(data, sizeof data);
    return std::string(data, length);
}

// The result is the number of the last icon slot read, not the count in the bar: three icons give
// 3 while icon_bar.count becomes 4, because slot 0 is counted but has no lines in the file. 0
// means that no icon was read.
int read_text(const std::string& text) {
    return read_applications_text(text.data(), text.size());
}

// record_box takes the place of the error box: it keeps the latest text and counts the calls, so a
// test can tell "no box" from "one box with this text".
std::string last_box;
int boxes;
void record_box(const char* text) {
    last_box = text;
    ++boxes;
}

class Applications : public ::testing::Test {
  protected:
    // The bar and the entry table are globals shared by the tests. Zeroing the table first means
    // that what it holds afterwards comes from restore_icon_bar(), which carries the emptied bar
    // over into it. An emptied bar has count 1, since slot 0 stays.
    void SetUp() override {
        std::memset(&entries, 0, sizeof entries);
        reset_icon_bar();
        restore_icon_bar();
        set_default_settings();
        boxes = 0;
        last_box.clear();
        set_file_error_box(record_box);
    }
    void TearDown() override { set_file_error_box(nullptr); }
};

// The file holds three icons, so the last slot read is 3 and both counts are 4. Reading and then
// formatting must give the same bytes, which also covers an empty title, a negative picture number
// and a character above 127.
TEST_F(Applications, TheCanonicalFileReadsAndWritesBackByteForByte) {
    const std::string file = fixture("canonical.app");
    EXPECT_EQ(read_text(file), 3);
    EXPECT_EQ(icon_bar.count, 4);
    EXPECT_EQ(entries.icon_count, 4);
    EXPECT_STREQ(icon_bar.slot[1].title, "") << "an empty title keeps its line";
    EXPECT_EQ(icon_bar.slot[1].picture, 7);
    EXPECT_STREQ(icon_bar.slot[2].title, "Caf\x82 Manager");
    EXPECT_STREQ(entries.name[2], "Caf\x82 Manager") << "the titles are the entries' names";
    EXPECT_EQ(icon_bar.slot[2].picture, -2) << "a slot is kept as read";
    EXPECT_EQ(icon_bar.slot[2].cycles, 20);
    EXPECT_EQ(icon_bar.slot[2].return_flag, 0);
    EXPECT_EQ(icon_bar.slot[2].pause_flag, 1);
    // 67 and 80 characters are the full lengths of the two fields, the same limits that
    // LongValuesAreCutToTheirFields reaches by cutting.
    EXPECT_EQ(std::strlen(icon_bar.slot[2].path), 67u);
    EXPECT_EQ(std::strlen(icon_bar.slot[2].program), 80u);
    EXPECT_STREQ(icon_bar.slot[3].program, "EDIT.COM (\"File to edit:\")");
    EXPECT_EQ(formatted(), file);
}

TEST_F(Applications, WritingIconsAndReadingThemBackGivesTheSameRecords) {
    // The four numbers stand in the order of the "Images & codes" line: picture, cycles, return
    // flag, pause flag. {"Dos", 55, 2, 1, 0, ...} is therefore written as "55 2 1 0".
    const IconRecord records[] = {
        {"Utils", 4, 1, 1, 1, "C:\\UTILS", ""},
        {"Readme", 6, 9, 0, 0, "C:\\", "README.TXT"},
        {"Dos", 55, 2, 1, 0, "", "DOS   dir /w"},
    };
    // The count starts at 1 after the reset, so the records land in slots 1 to 3 and the count
    // ends at 4, the number written after "Entries =".
    for (const IconRecord& r : records)
        icon_bar.slot[icon_bar.count++] = r;
    const std::string text = formatted();
    // An empty value still gets its line, with the blank after the equals sign, and the run of
    // blanks inside "DOS   dir /w" is kept. The file opens with a line holding one blank.
    EXPECT_EQ(text, crlf(" \n[Applications]\nEntries = 4\n"
                         "Utils\nImages & codes = 4 1 1 1\nPath = C:\\UTILS\nProgram = \n"
                         "Readme\nImages & codes = 6 9 0 0\nPath = C:\\\nProgram = README.TXT\n"
                         "Dos\nImages & codes = 55 2 1 0\nPath = \nProgram = DOS   dir /w\n"));
    // Without this reset the old records would still be in the slots, and the comparison below
    // would pass even if reading did nothing.
    reset_icon_bar();
    EXPECT_EQ(read_text(text), 3);
    for (int i = 0; i < 3; ++i) {
        const IconRecord& got = icon_bar.slot[i + 1];
        EXPECT_STREQ(got.title, records[i].title);
        EXPECT_EQ(got.picture, records[i].picture);
        EXPECT_EQ(got.cycles, records[i].cycles);
        EXPECT_EQ(got.return_flag, records[i].return_flag);
        EXPECT_EQ(got.pause_flag, records[i].pause_flag);
        EXPECT_STREQ(got.path, records[i].path);
        EXPECT_STREQ(got.program, records[i].program);
    }
}

const char* const ONE_ICON = "Images & codes = 5 2 1 0\nPath = C:\\A\nProgram = A.EXE\n";

// Makes n icons of four lines each, titled Icon1, Icon2 and so on, to be put after an "Entries ="
// line that may name a different number.
std::string icons(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "Icon" + std::to_string(i) + "\n" + ONE_ICON;
    return text;
}

// last_read is the expected return value and count the expected size of the bar, which is one more
// in each row because of slot 0.
struct EntriesRow {
    const char* name;
    std::string file;
    int last_read;
    int count;
};

class EntriesLine : public Applications, public ::testing::WithParamInterface<EntriesRow> {};

TEST_P(EntriesLine, SetsTheIconCountWithinTheBar) {
    EXPECT_EQ(read_text(crlf(GetParam().file)), GetParam().last_read);
    EXPECT_EQ(icon_bar.count, GetParam().count);
    EXPECT_EQ(entries.icon_count, GetParam().count);
}

// "Entries" counts slot 0 too, so 3 takes two icons even though five follow. 0 and -4 are raised
// to 1, and 40 is held to 37, which makes 36 the last slot read.
INSTANTIATE_TEST_SUITE_P(
    Rows, EntriesLine,
    ::testing::Values(EntriesRow{"zero", " \n[Applications]\nEntries = 0\n" + icons(2), 0, 1},
                      EntriesRow{"one", " \n[Applications]\nEntries = 1\n" + icons(2), 0, 1},
                      EntriesRow{"three", " \n[Applications]\nEntries = 3\n" + icons(5), 2, 3},
                      EntriesRow{"forty", " \n[Applications]\nEntries = 40\n" + icons(40), 36, 37},
                      // The file ends early: only the icons whose title line is there.
                      EntriesRow{"short", " \n[Applications]\nEntries = 9\n" + icons(2), 2, 3},
                      EntriesRow{"negative", "[Applications]\nEntries = -4\n" + icons(1), 0, 1}),
    [](const ::testing::TestParamInfo<EntriesRow>& info) { return info.param.name; });

// The title is cut to 12 characters, the path from 80 to 67 and the program from 90 to 80. The
// program still reads correctly after the long path, so the cut-off rest of a line is not taken
// for the next one.
TEST_F(Applications, LongValuesAreCutToTheirFields) {
    const std::string path(80, 'P');
    const std::string program(90, 'Q');
    EXPECT_EQ(read_text(crlf("[Applications]\nEntries = 2\nA title longer than twelve\n"
                             "Images & codes = 1 1 1 1\nPath = " +
                             path + "\nProgram = " + program + "\n")),
              1);
    EXPECT_STREQ(icon_bar.slot[1].title, "A title long");
    EXPECT_EQ(std::string(icon_bar.slot[1].path), path.substr(0, 67));
    EXPECT_EQ(std::string(icon_bar.slot[1].program), program.substr(0, 80));
}

// The third and fourth numbers are the flags: 2 has its lowest bit clear and gives 0, while 3 has
// it set and gives 1.
TEST_F(Applications, FlagsTakeTheirLowestBit) {
    read_text(
        crlf("[Applications]\nEntries = 2\nA\nImages & codes = 3 4 2 3\nPath = \n"
             "Program = X\n"));
    EXPECT_EQ(icon_bar.slot[1].return_flag, 0);
    EXPECT_EQ(icon_bar.slot[1].pause_flag, 1);
}

// A missing line keeps that field; the icon's other lines and the icons after it are read
// from their own lines.
TEST_F(Applications, AMissingLineLeavesItsFieldAndTheOtherIcons) {
    // These values are put in beforehand because the first icon below has no "Images & codes"
    // line: finding 12 and 5 afterwards shows that the slot's numbers were left alone and not
    // cleared.
    icon_bar.slot[1].picture = 12;
    icon_bar.slot[1].cycles = 5;
    EXPECT_EQ(read_text(crlf("[Applications]\nEntries = 4\n"
                             "First\nPath = C:\\ONE\nProgram = ONE.EXE\n"
                             "Second\nImages & codes = 8 1 0 0\nProgram = TWO.EXE\n"
                             "Third\nImages & codes = 9 2 1 1\nPath = C:\\THREE\n")),
              3);
    EXPECT_STREQ(icon_bar.slot[1].title, "First");
    EXPECT_EQ(icon_bar.slot[1].picture, 12);
    EXPECT_EQ(icon_bar.slot[1].cycles, 5);
    EXPECT_STREQ(icon_bar.slot[1].path, "C:\\ONE");
    EXPECT_STREQ(icon_bar.slot[1].program, "ONE.EXE");
    EXPECT_STREQ(icon_bar.slot[2].title, "Second");
    EXPECT_EQ(icon_bar.slot[2].picture, 8);
    EXPECT_STREQ(icon_bar.slot[2].program, "TWO.EXE");
    EXPECT_STREQ(icon_bar.slot[3].title, "Third");
    EXPECT_STREQ(icon_bar.slot[3].path, "C:\\THREE");
}

// The "Entries = 3" under [Other] must not be taken for the icon count. The result is 0, and both
// the count and the slot stay as they were.
TEST_F(Applications, AFileWithoutTheSectionLeavesTheBar) {
    icon_bar.slot[1] = IconRecord{"Kept", 4, 1, 1, 1, "", ""};
    icon_bar.count = 2;
    EXPECT_EQ(read_text(crlf(" \n[Other]\nEntries = 3\n")), 0);
    EXPECT_EQ(icon_bar.count, 2);
    EXPECT_STREQ(icon_bar.slot[1].title, "Kept");
}

// The archive listing wrote over the icon slots of the entry table; they come back from the
// records.
TEST_F(Applications, RestoringTheBarPutsBackCountAndTitles) {
    read_text(fixture("canonical.app"));
    // Only the entry table is spoilt here, in its count, a name and a kind. icon_bar is untouched,
    // and restore_icon_bar() rebuilds all three from it.
    entries.icon_count = 0;
    std::strcpy(entries.name[2], "member.txt");
    entries.kind[2] = KIND_DIRECTORY;
    restore_icon_bar();
    EXPECT_EQ(entries.icon_count, 4);
    EXPECT_STREQ(entries.name[2], "Caf\x82 Manager");
    EXPECT_EQ(entries.kind[2], KIND_OTHER);
}

class ApplicationsFile : public Applications {
  protected:
    // Lowering the count changes the bar alone, so restore_icon_bar() must follow to bring the
    // entry table into step.
    static void remove_last_icon() {
        --icon_bar.count;
        restore_icon_bar();
    }
    // The file name is set after the base has put the defaults in place. If the drive cannot be
    // mapped, the fatal assertion ends the set-up and the test body is not run.
    void SetUp() override {
        Applications::SetUp();
        ASSERT_TRUE(drive_.map('X'));
        dir_ = drive_.root();
        copy_setting(program_files.applications, SETTING_TEXT_SIZE, "X:\\OV.APP");
    }
    test_support::TempDrive drive_;
    fs::path dir_;
};

// The file is removed between reading and writing, so the bytes compared at the end can only be
// newly written ones. A successful write returns 1.
TEST_F(ApplicationsFile, IsReadFromAndWrittenToTheDrive) {
    spit(dir_ / "OV.APP", fixture("canonical.app"));
    EXPECT_EQ(read_applications(), 3);
    fs::remove(dir_ / "OV.APP");
    EXPECT_EQ(write_applications(), 1);
    EXPECT_EQ(slurp(dir_ / "OV.APP"), fixture("canonical.app"));
    EXPECT_EQ(boxes, 0);
}

// A missing file gives 0, the same result as a file without the section, and the caller sees no
// box. Only failed writes are expected to show one in these tests.
TEST_F(ApplicationsFile, AMissingFileIsNoErrorAndLeavesTheBar) {
    icon_bar.slot[1] = IconRecord{"Kept", 4, 1, 1, 1, "", ""};
    icon_bar.count = 2;
    EXPECT_EQ(read_applications(), 0);
    EXPECT_EQ(icon_bar.count, 2);
    EXPECT_EQ(boxes, 0);
}

TEST_F(ApplicationsFile, AFailedWriteShowsTheBoxAndKeepsTheOldFileAndTheChange) {
    const std::string old_text = fixture("canonical.app");
    spit(dir_ / "OV.APP", old_text);
    read_applications();
    // The write bits are taken from the file itself, while the directory stays writable; the next
    // test does it the other way round.
    fs::permissions(dir_ / "OV.APP",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    icon_bar.count = 2;  // two icons removed in memory
    EXPECT_EQ(write_applications(), -1);
    EXPECT_EQ(slurp(dir_ / "OV.APP"), old_text);
    EXPECT_EQ(boxes, 1);
    // The box text is the DOS error text, a comma and a blank, then the DOS name of the file, not
    // its host path.
    EXPECT_EQ(last_box, std::string(pc::dos_error_text(pc::DOS_ACCESS_DENIED)) + ", X:\\OV.APP");
    EXPECT_EQ(icon_bar.count, 2) << "the change in memory stays";
}

TEST_F(ApplicationsFile, AnUnwritableDirectoryShowsTheBoxAndKeepsTheOldFile) {
    // Root is not held back by the permission bits, so the write would succeed and the test could
    // not see a failure.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any directory; the locked file above";
    const std::string old_text = fixture("canonical.app");
    spit(dir_ / "OV.APP", old_text);
    read_applications();
    fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    remove_last_icon();
    const int result = write_applications();
    // The result is kept in a variable so that the directory can be made writable again before
    // anything is checked; otherwise it would stay locked while the file is compared and the drive
    // is cleared away.
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(slurp(dir_ / "OV.APP"), old_text);
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(last_box.find(", X:\\OV.APP"), std::string::npos) << last_box;
}

struct ExtensionRow {
    const char* typed;
    const char* kept;
    const char* kind_group;
};

class UserExtension : public ::testing::TestWithParam<ExtensionRow> {};

// The first 15 bytes of kind_table are five groups of three letters, and the user's extension
// takes the fourth, at offset 9. Typing "a" keeps "a  " in the settings and puts "A  " in the
// table; typing nothing leaves ZIP there.
TEST_P(UserExtension, IsPaddedCutKeptInLowerCaseAndTakesZipsPlace) {
    set_default_settings();
    reset_directory_model();
    copy_setting(settings.custom_extension, USER_EXTENSION_SIZE, GetParam().typed);
    set_user_extension();
    EXPECT_STREQ(settings.custom_extension, GetParam().kept);
    EXPECT_EQ(std::string(directory_model.kind_table, 15),
              std::string("BATCOMEXE") + GetParam().kind_group + "LZH");
}

INSTANTIATE_TEST_SUITE_P(Rows, UserExtension,
                         ::testing::Values(ExtensionRow{"ARC", "arc", "ARC"},
                                           ExtensionRow{"a", "a  ", "A  "},
                                           ExtensionRow{"Zi", "zi ", "ZI "},
                                           ExtensionRow{"", "", "ZIP"}));

// The extension replaces ZIP and is not added beside it: with "arc" set, A.ARC gets KIND_ZIP and
// B.ZIP falls back to KIND_OTHER.
TEST(UserExtensionKinds, FilesOfTheExtensionGetTheZipKind) {
    set_default_settings();
    reset_directory_model();
    copy_setting(settings.custom_extension, USER_EXTENSION_SIZE, "arc");
    set_user_extension();
    EXPECT_EQ(classify_name("A.ARC"), KIND_ZIP);
    EXPECT_EQ(classify_name("B.ZIP"), KIND_OTHER);
}

struct DescribeRow {
    const char* name;
    int entry;
};

class DescribeFile : public ::testing::TestWithParam<DescribeRow> {};

TEST_P(DescribeFile, FindsTheEntryOfTheExtension) {
    set_default_settings();
    // Each entry starts with the extension filled up to three characters, then a blank. TXT stands
    // in it twice to show which one wins.
    const char* table[] = {"TXT Text file", "C   C source", "TX  Two letters", "TXT Second"};
    for (int i = 0; i < 4; ++i)
        copy_setting(settings.type_descriptions[i + 1], TYPE_DESCRIPTION_SIZE, table[i]);
    EXPECT_EQ(describe_file(GetParam().name), GetParam().entry) << GetParam().name;
}

// The first of two equal extensions is found, so README.TXT gives 1 and not 4. The extension must
// match in full: "TX" finds entry 3, but "T" and "TXTX" find nothing. 0 means no description, also
// for a name with two dots.
INSTANTIATE_TEST_SUITE_P(Rows, DescribeFile,
                         ::testing::Values(DescribeRow{"README.TXT", 1},
                                           DescribeRow{"readme.txt", 1}, DescribeRow{"MAIN.C", 2},
                                           DescribeRow{"A.TX", 3}, DescribeRow{"A.T", 0},
                                           DescribeRow{"MAKEFILE", 0}, DescribeRow{"NAME.", 0},
                                           DescribeRow{"A.TXTX", 0}, DescribeRow{"A.B.TXT", 0}));

}  // namespace
