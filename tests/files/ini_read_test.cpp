// Reading OV.INI: the line reader, the key lookups and the forward reading of the file, which
// goes on past a missing key or section.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "filemgr/directory_model.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/palette.h"
#include "platform/dos_host.h"

namespace {

// Lines joined with CR LF.
std::string crlf(std::initializer_list<const char*> lines) {
    // The last line gets its CR LF too, so the results can be put one after another. The pointers
    // are used only during the call, which lets a case pass the c_str() of a temporary.
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// The complete sections that come before the one a case is about.
const std::string DESKTOP_HEAD =
    crlf({" ", "[Desktop]", "Archiver = ovzip", "Unarchiver = ovunzip -d", "DiskCopier = Diskcopy",
          "DiskOptions ="});
// Each of these constants extends the one above it. Within one source file they are initialised in
// the order they are written, so moving one above the text it builds on would make it start from
// an unfinished string.
const std::string BEFORE_OPTIONS =
    DESKTOP_HEAD +
    crlf({"UserExtension = Zip", "Colors = 2 0 4 15 0 7 3 2 0 42 0 6 2 0 3 4 7 2 0 4 2 0 2 0 7 0",
          "Delay = 0", " "});
const std::string BEFORE_WINDOWS =
    BEFORE_OPTIONS + crlf({"[Options]", "Mask = 1 1 1 1 0 1", "Indicators = 1 0 0 1 1",
                           "Setup = 0 18 1 0 1 1", "Font1 = 0", " "});
const std::string BEFORE_EXTENSIONS =
    BEFORE_WINDOWS +
    crlf({"[Windows]", "Arborescence = 20 5 40 20 2 7", "Iconedit =  15 7 50 19 6 7", " "});

// The length is passed along, so a text with zero bytes in it reaches the reader whole.
void read_text_file(const std::string& text) {
    read_ini_text(text.data(), text.size());
}

// Reading the file changes both the settings and the directory model (its filters, indicators and
// kind table), so both go back to their starting values.
void reset_all() {
    set_default_settings();
    reset_directory_model();
}

class LineReading : public ::testing::Test {
  protected:
    // The text is held in the fixture so that the pointer handed to the reader stays valid for the
    // whole test and not just during this call.
    void open(const std::string& text) {
        text_ = text;
        open_line_text(text_.data(), text_.size());
    }
    // The line functions take no handle: the open text is shared state, and leaving it open would
    // carry it into the next test.
    void TearDown() override { close_line_file(); }
    std::string text_;
};

// next_line() returns the length plus one, so "first" gives 6, and 0 is left to mean the end.
// Leading blanks stay, as in " last", which is also read although no line end follows it.
TEST_F(LineReading, DropsLineEndsAndTrailingBlanksAndSkipsEmptyLines) {
    open("first\r\nsecond\n  \r\n\t\r\n\nthird  \t \r\n\r\n last");
    char line[INI_LINE_SIZE];
    struct Expect {
        const char* text;
        int result;
    };
    const Expect expected[] = {{"first", 6}, {"second", 7}, {"third", 6}, {" last", 6}};
    for (const Expect& e : expected) {
        ASSERT_EQ(next_line(line, sizeof line), e.result);
        EXPECT_STREQ(line, e.text);
    }
    // Asked twice because the end must stay the end on later calls.
    EXPECT_EQ(next_line(line, sizeof line), 0);
    EXPECT_EQ(next_line(line, sizeof line), 0);
}

// Ten bytes hold nine characters and the closing zero, so the result is 10. The other 91
// characters are thrown away; if they were not, they would come back as lines of their own before
// "next".
TEST_F(LineReading, ALongLineIsCutAndItsRestSkipped) {
    open(std::string(100, 'x') + "\r\nnext\r\n");
    char line[10];
    ASSERT_EQ(next_line(line, sizeof line), 10);
    EXPECT_STREQ(line, "xxxxxxxxx");
    ASSERT_EQ(next_line(line, sizeof line), 5);
    EXPECT_STREQ(line, "next");
}

// Only the CR at the end of the line goes with the line end. The one between a and b counts as a
// character, which makes the length 3 and the result 4.
TEST_F(LineReading, ACarriageReturnInsideALineStays) {
    open("a\rb\r\n");
    char line[16];
    ASSERT_EQ(next_line(line, sizeof line), 4);
    EXPECT_STREQ(line, "a\rb");
}

// Byte 0x1A (Ctrl-Z) is the DOS end-of-text mark, so "two" is not reached although it has a
// complete line.
TEST_F(LineReading, EndOfTextMarkEndsTheFile) {
    open("one\r\n\x1Atwo\r\n");
    char line[16];
    EXPECT_EQ(next_line(line, sizeof line), 4);
    EXPECT_EQ(next_line(line, sizeof line), 0);
}

TEST_F(LineReading, LookupsReadForwardOnly) {
    open(crlf({"[B]", "Key = late", "[A]", "Key = early"}));
    EXPECT_TRUE(find_section("[A]"));
    // 15 is the largest number of characters to store, one less than the buffer, which leaves room
    // for the closing zero.
    char value[16] = "unchanged";
    EXPECT_EQ(read_text("Key", value, 15), 5);
    EXPECT_STREQ(value, "early");
    // [B] lies behind: the search runs to the end and finds nothing.
    EXPECT_FALSE(find_section("[B]"));
    std::strcpy(value, "unchanged");
    // The one "Key" line after [A] has already been read and the other lies behind, so nothing is
    // found and the buffer keeps what it held.
    EXPECT_EQ(read_text("Key", value, 15), 0);
    EXPECT_STREQ(value, "unchanged");
}

// A lookup that finds nothing leaves the reading where it stood, so the next key is still
// found, and a lookup never reads back past one that found its line.
TEST_F(LineReading, AMissingLineCostsOnlyItsOwnLookup) {
    open(crlf({"A = 1", "B = 2", "C = 3"}));
    char value[16] = "unchanged";
    EXPECT_EQ(read_text("A", value, 15), 1);
    // Both failed lookups start just after A, run to the end and go back there. Without that
    // return, C would not be found next.
    EXPECT_FALSE(find_section("[Missing]"));
    EXPECT_EQ(read_numbers("Z"), 0);
    EXPECT_EQ(read_text("C", value, 15), 1);
    EXPECT_STREQ(value, "3");
    EXPECT_EQ(read_text("B", value, 15), 0) << "B lies behind C";
    EXPECT_STREQ(value, "3");
    // C was the last line, and the failed search for B went back to just after it, so there is
    // nothing left to read.
    char line[16];
    EXPECT_EQ(next_line(line, sizeof line), 0);
}

// The same from a file on a drive: the reader goes back across its read chunks, and the end
// of the text (Ctrl-Z) stays the end.
TEST(LineReadingFromAFile, AMissingLineCostsOnlyItsOwnLookup) {
    // The random number in the name keeps test runs going on at the same time out of each other's
    // directory.
    const std::string dir =
        ::testing::TempDir() + "ov_ini_rewind_" + std::to_string(std::random_device{}());
    std::filesystem::create_directories(dir);
    std::string text = "First = 1\r\n";
    // The 300 lines come to about 5 KB, which puts "Last" far from "First" in the file, so a
    // failed lookup has a long way to go back.
    for (int i = 0; i < 300; ++i)
        text += "Filler " + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    // The literal is broken after \x1a on purpose: a hex escape takes in the hex digits that
    // follow it, and the A of "After" would become part of it.
    text +=
        "Last = 2\r\n\x1a"
        "After = 3\r\n";
    {
        // The inner block closes the stream, so the whole text is on disk before the reader opens
        // the file.
        std::ofstream out(dir + "/OV.INI", std::ios::binary);
        out << text;
    }
    pc::drive_map_clear();
    // Drives are numbered from A = 0, so 23 is X:, the drive named in the open call below.
    ASSERT_TRUE(pc::drive_map_set(23, dir));
    ASSERT_EQ(open_line_file("X:\\OV.INI"), 0);
    char value[16];
    EXPECT_EQ(read_text("First", value, 15), 1);
    // This search runs to the end mark and fails. "Filler 150" is found next only if the reader
    // has gone back to the place just after "First".
    EXPECT_EQ(read_text("Missing", value, 15), 0);
    ASSERT_EQ(read_numbers("Filler 150"), 1) << "read on from just after First";
    EXPECT_EQ(ini_numbers[0], 150);
    EXPECT_EQ(read_text("After", value, 15), 0) << "after the end of the text";
    EXPECT_EQ(read_numbers("Filler 100"), 0) << "behind";
    // The two lookups before this one failed, one for a key beyond the end mark and one for a key
    // already passed. "Last" must still be found from the place after "Filler 150".
    EXPECT_EQ(read_text("Last", value, 15), 1);
    EXPECT_STREQ(value, "2");
    EXPECT_EQ(read_text("After", value, 15), 0);
    // The reader is closed before the drive is unmapped and the directory removed, so that it does
    // not hold a file that is going away.
    close_line_file();
    pc::drive_map_default();
    std::filesystem::remove_all(dir);
}

// A key matches as the beginning of a line, with no check that it ends there. "archiver" is passed
// over for its case, while "Archivers = yes" matches, and the value starts right behind the key
// with "s = yes".
TEST_F(LineReading, KeysCompareCaseSensitivelyOverTheirLength) {
    open(crlf({"archiver = no", "Archivers = yes"}));
    char value[16] = "";
    EXPECT_EQ(read_text("Archiver", value, 15), 7);
    EXPECT_STREQ(value, "s = yes");
}

// Blanks and equals signs before the value are skipped in whatever number and order they come. A
// key without a value returns 0 like a missing key, but it empties the buffer, whereas a missing
// key leaves it alone.
TEST_F(LineReading, ReadTextSkipsBlanksAndEqualsAndCuts) {
    open(crlf({"A=x", "B  =  = y z", "C =", "D = 0123456789", "E = abc def"}));
    char value[16];
    EXPECT_EQ(read_text("A", value, 15), 1);
    EXPECT_STREQ(value, "x");
    EXPECT_EQ(read_text("B", value, 15), 3);
    EXPECT_STREQ(value, "y z");
    EXPECT_EQ(read_text("C", value, 15), 0);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(read_text("D", value, 4), 4);
    EXPECT_STREQ(value, "0123");
    // Cut just after a blank, the value ends without it.
    EXPECT_EQ(read_text("E", value, 4), 3);
    EXPECT_STREQ(value, "abc");
}

struct NumbersCase {
    const char* line;
    std::vector<int16_t> numbers;
};

// Joins the line fixture with the case parameter, so each case gets its own open text and the
// closing in TearDown.
class ReadNumbers : public LineReading, public ::testing::WithParamInterface<NumbersCase> {};

TEST_P(ReadNumbers, ParsesBlankSeparatedDecimals) {
    open(std::string(GetParam().line) + "\r\n");
    const std::vector<int16_t>& expected = GetParam().numbers;
    // An assertion rather than an expectation: with a wrong count the loop would compare numbers
    // left over from an earlier line.
    ASSERT_EQ(read_numbers("K"), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ini_numbers[i], expected[i]) << i;
}

// The sign counts as one of the five characters, so "-12345" splits into -1234 and 5. 99999 less
// two times 65536 is -31073, and 40000 less 65536 is -25536. In "12a x 7" the a ends the 12, and
// the word without digits gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, ReadNumbers,
                         ::testing::Values(NumbersCase{"K = 1 2 3", {1, 2, 3}},
                                           NumbersCase{"K=7", {7}}, NumbersCase{"K =", {}},
                                           NumbersCase{"K = -5 +6", {-5, 6}},
                                           NumbersCase{"K =  \t 4\t5", {4, 5}},
                                           // Five characters at most: a longer run is split.
                                           NumbersCase{"K = 123456", {12345, 6}},
                                           NumbersCase{"K = -12345", {-1234, 5}},
                                           // Kept in 16 bits as they come.
                                           NumbersCase{"K = 99999 40000", {-31073, -25536}},
                                           NumbersCase{"K = 12a x 7", {12, 0, 7}}));

// The line holds the numbers 0 to 299, so each place should hold its own index. Reading stops
// after place 255, and the other 44 numbers are dropped.
TEST_F(LineReading, AtMost256NumbersALine) {
    std::string line = "K =";
    for (int i = 0; i < 300; ++i)
        line += " " + std::to_string(i);
    open(line + "\r\n");
    ASSERT_EQ(read_numbers("K"), INI_NUMBER_COUNT);
    EXPECT_EQ(ini_numbers[255], 255);
}

TEST_F(LineReading, AMissingKeyGivesNoNumbers) {
    open(crlf({"Other = 1 2"}));
    // 42 is there to be found again: a missing key returns 0 and does not clear the numbers of the
    // line read before, so callers must go by the count.
    ini_numbers[0] = 42;
    EXPECT_EQ(read_numbers("K"), 0);
    EXPECT_EQ(ini_numbers[0], 42);
}

// A whole file read into the defaults, and what must hold afterwards.
struct FileCase {
    // The name becomes part of the test's name through name_of(), so it must be unique and made of
    // letters and digits.
    const char* name;
    std::string text;
    // Runs after the file has been read and looks at the global settings, since the reading leaves
    // its results there.
    std::function<void()> check;
};

class ReadIni : public ::testing::TestWithParam<FileCase> {
  protected:
    // Starting from the defaults lets a case check the values its file does not give as well as
    // those it does.
    void SetUp() override { reset_all(); }
};

TEST_P(ReadIni, TakesWhatTheFileGives) {
    read_text_file(GetParam().text);
    GetParam().check();
}

// Eleven colours are given here, fewer than the reader can take; the lines behind them show that
// reading goes on in the same section and into the next.
const std::string FULL_DESKTOP_TAIL =
    crlf({"Colors = 1 0 4 15 0 7 3 2 0 42 0", "Delay = 3", " ", "[Options]", "Mask = 0 0 0 0 1 0"});

std::string name_of(const ::testing::TestParamInfo<FileCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ReadIni,
    ::testing::Values(
        FileCase{"MissingDiskOptions",
                 crlf({" ", "[Desktop]", "Archiver = arj a", "Unarchiver = arj x",
                       "DiskCopier = dcopy", "UserExtension = Arj"}) +
                     FULL_DESKTOP_TAIL,
                 [] {
                     // The file has no "DiskOptions" line, so that lookup fails between
                     // "DiskCopier" and "UserExtension".
                     EXPECT_STREQ(settings.archiver, "arj a");
                     EXPECT_STREQ(settings.unarchiver, "arj x");
                     EXPECT_STREQ(settings.disk_copier, "dcopy");
                     EXPECT_STREQ(settings.disk_options, "");
                     // The missing key keeps its value; everything after it is read.
                     EXPECT_STREQ(settings.custom_extension, "Arj");
                     EXPECT_EQ(colour_scheme.items[COLOUR_DESKTOP], 1);
                     EXPECT_EQ(settings.anim_delay, 3);
                     EXPECT_EQ(directory_model.filters.exe, 0);
                     EXPECT_EQ(directory_model.filters.any, 1);
                 }},
        FileCase{"ReorderedSections",
                 crlf({" ", "[Options]", "Mask = 0 0 0 0 1 0", "Setup = 1 18 0 1 0 0", " ",
                       "[Desktop]", "Archiver = zip -r", " ", "[Windows]",
                       "Arborescence = 1 1 30 10 4 4", " ", "[Extensions]", "TXT Text"}),
                 [] {
                     // [Desktop] is looked for first, and finding it moves the reading past
                     // [Options]. That is why the Mask line's 0 for exe and 1 for any do not show
                     // up below.
                     EXPECT_STREQ(settings.archiver, "zip -r");
                     // [Options] lies behind [Desktop]: it counts as missing and keeps its
                     // values; the sections after [Desktop] are read.
                     EXPECT_EQ(directory_model.filters.exe, 1);
                     EXPECT_EQ(directory_model.filters.any, 0);
                     EXPECT_EQ(settings.self_reloading, 0);
                     // [Windows] and [Extensions] are found although the search for [Options]
                     // failed in between, because that search put the reading back after
                     // [Desktop].
                     EXPECT_EQ(settings.tree_window.left, 1);
                     EXPECT_EQ(settings.tree_window.title_colour, 4);
                     EXPECT_STREQ(settings.type_descriptions[1], "TXT Text");
                 }},
        FileCase{
            "EqualsAndBlanksAroundTheKey",
            crlf({"[Desktop]", "Archiver=zip", "Unarchiver  ==  unzip -o", "DiskCopier\t= = cp"}),
            [] {
                // One equals sign without blanks, two in a row, and a tab before two separate ones
                // all lead to the same kind of value.
                EXPECT_STREQ(settings.archiver, "zip");
                EXPECT_STREQ(settings.unarchiver, "unzip -o");
                EXPECT_STREQ(settings.disk_copier, "cp");
            }},
        FileCase{"MaskWithTwoNumbers", BEFORE_OPTIONS + crlf({"[Options]", "Mask = 0 0"}),
                 [] {
                     // The numbers go to exe, com, bat, zip, any and dir in that order. Two are
                     // given, so the first two change and the other four keep their defaults.
                     const ScanFilters& f = directory_model.filters;
                     EXPECT_EQ(f.exe, 0);
                     EXPECT_EQ(f.com, 0);
                     EXPECT_EQ(f.bat, 1);
                     EXPECT_EQ(f.zip, 1);
                     EXPECT_EQ(f.any, 0);
                     EXPECT_EQ(f.dir, 1);
                 }},
        FileCase{"SetupModeTwelveAndNoDeletePrompt",
                 BEFORE_OPTIONS + crlf({"[Options]", "Mask = 1 1 1 1 0 1", "Indicators = 1 0 0 1 1",
                                        "Setup = 1 12 0 1 0 0"}),
                 [] {
                     // The mode is not taken from the file: it is written back as 18.
                     char written[4096];
                     const size_t length = format_ini(written, sizeof written);
                     // The line ends on both sides are part of what is looked for, so the line
                     // must match as a whole and not just contain these numbers.
                     EXPECT_NE(std::string(written, length).find("\r\nSetup = 1 18 0 1 0 0\r\n"),
                               std::string::npos);
                     // The remaining numbers of "1 12 0 1 0 0" go, in order, to self-reloading,
                     // animated icons, sound, the copy prompt and the delete prompt.
                     EXPECT_EQ(settings.self_reloading, 1);
                     EXPECT_EQ(settings.animated_icons, 0);
                     EXPECT_EQ(settings.sound_on, 1);
                     EXPECT_EQ(settings.prompt_copy, 0);
                     EXPECT_EQ(settings.prompt_delete, 0);
                 }},
        FileCase{
            "OnlyTheLowestBitOfAFlagCounts",
            BEFORE_OPTIONS + crlf({"[Options]", "Mask = 2 3 -1 4 5 6", "Indicators = 2 3 4 5 7",
                                   "Setup = 3 3 2 -2 6 7", "Font1 = 3"}),
            [] {
                // "2 3 -1 4 5 6" gives 0 1 1 0 1 0: even numbers count as 0 and odd ones as 1, and
                // -1 is odd.
                const ScanFilters& f = directory_model.filters;
                EXPECT_EQ(f.exe, 0);
                EXPECT_EQ(f.com, 1);
                EXPECT_EQ(f.bat, 1);
                EXPECT_EQ(f.zip, 0);
                EXPECT_EQ(f.any, 1);
                EXPECT_EQ(f.dir, 0);
                const PanelIndicators& p = directory_model.indicators;
                EXPECT_EQ(p.text_view,
                          1);  // stored 2: not the icon view
                EXPECT_EQ(p.sort_by_name, 1);
                EXPECT_EQ(p.long_lines, 0);
                EXPECT_EQ(p.show_icons, 1);
                EXPECT_EQ(p.show_files, 1);
                // In "3 3 2 -2 6 7" the second 3 stands in the place of the mode and sets no flag.
                // The others give 1 0 0 0 1.
                EXPECT_EQ(settings.self_reloading, 1);
                EXPECT_EQ(settings.animated_icons, 0);
                EXPECT_EQ(settings.sound_on, 0);
                EXPECT_EQ(settings.prompt_copy, 0);
                EXPECT_EQ(settings.prompt_delete, 1);
                EXPECT_EQ(colour_scheme.font_choice, 1);
            }},
        FileCase{
            "IndicatorsInvertTheIconView",
            BEFORE_OPTIONS + crlf({"[Options]", "Mask = 1 1 1 1 0 1", "Indicators = 0 1 1 0 0"}),
            [] {
                // The first number says whether the icon view is on, while the field says whether
                // the text view is, so 0 is stored as 1. The other four are taken as they stand.
                const PanelIndicators& p = directory_model.indicators;
                EXPECT_EQ(p.text_view, 1);
                EXPECT_EQ(p.sort_by_name, 1);
                EXPECT_EQ(p.long_lines, 1);
                EXPECT_EQ(p.show_icons, 0);
                EXPECT_EQ(p.show_files, 0);
            }},
        FileCase{"UserExtensionOfThreeLetters", DESKTOP_HEAD + crlf({"UserExtension = arj"}),
                 [] {
                     // The setting keeps the small letters, and the kind table gets capitals at
                     // offset 9, behind BAT, COM and EXE.
                     EXPECT_STREQ(settings.custom_extension, "arj");
                     EXPECT_EQ(std::string(directory_model.kind_table + 9, 3), "ARJ");
                 }},
        FileCase{"UserExtensionOfOneLetter", DESKTOP_HEAD + crlf({"UserExtension = a"}),
                 [] {
                     // A short extension is filled up with blanks to three characters, so that it
                     // covers its whole group and no letter of ZIP is left behind.
                     EXPECT_STREQ(settings.custom_extension, "a  ");
                     EXPECT_EQ(std::string(directory_model.kind_table + 9, 3), "A  ");
                 }},
        FileCase{"LongUserExtensionAfterBlanks",
                 DESKTOP_HEAD + crlf({"UserExtension =   \ttarball"}),
                 [] { EXPECT_STREQ(settings.custom_extension, "tar"); }},
        FileCase{"EmptyUserExtensionChangesNothing",
                 DESKTOP_HEAD + crlf({"UserExtension =", "Colors = 9"}),
                 [] {
                     // An empty value is not treated as an extension of blanks: the old one stays,
                     // even with its capital Z, and the Colors line after it is still read.
                     EXPECT_STREQ(settings.custom_extension, "Zip");
                     EXPECT_EQ(std::string(directory_model.kind_table, 15), "BATCOMEXEZIPLZH");
                     EXPECT_EQ(colour_scheme.items[COLOUR_DESKTOP], 9);
                 }},
        FileCase{
            "ValuesLongerThanTheirLimitsAreCut",
            crlf({"[Desktop]", ("Archiver = " + std::string(100, 'a')).c_str(), "Unarchiver = u",
                  "DiskCopier = d", ("DiskOptions = " + std::string(50, 'o')).c_str()}),
            [] {
                // 100 characters are cut to 80 and 50 to 40. The short values between the two long
                // ones show that the cut-off part is not read as a line.
                EXPECT_EQ(std::string(settings.archiver), std::string(80, 'a'));
                EXPECT_EQ(std::string(settings.disk_options), std::string(40, 'o'));
            }},
        FileCase{"ColoursInFileOrder",
                 DESKTOP_HEAD + crlf({"UserExtension = Zip",
                                      "Colors = 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 "
                                      "19 20 "
                                      "21 22 23 24 25 26 27 28"}),
                 [] {
                     // Each number equals its place in the line, so a check that fails names the
                     // place the value was taken from. The 27th and 28th numbers go beyond the 26
                     // places checked here.
                     const uint8_t* c = colour_scheme.items;
                     EXPECT_EQ(c[COLOUR_DESKTOP], 1);
                     EXPECT_EQ(c[COLOUR_ICON_TEXT], 2);
                     EXPECT_EQ(c[COLOUR_TITLE_BAR], 3);
                     EXPECT_EQ(c[COLOUR_INPUT_BACKGROUND], 4);
                     EXPECT_EQ(c[COLOUR_INPUT_TEXT], 5);
                     EXPECT_EQ(c[COLOUR_WINDOW_BACKGROUND], 6);
                     EXPECT_EQ(c[COLOUR_WINDOW_TITLE], 7);
                     EXPECT_EQ(c[COLOUR_INFO_WINDOW], 8);
                     EXPECT_EQ(colour_scheme.desktop_rgb.r, 9);
                     EXPECT_EQ(colour_scheme.desktop_rgb.g, 10);
                     EXPECT_EQ(colour_scheme.desktop_rgb.b, 11);
                     EXPECT_EQ(settings.list_title_colour, 12);
                     EXPECT_EQ(c[COLOUR_TEXT_DIR_BACKGROUND], 13);
                     EXPECT_EQ(c[COLOUR_TEXT_DIR_TEXT], 14);
                     EXPECT_EQ(settings.clock_colour, 15);
                     EXPECT_EQ(settings.kept_colours[0], 16);
                     EXPECT_EQ(settings.kept_colours[1], 17);
                     EXPECT_EQ(c[COLOUR_DOS_WINDOW], 18);
                     EXPECT_EQ(c[COLOUR_DOS_WINDOW_TEXT], 19);
                     EXPECT_EQ(settings.dos_title_colour, 20);
                     EXPECT_EQ(c[COLOUR_MESSAGE_BAR], 21);
                     EXPECT_EQ(c[COLOUR_MESSAGE_TEXT], 22);
                     EXPECT_EQ(c[COLOUR_DIR_MESSAGE_BAR], 23);
                     EXPECT_EQ(c[COLOUR_DIR_MESSAGE_TEXT], 24);
                     EXPECT_EQ(c[COLOUR_PANEL_BACKGROUND], 25);
                     EXPECT_EQ(c[COLOUR_PANEL_TEXT], 26);
                 }},
        FileCase{"FewerColoursChangeOnlyThoseGiven",
                 DESKTOP_HEAD + crlf({"UserExtension = Zip", "Colors = 300 -1 5", "Delay = -2"}),
                 [] {
                     // Colours are kept in one byte: 300 less 256 is 44, and -1 becomes 255.
                     EXPECT_EQ(colour_scheme.items[COLOUR_DESKTOP],
                               44);  // the low byte
                     EXPECT_EQ(colour_scheme.items[COLOUR_ICON_TEXT], 255);
                     EXPECT_EQ(colour_scheme.items[COLOUR_TITLE_BAR], 5);
                     // The fourth colour was not given, so from here on the defaults must still
                     // stand. The delay is not a byte and keeps its sign.
                     EXPECT_EQ(colour_scheme.items[COLOUR_INPUT_BACKGROUND], 15);
                     EXPECT_EQ(colour_scheme.desktop_rgb.g, 42);
                     EXPECT_EQ(settings.anim_delay, -2);
                 }},
        FileCase{"WindowsAndTheFixedIconDialogHeight",
                 BEFORE_WINDOWS + crlf({"[Windows]", "Arborescence = 1 2 30 12 5 6",
                                        "Iconedit =  3 4 60 25 1 9"}),
                 [] {
                     // The six numbers are left, top, width, height, title colour and interior
                     // colour, in the same order for both windows.
                     const WindowPlace& t = settings.tree_window;
                     EXPECT_EQ(t.left, 1);
                     EXPECT_EQ(t.top, 2);
                     EXPECT_EQ(t.width, 30);
                     EXPECT_EQ(t.height, 12);
                     EXPECT_EQ(t.title_colour, 5);
                     EXPECT_EQ(t.interior_colour, 6);
                     const WindowPlace& i = settings.icon_window;
                     EXPECT_EQ(i.left, 3);
                     EXPECT_EQ(i.top, 4);
                     EXPECT_EQ(i.width, 60);
                     // The file says 25, but the height of this window is not taken from it and
                     // stays 19.
                     EXPECT_EQ(i.height, 19);
                     EXPECT_EQ(i.title_colour, 1);
                     EXPECT_EQ(i.interior_colour, 9);
                 }},
        FileCase{"ExtensionsCloseUpOverEmptyLines",
                 BEFORE_EXTENSIONS + "[Extensions]\r\nTXT Text file\r\n\r\n\r\nDOC "
                                     "Document\r\n   \r\nBAS Basic\r\n",
                 [] {
                     // Entry 0 is left empty and the lines are stored from 1 on. Empty lines, and
                     // those holding only blanks, use up no entry, so BAS comes right after DOC.
                     EXPECT_STREQ(settings.type_descriptions[0], "");
                     EXPECT_STREQ(settings.type_descriptions[1], "TXT Text file");
                     EXPECT_STREQ(settings.type_descriptions[2], "DOC Document");
                     EXPECT_STREQ(settings.type_descriptions[3], "BAS Basic");
                     EXPECT_STREQ(settings.type_descriptions[4], "");
                 }},
        FileCase{"ACutExtensionLineEndsWithoutBlanks",
                 BEFORE_EXTENSIONS + "[Extensions]\r\nTXT " + std::string(39, 'd') + "  tail\r\n",
                 [] {
                     // An entry holds 44 characters. These are the 4 of "TXT ", the 39 letters and
                     // one of the two blanks; that blank is then dropped and 43 remain.
                     EXPECT_EQ(std::string(settings.type_descriptions[1]),
                               "TXT " + std::string(39, 'd'));
                 }},
        FileCase{
            "ALongExtensionLineIsCut",
            BEFORE_EXTENSIONS + "[Extensions]\r\nTXT " + std::string(100, 'd') + "\r\nNXT Next\r\n",
            [] {
                // Of the 104 characters 44 are kept, the extension with its blank and 40 letters.
                // The other 60 do not become an entry, so NXT is the second one.
                EXPECT_EQ(std::string(settings.type_descriptions[1]),
                          "TXT " + std::string(40, 'd'));
                EXPECT_STREQ(settings.type_descriptions[2], "NXT Next");
            }}),
    name_of);

TEST(ReadIniExtensions, OnlyTheFirst64LinesAreRead) {
    reset_all();
    std::string text = BEFORE_EXTENSIONS + "[Extensions]\r\n";
    // Six lines more than the table takes. Entries 1 and 64 are the two ends of the part that is
    // read.
    for (int i = 1; i <= 70; ++i)
        text += "E" + std::to_string(i) + " line\r\n";
    read_text_file(text);
    EXPECT_STREQ(settings.type_descriptions[1], "E1 line");
    EXPECT_STREQ(settings.type_descriptions[64], "E64 line");
}

TEST(ReadIniExtensions, AShorterTableReplacesALongerOne) {
    reset_all();
    // Three entries first and then one: without clearing the table, "A2 two" would still stand
    // behind the new first entry.
    read_text_file(BEFORE_EXTENSIONS + "[Extensions]\r\nA1 one\r\nA2 two\r\nA3 three\r\n");
    read_text_file(BEFORE_EXTENSIONS + "[Extensions]\r\nB1 one\r\n");
    EXPECT_STREQ(settings.type_descriptions[1], "B1 one");
    EXPECT_STREQ(settings.type_descriptions[2], "");
    // A file without the section leaves the table alone.
    read_text_file(BEFORE_WINDOWS);
    EXPECT_STREQ(settings.type_descriptions[1], "B1 one");
}

TEST(ReadIniDamaged, BinaryGarbageChangesNothingItCannotName) {
    reset_all();
    // The length is given because the text has zero bytes in it, and the string would otherwise
    // end at the first one. "[Desk" is not the full section name, so no section is found and the
    // defaults stay.
    std::string text("\0\xff\x01[Desk\r\r\r\n\n\0=====", 20);
    read_text_file(text);
    EXPECT_STREQ(settings.archiver, "ovzip");
    EXPECT_EQ(colour_scheme.items[COLOUR_TITLE_BAR], 4);
}

}  // namespace
