// Text files read a line at a time through DOS: line ends, CR before LF, the cut of a long
// line and what comes right after it, UTF-8 sequences kept whole at a cut, a CR LF across the
// read buffer's end, moving back to a line's offset; and the code page 437 codes.
#include "dos/text_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/dos.h"
#include "tests/support/temp_drive.h"

namespace {

constexpr int LINE_SIZE = 1024;  // 1023 characters a line

class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(drive_.map('C', "c")); }
    void make_file(const std::string& relative, const std::string& content) {
        drive_.write(relative, content);
    }
    test_support::TempDrive drive_;

    // Every line of content as the reader gets it.
    std::vector<std::string> lines(const std::string& content, bool keep_sequences = false) {
        make_file("c/T.TXT", content);
        TextFile file;
        EXPECT_EQ(text_file_open("C:\\T.TXT", file), DOS_OK);
        file.keep_sequences = keep_sequences;
        std::vector<std::string> out;
        char buffer[LINE_SIZE];
        for (int length; (length = text_file_read_line(file, buffer, LINE_SIZE)) >= 0;)
            out.push_back(std::string(buffer, static_cast<size_t>(length)));
        text_file_close(file);
        return out;
    }
};

std::string xs(int n) {
    return std::string(static_cast<size_t>(n), 'x');
}

struct LineCase {
    const char* name;
    std::string content;
    std::vector<std::string> expected;
};

TEST_F(TextFileTest, LineEndsAndCuts) {
    const LineCase cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF is LF", "a\r\nb\r\n", {"a", "b"}},
        {"a lone CR stays", "a\rb\r\r\n", {"a\rb\r"}},
        {"last line without LF", "a\nb", {"a", "b"}},
        {"empty lines", "\n\n\r\n", {"", "", ""}},
        {"empty file", "", {}},
        {"1,500 bytes: the first part full", xs(1500) + "\n", {xs(1023), xs(477)}},
        {"1,023 and LF: no empty line after it", xs(1023) + "\nb\n", {xs(1023), "b"}},
        {"1,023 and CR LF", xs(1023) + "\r\nb\n", {xs(1023), "b"}},
        {"a CR that fills the line, then LF", xs(1022) + "\r\nb\n", {xs(1022), "b"}},
        {"1,024: the rest goes on", xs(1024) + "\n", {xs(1023), "x"}},
        {"two full parts", xs(2046) + "\n", {xs(1023), xs(1023)}},
        {"a CR after the cut without LF", xs(1023) + "\rb\n", {xs(1023), "\rb"}},
        {"CR LF across the buffer's end",
         xs(4095) + "\r\ny\n",
         {xs(1023), xs(1023), xs(1023), xs(1023), "xxx", "y"}},
        {"NUL bytes are text", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(lines(c.content), c.expected) << c.name;
}

TEST_F(TextFileTest, ACutKeepsUtf8SequencesWholeWhenAsked) {
    const std::string e_acute = "\xC3\xA9", han = "\xE4\xB8\xAD", emoji = "\xF0\x9F\x98\x80";
    EXPECT_EQ(lines(xs(1022) + e_acute + "\n", true),
              (std::vector<std::string>{xs(1022), e_acute}));
    EXPECT_EQ(lines(xs(1021) + han + "\n", true), (std::vector<std::string>{xs(1021), han}));
    EXPECT_EQ(lines(xs(1020) + emoji + "\n", true), (std::vector<std::string>{xs(1020), emoji}));
    // A sequence that fits exactly is not moved.
    EXPECT_EQ(lines(xs(1021) + e_acute + "\n", true),
              (std::vector<std::string>{xs(1021) + e_acute}));
    // Without the flag the cut falls where 1,023 bytes are full.
    EXPECT_EQ(lines(xs(1022) + e_acute + "\n", false),
              (std::vector<std::string>{xs(1022) + "\xC3", "\xA9"}));
    // A lone lead byte is no sequence to wait for: the line goes on byte by byte.
    EXPECT_EQ(lines("\xC3"
                    "a\n",
                    true),
              (std::vector<std::string>{"\xC3"
                                        "a"}));
}

TEST_F(TextFileTest, OffsetsLeadBackToALine) {
    make_file("c/T.TXT", "first\r\nsecond\nthird\n");
    TextFile file;
    ASSERT_EQ(text_file_open("C:\\T.TXT", file), DOS_OK);
    char buffer[LINE_SIZE];
    ASSERT_EQ(text_file_read_line(file, buffer, LINE_SIZE), 5);
    const int64_t second = text_file_tell(file);
    EXPECT_EQ(second, 7);
    ASSERT_EQ(text_file_read_line(file, buffer, LINE_SIZE), 6);
    ASSERT_EQ(text_file_read_line(file, buffer, LINE_SIZE), 5);
    EXPECT_EQ(text_file_read_line(file, buffer, LINE_SIZE), -1);
    ASSERT_EQ(text_file_seek(file, second), DOS_OK);
    ASSERT_EQ(text_file_read_line(file, buffer, LINE_SIZE), 6);
    EXPECT_STREQ(buffer, "second");
    ASSERT_EQ(text_file_seek(file, 0), DOS_OK);
    uint8_t raw[4];
    ASSERT_EQ(text_file_read_bytes(file, raw, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 4), "firs");
    EXPECT_EQ(text_file_tell(file), 4);
    text_file_close(file);
}

TEST_F(TextFileTest, AMissingFileIsADosError) {
    TextFile file;
    EXPECT_EQ(text_file_open("C:\\NONE.TXT", file), DOS_FILE_NOT_FOUND);
}

TEST(CodePage, UnicodeCharactersAndTheirCodes) {
    EXPECT_EQ(dos_unicode_to_cp437(U'a'), 'a');
    EXPECT_EQ(dos_unicode_to_cp437(U'\u00E9'), 0x82);  // é
    EXPECT_EQ(dos_unicode_to_cp437(U'\u263A'), 0x01);  // the face of code 1
    EXPECT_EQ(dos_unicode_to_cp437(U'\u2502'), 179);   // a box line
    EXPECT_EQ(dos_unicode_to_cp437(U'\u4E2D'), 0);     // no code
}

}  // namespace
