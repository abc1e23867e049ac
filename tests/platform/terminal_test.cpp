// The terminal of host programs without a child: canned output bytes drawn into the text
// screen, and BIOS keys turned into what a program reads.
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/video.h"

namespace {

// The low byte of a cell is the character, its high byte the attribute, so the mask leaves the
// code page 437 byte. Trailing blanks are cut. For a blank row the search finds nothing and gives
// npos, which wraps to 0 when 1 is added, so the result is an empty string.
std::string row_text(int row) {
    std::string line;
    for (int col = 0; col < pc::TEXT_COLUMNS; ++col)
        line += static_cast<char>(pc::video().text.cells[row * pc::TEXT_COLUMNS + col] & 0xFF);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

uint8_t attribute_at(int row, int col) {
    return static_cast<uint8_t>(pc::video().text.cells[row * pc::TEXT_COLUMNS + col] >> 8);
}

// The screen is a global that outlives each test, so what the last test wrote goes only with a
// mode set. It comes before the TerminalScreen is made, because the terminal takes up the screen
// as it finds it.
void fresh_screen() {
    pc::video_set_mode(pc::MODE_TEXT);
}

void feed(pc::TerminalScreen& t, const std::string& bytes) {
    t.write(bytes.data(), bytes.size());
}

// The high digit of an attribute is the background, the low one the foreground. SGR counts colours
// with red as 1 and blue as 4, attributes the other way round: 34;43 asks for blue on yellow, so
// blue 4 becomes 1, yellow 3 becomes 6, and the byte is 0x61.
TEST(Terminal, ColoursOfSgrBecomeTextAttributes) {
    struct Case {
        const char* sgr;
        uint8_t attribute;
    };
    const Case cases[] = {
        {"", 0x07},                    // default colours
        {"\x1b[31m", 0x04},            // red
        {"\x1b[34;43m", 0x61},         // blue on yellow (brown)
        {"\x1b[1;32m", 0x0A},          // bold brightens green
        {"\x1b[96m", 0x0B},            // bright cyan
        {"\x1b[7m", 0x70},             // reverse
        {"\x1b[38;5;226m", 0x0E},      // palette yellow: the nearest is yellow
        {"\x1b[38;2;0;0;170m", 0x01},  // true-colour blue
        {"\x1b[1m", 0x0F},             // bold default
    };
    for (const Case& c : cases) {
        // Leaves out the escape byte so that the trace stays readable; the empty sequence has
        // nothing to skip and gets a name instead.
        SCOPED_TRACE(c.sgr[0] ? c.sgr + 1 : "default");
        fresh_screen();
        pc::TerminalScreen t;
        // The Y after the reset shows that bold, reverse and palette colours all end there and the
        // attribute is 0x07 again.
        feed(t, std::string(c.sgr) + "X\x1b[0mY");
        EXPECT_EQ(row_text(0), "XY");
        EXPECT_EQ(attribute_at(0, 0), c.attribute);
        EXPECT_EQ(attribute_at(0, 1), 0x07);
    }
}

// A character becomes one cell whatever its length in bytes: the three bytes of the euro sign and
// the four of the emoji each give a single question mark, as neither is in the code page.
TEST(Terminal, Utf8BecomesCodePage437OrAQuestionMark) {
    fresh_screen();
    pc::TerminalScreen t;
    feed(t, "caf\xC3\xA9 \xE2\x94\x80\xE2\x95\x90 \xE2\x82\xAC \xF0\x9F\x98\x80.");
    // Read as unsigned because the cells are compared as 0 to 255; where char is signed, 0x82
    // would come out negative and never match.
    const uint8_t* expected = reinterpret_cast<const uint8_t*>("caf\x82 \xC4\xCD ? ?");
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(pc::video().text.cells[i] & 0xFF, expected[i]) << i;
}

TEST(Terminal, OutputContinuesUnderTheRowsShownAndScrollsBelowThePageStart) {
    fresh_screen();
    const std::string title = "DOS COMMAND";
    for (size_t i = 0; i < title.size(); ++i)
        pc::video().text.cells[i] = static_cast<uint16_t>(0x4F00 | title[i]);
    // The page start counts bytes, two to a cell: 160 is one row of 80 cells. The title in row 0
    // then lies outside the page, which leaves the terminal 24 of the 25 rows.
    pc::video_set_text_page_start(160);
    const char* typed = "C:\\>hello";
    // Leaves the cursor at the start of screen row 2, where the terminal made next has to go on.
    pc::text_write(typed, 9);
    pc::text_write("\r\n", 2);
    pc::TerminalScreen t;
    EXPECT_EQ(t.rows(), 24);
    feed(t, "first\r\n");
    EXPECT_EQ(row_text(0), "DOS COMMAND");
    EXPECT_EQ(row_text(1), "C:\\>hello") << "the rows shown stay";
    EXPECT_EQ(row_text(2), "first");
    for (int i = 0; i < 30; ++i)
        feed(t, "line " + std::to_string(i) + "\r\n");
    EXPECT_EQ(row_text(0), "DOS COMMAND");
    EXPECT_EQ(attribute_at(0, 0), 0x4F);
    EXPECT_EQ(row_text(23), "line 29");
    EXPECT_EQ(row_text(1), "line 7");
    EXPECT_EQ(pc::video().text.cursor_row, 24);
    EXPECT_EQ(pc::video().text.cursor_col, 0);
    // Home is the top of the page, not of the screen, so the text lands in row 1.
    feed(t, "\x1b[2J\x1b[Htop");
    EXPECT_EQ(row_text(0), "DOS COMMAND") << "clearing the terminal keeps the title";
    EXPECT_EQ(row_text(1), "top");
    EXPECT_EQ(pc::video().text.cursor_row, 1);
    feed(t, "\x1b[?25l");
    EXPECT_FALSE(pc::video().text.cursor_visible);
}

TEST(Terminal, ColouredRowsShownBeforeKeepTheirColours) {
    fresh_screen();
    pc::video().text.cells[0] = 0x1E00 | 'A';  // yellow on blue
    // Set before the terminal is made, so that the b shows it starting at the screen's own cursor.
    pc::video().text.cursor_row = 1;
    pc::TerminalScreen t;
    feed(t, "b");
    EXPECT_EQ(pc::video().text.cells[0], 0x1E00 | 'A');
    EXPECT_EQ(row_text(1), "b");
}

pc::BiosKey key(uint8_t ch, uint8_t scan, uint8_t shift = 0) {
    return pc::BiosKey{ch, scan, shift, 0};
}

// Keys without a character arrive with ch 0, or 0xE0 for the grey ones, and are told apart by
// their scan code. In the sequences with a modifier, the number is 1 plus 1 for Shift or 4 for
// Ctrl: hence 2 for Shift-F1 and 5 for Ctrl-Right.
TEST(Terminal, BiosKeysBecomeTheBytesATerminalSends) {
    struct Case {
        const char* name;
        pc::BiosKey key;
        const char* bytes;
    };
    // The bytes of Alt-1 are two literals because a hex escape takes in every hex digit after it,
    // and would swallow the 1.
    const Case cases[] = {
        {"a", key('a', 0x1E), "a"},
        {"A", key('A', 0x1E, pc::SHIFT_LEFT), "A"},
        {"e acute", key(0x82, 0), "\xC3\xA9"},
        {"Enter", key(13, 0x1C), "\r"},
        {"Backspace", key(8, 0x0E), "\x7f"},
        {"Tab", key(9, 0x0F), "\t"},
        {"Shift-Tab", key(0, 0x0F, pc::SHIFT_LEFT), "\x1b[Z"},
        {"Esc", key(27, 0x01), "\x1b"},
        {"Ctrl-C", key(3, 0x2E, pc::SHIFT_CTRL), "\x03"},
        {"Ctrl-D", key(4, 0x20, pc::SHIFT_CTRL), "\x04"},
        {"Ctrl-Break", key(0, 0, pc::SHIFT_CTRL), "\x03"},
        {"Up", key(0, 0x48), "\x1b[A"},
        {"grey Down", key(0xE0, 0x50), "\x1b[B"},
        {"Right", key(0, 0x4D), "\x1b[C"},
        {"Left", key(0, 0x4B), "\x1b[D"},
        {"Home", key(0, 0x47), "\x1b[H"},
        {"End", key(0, 0x4F), "\x1b[F"},
        {"PgUp", key(0, 0x49), "\x1b[5~"},
        {"PgDn", key(0, 0x51), "\x1b[6~"},
        {"Del", key(0, 0x53), "\x1b[3~"},
        {"Ctrl-Right", key(0, 0x74, pc::SHIFT_CTRL), "\x1b[1;5C"},
        {"F1", key(0, 0x3B), "\x1bOP"},
        {"F5", key(0, 0x3F), "\x1b[15~"},
        {"Shift-F1", key(0, 0x54, pc::SHIFT_LEFT), "\x1b[1;2P"},
        {"F12", key(0, 0x86), "\x1b[24~"},
        {"Alt-X", key(0, 0x2D, pc::SHIFT_ALT), "\x1bx"},
        {"Alt-1", key(0, 0x78, pc::SHIFT_ALT),
         "\x1b"
         "1"},
    };
    fresh_screen();
    pc::TerminalScreen t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.key_bytes(c.key), c.bytes);
    }
}

TEST(Terminal, QuestionsOfTheProgramAreAnswered) {
    fresh_screen();
    pc::TerminalScreen t;
    // The report counts from 1: after two characters the cursor is at row 0, column 2, which is
    // sent as 1;3.
    feed(t, "ab\x1b[6n");
    EXPECT_EQ(t.take_answers(), "\x1b[1;3R");
    // Taking the answers empties them, so that no reply reaches the program twice.
    EXPECT_EQ(t.take_answers(), "");
}

}  // namespace
