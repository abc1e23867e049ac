/*
 * Checks text drawing, the text cursor, accent folding, the reader's line output and font
 * switching. Most drawing tests compare single pixels with the font's own glyph bits, or compare
 * two whole screens drawn in different ways that should agree. Font, colours and cursor are shared
 * state in text_state, so the fixtures set them before each test and the order of calls inside a
 * test matters. Two kinds of position occur: pixel positions, and cells of 8 by 16 pixels.
 */
#include "gfx/text.h"

#include <cstring>
#include <string>

#include "gfx_fixture.h"
#include "platform/bios_font.h"

namespace {

class Text : public GfxTest {
  protected:
    // The base setup has to run first, as it prepares the screen the later calls draw on. The
    // colours are background 1 and ink 15, on a screen of 0, so painted background, ink and
    // untouched pixels can all be told apart.
    void SetUp() override {
        GfxTest::SetUp();
        use_font(main_font());
        clear_screen(0);
        set_text_colours(1, 15);
    }
};

// Ink of a glyph of the current font's table at glyph pixel (i, r).
bool ink(const Font& f, uint8_t code, int i, int r) {
    // Each glyph row is one byte with its leftmost pixel in the top bit, and glyphs follow each
    // other by height: with 16 rows, 'A' (65) starts at byte 1040.
    return f.glyphs[code * f.height + r] & (0x80 >> i);
}

// The screen after drawing with fn on a clear screen.
template <typename Fn>
std::vector<uint8_t> drawn(Fn fn) {
    // Clearing first makes each snapshot hold only what fn drew, so two of them can be compared
    // directly.
    clear_screen(0);
    fn();
    return snapshot();
}

TEST_F(Text, HotKeyLabelIsSevenCellsWideWithItsLetterUnderlined) {
    // The underscore takes no cell of its own, so eight characters make seven cells, 56 pixels.
    // The O is in the second cell: 100 + 8 for the cell, and 1 more for the glyph offset, gives x
    // 109.
    const auto label = drawn([] { draw_text(100, 50, " O_k    "); });
    const auto plain = drawn([] { draw_text_raw(100, 50, " Ok    "); });
    // The same cells as the text without the underscore, plus row 13 under the O (x 109-116).
    int extra = 0;
    for (int y = 0; y < pc::SCREEN_HEIGHT; ++y)
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x) {
            const size_t i = y * 640 + x;
            if (label[i] == plain[i]) continue;
            ++extra;
            EXPECT_TRUE(y == 63 && x >= 109 && x <= 116) << x << "," << y;
        }
    EXPECT_GT(extra, 0);
    for (int x = 109; x <= 116; ++x)
        EXPECT_EQ(label[63 * 640 + x], 15) << x;
    EXPECT_EQ(text_width(" O_k    "), 56);
    // Nothing at or left of x = 100, nothing right of the seventh cell (x 101 ... 156).
    for (int y = 50; y < 66; ++y) {
        for (int x = 90; x <= 100; ++x)
            EXPECT_EQ(label[y * 640 + x], 0);
        for (int x = 157; x < 180; ++x)
            EXPECT_EQ(label[y * 640 + x], 0);
    }
}

TEST_F(Text, UnderscoresAreDrawnOverTheCellBeforeThem) {
    // Both underscores fall on the A's cell, and the B still goes into the second cell.
    const auto two = drawn([] { draw_text(0, 0, "A__B"); });
    const auto side = drawn([] {
        draw_text_raw(0, 0, "AB");
        draw_char(0, 0, '_');
    });
    EXPECT_EQ(differences(two, side), 0);
    // With no character before it, the underscore goes one cell to the left of the start, at 40 -
    // 8 = 32, and the H stays at 40.
    const auto first = drawn([] { draw_text(40, 0, "_Hi"); });
    const auto shifted = drawn([] {
        draw_char(32, 0, '_');
        draw_text_raw(40, 0, "Hi");
    });
    EXPECT_EQ(differences(first, shifted), 0);
}

TEST_F(Text, RawTextSkipsCodeOneAndShowsUnderscores) {
    // Code 1 takes no cell either: the underscore after it stands right next to the a.
    const auto skipped = drawn([] { draw_text_raw(0, 0, "a\x01_b"); });
    const auto plain = drawn([] { draw_text_raw(0, 0, "a_b"); });
    EXPECT_EQ(differences(skipped, plain), 0);
    // The underscore of OV_TMP.BAT stands in its own cell.
    EXPECT_EQ(px(1 + 8 + 3, 13), 15);
}

TEST_F(Text, GlyphsLandOnePixelRightOfThePositionAndCellTextOnTheCell) {
    const Font& f = main_font();
    draw_char(20, 30, 'M');
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(px(21 + i, 30 + r), ink(f, 'M', i, r) ? 15 : 0);
    clear_screen(0);
    // Cell positions count from 1, so column 3, row 2 starts at pixel (16, 16), without the
    // one-pixel shift that draw_char adds.
    put_text_transparent(3, 2, "M");
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(px(16 + i, 16 + r), ink(f, 'M', i, r) ? 15 : 0);
}

TEST_F(Text, OpaqueTextPaintsTheWholeCell) {
    clear_screen(6);
    // The shift applies here as well: two cells from x 7 cover 8 to 23, and rows 9 to 24. The
    // pixels just outside must keep the 6.
    draw_text_opaque(7, 9, "A ");
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 16; ++i) {
            const bool on = i < 8 && ink(main_font(), 'A', i, r);
            EXPECT_EQ(px(8 + i, 9 + r), on ? 15 : 1);
        }
    EXPECT_EQ(px(7, 9), 6);
    EXPECT_EQ(px(24, 9), 6);
    EXPECT_EQ(px(8, 25), 6);
    clear_screen(6);
    draw_text_opaque_f(7, 9, "%c%s", 'A', " ");
    EXPECT_EQ(px(8, 9), 1);
    EXPECT_EQ(px(23, 24), 1);
}

TEST_F(Text, PutCharZeroLeavesTheCellAlone) {
    clear_screen(6);
    // Column 5, row 3 covers x 32 to 39 and y 32 to 47. Code 0 paints not even the background,
    // whereas the space below does.
    put_char(5, 3, 0);
    for (int y = 32; y < 48; ++y)
        for (int x = 32; x < 40; ++x)
            EXPECT_EQ(px(x, y), 6);
    put_char(5, 3, ' ');
    EXPECT_EQ(px(32, 32), 1);
}

TEST_F(Text, CentredTextStartsAtFortyLessHalfItsLength) {
    clear_screen(0);
    set_text_colours(2, 15);
    // Half of nine rounds down to 4, so the text starts in column 40 - 4 = 36 and its background
    // ends at x 351.
    put_text_centred(4, "123456789");
    // Column 36: x 280, row 4: y 48.
    EXPECT_EQ(px(279, 48), 0);
    EXPECT_EQ(px(280, 48), 2);
    EXPECT_EQ(px(280 + 9 * 8 - 1, 63), 2);
    EXPECT_EQ(px(280 + 9 * 8, 63), 0);
}

TEST_F(Text, CursorOutsideTheGridBecomesOne) {
    struct Case {
        int col, row, want_col, want_row;
    };
    // Values out of range go to 1, not to the nearest limit: 81 becomes 1, not 80. Column and row
    // are judged separately, so {-3, 5} keeps its row.
    const Case cases[] = {
        {0, 31, 1, 1}, {80, 30, 80, 30}, {81, 0, 1, 1}, {40, 12, 40, 12}, {-3, 5, 1, 5}};
    for (const Case& c : cases) {
        set_text_cursor(c.col, c.row);
        EXPECT_EQ(text_state.text_cursor_col, c.want_col) << c.col;
        EXPECT_EQ(text_state.text_cursor_row, c.want_row) << c.row;
    }
}

TEST_F(Text, WriteTextAdvancesAndWrapsTheCursor) {
    struct Case {
        int col, row;
        const char* text;
        int want_col, want_row;
    };
    // Ten characters from column 75 reach 85, which wraps to 5 on the next row. On row 30, the
    // last, the column wraps but the row stays.
    const Case cases[] = {
        {75, 4, "0123456789", 5, 5},
        {75, 30, "0123456789", 5, 30},
        {1, 1, "abc", 4, 1},
        {71, 2, "0123456789", 1, 3},  // exactly 81: wraps to column 1
        {1, 7, "", 1, 7},
    };
    for (const Case& c : cases) {
        set_text_cursor(c.col, c.row);
        write_text(c.text);
        EXPECT_EQ(text_state.text_cursor_col, c.want_col) << c.col << " " << c.text;
        EXPECT_EQ(text_state.text_cursor_row, c.want_row) << c.row << " " << c.text;
    }
    // write_char moves one column and does not wrap.
    set_text_cursor(80, 2);
    // The column is left at 81, outside the grid, so a caller writing single characters has to set
    // the cursor itself at the end of a row.
    write_char('x');
    EXPECT_EQ(text_state.text_cursor_col, 81);
    EXPECT_EQ(text_state.text_cursor_row, 2);
}

TEST_F(Text, WriteTextDrawsAtTheCursor) {
    clear_screen(0);
    set_text_cursor(3, 2);
    write_text("X");
    EXPECT_EQ(px(16, 16), 1);
    EXPECT_EQ(px(15, 16), 0);
}

TEST_F(Text, DoubleCharacterScalesEachGlyphPixel) {
    set_text_colours(0, 12);
    // Cells count from 0 here, unlike put_text: column 10 and row 5 start at pixel (80, 80). Each
    // glyph pixel becomes a 2 by 2 block, hence the halved coordinates below.
    draw_char_double(10, 5, 'A');
    const Font& f = main_font();
    for (int r = 0; r < 32; ++r)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(px(80 + i, 80 + r), ink(f, 'A', i / 2, r / 2) ? 12 : 0) << i << "," << r;
}

TEST_F(Text, CompareFoldedIgnoresCaseAccentsAndTheLineEnd) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // One literal is split after \x80 because the a that follows is a hex digit and would be read
    // as part of the escape. The last two cases need codes compared as unsigned: 0x9b is 155 and
    // sorts after 'o', but as a signed char it would be negative and sort before it.
    const Case cases[] = {
        {"CAFE", "caf\x82", 0},  // capital E and e acute
        {"\x80"
         "a\x87",
         "CAC", 0},             // C cedilla, c cedilla
        {"line\r", "line", 0},  // a carriage return ends the text
        {"line", "line\r\n", 0},
        {"na\xa4o", "NANO", 0},  // n tilde
        {"\xff", "\x7f", 0},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"ab", "abc", -1},
        {"\x9b", "o", 1},   // the cent sign stays itself
        {"\x91", "ae", 1},  // and so does ae
    };
    for (const Case& c : cases) {
        const int r = compare_folded(c.a, c.b);
        // Only the sign of the result is checked; its size is not part of the contract.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST_F(Text, FoldTableMapsTheGroupsOfAccentedLetters) {
    // Each string starts with the plain letter, followed by the codes that fold to it, so the loop
    // below begins at 1. The casts matter where char is signed: code 0x80 would otherwise be a
    // negative index.
    const std::string groups[] = {"c\x80\x87",
                                  "u\x81\x96\x97\x9a\xa3",
                                  "e\x82\x88\x89\x8a\x90",
                                  "a\x83\x84\x85\x86\x8e\x8f\xa0\xa6",
                                  "i\x8b\x8c\x8d\xa1",
                                  "o\x93\x94\x95\x99\xa2\xa7",
                                  "y\x98",
                                  "n\xa4\xa5"};
    for (const std::string& g : groups)
        for (size_t k = 1; k < g.size(); ++k)
            EXPECT_EQ(fold_table[static_cast<uint8_t>(g[k])], g[0])
                << int(static_cast<uint8_t>(g[k]));
    for (int c : {145, 146, 155, 156, 157, 158, 159, 0, 32, 200})
        EXPECT_EQ(fold_table[c], c);
    // Line feed and carriage return fold to 0, the same value as the end of a string, which is how
    // "line\r" can equal "line".
    EXPECT_EQ(fold_table[10], 0);
    EXPECT_EQ(fold_table[13], 0);
    EXPECT_EQ(fold_table['Q'], 'q');
    EXPECT_EQ(fold_table['q'], 'q');
}

class Reader : public Text {
  protected:
    void SetUp() override {
        Text::SetUp();
        text_state.text_cursor_row = 3;  // pixel rows 48 ... 63
    }
    // The reader's row as cells: true where the cell holds any ink (the mask bit set).
    std::vector<bool> inked_cells(uint8_t bit) {
        // The bit must be one that ink has and the background lacks. On grey 7 with white ink 15
        // that is 8; testing for any colour at all would count each cell as inked.
        std::vector<bool> cells(80, false);
        for (int c = 0; c < 80; ++c)
            for (int y = 48; y < 64; ++y)
                for (int x = 0; x < 8; ++x)
                    if (px(c * 8 + x, y) & bit) cells[c] = true;
        return cells;
    }
};

TEST_F(Reader, ALineShorterThanTheSkipShowsBlank) {
    clear_screen(15);
    // The second argument selects the colour bits the line may change. On a screen of 15, clearing
    // bit 8 for the blank row leaves 7, and the other bits stay. With two characters and a skip of
    // three there is nothing to show, yet the row is still blanked and the cursor moves on.
    draw_reader_line("ab", 8, 3);
    for (int y = 48; y < 64; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(px(x, y), 7) << x << "," << y;
    EXPECT_EQ(px(0, 47), 15);
    EXPECT_EQ(px(0, 64), 15);
    EXPECT_EQ(text_state.text_cursor_row, 4);
    EXPECT_EQ(text_state.text_cursor_col, 1);
}

TEST_F(Reader, ATabGivesBlanksToTheNextMultipleOfEight) {
    clear_screen(7);
    // The tab fills columns 0 to 7, so the X lands in cell 8, at x 64, with no one-pixel shift.
    draw_reader_line("\tX", 8, 0);
    const auto cells = inked_cells(8);
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(cells[c], c == 8) << c;
    // Ink is white on the grey background, the rest stays grey.
    const Font& f = main_font();
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(px(64 + i, 48 + r), ink(f, 'X', i, r) ? 15 : 7);
}

TEST_F(Reader, SkipCountsTabBlanksAndIgnoresLineEnds) {
    struct Case {
        const char* text;
        int skip;
        std::vector<int> inked;
    };
    // Tabs are expanded before the skip is taken off: two tabs put the Z at column 16, and a skip
    // of 10 shows it in cell 6. Carriage return, line feed and code 0x1a take up no column, so the
    // b follows the a directly.
    const Case cases[] = {
        {"ab\tc", 0, {0, 1, 8}},
        {"ab\tc", 4, {4}},  // c at logical column 8, four columns
                            // scrolled off
        {"a\r\nb\x1a", 0, {0, 1}},
        {"\t\tZ", 10, {6}},
        {"xyz", 0, {0, 1, 2}},
        {"a\tb\tc", 0, {0, 8, 16}},  // each tab counts from the logical column
    };
    for (const Case& c : cases) {
        clear_screen(0);
        // Each call moves the cursor down a row, and inked_cells reads only row 3, so the row has
        // to be set again for each case.
        text_state.text_cursor_row = 3;
        draw_reader_line(c.text, 2, c.skip);
        const auto cells = inked_cells(2);
        std::vector<int> got;
        for (int k = 0; k < 80; ++k)
            if (cells[k]) got.push_back(k);
        EXPECT_EQ(got, c.inked) << c.text << " skip " << c.skip;
        // Green text on black: only the masked bit is ever set.
        for (int y = 48; y < 64; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_TRUE(px(x, y) == 0 || px(x, y) == 2);
    }
}

TEST_F(Reader, ALongLineStopsAtTheEightiethCell) {
    clear_screen(0);
    const std::string line(120, 'H');
    draw_reader_line(line.c_str(), 15, 0);
    const auto cells = inked_cells(15);
    for (int c = 0; c < 80; ++c)
        EXPECT_TRUE(cells[c]) << c;
    // The 40 characters left over must not run on into the next row.
    EXPECT_EQ(px(0, 64), 0);
}

TEST_F(Text, FontStateSwitchesAndComesBack) {
    reset_text_state();
    EXPECT_EQ(text_state.font_glyphs, &pc::bios_font()[0][0]);
    use_font(main_font());
    // Saves the main font as the current one. It has to come before the switch to the big font, or
    // restoring would bring back the wrong one.
    save_font();
    use_font(big_font());
    EXPECT_EQ(text_state.font_glyphs, big_font().glyphs);
    restore_font();
    EXPECT_EQ(text_state.font_glyphs, main_font().glyphs);
    use_platform_font();
    EXPECT_EQ(text_state.font_glyphs, &pc::bios_font()[0][0]);
    EXPECT_EQ(text_state.font_height, 16);
}

TEST_F(Text, TheBigFontDrawsCodesBeyondItsTableWithTheMainFont) {
    use_font(main_font());
    // Code 0xC9 has no glyph in the big font, so both fonts must draw the same picture for it.
    const auto in_main = drawn([] { draw_char(0, 0, 0xC9); });
    use_font(big_font());
    const auto in_big = drawn([] { draw_char(0, 0, 0xC9); });
    EXPECT_EQ(differences(in_main, in_big), 0);
    // The letter A must differ between the two fonts; otherwise the match above would prove
    // nothing about the fallback.
    const auto big_a = drawn([] { draw_char(0, 0, 'A'); });
    use_font(main_font());
    const auto main_a = drawn([] { draw_char(0, 0, 'A'); });
    EXPECT_GT(differences(big_a, main_a), 0);
}

TEST_F(Text, TextIsClippedAtTheScreenEdges) {
    // Cells partly or wholly off the screen draw their visible part and nothing else.
    put_text(80, 30, "abc");
    EXPECT_EQ(px(632, 464), 1);
    // The first cell starts at x 631 and the second at 639, so the second shows a single column
    // and the third none.
    draw_text_opaque(630, 470, "WWW");
    EXPECT_EQ(px(631, 470), 1);
    EXPECT_EQ(px(639, 471), 1);  // the second W's first column, on a row without ink
    put_text_f(-2, 1, "%s", "edge");
    EXPECT_EQ(px(0, 0), 1);  // the "g" cell, x 0 ... 7
    set_text_colours(0, 12);
    draw_char_double(79, 29, 0xDB);  // a full block: every pixel is ink
    EXPECT_EQ(px(632, 464), 12);
    EXPECT_EQ(px(639, 479), 12);
}

}  // namespace
