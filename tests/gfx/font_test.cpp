// The metrics of both built-in fonts and the symbol glyphs the widgets draw as button marks.
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/text.h"

namespace {

// Checks the bitmaps of the two built-in fonts straight from their bytes, without drawing
// anything. A character code picks a glyph by its offset in the font's table, one byte a row with
// the leftmost pixel in bit 7. extent() then boils the rows down to the first and last inked row
// and the union of the columns, and the tests compare that, or the raw rows, with the shape the
// glyph must have. The symbol tests add small bit helpers for mirroring a row, counting its ink
// and finding gaps in it.
const uint8_t* glyph(const Font& f, int code) {
    return f.glyphs + code * f.height;
}

struct Extent {
    int top = -1, bottom = -1;
    uint8_t columns = 0;  // all ink of the glyph or together
};

// Reads 16 rows whatever the font's height says. A blank glyph leaves top and bottom at -1, which
// the tests use as the sign of no ink.
Extent extent(const uint8_t* g) {
    Extent e;
    for (int r = 0; r < 16; ++r) {
        if (!g[r]) continue;
        if (e.top < 0) e.top = r;
        e.bottom = r;
        e.columns |= g[r];
    }
    return e;
}

const char CAPITALS_AND_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

TEST(Fonts, CapitalsAndDigitsOfTheDosFontStandOnRowsTwoToElevenWithinColumnsZeroToSix) {
    for (const char* c = CAPITALS_AND_DIGITS; *c; ++c) {
        const Extent e = extent(glyph(main_font(), *c));
        EXPECT_EQ(e.top, 2) << *c;
        EXPECT_EQ(e.bottom, 11) << *c;
        EXPECT_EQ(e.columns & 0x01, 0) << *c;  // column 7 stays free between letters
    }
}

TEST(Fonts, CapitalsAndDigitsOfTheBigFontStandOnRowsOneToTwelve) {
    for (const char* c = CAPITALS_AND_DIGITS; *c; ++c) {
        const Extent e = extent(glyph(big_font(), *c));
        EXPECT_EQ(e.top, 1) << *c;
        EXPECT_EQ(e.bottom, 12) << *c;
    }
}

TEST(Fonts, BigFontStrokesAreTwoPixelsWide) {
    // The upright strokes of I, H and L: every ink run of their rows is at least two wide.
    for (char c : {'H', 'L', 'N', 'U', '1'}) {
        const uint8_t* g = glyph(big_font(), c);
        for (int r = 1; r <= 12; ++r)
            for (int i = 0; i < 8; ++i) {
                const bool on = g[r] & (0x80 >> i);
                // A run starts at an inked pixel whose left neighbour is blank or outside the
                // cell. The row 0x66 has runs starting at columns 1 and 5, so columns 2 and 6 must
                // be inked too.
                const bool starts = on && (i == 0 || !(g[r] & (0x80 >> (i - 1))));
                // A run starting in column 7 is left out: its right neighbour lies outside the
                // byte, and the mask 0x80 >> 8 would be 0.
                if (starts && i < 7) {
                    EXPECT_TRUE(g[r] & (0x80 >> (i + 1))) << c << " row " << r;
                }
            }
    }
}

TEST(Fonts, LowerCaseAndDescendersOfTheDosFont) {
    for (char c : {'a', 'c', 'e', 'm', 'n', 'o', 's', 'x', 'z'})
        EXPECT_EQ(extent(glyph(main_font(), c)).top, 5) << c;
    for (char c : {'g', 'p', 'q', 'y'})
        EXPECT_EQ(extent(glyph(main_font(), c)).bottom, 14) << c;
}

TEST(Fonts, UnderscoresAreTheHotKeyLines) {
    const uint8_t* m = glyph(main_font(), '_');
    const uint8_t* b = glyph(big_font(), '_');
    for (int r = 0; r < 16; ++r) {
        // A full 0xFF row reaches both sides of the cell, so the lines under neighbouring letters
        // join. The main font has one such row and the big font has two.
        EXPECT_EQ(m[r], r == 13 ? 0xFF : 0) << r;
        EXPECT_EQ(b[r], r >= 14 ? 0xFF : 0) << r;
    }
}

TEST(Fonts, TheBigFontHoldsAsciiAndTheAccentedLetters) {
    EXPECT_EQ(big_font().count, 141);
    EXPECT_EQ(main_font().count, 256);
    // With a count of 141 the last code is 140.
    for (int c = 33; c <= 140; ++c)
        EXPECT_NE(extent(glyph(big_font(), c)).top, -1) << c;
    // Code 32 is checked for being blank below; code 255 is not checked for ink either way.
    for (int c = 1; c <= 255; ++c)
        if (c != 32 && c != 255) {
            EXPECT_NE(extent(glyph(main_font(), c)).top, -1) << c;
        }
    EXPECT_EQ(extent(glyph(main_font(), 0)).top, -1);
    EXPECT_EQ(extent(glyph(main_font(), ' ')).top, -1);
}

// Mirror images, for the symbol pairs.
uint8_t mirror7(uint8_t b) {  // columns 0-6 reversed
    // Column i moves to column 6 - i, so 0xC0 becomes 0x06. Column 7 is dropped, so a row with ink
    // there cannot equal its own mirror image.
    uint8_t m = 0;
    for (int i = 0; i < 7; ++i)
        if (b & (0x80 >> i)) m |= static_cast<uint8_t>(0x80 >> (6 - i));
    return m;
}

int width(uint8_t b) {  // ink pixels of a row
    int n = 0;
    for (; b; b >>= 1)
        n += b & 1;
    return n;
}

bool solid_run(uint8_t b) {  // one unbroken run of ink
    // An empty row has to leave here, since the loop below would not end without a set bit.
    if (!b) return false;
    while (!(b & 1))
        b >>= 1;
    // With the run shifted down to bit 0, adding 1 carries through an unbroken run and leaves no
    // common bit: 0x38 becomes 7, and 7 & 8 is 0. A gap stops the carry: 0x28 becomes 5, and 5 & 6
    // is 4.
    return (b & (b + 1)) == 0;
}

TEST(Fonts, HollowSquareOnRowsTwoToTen) {
    const uint8_t* g = glyph(main_font(), 1);
    const Extent e = extent(g);
    EXPECT_EQ(e.top, 2);
    EXPECT_EQ(e.bottom, 10);
    EXPECT_TRUE(solid_run(g[2]));
    EXPECT_EQ(g[10], g[2]);
    // Keeps the two end pixels of the top edge: the first term drops pixels with ink to their
    // left, the second those with ink to their right. An edge of 0x7C gives 0x40 and 0x04, so
    // sides of 0x44.
    const uint8_t sides =
        static_cast<uint8_t>(g[2] & ~(g[2] >> 1)) | static_cast<uint8_t>(g[2] & ~(g[2] << 1));
    for (int r = 3; r <= 9; ++r)
        EXPECT_EQ(g[r], sides) << r;
}

TEST(Fonts, SolidSquareIsFilled) {
    const uint8_t* g = glyph(main_font(), 254);
    const Extent e = extent(g);
    EXPECT_EQ(e.bottom - e.top + 1, width(e.columns));
    for (int r = e.top; r <= e.bottom; ++r)
        EXPECT_EQ(g[r], e.columns) << r;
}

TEST(Fonts, ArrowsPointTheirWayAndMirrorEachOther) {
    const uint8_t* up = glyph(main_font(), 24);
    const uint8_t* down = glyph(main_font(), 25);
    const uint8_t* right = glyph(main_font(), 26);
    const uint8_t* left = glyph(main_font(), 27);
    const uint8_t* both = glyph(main_font(), 18);
    const Extent e = extent(up);
    EXPECT_EQ(width(up[e.top]), 1);  // a point at the top
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(up[r], mirror7(up[r])) << r;  // symmetric about column 3
        // Flips the row within the up arrow's own extent, so both arrows must stand on the same
        // rows. If m falls outside the glyph, the down arrow's row must be blank.
        const int m = e.top + e.bottom - r;
        EXPECT_EQ(down[r], m >= 0 && m < 16 ? up[m] : 0) << r;
        EXPECT_EQ(left[r], mirror7(right[r])) << r;
        EXPECT_EQ(both[r], mirror7(both[r])) << r;
    }
    const Extent eb = extent(both);
    for (int r = eb.top; r <= eb.bottom; ++r)
        EXPECT_EQ(both[r], both[eb.top + eb.bottom - r]) << r;
    // The right arrow's tip is its rightmost column, one pixel high.
    const Extent er = extent(right);
    int rows_at_tip = 0;
    // A value ANDed with its negative keeps the lowest set bit, here the rightmost inked column:
    // 0xFE gives 0x02.
    const uint8_t last = static_cast<uint8_t>(er.columns & -er.columns);
    for (int r = 0; r < 16; ++r)
        rows_at_tip += (right[r] & last) != 0;
    EXPECT_EQ(rows_at_tip, 1);
}

TEST(Fonts, SolidTrianglesAndTheArrowOnABar) {
    const uint8_t* up = glyph(main_font(), 30);
    const uint8_t* down = glyph(main_font(), 31);
    const Extent e = extent(up);
    int previous = 0;
    for (int r = e.top; r <= e.bottom; ++r) {
        EXPECT_TRUE(solid_run(up[r])) << r;  // filled, not an outline
        EXPECT_EQ(up[r], mirror7(up[r])) << r;
        EXPECT_GE(width(up[r]), previous) << r;  // widening downwards
        previous = width(up[r]);
        EXPECT_EQ(down[e.top + e.bottom - r], up[r]) << r;
    }
    EXPECT_GT(e.bottom - e.top, 2);
    // 23: a solid down arrow, a blank row, a bar at least as wide as the arrow.
    const uint8_t* g = glyph(main_font(), 23);
    const Extent a = extent(g);
    EXPECT_TRUE(solid_run(g[a.bottom]));
    EXPECT_EQ(g[a.bottom - 1], 0);
    // The union of columns adds nothing to the bar, so no part of the arrow sticks out beside it.
    EXPECT_EQ(g[a.bottom] | a.columns, g[a.bottom]);
    EXPECT_TRUE(solid_run(g[a.bottom - 2]));
    // The row above the blank one is the arrow's tip, a single pixel, which makes the arrow point
    // down.
    EXPECT_EQ(width(g[a.bottom - 2]), 1);
    for (int r = a.top; r < a.bottom - 1; ++r)
        EXPECT_TRUE(solid_run(g[r])) << r;
}

TEST(Fonts, BoxLinesJoinTheirNeighbours) {
    const uint8_t* h = glyph(main_font(), 196);
    const uint8_t* v = glyph(main_font(), 179);
    int rows = 0;
    for (int r = 0; r < 16; ++r) {
        if (h[r]) {
            EXPECT_EQ(h[r], 0xFF);
            ++rows;
        }
        // The same byte in each of the 16 rows lets the line run on into the cells above and
        // below.
        EXPECT_EQ(v[r], v[0]) << r;
    }
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(solid_run(v[0]));
    // They meet the crossing of code 197 on its own lines.
    const uint8_t* cross = glyph(main_font(), 197);
    for (int r = 0; r < 16; ++r) {
        // Only the vertical line's own bits are compared, as the crossing has more ink where the
        // horizontal line passes.
        EXPECT_EQ(cross[r] & v[r], v[r]) << r;
        if (h[r]) {
            EXPECT_EQ(cross[r], 0xFF);
        }
    }
}

}  // namespace
