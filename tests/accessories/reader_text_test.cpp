// The reader's text: the lines a file gives (line ends, long lines, UTF-8 and code page 437),
// the moves of the view, slices of large files in both directions, the links to the next
// equal line, and a file that cannot be opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "files/ini.h"
#include "reader_support.h"
#include "ui/keys.h"

namespace {

using reader_test::ReaderTextTest;

constexpr int16_t KEY_CTRL_LEFT = 1115;
constexpr int16_t KEY_CTRL_RIGHT = 1116;
constexpr int16_t KEY_CTRL_END = 1117;
constexpr int16_t KEY_CTRL_HOME = 1119;

std::string xs(int n) {
    return std::string(static_cast<size_t>(n), 'x');
}

// n lines of text, each the line's number.
std::string numbered(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::to_string(i) + "\n";
    return text;
}

struct TextCase {
    const char* name;
    std::string content;
    std::vector<std::string> expected;
};

TEST_F(ReaderTextTest, LinesAsTheyAreShown) {
    const std::string ascii_64k = [] {
        std::string text;
        for (int i = 0; i < 1024; ++i)
            text += std::string(63, 'a') + "\n";
        return text;
    }();
    const TextCase cases[] = {
        {"ten lines", numbered(10), {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"CR LF is LF", "a\r\nb\r\n\r\nc", {"a", "b", "", "c"}},
        {"a line of 1,500 bytes", xs(1500) + "\n", {xs(1023), xs(477)}},
        {"UTF-8", "caf\xC3\xA9\n", {"caf\x82"}},
        {"a byte order mark is skipped",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         {"caf\x82"}},
        {"a byte order mark makes a UTF-8 file",
         "\xEF\xBB\xBF"
         "abc\n",
         {"abc"}},
        {"a lone E9 is kept", "caf\xE9\n", {"caf\xE9"}},
        {"code page 437 text as it is", "\x82t\x82\n", {"\x82t\x82"}},
        {"box lines", "\xE2\x94\x82 \xE2\x94\x80\n", {"\xB3 \xC4"}},
        {"no code in code page 437", "\xE4\xB8\xAD\xC3\xA9\n", {"?\x82"}},
        {"an overlong form is no UTF-8", "\xC0\xAF\n", {"\xC0\xAF"}},
        {"a surrogate is no UTF-8", "\xED\xA0\x80\n", {"\xED\xA0\x80"}},
        {"a cut keeps the sequence whole", xs(1022) + "\xC3\xA9\n", {xs(1022), "\x82"}},
        {"the first 64 KB decide", ascii_64k + "caf\xC3\xA9\n", {std::string(63, 'a')}},
        {"a sequence across the 64 KB",
         std::string(65535, 'a') + "\xC3\xA9\n",
         {std::string(1023, 'a')}},
        {"a bad byte later in a UTF-8 file", "\xC3\xA9\n" + ascii_64k + "\xFF\n", {"\x82"}},
    };
    for (const TextCase& c : cases) {
        ASSERT_TRUE(open("T.TXT", c.content)) << c.name;
        const ReaderState& r = reader_state;
        ASSERT_GE(r.loaded_count, static_cast<int>(c.expected.size())) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(line(static_cast<int>(i)), c.expected[i]) << c.name << ", line " << i;
        close_text_file();
    }
    // The ends of the long files of the table, in the slice after the first.
    ASSERT_TRUE(open("T.TXT", ascii_64k + "caf\xC3\xA9\n"));
    EXPECT_EQ(file_line(1024), "caf\xC3\xA9");
    close_text_file();
    ASSERT_TRUE(open("T.TXT", std::string(65535, 'a') + "\xC3\xA9\n"));
    EXPECT_EQ(file_line(64), std::string(63, 'a') + "\x82");
    close_text_file();
    ASSERT_TRUE(open("T.TXT", "\xC3\xA9\n" + ascii_64k + "\xFF\n"));
    EXPECT_EQ(file_line(1025), "?");
}

TEST_F(ReaderTextTest, ShortFilesKeepTheirFirstPage) {
    ASSERT_TRUE(open("TEN.TXT", numbered(10)));
    EXPECT_EQ(reader_state.loaded_count, 10);
    EXPECT_FALSE(reader_state.more_lines);
    for (int16_t key : {KEY_END, KEY_CTRL_END, KEY_PGDN, KEY_DOWN, KEY_UP, KEY_PGUP, KEY_HOME}) {
        EXPECT_EQ(reader_move(key), MOVE_DONE) << key;
        EXPECT_EQ(reader_state.reader_top, 0) << key;
    }
    EXPECT_EQ(reader_move('z'), MOVE_NONE);
}

TEST_F(ReaderTextTest, KeysMoveThePage) {
    ASSERT_TRUE(open("FORTY.TXT", numbered(40)));
    struct Step {
        int16_t key;
        int top;
    };
    const Step steps[] = {
        {KEY_DOWN, 1}, {KEY_PGDN, 15}, {KEY_DOWN, 15}, {KEY_UP, 14},       {KEY_PGUP, 0},
        {KEY_UP, 0},   {KEY_END, 15},  {KEY_HOME, 0},  {KEY_CTRL_END, 15},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(reader_move(s.key), MOVE_DONE) << s.key;
        EXPECT_EQ(reader_state.reader_top, s.top) << s.key;
        EXPECT_EQ(top_line(), std::to_string(s.top)) << s.key;
    }
}

TEST_F(ReaderTextTest, SidewaysStopsAt186) {
    ASSERT_TRUE(open("WIDE.TXT", xs(300) + "\n"));
    int& skip = reader_settings.reader_skip;
    for (int i = 0; i < 200; ++i)
        reader_move(KEY_RIGHT);
    EXPECT_EQ(skip, 186);
    reader_move(KEY_LEFT);
    EXPECT_EQ(skip, 185);
    reader_move(KEY_CTRL_LEFT);
    EXPECT_EQ(skip, 165);
    reader_move(KEY_CTRL_HOME);
    EXPECT_EQ(skip, 0);
    reader_move(KEY_LEFT);
    reader_move(KEY_CTRL_LEFT);
    EXPECT_EQ(skip, 0);
    for (int i = 0; i < 10; ++i)
        reader_move(KEY_CTRL_RIGHT);
    EXPECT_EQ(skip, 186);
    // The skip lasts from one reading to the next.
    close_text_file();
    ASSERT_TRUE(open("WIDE.TXT", xs(300) + "\n"));
    EXPECT_EQ(skip, 186);
}

// The file line each loaded line holds, for the files below whose lines name their number
// (empty lines stand for their own number in the sparse file).
class LargeFiles : public ReaderTextTest {
  protected:
    // Every line of the page is the file line it stands for: the page shows the file, in
    // order, and nothing outside it.
    void expect_page_is_the_file(int total, const char* where) {
        const int first = top_file_line();
        for (int k = 0; k < READER_PAGE_LINES; ++k) {
            const int file_line = first + k;
            const std::string shown = line(reader_state.reader_top + k);
            if (file_line >= total) {
                EXPECT_EQ(shown, "<none>") << where << ": row " << k;
            } else if (expected_(file_line) != nullptr) {
                EXPECT_EQ(shown, expected_(file_line)) << where << ": file line " << file_line;
            }
        }
    }
    const char* (*expected_)(int) = nullptr;
};

// 40,000 lines: more than one slice holds (32,767), though their text is small.
const char* sparse_line(int n) {
    static std::string text;
    if (n == 39999) return "end";
    text = n % 100 == 0 ? std::to_string(n) : "";
    return text.c_str();
}

TEST_F(LargeFiles, FortyThousandLinesForthAndBack) {
    constexpr int TOTAL = 40000;
    std::string content;
    for (int n = 0; n < TOTAL; ++n)
        content += std::string(sparse_line(n)) + "\n";
    expected_ = sparse_line;
    ASSERT_TRUE(open("MANY.TXT", content));
    EXPECT_EQ(reader_state.loaded_count, READER_MAX_LINES);
    EXPECT_TRUE(reader_state.more_lines);

    int previous = -1;
    for (int i = 0; i < 3000 && top_file_line() != previous; ++i) {
        previous = top_file_line();
        ASSERT_EQ(reader_move(KEY_PGDN), MOVE_DONE);
        EXPECT_GE(top_file_line(), previous);
        expect_page_is_the_file(TOTAL, "PgDn");
    }
    EXPECT_EQ(top_file_line(), TOTAL - READER_PAGE_LINES);
    EXPECT_EQ(line(reader_state.reader_top + 24), "end");
    EXPECT_FALSE(reader_state.more_lines);
    const ReaderState kept = reader_state;
    EXPECT_EQ(reader_move(KEY_DOWN), MOVE_DONE);
    EXPECT_EQ(reader_state.reader_top, kept.reader_top);
    EXPECT_EQ(reader_state.loaded_first, kept.loaded_first);

    // Back page by page, exactly 25 lines a step, through the slices before.
    for (int i = 0; i < 3000 && top_file_line() > 0; ++i) {
        const int before = top_file_line();
        ASSERT_EQ(reader_move(KEY_PGUP), MOVE_DONE);
        EXPECT_EQ(top_file_line(), std::max(0, before - READER_PAGE_LINES));
        expect_page_is_the_file(TOTAL, "PgUp");
    }
    EXPECT_EQ(top_file_line(), 0);
    EXPECT_EQ(reader_state.loaded_first, 0);

    // Up a line at a time across a slice's first line, and Home from far on.
    for (int i = 0; i < 30; ++i)
        reader_move(KEY_PGDN);
    reader_move(KEY_END);
    reader_move(KEY_DOWN);
    ASSERT_GT(reader_state.loaded_first, 0);
    const int first = reader_state.loaded_first;
    while (reader_state.loaded_first == first && top_file_line() > 0) {
        const int before = top_file_line();
        ASSERT_EQ(reader_move(KEY_UP), MOVE_DONE);
        ASSERT_EQ(top_file_line(), before - 1);
    }
    EXPECT_LT(reader_state.loaded_first, first);
    expect_page_is_the_file(TOTAL, "Up");
    ASSERT_EQ(reader_move(KEY_HOME), MOVE_DONE);
    EXPECT_EQ(top_file_line(), 0);
    EXPECT_EQ(reader_state.reader_top, 0);
    EXPECT_EQ(top_line(), "0");
}

// 100 MB: a million lines of 99 characters.
const char* hundred_line(int n) {
    static char text[100];
    std::snprintf(text, sizeof text, "%07d%091d", n, 0);
    return text;
}

TEST_F(LargeFiles, HundredMegabytes) {
    constexpr int TOTAL = 1000000;
    {
        std::FILE* out = std::fopen(host("c/BIG.TXT").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        for (int n = 0; n < TOTAL; ++n)
            std::fprintf(out, "%s\n", hundred_line(n));
        std::fclose(out);
    }
    expected_ = hundred_line;
    path_ = "C:\\BIG.TXT";
    ASSERT_TRUE(open_text_file(path_.c_str()));
    EXPECT_TRUE(reader_state.more_lines);

    int previous = -1;
    for (int i = 0; i < 50000 && top_file_line() != previous; ++i) {
        previous = top_file_line();
        ASSERT_EQ(reader_move(KEY_PGDN), MOVE_DONE);
        ASSERT_GE(top_file_line(), previous);
        if (i % 500 == 0) expect_page_is_the_file(TOTAL, "PgDn");
    }
    EXPECT_EQ(top_file_line(), TOTAL - READER_PAGE_LINES);
    expect_page_is_the_file(TOTAL, "last page");
    const int top = reader_state.reader_top, first = reader_state.loaded_first;
    EXPECT_EQ(reader_move(KEY_DOWN), MOVE_DONE);
    EXPECT_EQ(reader_state.reader_top, top);
    EXPECT_EQ(reader_state.loaded_first, first);

    for (int i = 0; i < 40; ++i) {
        const int before = top_file_line();
        ASSERT_EQ(reader_move(KEY_PGUP), MOVE_DONE);
        ASSERT_EQ(top_file_line(), before - READER_PAGE_LINES);
        expect_page_is_the_file(TOTAL, "PgUp");
    }
    ASSERT_EQ(reader_move(KEY_HOME), MOVE_DONE);
    EXPECT_EQ(top_file_line(), 0);
    expect_page_is_the_file(TOTAL, "Home");
}

TEST_F(ReaderTextTest, ALineTheStoreCannotTakeStartsTheNextSlice) {
    // 71 lines of 900 characters fill the store to 63,971 bytes: the line of 1,000 after
    // them does not fit, and no line may be lost from the view.
    std::string content;
    std::vector<std::string> file;
    for (int n = 0; n < 71; ++n)
        file.push_back(std::to_string(n) + std::string(900 - std::to_string(n).size(), '.'));
    file.push_back(std::string(1000, 'L'));
    for (int n = 72; n < 100; ++n)
        file.push_back(std::to_string(n));
    for (const std::string& l : file)
        content += l + "\n";
    ASSERT_TRUE(open("STORE.TXT", content));
    EXPECT_EQ(reader_state.loaded_count, 71);
    EXPECT_TRUE(reader_state.more_lines);

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        for (int k = 0; k < READER_PAGE_LINES; ++k) {
            const int index = reader_state.reader_top + k;
            if (index >= reader_state.loaded_count) break;
            const int file_line = reader_state.loaded_first + index;
            ASSERT_LT(file_line, static_cast<int>(file.size()));
            EXPECT_EQ(line(index), file[static_cast<size_t>(file_line)]) << file_line;
            seen.insert(file_line);
        }
        reader_move(KEY_DOWN);
    }
    EXPECT_EQ(seen.size(), file.size());
}

TEST_F(ReaderTextTest, AFileThatBecameShorterShowsItsEnd) {
    ASSERT_TRUE(open("SHRINK.TXT", numbered(40000)));
    while (reader_state.loaded_first == 0)
        reader_move(KEY_PGDN);
    make_file("c/SHRINK.TXT", numbered(100));
    reader_state.reader_top = reader_state.loaded_count;
    ASSERT_EQ(reader_move(KEY_DOWN), MOVE_DONE);
    EXPECT_EQ(reader_state.loaded_first, 75);
    EXPECT_EQ(top_line(), "75");
    EXPECT_FALSE(reader_state.more_lines);
}

// Links: the follow cases, by the row clicked with the file's first line on the first row.
TEST_F(ReaderTextTest, FollowingALine) {
    const std::vector<std::string> head = {
        "Start",                     // 0, row 5: the first text row is no link
        "Contents",                  // 1
        "  * R\xC3\xA9sum\xC3\xA9",  // 2, row 7: case and accents do not count
        "  * Intro",                 // 3, row 8
        "  * Missing",               // 4, row 9: nowhere further down
        "  * Contents",              // 5, row 10: only above
        "  * Start",                 // 6, row 11: only above
        "  ***",                     // 7, row 12: nothing once the stars are skipped
        "  * Tail",                  // 8, row 13: the last line
        "// intro",                  // 9: slashes in front are skipped too
        "RESUME",                    // 10
    };
    std::string content;
    for (const std::string& l : head)
        content += l + "\n";
    for (int n = 11; n < 59; ++n)
        content += "filler " + std::to_string(n) + "\n";
    content += "Tail\n";  // 59
    ASSERT_TRUE(open("LINKS.TXT", content));
    ASSERT_EQ(reader_state.loaded_count, 60);
    struct Follow {
        int row;
        ReaderMove move;
        int top;
    };
    const Follow follows[] = {
        {5, MOVE_NONE, 0},  {7, MOVE_DONE, 10},  {8, MOVE_DONE, 9},
        {9, MOVE_NONE, 0},  {10, MOVE_NONE, 0},  {11, MOVE_NONE, 0},
        {12, MOVE_NONE, 0}, {13, MOVE_DONE, 35},  // the last page is full
        {4, MOVE_NONE, 0},  {30, MOVE_NONE, 0},
    };
    for (const Follow& f : follows) {
        reader_state.reader_top = 0;
        EXPECT_EQ(reader_follow(f.row), f.move) << "row " << f.row;
        EXPECT_EQ(reader_state.reader_top, f.top) << "row " << f.row;
    }
    // From further down the rows count from the line on the first row.
    reader_state.reader_top = 2;
    EXPECT_EQ(reader_follow(5 + 1), MOVE_DONE);  // "  * Intro"
    EXPECT_EQ(reader_state.reader_top, 9);
    // The same file in code page 437 links the same way.
    close_text_file();
    ASSERT_TRUE(open("LINKS437.TXT", "x\n  * R\x82sum\x82\nResume\n"));
    EXPECT_EQ(find_next_equal_line(line(1).c_str(), 2), 2);
    // A row that shows no line.
    reader_state.reader_top = 0;
    EXPECT_EQ(reader_follow(20), MOVE_NONE);
}

TEST_F(ReaderTextTest, FindingTheNextEqualLine) {
    ASSERT_TRUE(open("FIND.TXT", "  * One\nTwo\nONE\n  /*one\nx\n"));
    EXPECT_EQ(find_next_equal_line("  * One", 1), 2);
    EXPECT_EQ(find_next_equal_line("  * One", 3), 3);
    EXPECT_EQ(find_next_equal_line("  * One", 4), 0);
    EXPECT_EQ(find_next_equal_line("Tw", 1), 0);
    EXPECT_EQ(find_next_equal_line(" */ ", 1), 0);
    EXPECT_EQ(find_next_equal_line("x", 99), 0);
}

TEST_F(ReaderTextTest, AFileThatCannotBeOpened) {
    path_ = "C:\\NONE.TXT";
    EXPECT_FALSE(open_text_file(path_.c_str()));
    EXPECT_STREQ(last_file_error, "No such file or directory, C:\\NONE.TXT");
    EXPECT_EQ(reader_state.line_table, nullptr);
    EXPECT_FALSE(reader_state.open);
}

}  // namespace
