// The help file OV.DOC as it ships: plain ASCII with LF line ends, at most 78 columns, one
// slice of the reader; every line of its contents block leads, when clicked, to a heading of
// its own after the block, in the order of the contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "reader_support.h"

namespace {

using reader_test::ReaderTextTest;

constexpr size_t MAX_SIZE = 60000;
constexpr size_t MAX_COLUMNS = 78;
const char* const ENTRY = "  * ";

std::string help_text() {
    std::ifstream in(std::string(OV_SOURCE_DIR) + "/assets/help/OV.DOC", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(HelpFile, PlainAsciiLinesOfAtMost78Columns) {
    const std::string text = help_text();
    ASSERT_FALSE(text.empty());
    EXPECT_LT(text.size(), MAX_SIZE);
    EXPECT_EQ(text.back(), '\n');
    for (unsigned char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "byte " << int(c);
    const std::vector<std::string> lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), MAX_COLUMNS) << "line " << i + 1;
        EXPECT_TRUE(lines[i].empty() || lines[i].back() != ' ') << "line " << i + 1;
    }
}

class HelpInTheReader : public ReaderTextTest {};

TEST_F(HelpInTheReader, OneSliceAndEveryContentsLineLeadsToItsHeading) {
    const std::string text = help_text();
    const std::vector<std::string> lines = split_lines(text);
    ASSERT_TRUE(open("OV.DOC", text));
    const ReaderState& r = reader_state;
    EXPECT_EQ(r.loaded_count, static_cast<int>(lines.size()));
    EXPECT_FALSE(r.more_lines);

    // The contents block: the first run of "  * Heading" lines.
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.rfind(ENTRY, 0) == 0; });
    ASSERT_NE(first, lines.end());
    const int block_start = static_cast<int>(first - lines.begin());
    int block_end = block_start;
    while (block_end < static_cast<int>(lines.size()) &&
           lines[static_cast<size_t>(block_end)].rfind(ENTRY, 0) == 0)
        ++block_end;
    EXPECT_GE(block_end - block_start, 19) << "every topic has its entry";

    int previous = block_end - 1;
    for (int e = block_start; e < block_end; ++e) {
        const std::string heading = lines[static_cast<size_t>(e)].substr(4);
        // A click on the entry, shown on the second text row.
        reader_state.reader_top = e - 1;
        ASSERT_EQ(reader_follow(READER_FIRST_ROW + 1), MOVE_DONE) << heading;
        const int found = find_next_equal_line(lines[static_cast<size_t>(e)].c_str(), e + 1);
        EXPECT_GT(found, previous) << heading << ": after the block and the heading before";
        EXPECT_EQ(upper(lines[static_cast<size_t>(found)]), upper(heading))
            << heading << ": a line of its own";
        EXPECT_LE(r.reader_top, found) << heading << ": the heading is on the page";
        EXPECT_GT(r.reader_top + READER_PAGE_LINES, found) << heading;
        EXPECT_EQ(r.reader_top, std::min(found, r.loaded_count - READER_PAGE_LINES)) << heading;
        // The heading stands once after the block.
        int count = 0;
        for (int i = block_end; i < r.loaded_count; ++i)
            count += upper(lines[static_cast<size_t>(i)]) == upper(heading);
        EXPECT_EQ(count, 1) << heading;
        previous = found;
    }
}

}  // namespace
