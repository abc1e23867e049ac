/*
 * Draws small hand-made picture records and checks the pixels they leave on the screen, then does
 * the same for the image that follows the pointer during a drag. The helpers build records as byte
 * vectors: a six-byte header, then a plain, masked or run-length body with its bottom row first. A
 * typical test clears or patterns the screen, draws, and reads the result back through px(),
 * changed_in_row() or a snapshot. The drag tests steer drag_move, drag_hide and drag_show through
 * mouse_state and drag_state, and pass in the block that holds the saved background.
 */
#include "gfx/image.h"

#include <cstring>

#include "gfx_fixture.h"

namespace {

using Image = GfxTest;

// Height and width go in low byte first, so a width of 256 is stored as 0, 1. The sixth byte is
// left 0.
std::vector<uint8_t> header(int h, int w, uint8_t format) {
    return {static_cast<uint8_t>(h),
            static_cast<uint8_t>(h >> 8),
            static_cast<uint8_t>(w),
            static_cast<uint8_t>(w >> 8),
            format,
            0};
}

// A format 5 picture from rows given top first, one hex digit a pixel.
std::vector<uint8_t> plain(const std::vector<std::string>& rows) {
    // The first row sets the width for the whole picture, so there must be at least one row and
    // the rows must be equally long; a shorter one makes substr or stoi throw.
    const int w = static_cast<int>(rows[0].size());
    auto r = header(static_cast<int>(rows.size()), w, IMAGE_FORMAT_PLAIN);
    // Walks the rows backwards because the record holds the bottom row first.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        for (int x = 0; x < w; x += 2) {
            const int hi = std::stoi(it->substr(x, 1), nullptr, 16);
            // An odd width leaves half a byte over, filled with 9, the transparent colour: "123"
            // becomes 0x12, 0x39.
            const int lo = x + 1 < w ? std::stoi(it->substr(x + 1, 1), nullptr, 16) : 9;
            r.push_back(static_cast<uint8_t>(hi << 4 | lo));
        }
    return r;
}

// The pictures below use no colour 0: on a black screen, the x positions row y was drawn at.
void blank_screen() {
    clear_screen(0);
}

std::vector<int> changed_in_row(int y) {
    std::vector<int> xs;
    for (int x = 0; x < pc::SCREEN_WIDTH; ++x)
        if (px(x, y) != 0) xs.push_back(x);
    return xs;
}

// draw_image lowers x to a multiple of 8, so 13 becomes 8, while draw_image_any_x keeps 13.
TEST_F(Image, PlainPictureAtX13LandsOnItsByteOrExactly) {
    const auto pic = plain({"CCCC", "AAAA"});
    blank_screen();
    draw_image(13, 100, pic.data(), pic.size());
    EXPECT_EQ(changed_in_row(100), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(px(8, 100), 0xA);  // the bottom row is stored first and drawn at y = bottom
    EXPECT_EQ(px(8, 99), 0xC);
    blank_screen();
    draw_image_any_x(13, 100, pic.data(), pic.size());
    EXPECT_EQ(changed_in_row(100), (std::vector<int>{13, 14, 15, 16}));
    EXPECT_EQ(changed_in_row(99), (std::vector<int>{13, 14, 15, 16}));
    EXPECT_TRUE(changed_in_row(98).empty());
    EXPECT_TRUE(changed_in_row(101).empty());
}

TEST_F(Image, OddWidthIgnoresTheLastLowNibble) {
    auto pic = plain({"123"});
    // plain() pads with the transparent 9, which would hide a fourth pixel drawn by mistake. With
    // 0xE there it would show at x = 23.
    pic.back() = 0x3E;  // the low nibble beyond the width is not a pixel
    blank_screen();
    draw_image_any_x(20, 10, pic.data(), pic.size());
    EXPECT_EQ(changed_in_row(10).size(), 3u);
    EXPECT_EQ(px(22, 10), 3);
    EXPECT_EQ(px(23, 10), 0);
}

TEST_F(Image, ColourNineIsTransparentInFormatsFourAndFive) {
    clear_screen(6);
    const auto pic = plain({"9199"});
    draw_image_any_x(0, 0, pic.data(), pic.size());
    draw_image(8, 0, pic.data(), pic.size());
    auto rle = header(1, 4, IMAGE_FORMAT_RLE);
    // A literal item of two bytes, then 0x81, which repeats 0x19 twice, then the row end and the
    // end mark. That makes eight pixels although the header says four: the items decide how much
    // is drawn, not the width.
    rle.insert(rle.end(), {2, 0x91, 0x99, 0x81, 0x19, 0, 0});
    draw_image_rle(16, 0, rle.data(), rle.size());
    // A 0 stands for a pixel no picture covers, where the background 6 must remain.
    const uint8_t want[] = {6, 1, 6, 6, 0, 0, 0, 0, 6, 1, 6, 6, 0, 0, 0, 0, 6, 1, 6, 6, 1, 6, 1, 6};
    for (int x = 0; x < 24; ++x) {
        const uint8_t expected = want[x] == 0 ? 6 : want[x];
        EXPECT_EQ(px(x, 0), expected) << x;
    }
}

// Layout of the fixed-size record: 512 colour bytes from offset 6, two pixels a byte, then 128
// mask bytes from offset 518, eight pixels a byte. A set mask bit keeps the screen's pixel. The
// colour must fit in four bits, as it fills both halves of each byte.
std::vector<uint8_t> masked(uint8_t colour, bool hide_first) {
    auto r = header(32, 32, IMAGE_FORMAT_MASKED);
    r.resize(IMAGE_MASKED_SIZE);
    std::memset(r.data() + 6, colour << 4 | colour, 512);
    std::memset(r.data() + 518, 0, 128);
    if (hide_first) r[518] = 0x80;  // bottom row, leftmost pixel
    return r;
}

// Uses colour 9 on purpose: it is transparent in the plain and run-length formats, but here only
// the mask decides.
TEST_F(Image, MaskedIconDrawsEveryColourWhereTheMaskIsClear) {
    clear_screen(6);
    const auto icon = masked(9, true);
    draw_icon_masked(45, 100, icon.data(), icon.size());
    EXPECT_EQ(px(40, 100), 6);  // x lowered to 40; masked pixel kept
    EXPECT_EQ(px(41, 100), 9);
    // The 32 x 32 icon covers x 40 to 71 and y 69 to 100, so this is its top right pixel. The
    // checks after it lie just outside the right, top and left edges.
    EXPECT_EQ(px(71, 69), 9);
    EXPECT_EQ(px(72, 100), 6);
    EXPECT_EQ(px(40, 68), 6);
    EXPECT_EQ(px(39, 100), 6);
}

TEST_F(Image, RunItemsRepeatTheirByteFrom128) {
    struct Case {
        uint8_t n;
        int pixels;
    };
    // An item byte n from 128 up repeats the next byte n - 127 times, two pixels a time: 128 gives
    // one byte, 129 two, and 255 gives 128 bytes or 256 pixels.
    for (const Case c : {Case{128, 2}, Case{129, 4}, Case{255, 256}}) {
        blank_screen();
        auto rle = header(1, c.pixels, IMAGE_FORMAT_RLE);
        rle.insert(rle.end(), {c.n, 0x4C, 0, 0});
        draw_image_rle(100, 200, rle.data(), rle.size());
        const auto xs = changed_in_row(200);
        ASSERT_EQ(static_cast<int>(xs.size()), c.pixels) << int(c.n);
        EXPECT_EQ(xs.front(), 100);
        EXPECT_EQ(xs.back(), 100 + c.pixels - 1);
        // The high half of 0x4C is the left pixel, 4, and the low half the right one, 12.
        EXPECT_EQ(px(100, 200), 4);
        EXPECT_EQ(px(101, 200), 12);
    }
}

TEST_F(Image, RunLengthRowsGoUpwardsAndEndAtTheEndMark) {
    blank_screen();
    auto rle = header(3, 6, IMAGE_FORMAT_RLE);
    // bottom row: 3 literal bytes; second row: a run; then the end mark; then data never read
    rle.insert(rle.end(), {3, 0x12, 0x34, 0x56, 0, 129, 0x77, 0, 0, 2, 0xAA, 0xAA, 0});
    draw_image_rle(50, 300, rle.data(), rle.size());
    EXPECT_EQ(changed_in_row(300), (std::vector<int>{50, 51, 52, 53, 54, 55}));
    EXPECT_EQ(px(55, 300), 6);
    // The run 129, 0x77 is two bytes, so this row ends at x = 53, short of the header's width of
    // 6.
    EXPECT_EQ(changed_in_row(299).size(), 4u);
    EXPECT_EQ(px(50, 299), 7);
    // The header promises a third row, but the end mark comes first and the 0xAA bytes after it
    // stay undrawn.
    EXPECT_TRUE(changed_in_row(298).empty());
}

TEST_F(Image, RunLengthPictureStartingWithZeroDrawsNothing) {
    fill_pattern();
    const auto before = snapshot();
    auto rle = header(2, 4, IMAGE_FORMAT_RLE);
    // A 0 where a row would begin is the end mark, so the literal item behind it is not reached.
    // Inside a row the same byte only ends that row.
    rle.insert(rle.end(), {0, 2, 0x11, 0x11, 0, 0});
    draw_image_rle(10, 10, rle.data(), rle.size());
    draw_image_by_format(IMAGE_FORMAT_RLE, 10, 10, rle.data(), rle.size());
    EXPECT_EQ(differences(before, snapshot()), 0);
}

TEST_F(Image, DamagedRecordsDrawOnlyWhatTheyHold) {
    blank_screen();
    // Claims 100 rows of 4 bytes but holds 2 rows.
    auto pic = header(100, 8, IMAGE_FORMAT_PLAIN);
    // Eight pixels take four bytes a row, so these eight bytes fill the bottom row at y = 50 and
    // the one above it.
    pic.insert(pic.end(), {0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22});
    draw_image_any_x(0, 50, pic.data(), pic.size());
    EXPECT_EQ(changed_in_row(50).size(), 8u);
    EXPECT_EQ(changed_in_row(49).size(), 8u);
    EXPECT_TRUE(changed_in_row(48).empty());
    // A run-length record cut inside a literal item and without an end mark.
    auto rle = header(1, 8, IMAGE_FORMAT_RLE);
    // The item announces four bytes and two are there, so four pixels are expected instead of
    // eight.
    rle.insert(rle.end(), {4, 0x33, 0x33});
    draw_image_rle(0, 60, rle.data(), rle.size());
    EXPECT_EQ(changed_in_row(60).size(), 4u);
    // A masked icon shorter than its fixed size draws nothing.
    const auto before = snapshot();
    // One missing byte is enough to reject the icon, even though its colour rows are complete.
    auto icon = masked(4, false);
    draw_icon_masked(0, 100, icon.data(), icon.size() - 1);
    EXPECT_EQ(differences(before, snapshot()), 0);
}

TEST_F(Image, PicturesClipAtTheScreenEdges) {
    const auto icon = masked(4, false);
    clear_screen(0);
    // The icon would reach from x = 624 to 655 and from y = 10 up to -21; the part on the screen
    // must still be drawn.
    draw_icon_masked(624, 10, icon.data(), icon.size());
    EXPECT_EQ(px(639, 0), 4);
    EXPECT_EQ(px(623, 10), 0);
    auto rle = header(1, 512, IMAGE_FORMAT_RLE);
    // Two runs of 128 bytes make 512 pixels from x = 500, of which only those up to 639 fit.
    rle.insert(rle.end(), {255, 0x55, 255, 0x55, 0, 0});
    draw_image_rle(500, 479, rle.data(), rle.size());
    EXPECT_EQ(px(639, 479), 5);
    const auto pic = plain({"1111", "2222"});
    // The first two columns fall off the left edge and the upper row off the top, so only the
    // right half of "2222" remains, at x 0 and 1.
    draw_image_any_x(-2, 0, pic.data(), pic.size());
    EXPECT_EQ(px(0, 0), 2);
    EXPECT_EQ(px(2, 0), 0);
}

TEST_F(Image, DrawByFormatDispatchesAndIgnoresOtherCodes) {
    const auto pic = plain({"3333"});
    blank_screen();
    // The plain format goes to the drawing that keeps x = 13, while the masked one below lowers it
    // to 8.
    draw_image_by_format(IMAGE_FORMAT_PLAIN, 13, 40, pic.data(), pic.size());
    EXPECT_EQ(changed_in_row(40), (std::vector<int>{13, 14, 15, 16}));
    const auto icon = masked(2, false);
    blank_screen();
    draw_image_by_format(IMAGE_FORMAT_MASKED, 13, 40, icon.data(), icon.size());
    EXPECT_EQ(changed_in_row(40).front(), 8);
    blank_screen();
    const auto before = snapshot();
    // IMAGE_FORMAT_PLAIN_ALT is ignored here, although image_record_length measures it like the
    // plain format.
    for (int format : {0, 6, int{IMAGE_FORMAT_PLAIN_ALT}, 15, 17})
        draw_image_by_format(format, 13, 40, pic.data(), pic.size());
    EXPECT_EQ(differences(before, snapshot()), 0);
}

// A record followed by bytes that are not its own.
std::vector<uint8_t> with_tail(std::vector<uint8_t> record) {
    // The expected lengths leave out these three bytes, so a length taken from the buffer's size
    // instead of the record would be wrong.
    record.insert(record.end(), {0x55, 0, 0});
    return record;
}

// The height and width only go into the header. The body must bring its own row ends and end mark.
std::vector<uint8_t> rle(int h, int w, std::initializer_list<uint8_t> body) {
    auto r = header(h, w, IMAGE_FORMAT_RLE);
    r.insert(r.end(), body);
    return r;
}

TEST(ImageRecord, LengthIsTheWholeRecordOrZeroWhenItIsNotThere) {
    auto alt = plain({"1234567", "1234567", "1234567"});
    alt[4] = IMAGE_FORMAT_PLAIN_ALT;
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        size_t size;  // of bytes, when smaller than all of them
        size_t length;
    };
    // A plain row of seven pixels takes four bytes, so three rows and the header make 18. The
    // run-length lengths add the items up to and including the end mark: 6 + 9 = 15, and 6 + 1 = 7
    // for a lone end mark. In the literal case the two zeros count as data of the four-byte item,
    // not as marks, so no end is found.
    const Case cases[] = {
        {"masked", with_tail(masked(3, false)), 0, IMAGE_MASKED_SIZE},
        {"masked, one byte short", masked(3, false), IMAGE_MASKED_SIZE - 1, 0},
        {"plain, odd width padded", with_tail(plain({"1234567", "1234567", "1234567"})), 0, 18},
        {"plain, one byte short", plain({"1234567", "1234567", "1234567"}), 17, 0},
        {"plain in the other code", alt, 0, 18},
        {"run-length to its end mark", with_tail(rle(2, 6, {3, 1, 2, 3, 0, 129, 7, 0, 0})), 0, 15},
        {"run-length with no rows", with_tail(rle(0, 0, {0})), 0, 7},
        {"run-length without its end mark", rle(1, 4, {2, 1, 2, 0}), 0, 0},
        {"run-length cut inside a run", rle(1, 4, {129}), 0, 0},
        {"run-length cut inside a literal", rle(1, 8, {4, 1, 2, 0, 0}), 0, 0},
        {"header cut", {1, 0, 2, 0, IMAGE_FORMAT_PLAIN}, 0, 0},
        {"unknown format", with_tail(header(1, 2, 6)), 0, 0},
    };
    for (const Case& c : cases) {
        // The short cases keep the missing byte in the vector and only pass a smaller size, so the
        // size alone must stop the scan.
        const size_t size = c.size != 0 ? c.size : c.bytes.size();
        EXPECT_EQ(image_record_length(c.bytes.data(), size), c.length) << c.label;
    }
    EXPECT_EQ(image_record_length(nullptr, 100), 0u);
}

TEST_F(Image, BuiltInPicturesHaveTheirSizes) {
    struct Case {
        BuiltinPicture which;
        int w, h;
    };
    const Case cases[] = {
        {PICTURE_CORNER_TOP_LEFT, 8, 8},
        {PICTURE_CORNER_TOP_RIGHT, 8, 8},
        {PICTURE_CORNER_BOTTOM_LEFT, 8, 8},
        {PICTURE_CORNER_BOTTOM_RIGHT, 8, 8},
        {PICTURE_FLOPPY, 32, 14},
        {PICTURE_HARD_DISK, 32, 14},
        {PICTURE_CHECK_MARK, 16, 13},
        {PICTURE_BALLOON_LEFT, 8, 24},
        {PICTURE_BALLOON_RIGHT, 8, 24},
        {PICTURE_BALLOON_TAIL, 16, 15},
        {PICTURE_STOP, 24, 16},
        {PICTURE_X, 12, 11},
    };
    for (const Case& c : cases) {
        const uint8_t* p = builtin_picture(c.which);
        ASSERT_NE(p, nullptr) << builtin_picture_name(c.which);
        EXPECT_EQ(image_width(p), c.w) << builtin_picture_name(c.which);
        EXPECT_EQ(image_height(p), c.h) << builtin_picture_name(c.which);
        EXPECT_EQ(image_format(p), IMAGE_FORMAT_PLAIN);
    }
    // The count is one past the last valid picture, the first value that must give a null pointer.
    EXPECT_EQ(builtin_picture(BUILTIN_PICTURE_COUNT), nullptr);
}

TEST_F(Image, CornerPiecesAreWhiteDiscsWithTransparentOutsides) {
    const BuiltinPicture corners[] = {PICTURE_CORNER_TOP_LEFT, PICTURE_CORNER_TOP_RIGHT,
                                      PICTURE_CORNER_BOTTOM_LEFT, PICTURE_CORNER_BOTTOM_RIGHT};
    // The corner of the screen area each piece rounds stays transparent, the opposite is white.
    const int outer[4][2] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
    for (int k = 0; k < 4; ++k) {
        clear_screen(2);
        // y names the bottom row, so 7 puts an 8 x 8 piece on rows 0 to 7. For the first piece,
        // (0, 0) must then keep the green 2 and (7, 7) be white.
        draw_image(0, 7, builtin_picture(corners[k]));
        EXPECT_EQ(px(outer[k][0], outer[k][1]), 2) << k;
        EXPECT_EQ(px(7 - outer[k][0], 7 - outer[k][1]), 15) << k;
    }
}

// Starts each drag test on the patterned screen with a solid 32 x 32 image of colour 14. The image
// has no transparent pixel, so every pixel in its square is predictable, and background put back
// at the wrong place breaks the pattern.
class Drag : public GfxTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, as it sets the video mode and resets the drawing
        // state before the pattern is drawn.
        GfxTest::SetUp();
        icon = plain(std::vector<std::string>(32, std::string(32, 'E')));
        fill_pattern();
    }
    // Sets the position that drag_move reads, without going through host mouse events.
    void pointer_at(int x, int y) {
        mouse_state.mouse_x = static_cast<int16_t>(x);
        mouse_state.mouse_y = static_cast<int16_t>(y);
    }
    // Only the 32 x 32 image with its bottom-left at (x, y) differs from the pattern.
    void expect_image_only_at(int x, int y) {
        // Counts the wrong pixels and reports once, rather than failing separately for each one. A
        // position wholly off the screen, such as (-100, -100), checks that the bare pattern is
        // back.
        int wrong = 0;
        for (int yy = 0; yy < pc::SCREEN_HEIGHT; ++yy)
            for (int xx = 0; xx < pc::SCREEN_WIDTH; ++xx) {
                const bool in = xx >= x && xx < x + 32 && yy > y - 32 && yy <= y;
                wrong += px(xx, yy) != (in ? 0xE : pattern_at(xx, yy));
            }
        EXPECT_EQ(wrong, 0) << x << "," << y;
    }
    std::vector<uint8_t> icon;
};

TEST_F(Drag, TheFirstMovePutsNothingBackAndLaterMovesDo) {
    // The block starts with junk, so a first move that put it back before saving anything would
    // spoil the pattern.
    std::vector<uint8_t> block(DRAG_BLOCK_SIZE, 0xAB);
    drag_state.drag_running = true;
    pointer_at(103, 100);
    drag_move(block.data(), icon.data());
    expect_image_only_at(103, 100);
    // The saved position is a byte offset at 80 bytes a row. The x of 103 lies in byte 12, which
    // starts at pixel 96.
    EXPECT_EQ(drag_state.drag_block_pos, 100 * 80 + 12);
    pointer_at(250, 300);
    drag_move(block.data(), icon.data());
    expect_image_only_at(250, 300);
}

// drag_running is not set here, so the second move leaves the first image standing and both can be
// seen.
TEST_F(Drag, BeforeTheDragRunsAMoveLeavesTheOldImage) {
    std::vector<uint8_t> block(DRAG_BLOCK_SIZE);
    pointer_at(64, 100);
    drag_move(block.data(), icon.data());
    pointer_at(256, 300);
    drag_move(block.data(), icon.data());
    EXPECT_EQ(px(64, 100), 0xE);
    EXPECT_EQ(px(256, 300), 0xE);
}

TEST_F(Drag, TheSavedBlockIsFourPlanesOfThirtyTwoRowsBottomFirst) {
    clear_screen(0);
    px(96, 100) = 8;      // plane 3, bottom row, first byte, leftmost pixel
    // The block is five bytes wide, 40 pixels from x = 96, so that a 32-pixel image fits at any
    // offset within its first byte. Row 69 is the top one, 31 above the bottom.
    px(96 + 39, 69) = 1;  // plane 0, top row, last byte, rightmost pixel
    px(104, 100) = 4;     // plane 2, bottom row, second byte
    std::vector<uint8_t> block(DRAG_BLOCK_SIZE, 0xAB);
    pointer_at(100, 100);
    drag_move(block.data(), nullptr);
    // Each plane takes 32 rows of 5 bytes, 160 in all, with plane 3 first: plane 2 starts at 160
    // and plane 0 at 480. The top row's last byte in plane 0 is therefore 480 + 155 + 4 = 639.
    std::vector<uint8_t> want(DRAG_BLOCK_SIZE, 0);
    want[0] = 0x80;
    want[160 + 1] = 0x80;
    want[480 + 31 * 5 + 4] = 0x01;
    EXPECT_EQ(block, want);
}

TEST_F(Drag, ShowWithoutAHideDrawsNothing) {
    const auto before = snapshot();
    // The place is well inside the screen, so an image drawn by mistake would show up in the
    // comparison.
    drag_state.drag_x = 200;
    drag_state.drag_y = 200;
    drag_show(icon.data());
    EXPECT_EQ(differences(before, snapshot()), 0);
}

TEST_F(Drag, HideAndShowPutTheImageAwayAndBack) {
    std::vector<uint8_t> block(DRAG_BLOCK_SIZE);
    drag_state.drag_running = true;
    pointer_at(64, 80);
    drag_move(block.data(), icon.data());
    // drag_show draws at this position, so it is set to where drag_move put the image.
    drag_state.drag_x = 64;
    drag_state.drag_y = 80;
    drag_hide(true);
    expect_image_only_at(-100, -100);
    drag_show(icon.data());
    expect_image_only_at(64, 80);
    EXPECT_FALSE(drag_state.drag_redraw);
    drag_show(icon.data());  // already shown: no second drawing, no second save
    // Hiding with false puts the background back but asks for no redraw, so the drag_show after it
    // must leave the pattern alone.
    drag_hide(false);
    expect_image_only_at(-100, -100);
    drag_show(icon.data());
    expect_image_only_at(-100, -100);
}

TEST_F(Drag, ABlockAtTheTopLeftCornerIsPutBackToo) {
    std::vector<uint8_t> block(DRAG_BLOCK_SIZE);
    drag_state.drag_running = true;
    pointer_at(3, 0);
    drag_move(block.data(), icon.data());
    // Offset 0 is a real place, the top left corner, and so cannot double as a sign that nothing
    // is saved. The second move must still put this block back.
    EXPECT_EQ(drag_state.drag_block_pos, 0);
    pointer_at(300, 300);
    drag_move(block.data(), icon.data());
    expect_image_only_at(300, 300);
}

TEST_F(Drag, ABlockInTheSharedBufferMakesASavedWindowStale) {
    // The saved window lives in the shared work buffer. A drag using that buffer as its block
    // overwrites it and records itself in work_user, and the restore must then refuse instead of
    // drawing drag data as a window.
    ASSERT_TRUE(save_under_window(1, 1, 5, 5));
    pointer_at(300, 300);
    drag_move(memory_blocks.work_buffer, icon.data());
    EXPECT_EQ(save_under.work_user, WORK_DRAG_IMAGE);
    EXPECT_FALSE(restore_under_window());
}

}  // namespace
