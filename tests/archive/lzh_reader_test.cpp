// The LZH lister on archives of header levels 0, 1 and 2 written here from the header layouts
// (each also checked with lhasa's lha), and on damaged files.
#include "archive/lzh_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_message.h"
#include "dos/memory.h"
#include "filemgr/entry_table.h"
#include "tests/archive/archive_support.h"

namespace {

using namespace archive_test;

// A DOS date keeps the day in bits 0-4, the month in bits 5-8 and the years since 1980 above them:
// 1994-03-07 is 14 << 9 | 3 << 5 | 7 = 0x1C67.
const uint16_t DATE_1994_03_07 = dos_date(1994, 3, 7);
const uint16_t DATE_2001_11_30 = dos_date(2001, 11, 30);

struct Member {
    std::string name;  // as stored, with a backslash between directories
    std::string data;
    uint16_t date;
};

// Brings names to one form for the comparison with lha, so that neither separator nor case matters
// there. The reader's own names are compared exactly, in expect_listing.
std::string lower_with_slashes(std::string name) {
    for (char& c : name) {
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// Each test starts with D: as the current drive, so bare names such as CASE1.LZH lead there, and
// with a pattern in the entry table that gives away stray writes.
class LzhReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(allocate_memory_blocks(), 0);
        archive_message = record_archive_message;
        clear_last_archive_message();
        fill_entry_table_with_pattern();
    }

    // Writes a level-1 archive of `members` (the first with an extended header) and checks
    // with lha that it is a real archive holding exactly these members.
    void write_checked_archive(const std::string& name, const std::vector<Member>& members) {
        std::string bytes;
        for (size_t i = 0; i < members.size(); ++i) {
            bytes += lzh_level1_member(members[i].name, members[i].data, members[i].date,
                                       i == 0 ? lzh_time_stamp_header(763000000) : "");
        }
        // The zero byte is the archive's end mark. It is added as a char, because a string literal
        // of one zero would append nothing.
        drive.write(name, bytes + '\0');
        expect_lha_lists(name, members);
    }

    void expect_lha_lists(const std::string& name, const std::vector<Member>& members) {
        std::vector<ArchivedMember> archived = lha_listing(drive, name);
        // lha_listing gives an empty list for a rejected file, so the count catches that too. A
        // failure here leaves this helper before the loop can index past archived, but the calling
        // test carries on.
        ASSERT_EQ(archived.size(), members.size()) << "lha does not list " << name;
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(lower_with_slashes(archived[i].name), lower_with_slashes(members[i].name));
            EXPECT_EQ(archived[i].size, members[i].data.size());
        }
    }

    ArchiveDrive drive;
};

struct ExpectedMember {
    std::string name;
    uint32_t size;
    uint16_t date;
};

// Compares a listing with what it must hold. The result is the number of slots filled, and it has
// to be checked first, since the loop indexes by the size of expected.
void expect_listing(int result, const std::vector<ExpectedMember>& expected) {
    ASSERT_EQ(result, static_cast<int>(expected.size()));
    std::vector<Listed> listed = listed_entries(result);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_EQ(listed[i].name, expected[i].name);
        EXPECT_EQ(listed[i].size, expected[i].size);
        // The table counts months from 0 and years from 1980, so 0x1C67 must appear as day 7,
        // month 2, year 14.
        EXPECT_EQ(listed[i].day, expected[i].date & 0x1F);
        EXPECT_EQ(listed[i].month, ((expected[i].date >> 5) & 0x0F) - 1);
        EXPECT_EQ(listed[i].year, expected[i].date >> 9);
        EXPECT_EQ(listed[i].kind, KIND_OTHER);
        EXPECT_EQ(listed[i].read_only_mark, ' ');
        EXPECT_EQ(entries.tag[i], TAG_NONE);
    }
    EXPECT_TRUE(entry_table_untouched_from(result));
    EXPECT_EQ(last_archive_message.count, 0) << last_archive_message.text;
}

TEST_F(LzhReaderTest, ListsMemberNamesWithoutTheirDirectories) {
    struct Case {
        const char* title;
        std::vector<Member> members;
        std::vector<std::string> names;
    };
    const std::string text = "read me\r\n";
    const std::string program = "MZ" + std::string(300, '\x90');
    // Names lose everything up to the last backslash or slash and are then cut to 12 characters,
    // the length of a full 8.3 name: VERYLONGNAME.TEXT gives VERYLONGNAME. LAST.TXT turns up in
    // its slot when the steps over the long headers before it were right.
    const Case cases[] = {
        {"a member in a directory and one at the top",
         {{"DOC\\READ.ME", text, DATE_1994_03_07}, {"PROG.EXE", program, DATE_2001_11_30}},
         {"READ.ME", "PROG.EXE"}},
        {"names keep their case, deep paths and slashes lose their directories",
         {{"ReadMe.Txt", "a", DATE_1994_03_07},
          {"SRC\\LIB\\UTIL.C", "bb", DATE_2001_11_30},
          {"src/main.c", "ccc", DATE_1994_03_07}},
         {"ReadMe.Txt", "UTIL.C", "main.c"}},
        // 230 characters is the longest name a level-1 header's size byte allows.
        {"long names are cut, and the walk stays in step after them",
         {{"VERYLONGNAME.TEXT", "1", DATE_1994_03_07},
          {std::string(180, 'D') + "\\" + std::string(45, 'n') + ".TXT", "22", DATE_1994_03_07},
          {std::string(230, 'L'), "333", DATE_2001_11_30},
          {"LAST.TXT", "4444", DATE_2001_11_30}},
         {"VERYLONGNAME", "nnnnnnnnnnnn", "LLLLLLLLLLLL", "LAST.TXT"}},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        std::string name = "CASE" + std::to_string(++number) + ".LZH";
        write_checked_archive(name, test.members);
        std::vector<ExpectedMember> expected;
        for (size_t i = 0; i < test.members.size(); ++i) {
            expected.push_back({test.names[i], static_cast<uint32_t>(test.members[i].data.size()),
                                test.members[i].date});
        }
        fill_entry_table_with_pattern();
        expect_listing(list_lzh_archive(name.c_str()), expected);
    }
}

TEST_F(LzhReaderTest, SizesAreTheOriginalSizesNotThePackedOnes) {
    // A level-1 packed size also counts the extended headers.
    const std::string extended = lzh_time_stamp_header(1);
    drive.write("EXT.LZH", lzh_level1_member("A.TXT", "12345", DATE_1994_03_07, extended) + '\0');
    expect_lha_lists("EXT.LZH", {{"A.TXT", "12345", DATE_1994_03_07}});
    std::string bytes = drive.read("EXT.LZH");
    // Makes sure that the file carries a packed size above 5, so that a reader taking the wrong
    // field would give another number. Offset 7 is the low byte of the packed size; the original
    // size stands at 11.
    ASSERT_EQ(bytes[7], static_cast<char>(5 + extended.size()));
    expect_listing(list_lzh_archive("EXT.LZH"), {{"A.TXT", 5, DATE_1994_03_07}});
}

// lha lists each member of these files, yet the reader leaves out a header that starts fewer than
// 35 bytes before the end. The test pins that difference.
TEST_F(LzhReaderTest, HeadersInTheLastThirtyFourBytesAreNotRead) {
    // The last member has no data, so its header and the end mark are the file's last
    // 27 + name length + 1 bytes.
    struct Case {
        const char* title;
        std::vector<Member> members;
        int listed;
    };
    // SEVEN.C gives 27 + 7 + 1 = 35 bytes, the nearest to the end that is still read; SIX.CC gives
    // 34 and A gives 29. The last two cases show the same limit for an archive's first header.
    const Case cases[] = {
        {"the last header starts 35 bytes before the end",
         {{"FIRST.TXT", "first\r\n", DATE_1994_03_07}, {"SEVEN.C", "", DATE_1994_03_07}},
         2},
        {"the last header starts 34 bytes before the end",
         {{"FIRST.TXT", "first\r\n", DATE_1994_03_07}, {"SIX.CC", "", DATE_1994_03_07}},
         1},
        {"the last header starts 29 bytes before the end",
         {{"FIRST.TXT", "first\r\n", DATE_1994_03_07}, {"A", "", DATE_1994_03_07}},
         1},
        {"a 35-byte archive: its first header is read", {{"SEVEN.C", "", DATE_1994_03_07}}, 1},
        {"a 34-byte archive lists nothing", {{"SIX.CC", "", DATE_1994_03_07}}, 0},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        std::string name = "TAIL" + std::to_string(++number) + ".LZH";
        std::string bytes;
        for (const Member& member : test.members) {
            bytes += lzh_level1_member(member.name, member.data, member.date);
        }
        drive.write(name, bytes + '\0');
        expect_lha_lists(name, test.members);
        std::vector<ExpectedMember> expected;
        for (int i = 0; i < test.listed; ++i) {
            expected.push_back({test.members[i].name,
                                static_cast<uint32_t>(test.members[i].data.size()),
                                test.members[i].date});
        }
        fill_entry_table_with_pattern();
        expect_listing(list_lzh_archive(name.c_str()), expected);
    }
}

// Each header is stepped over by its own size, whatever its level: level 0 has two bytes
// after the name where level 1 has five, and level 2 keeps its name in an extended header.
TEST_F(LzhReaderTest, HeadersOfLevelsZeroOneAndTwoAreWalkedInStep) {
    const uint32_t noon_2023_11_14 = 1699963200;  // 12:00 UTC: the same day in every zone
    const uint16_t date_2023_11_14 = dos_date(2023, 11, 14);
    const uint16_t date_1995_06_21 = dos_date(1995, 6, 21);
    // The data holds a path of its own: should the walk fall out of step and take part of these
    // 116 bytes for a header, MISREAD.TXT could turn up in the table.
    const std::string notes = std::string(64, 'x') + "\\MISREAD.TXT" + std::string(40, 'y');
    const std::string program = "MZ" + std::string(300, '\x90');
    struct Case {
        const char* title;
        std::string bytes;
        std::vector<Member> archived;  // as lha lists them
        std::vector<ExpectedMember> listed;
    };
    // The dates in archived are 0 because expect_lha_lists compares names and sizes alone. The
    // 300-letter name needs level 2, as a level-1 header stops at 230. PAD.TXT needs its 40 bytes
    // of data: its level-0 header of 24 + 7 bytes and the end mark would otherwise start 32 bytes
    // before the end and not be read.
    const Case cases[] = {
        {"level 0",
         lzh_level0_member("PROG.EXE", "MZ12", DATE_1994_03_07) +
             lzh_level0_member("DOC\\NOTES.TXT", notes, date_1995_06_21) +
             lzh_level0_member("LAST.TXT", "last", DATE_2001_11_30) + '\0',
         {{"PROG.EXE", "MZ12", 0}, {"DOC\\NOTES.TXT", notes, 0}, {"LAST.TXT", "last", 0}},
         {{"PROG.EXE", 4, DATE_1994_03_07},
          {"NOTES.TXT", static_cast<uint32_t>(notes.size()), date_1995_06_21},
          {"LAST.TXT", 4, DATE_2001_11_30}}},
        {"level 2, the directory dropped and a long name cut",
         lzh_level2_member("README.TXT", "hello\r\n", noon_2023_11_14, "DOC\\SUB") +
             lzh_level2_member("PROG.EXE", program, noon_2023_11_14) +
             lzh_level2_member(std::string(300, 'N') + ".TXT", "n", noon_2023_11_14) +
             lzh_level2_member("LAST.TXT", "last", noon_2023_11_14) + '\0',
         {{"DOC\\SUB\\README.TXT", "hello\r\n", 0},
          {"PROG.EXE", program, 0},
          {std::string(300, 'N') + ".TXT", "n", 0},
          {"LAST.TXT", "last", 0}},
         {{"README.TXT", 7, date_2023_11_14},
          {"PROG.EXE", static_cast<uint32_t>(program.size()), date_2023_11_14},
          {"NNNNNNNNNNNN", 1, date_2023_11_14},
          {"LAST.TXT", 4, date_2023_11_14}}},
        {"the three levels in one archive",
         lzh_level2_member("TWO.TXT", "22", noon_2023_11_14) +
             lzh_level0_member("ZERO.TXT", "0", DATE_1994_03_07) +
             lzh_level1_member("ONE.TXT", "111", DATE_2001_11_30, lzh_time_stamp_header(1)) +
             lzh_level0_member("PAD.TXT", std::string(40, 'p'), DATE_1994_03_07) + '\0',
         {{"TWO.TXT", "22", 0},
          {"ZERO.TXT", "0", 0},
          {"ONE.TXT", "111", 0},
          {"PAD.TXT", std::string(40, 'p'), 0}},
         {{"TWO.TXT", 2, date_2023_11_14},
          {"ZERO.TXT", 1, DATE_1994_03_07},
          {"ONE.TXT", 3, DATE_2001_11_30},
          {"PAD.TXT", 40, DATE_1994_03_07}}},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        const std::string name = "LEVEL" + std::to_string(++number) + ".LZH";
        drive.write(name, test.bytes);
        expect_lha_lists(name, test.archived);
        fill_entry_table_with_pattern();
        expect_listing(list_lzh_archive(name.c_str()), test.listed);
    }
}

// A level the walk does not know, or a header too short for its own fields, ends the walk
// with what was listed before it.
TEST_F(LzhReaderTest, AnUnknownLevelOrAHeaderShorterThanItsFieldsEndsTheWalk) {
    // Both carry 40 bytes of data, so LAST.TXT starts well before the last 34 bytes, and the
    // damaged header in front of it is the one reason for it to be missing.
    const std::string first = lzh_level1_member("FIRST.TXT", std::string(40, 'f'), DATE_1994_03_07);
    const std::string last = lzh_level0_member("LAST.TXT", std::string(40, 'l'), DATE_1994_03_07);
    std::string level3 = lzh_level2_member("THREE.TXT", "3", 1699963200);
    level3[20] = 3;
    std::string short0 = lzh_level0_member("SHORT.TXT", "s", DATE_1994_03_07);
    // The size byte does not count the header's first two bytes, so 10 stands for a header of 12
    // bytes, while the name starts at offset 22.
    short0[0] = 10;  // its size byte no longer covers the name
    std::string short2 = lzh_level2_member("SHORT.TXT", "s", 1699963200);
    // A level-2 header starts with a 16-bit little-endian size, so the high byte has to be cleared
    // as well.
    short2[0] = 25;  // below the 26 bytes of a level-2 header's own fields
    short2[1] = 0;
    for (const std::string& damaged : {level3, short0, short2}) {
        drive.write("STOP.LZH", first + damaged + last + '\0');
        fill_entry_table_with_pattern();
        expect_listing(list_lzh_archive("STOP.LZH"), {{"FIRST.TXT", 40, DATE_1994_03_07}});
    }
}

TEST_F(LzhReaderTest, FilesWithNothingToList) {
    struct Case {
        const char* title;
        std::string name;
        std::string bytes;
        int result;
    };
    const std::string member =
        lzh_level1_member("PROG.EXE", "MZ" + std::string(40, '\0'), DATE_1994_03_07);
    // In the second case the first byte, where a header's size belongs, is 0 and so acts as the
    // end mark. The file has the 35 bytes that a first header needs to be read, so the mark and
    // not the length is what stops the walk.
    const Case cases[] = {
        {"an empty file", "EMPTY.LZH", "", 0},
        {"an archive of 35 bytes whose first byte is 0", "ZERO.LZH",
         std::string(1, '\0') + member.substr(1, 34), 0},
        {"a file that is not there", "NONE.LZH", "", LZH_CANNOT_OPEN},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        if (test.result != LZH_CANNOT_OPEN) drive.write(test.name, test.bytes);
        fill_entry_table_with_pattern();
        clear_last_archive_message();
        EXPECT_EQ(list_lzh_archive(test.name.c_str()), test.result);
        EXPECT_TRUE(entry_table_untouched_from(0));
        EXPECT_EQ(last_archive_message.count, 0) << "the caller reports, not the reader";
    }
}

TEST_F(LzhReaderTest, ADamagedArchiveKeepsWhatWasListed) {
    const Member first{"FIRST.TXT", std::string(100, 'f'), DATE_1994_03_07};
    const Member second{"SECOND.TXT", std::string(50, 's'), DATE_2001_11_30};
    const std::string good = lzh_level1_member(first.name, first.data, first.date) +
                             lzh_level1_member(second.name, second.data, second.date) + '\0';
    // 27 header bytes, a name of 9 and 100 bytes of data put the second header at 136. This holds
    // because the first member has no extended header.
    const size_t second_at = 27 + first.name.size() + first.data.size();
    const ExpectedMember listed_first{first.name, 100, first.date};
    struct Case {
        const char* title;
        std::string bytes;
        std::vector<ExpectedMember> expected;
    };
    std::string packed_too_large = good;
    // The packed size becomes 0xFFFFFFFF. The step past it must not wrap: in 32 bits, 36 +
    // 0xFFFFFFFF is 35, back inside the file.
    packed_too_large[7] = packed_too_large[8] = packed_too_large[9] = packed_too_large[10] = '\xFF';
    // Forty bytes of the second member stay, enough for the 35-byte limit, so the name length at
    // offset 21 is what ends the walk: 255 characters from 136 + 22 would reach 413 in a file of
    // 176 bytes.
    std::string name_past_end = good.substr(0, second_at + 40);
    name_past_end[second_at + 21] = '\xFF';
    std::string no_end_mark = good.substr(0, good.size() - 1);
    const Case cases[] = {
        {"a first packed size of 4 GB", packed_too_large, {listed_first}},
        {"a second name running past the end", name_past_end, {listed_first}},
        {"no end mark", no_end_mark, {listed_first, {second.name, 50, second.date}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        drive.write("DAMAGED.LZH", test.bytes);
        fill_entry_table_with_pattern();
        expect_listing(list_lzh_archive("DAMAGED.LZH"), test.expected);
    }
}

// With 100 members more than there are slots, the reader must stop at ENTRY_SLOTS, return that
// number and write nothing beyond the last slot.
TEST_F(LzhReaderTest, AnArchiveLargerThanTheTableFillsIt) {
    std::string bytes;
    for (int i = 0; i < ENTRY_SLOTS + 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "DIR\\F%04d.TXT", i);
        // Sizes run from 0 to 4 in turn, so an entry that landed one slot off would show the wrong
        // size as well as the wrong name.
        bytes +=
            lzh_level1_member(name, std::string(static_cast<size_t>(i % 5), 'x'), DATE_1994_03_07);
    }
    drive.write("BIG.LZH", bytes + '\0');
    ASSERT_EQ(lha_listing(drive, "BIG.LZH").size(), static_cast<size_t>(ENTRY_SLOTS + 100));
    ASSERT_EQ(list_lzh_archive("BIG.LZH"), ENTRY_SLOTS);
    std::vector<Listed> listed = listed_entries(ENTRY_SLOTS);
    // Both ends of the table and the pair around 512 are looked at: slot 511 must be F0511.TXT
    // with 511 % 5 = 1 byte, slot 512 F0512.TXT with 2.
    for (int i : {0, 1, 511, 512, ENTRY_SLOTS - 1}) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.TXT", i);
        EXPECT_EQ(listed[i].name, name);
        EXPECT_EQ(listed[i].size, static_cast<uint32_t>(i % 5));
    }
    // With each slot in use, what is left to check here is that the index ranges still hold the
    // pattern.
    EXPECT_TRUE(entry_table_untouched_from(ENTRY_SLOTS));
}

}  // namespace
