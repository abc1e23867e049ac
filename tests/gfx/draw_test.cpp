/*
 * Calls the drawing primitives on a screen prefilled with a known pattern or a single colour and
 * compares pixels afterwards, so that stray writes show up as well as missing ones. Later tests
 * save screen areas into buffers, paint over them and restore them. The primitives share
 * draw_state, whose line colour and combine mode persist between calls, and window saves share
 * memory_blocks.work_buffer with other users. A test therefore sets the colour it needs and
 * refills the screen before it takes a snapshot.
 */
#include "gfx/draw.h"

#include <cstring>

#include "gfx_fixture.h"

namespace {

using Draw = GfxTest;

// Corners are inclusive. The rubber band test reuses the four fields as x, y, width and height.
struct Box {
    int x1, y1, x2, y2;
};

// Exactly the pixels of the box have the colour; every other pixel kept the pattern.
void expect_only_box(const Box& b, uint8_t colour) {
    // Rows may come in either order, but x is not sorted: x1 must not exceed x2, or no pixel
    // counts as inside.
    const int top = std::min(b.y1, b.y2), bottom = std::max(b.y1, b.y2);
    int wrong = 0;
    for (int y = 0; y < pc::SCREEN_HEIGHT; ++y)
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x) {
            const bool inside = x >= b.x1 && x <= b.x2 && y >= top && y <= bottom;
            // Mismatches are summed, so a fault gives one message and not up to 307,200 of them.
            wrong += px(x, y) != (inside ? colour : pattern_at(x, y));
        }
    EXPECT_EQ(wrong, 0) << b.x1 << "," << b.y1 << " - " << b.x2 << "," << b.y2;
}

// Eight pixels share a byte, so the cases differ in how the ends fall. Columns 5 to 20 cover the
// last three pixels of byte 0, the whole of byte 1 and the first five pixels of byte 2.
TEST_F(Draw, FillRectChangesExactlyItsPixels) {
    const Box boxes[] = {
        {3, 10, 5, 12},      // both ends in one byte
        {8, 0, 15, 0},       // one whole byte
        {5, 20, 20, 40},     // partial, whole and partial bytes
        {100, 50, 100, 50},  // one pixel
        {30, 90, 47, 60},    // rows given bottom first
        {0, 0, 639, 479},    // the whole screen
    };
    for (const Box& b : boxes) {
        fill_pattern();
        fill_rect(b.x1, b.y1, b.x2, b.y2, 9);
        expect_only_box(b, 9);
    }
}

TEST_F(Draw, PrimitivesClipToTheScreen) {
    fill_pattern();
    fill_rect(-20, -20, 3, 2, 1);
    expect_only_box({0, 0, 3, 2}, 1);
    fill_pattern();
    fill_rect(630, 470, 900, 700, 1);
    expect_only_box({630, 470, 639, 479}, 1);
    fill_pattern();
    // The calls up to the comparison lie wholly off the screen, so a single snapshot serves for
    // them together.
    const auto before = snapshot();
    draw_state.line_colour = 4;
    hline(-50, -1, 700);
    hline(-50, 480, 700);
    vline(-1, -10, 500);
    vline(640, -10, 500);
    dotted_hline(-9, 480, 900);
    dotted_vline(640, 0, 479);
    invert_block(-3, -1, 10, 10);
    EXPECT_EQ(differences(before, snapshot()), 0);
    // Both ends are outside but the row is the last visible one, so the line is cut to columns 0
    // to 639 and not dropped.
    hline(-50, 479, 700);
    expect_only_box({0, 479, 639, 479}, 4);
}

TEST_F(Draw, LinesTakeTheirEndsInEitherOrder) {
    draw_state.line_colour = 12;
    fill_pattern();
    hline(100, 7, 90);
    expect_only_box({90, 7, 100, 7}, 12);
    fill_pattern();
    vline(33, 40, 20);
    expect_only_box({33, 20, 33, 40}, 12);
}

TEST_F(Draw, RectOutlineKeepsTheLineColour) {
    fill_pattern();
    draw_state.line_colour = 6;
    rect_outline(10, 20, 30, 40, 13);
    // The outline takes its colour as an argument; the caller's line colour of 6 has to be back in
    // place afterwards.
    EXPECT_EQ(draw_state.line_colour, 6);
    for (int x = 10; x <= 30; ++x) {
        EXPECT_EQ(px(x, 20), 13);
        EXPECT_EQ(px(x, 40), 13);
    }
    for (int y = 20; y <= 40; ++y) {
        EXPECT_EQ(px(10, y), 13);
        EXPECT_EQ(px(30, y), 13);
    }
    EXPECT_EQ(px(11, 21), pattern_at(11, 21));
    EXPECT_EQ(px(31, 20), pattern_at(31, 20));
}

TEST_F(Draw, FrameRoundedLeavesOutItsCornersAndLeavesLineColourBlack) {
    fill_pattern();
    draw_state.line_colour = 9;
    frame_rounded(50, 60, 70, 80);
    // Unlike rect_outline, this call does not put the caller's colour back: whoever draws lines
    // next has to set line_colour again.
    EXPECT_EQ(draw_state.line_colour, 0);
    for (auto [x, y] : {std::pair{50, 60}, {70, 60}, {50, 80}, {70, 80}})
        EXPECT_EQ(px(x, y), pattern_at(x, y)) << x << "," << y;
    EXPECT_EQ(px(51, 60), 0);
    EXPECT_EQ(px(69, 80), 0);
    EXPECT_EQ(px(50, 61), 0);
    EXPECT_EQ(px(70, 79), 0);
}

TEST_F(Draw, DottedHlineUsesEvenScreenColumnsOnly) {
    clear_screen(0);
    draw_state.line_colour = 15;
    // The ends are reversed and both odd. Dots follow the screen column and not the start of the
    // line, so they fall on 4, 6, 8, 10 and 12.
    dotted_hline(13, 5, 3);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(px(x, 5), (x >= 4 && x <= 12 && x % 2 == 0) ? 15 : 0) << x;
}

TEST_F(Draw, DottedVlineDrawsHalfTheRowsFromTheTop) {
    struct Case {
        int y1, y2;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {10, 14, {10, 12}},      // 5 rows: 5 div 2 dots
        {15, 10, {10, 12, 14}},  // 6 rows, ends reversed
        {7, 7, {}},              // 1 row: no dot
        {0, 1, {0}},
    };
    for (const Case& c : cases) {
        clear_screen(0);
        draw_state.line_colour = 15;
        // The number of dots is the number of rows divided by 2, rounded down, counted from the
        // smaller y. Five rows give two dots, so row 14 stays blank in the first case.
        dotted_vline(3, c.y1, c.y2);
        std::vector<int> drawn;
        for (int y = 0; y < 30; ++y)
            if (px(3, y)) drawn.push_back(y);
        EXPECT_EQ(drawn, c.rows) << c.y1 << "-" << c.y2;
    }
}

// The band is drawn by XOR, and applying the same XOR twice gives back the old value. This holds
// where clamped edges meet too, as long as both calls get the same arguments.
TEST_F(Draw, RubberBandTwiceLeavesTheScreenAsItWas) {
    const Box bands[] = {
        {100, 100, 50, 30},  // x, y, w, h
        {0, 40, 60, 20},     // outer frame clamped at x = 0
        {600, 200, 40, 25},  // right edges at 639 and 640, clamped
        {-5, 300, 30, 10},   // both frames clamped on the left
        {3, 0, 20, 479},     // touching the top and bottom
    };
    for (const Box& b : bands) {
        fill_pattern();
        const auto before = snapshot();
        rubber_band(b.x1, b.y1, b.x2, b.y2);
        EXPECT_GT(differences(before, snapshot()), 0) << b.x1;
        // The combine mode must return to replace, or the next ordinary line would be XORed onto
        // the screen. The line colour is left at 15.
        EXPECT_EQ(draw_state.combine, COMBINE_REPLACE);
        EXPECT_EQ(draw_state.line_colour, 15);
        rubber_band(b.x1, b.y1, b.x2, b.y2);
        EXPECT_EQ(differences(before, snapshot()), 0) << b.x1;
    }
}

TEST_F(Draw, XorDottedRectInvertsTheDots) {
    clear_screen(5);
    xor_dotted_rect(10, 10, 20, 20);
    // Inverting flips all four colour bits: 5 becomes 10. The odd positions between the dots keep
    // 5.
    EXPECT_EQ(px(12, 10), 5 ^ 15);
    EXPECT_EQ(px(13, 10), 5);
    EXPECT_EQ(px(10, 12), 5 ^ 15);
    EXPECT_EQ(px(10, 13), 5);
}

TEST_F(Draw, InvertBlockFlipsWholeByteColumns) {
    fill_pattern();
    // The arguments are byte column, bottom row, width in bytes and height in rows. Columns 2 to 4
    // are x 16 to 39, and four rows upwards from 50 are 47 to 50.
    invert_block(2, 50, 3, 4);
    for (int y = 40; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= 16 && x <= 39 && y >= 47 && y <= 50;
            EXPECT_EQ(px(x, y), inside ? (pattern_at(x, y) ^ 15) : pattern_at(x, y));
        }
}

TEST_F(Draw, InvertBlockIgnoresEmptyOrOffScreenRequests) {
    struct Case {
        int col, bottom, width, rows;
    };
    // The screen has 80 byte columns, 0 to 79, so column 80 is the first one outside.
    const Case cases[] = {
        {80, 100, 2, 2}, {3, -1, 2, 2}, {3, 100, 0, 2}, {3, 100, 2, 0}, {5, 10, -1, 5}};
    for (const Case& c : cases) {
        fill_pattern();
        const auto before = snapshot();
        invert_block(c.col, c.bottom, c.width, c.rows);
        EXPECT_EQ(differences(before, snapshot()), 0) << c.col << " " << c.bottom << " " << c.width;
    }
}

TEST_F(Draw, FillCellsAndClearTextSpan) {
    fill_pattern();
    // Columns here are byte columns, both ends included: 2 to 3 means x 16 to 31. The rows are
    // pixel rows.
    fill_cells(2, 5, 3, 6, 11);
    expect_only_box({16, 5, 31, 6}, 11);
    fill_pattern();
    set_text_colours(14, 0);
    // Three characters of 8 pixels give 24 columns, starting one pixel to the right of the given
    // x: 101 to 124. The height is 16 rows, and the colour is the first one passed to
    // set_text_colours.
    clear_text_span(100, 30, 3);
    expect_only_box({101, 30, 124, 45}, 14);
}

// Fixes the byte layout of a saved area: a six-byte header, then the rows from the bottom up, and
// within a row the planes from 3 down to 0.
TEST_F(Draw, SavedAreaLayoutIsPlanesPerRowBottomFirst) {
    clear_screen(0);
    px(8, 10) = 10;   // planes 3 and 1, the byte's leftmost pixel
    px(15, 11) = 5;   // planes 2 and 0, the byte's rightmost pixel
    px(18, 11) = 15;  // all planes, second byte, third pixel
    uint8_t buffer[64];
    // The filler reveals what save_area leaves alone: the reserved header byte and whatever
    // follows the area.
    std::memset(buffer, 0xEE, sizeof buffer);
    // The right edge, x 16, lies in the third byte of the screen row, and whole bytes are saved.
    // That is why the pixel at x 18 is in the result.
    ASSERT_EQ(save_area(8, 10, 16, 11, buffer, sizeof buffer), saved_area_size(2, 2));
    const uint8_t expected[] = {
        2,
        0,
        2,
        0,
        3,
        0xEE,  // rows, bytes per row, planes, reserved (untouched)
        // row 11 (the bottom one) first: planes 3, 2, 1, 0, two bytes each
        0x00,
        0x20,
        0x01,
        0x20,
        0x00,
        0x20,
        0x01,
        0x20,
        // row 10
        0x80,
        0x00,
        0x00,
        0x00,
        0x80,
        0x00,
        0x00,
        0x00,
    };
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + sizeof expected),
              std::vector<uint8_t>(expected, expected + sizeof expected));
    EXPECT_EQ(buffer[sizeof expected], 0xEE);
}

TEST_F(Draw, RestoreAreaPutsBackWhatSaveAreaTook) {
    fill_pattern();
    const auto original = snapshot();
    std::vector<uint8_t> buffer(WORK_BUFFER_SIZE);
    const size_t size = save_area(37, 100, 120, 180, buffer.data(), buffer.size());
    // The width is (120 - 37 + 8) / 8 = 11 bytes, counted from the byte that holds x 37. The area
    // thus starts at 32 and ends at 119, and column 120 is not part of it.
    ASSERT_EQ(size, saved_area_size((120 - 37 + 8) / 8, 81));
    clear_screen(0);
    ASSERT_TRUE(restore_area(37, 180, buffer.data(), buffer.size()));
    // Whole byte columns from 32 on: 11 bytes, x 32 ... 119.
    for (int y = 0; y < pc::SCREEN_HEIGHT; ++y)
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x) {
            const bool inside = x >= 32 && x <= 119 && y >= 100 && y <= 180;
            ASSERT_EQ(px(x, y), inside ? original[y * 640 + x] : 0) << x << "," << y;
        }
    // Put back elsewhere: moved by whole bytes and rows.
    clear_screen(0);
    // The position names the left edge and the bottom row. With 81 rows ending at 300 the top row
    // lands on 220, and 11 bytes from x 200 end at 287.
    ASSERT_TRUE(restore_area(200, 300, buffer.data(), buffer.size()));
    EXPECT_EQ(px(200, 300), original[180 * 640 + 32]);
    EXPECT_EQ(px(287, 220), original[100 * 640 + 119]);
    EXPECT_EQ(px(288, 220), 0);
}

TEST_F(Draw, AnAreaLargerThanItsBufferIsRefused) {
    fill_pattern();
    std::vector<uint8_t> buffer(WORK_BUFFER_SIZE, 0xAA);
    EXPECT_EQ(save_area(0, 0, 639, 479, buffer.data(), buffer.size()), 0u);
    // This area fits the work buffer, but the size passed in is one byte too small, so the refusal
    // depends on the stated size.
    EXPECT_EQ(save_area(0, 0, 399, 191, buffer.data(), saved_area_size(50, 192) - 1), 0u);
    // Both refusals must come before the first write, so the buffer is still filled with 0xAA.
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), static_cast<long>(buffer.size()));
    EXPECT_EQ(save_area(0, 0, 399, 191, buffer.data(), buffer.size()), saved_area_size(50, 192));

    // A block that claims more than the buffer holds, or is not a saved area, changes nothing.
    const auto before = snapshot();
    EXPECT_FALSE(restore_area(0, 191, buffer.data(), saved_area_size(50, 192) - 1));
    // Byte 4 is the header's plane field, which is 3 in a saved area. Another value marks the
    // block as something else.
    buffer[4] = 7;
    EXPECT_FALSE(restore_area(0, 191, buffer.data(), buffer.size()));
    EXPECT_EQ(differences(before, snapshot()), 0);
}

TEST_F(Draw, SaveUnderWindowAtTheRightEdgeStopsAtTheLastColumn) {
    fill_pattern();
    // Window positions are in text cells of 8 x 16 pixels: rows 2 to 4 become pixel rows 32 to 79,
    // and column 70 becomes x 560.
    ASSERT_TRUE(save_under_window(70, 2, 79, 4));
    const uint8_t* b = memory_blocks.work_buffer;
    EXPECT_EQ(b[0] | b[1] << 8, 48);  // rows 32 ... 79
    EXPECT_EQ(b[2] | b[3] << 8, 10);  // byte columns 70 ... 79
    EXPECT_EQ(save_under.window_x, 560);
    EXPECT_EQ(save_under.window_bottom, 79);
    ASSERT_TRUE(save_under_window(10, 2, 20, 4));
    // Columns 10 to 20 are 11, and one more is saved to the right. At column 79 there is no such
    // column, so the first window got just its own 10.
    EXPECT_EQ(b[2] | b[3] << 8, 12);  // one byte column more than the window
}

TEST_F(Draw, WindowAreaIsRestoredOnlyWhileTheBufferHoldsIt) {
    fill_pattern();
    const auto original = snapshot();
    ASSERT_TRUE(save_under_window(5, 5, 20, 10));
    // Covers the window and its extra byte column: x 40 to 167 for the cells and 168 to 175 beyond
    // them.
    fill_rect(40, 80, 175, 175, 1);
    EXPECT_TRUE(restore_under_window());
    EXPECT_EQ(differences(original, snapshot()), 0);

    // Used up by the restore: a second one (an outer dialog) must not paint stale pixels.
    fill_rect(40, 80, 175, 175, 1);
    const auto covered = snapshot();
    EXPECT_FALSE(restore_under_window());
    EXPECT_EQ(differences(covered, snapshot()), 0);

    // Another user of the shared buffer makes the saved area stale.
    ASSERT_TRUE(save_under_window(5, 5, 20, 10));
    // Claiming the buffer for another use is what invalidates the saved window; the clearing below
    // only stands in for that user's data.
    claim_work_buffer(WORK_FILE_READ);
    std::memset(memory_blocks.work_buffer, 0, 2048);
    EXPECT_FALSE(restore_under_window());
    EXPECT_EQ(differences(covered, snapshot()), 0);
}

TEST_F(Draw, MenuAreaSavesRestoresOnceAndRefusesOversizedAreas) {
    fill_pattern();
    const auto original = snapshot();
    ASSERT_TRUE(save_under_menu(80, 100, 239, 150));
    EXPECT_TRUE(save_under.menu_saved);
    fill_rect(80, 100, 239, 150, 3);
    restore_under_menu();
    EXPECT_EQ(differences(original, snapshot()), 0);
    // The flag is cleared by the restore, so a menu's pixels are put back once.
    EXPECT_FALSE(save_under.menu_saved);

    // 9216 bytes hold 2302 plane bytes a plane: 20 byte columns take at most 115 rows.
    EXPECT_FALSE(save_under_menu(0, 0, 159, 115));
    fill_rect(0, 0, 159, 115, 3);
    const auto covered = snapshot();
    // After a refused save there is nothing to put back, so this call has to leave the screen
    // alone.
    restore_under_menu();
    EXPECT_EQ(differences(covered, snapshot()), 0);
    EXPECT_TRUE(save_under_menu(0, 0, 159, 114));
}

}  // namespace
