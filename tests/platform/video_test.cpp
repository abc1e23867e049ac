/*
 * Sets modes, palette registers, DAC entries and screen memory of the emulated VGA, then reads the
 * state back or looks at the frame drawn from it. The device is global, so the tests rely on a
 * mode set to give them blank screens and standard colours, whatever ran before. A colour goes
 * through two tables: its index picks a palette register, whose value picks a DAC entry of 6 bits
 * a channel, and render_frame widens that to 8 bits. The font test needs only the glyph table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/bios_font.h"
#include "platform/video.h"

namespace {

// Index 6 shows why the register is kept apart from the index: it points to DAC 20, binary 010100,
// which is red at 42 plus green at 21, the brown of the palette.
struct PaletteCase {
    int index;
    int dac_register;
    pc::Rgb6 colour;  // the standard 16-colour palette
};

// The VGA's power-on 16 colours and where the palette registers point for them.
const PaletteCase STANDARD[] = {
    {0, 0, {0, 0, 0}},      {1, 1, {0, 0, 42}},     {2, 2, {0, 42, 0}},     {3, 3, {0, 42, 42}},
    {4, 4, {42, 0, 0}},     {5, 5, {42, 0, 42}},    {6, 20, {42, 21, 0}},   {7, 7, {42, 42, 42}},
    {8, 56, {21, 21, 21}},  {9, 57, {21, 21, 63}},  {10, 58, {21, 63, 21}}, {11, 59, {21, 63, 63}},
    {12, 60, {63, 21, 21}}, {13, 61, {63, 21, 63}}, {14, 62, {63, 63, 21}}, {15, 63, {63, 63, 63}},
};

// Follows the same two steps as drawing does, so a register that points to the wrong entry is told
// from an entry with the wrong colour.
void expect_standard_palette(const char* when) {
    for (const PaletteCase& c : STANDARD) {
        SCOPED_TRACE(testing::Message() << when << ", index " << c.index);
        uint8_t reg = pc::video_palette_register(c.index);
        EXPECT_EQ(reg, c.dac_register);
        pc::Rgb6 rgb = pc::video_dac(reg);
        EXPECT_EQ(rgb.r, c.colour.r);
        EXPECT_EQ(rgb.g, c.colour.g);
        EXPECT_EQ(rgb.b, c.colour.b);
    }
}

// Scales 0 to 63 up to 0 to 255, rounding down: 42 gives 170, 21 gives 85 and 31 gives 125. The
// frame's pixels have to be rounded the same way to compare equal.
uint32_t rgb8(pc::Rgb6 c) {
    return static_cast<uint32_t>(c.r * 255 / 63) << 16 | (c.g * 255 / 63) << 8 | c.b * 255 / 63;
}

TEST(Video, EveryModeSetRestoresTheStandardPalette) {
    const int modes[] = {pc::MODE_GRAPHICS, pc::MODE_TEXT, pc::MODE_GRAPHICS};
    for (int mode : modes) {
        // Spoils all registers and DAC entries first, with values that no standard index has, so
        // only the mode set can make the check pass.
        for (int reg = 0; reg < 16; ++reg)
            pc::video_set_palette_register(reg, 33);
        for (int d = 0; d < 256; ++d)
            pc::video_set_dac(d, pc::Rgb6{1, 2, 3});
        pc::video_set_mode(mode);
        EXPECT_EQ(pc::video_mode(), mode);
        expect_standard_palette(mode == pc::MODE_TEXT ? "text" : "graphics");
    }
}

TEST(Video, DacHoldsTheEgaColoursInEveryBlock) {
    pc::video_set_mode(pc::MODE_GRAPHICS);
    for (int d = 0; d < 256; ++d) {
        pc::Rgb6 c = pc::video_dac(d);
        pc::Rgb6 s = pc::standard_dac(d);
        EXPECT_EQ(c.r, s.r);
        EXPECT_EQ(c.g, s.g);
        EXPECT_EQ(c.b, s.b);
    }
    // Bits 0-2 of an EGA colour are blue, green, red at 42, bits 3-5 add 21 each.
    pc::Rgb6 c = pc::video_dac(0b100001);  // blue 42, red 21
    EXPECT_EQ(c.r, 21);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 42);
    // The 64 EGA colours repeat through the 256 entries, so entry 84 is the same brown as entry
    // 20.
    pc::Rgb6 high = pc::video_dac(64 + 20);
    EXPECT_EQ(high.r, 42);
    EXPECT_EQ(high.g, 21);
}

TEST(Video, ModeSetClearsTheScreens) {
    pc::video_set_mode(pc::MODE_GRAPHICS);
    pc::video().pixels[1234] = 9;
    pc::video().text.cells[5] = 0x4E41;
    // Sets the mode that is already on: that clears too, and it clears the text cells even though
    // the mode is graphics. A cleared cell is a space in light grey on black, 0x0720.
    pc::video_set_mode(pc::MODE_GRAPHICS);
    EXPECT_EQ(pc::video().pixels[1234], 0);
    EXPECT_EQ(pc::video().text.cells[5], 0x0720);
}

TEST(Video, UnknownModeChangesNothing) {
    pc::video_set_mode(pc::MODE_GRAPHICS);
    pc::video().pixels[7] = 3;
    // A mode the platform does not have is ignored as a whole; the pixel still there shows that
    // the screen was not cleared either.
    pc::video_set_mode(0x13);
    EXPECT_EQ(pc::video_mode(), pc::MODE_GRAPHICS);
    EXPECT_EQ(pc::video().pixels[7], 3);
}

TEST(Video, GraphicsFrameGoesThroughPaletteRegisterAndDac) {
    pc::video_set_mode(pc::MODE_GRAPHICS);
    auto& v = pc::video();
    v.pixels[0] = 6;  // brown through register 6 -> DAC 20
    v.pixels[1] = 5;
    v.pixels[639 + 479 * 640] = 15;
    pc::video_set_dac(5, pc::Rgb6{63, 31, 1});  // 255, 125, 4
    pc::video_set_palette_register(3, 100);     // register values are 6 bits: 100 & 63 = 36
    pc::video_set_dac(36, pc::Rgb6{10, 20, 30});
    v.pixels[640] = 3;
    std::vector<uint32_t> frame(pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT);
    EXPECT_EQ(pc::render_frame(frame.data()), pc::SCREEN_HEIGHT);
    // Register 6 leads to DAC 20 with 42, 21, 0, which widens to AA, 55, 00.
    EXPECT_EQ(frame[0], 0xAA5500u);
    EXPECT_EQ(frame[1], (255u << 16) | (125u << 8) | 4u);
    EXPECT_EQ(frame[640], rgb8(pc::Rgb6{10, 20, 30}));
    EXPECT_EQ(frame[639 + 479 * 640], 0xFFFFFFu);
    EXPECT_EQ(frame[2], 0u);
}

// Colours of one 8 x 16 cell of a rendered text frame.
std::vector<uint32_t> cell_pixels(const std::vector<uint32_t>& frame, int col, int row) {
    // Gives 128 colours row by row, so the pixel at x, y of the cell is at y * 8 + x.
    std::vector<uint32_t> out;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            out.push_back(frame[(row * 16 + y) * 640 + col * 8 + x]);
    return out;
}

TEST(Video, TextFrameDrawsCellsWithTheirAttributes) {
    pc::video_set_mode(pc::MODE_TEXT);
    auto& t = pc::video().text;
    // The cursor is drawn over the cell it stands on, and would change the pixels compared here.
    t.cursor_visible = false;
    t.cells[2 * 80 + 3] = 0x1E00 | 219;   // full block, yellow on blue
    t.cells[4 * 80 + 79] = 0x4F00 | ' ';  // white on red: all red
    t.cells[24 * 80 + 0] = 0x0F00 | 'A';
    // The fill is a colour that the text does not use, so any write below the text rows would show
    // at the end.
    std::vector<uint32_t> frame(pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT, 0x123456);
    EXPECT_EQ(pc::render_frame(frame.data()), pc::TEXT_FRAME_HEIGHT);
    for (uint32_t p : cell_pixels(frame, 3, 2))
        EXPECT_EQ(p, 0xFFFF55u);
    for (uint32_t p : cell_pixels(frame, 79, 4))
        EXPECT_EQ(p, 0xAA0000u);
    // The letter uses both colours, in the places its glyph says.
    auto a = cell_pixels(frame, 0, 24);
    // A glyph is 16 bytes, one for each row from the top, with the leftmost pixel in the highest
    // bit.
    const auto& glyph = pc::bios_font()['A'];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(a[y * 8 + x], (glyph[y] & (0x80 >> x)) ? 0xFFFFFFu : 0u);
    // Nothing is written below the 400 rows of the text screen.
    EXPECT_EQ(frame[400 * 640], 0x123456u);
}

// The underline fills the last two of the cell's 16 rows in the light grey of attribute 0x07.
TEST(Video, TextCursorIsAnUnderlineOnItsCell) {
    pc::video_set_mode(pc::MODE_TEXT);
    auto& t = pc::video().text;
    t.cursor_col = 10;
    t.cursor_row = 7;
    t.cursor_visible = true;
    std::vector<uint32_t> frame(pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT);
    pc::render_frame(frame.data());
    auto cell = cell_pixels(frame, 10, 7);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(cell[y * 8 + x], y >= 14 ? 0xAAAAAAu : 0u) << x << "," << y;
    // Drawing again into the same frame has to take the underline away: the cursor exists only in
    // the picture, never in the cells.
    t.cursor_visible = false;
    pc::render_frame(frame.data());
    for (uint32_t p : cell_pixels(frame, 10, 7))
        EXPECT_EQ(p, 0u);
}

TEST(BiosFont, GlyphsForTheCodePage) {
    const auto& f = pc::bios_font();
    // Counts the lit pixels of a glyph: 8 x 16 = 128 for the full block, half of that for the
    // lower half block.
    auto ink = [&](int code) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            n += __builtin_popcount(f[code][y]);
        return n;
    };
    EXPECT_EQ(ink(0), 0);
    EXPECT_EQ(ink(' '), 0);
    EXPECT_EQ(ink(219), 128);  // full block
    EXPECT_EQ(ink(220), 64);   // lower half
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(f[220][y], y >= 8 ? 0xFF : 0x00);
    // Every printable code, the line drawing and the accented letters have a glyph.
    for (int code = 1; code < 256; ++code) {
        // These two are blank by design: the space, and 255, the code page's no-break space.
        if (code == ' ' || code == 255) continue;
        EXPECT_GT(ink(code), 0) << "code " << code;
    }
    EXPECT_NE(std::memcmp(f['e'], f[130], 16), 0);  // e and e acute differ
}

}  // namespace
