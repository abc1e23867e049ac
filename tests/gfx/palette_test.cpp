/*
 * Checks how the colour scheme reaches the screen's palette across mode switches, refreshes and
 * direct changes. Most tests set the scheme's desktop index and shade, enter or refresh graphics,
 * and read back what the adapter would show. The video state, colour scheme and mouse state are
 * globals shared by the tests, so the fixture puts back text mode and the default scheme before
 * each one.
 */
#include "gfx/palette.h"

#include <gtest/gtest.h>

#include "gfx/mouse.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace {

// The first argument picks the overload, which lets a test pass a plain braced list as the second.
bool same(pc::Rgb6 a, pc::Rgb6 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool same(PaletteRgb a, PaletteRgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The colour an index shows on screen, as the adapter presents it.
pc::Rgb6 shown(int index) {
    // Two lookups: the index selects a palette register, and the value in that register selects
    // the DAC entry holding the colour.
    return pc::video_dac(pc::video_palette_register(index));
}

class Palette : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::video_set_mode(pc::MODE_TEXT);
        set_default_colour_scheme();
    }
};

TEST_F(Palette, AskingForModeZeroChangesNothing) {
    pc::video_set_mode(pc::MODE_GRAPHICS);
    // The pixel and the DAC entry are markers: a real mode set would be expected to wipe them, so
    // their survival shows that 0 only asks for the current mode.
    pc::video().pixels[1234] = 9;
    pc::video_set_dac(3, {1, 2, 3});
    EXPECT_EQ(set_video_mode(0), GRAPHICS_MODE);
    EXPECT_EQ(pc::video_mode(), GRAPHICS_MODE);
    EXPECT_EQ(pc::video().pixels[1234], 9);
    EXPECT_TRUE(same(pc::video_dac(3), {1, 2, 3}));
}

TEST_F(Palette, SwitchingReturnsThePreviousMode) {
    EXPECT_EQ(set_video_mode(GRAPHICS_MODE), TEXT_MODE);
    EXPECT_EQ(set_video_mode(TEXT_MODE), GRAPHICS_MODE);
    EXPECT_EQ(pc::video_mode(), TEXT_MODE);
}

TEST_F(Palette, TheShellsPaletteChangesOliveGreyAndTheDesktop) {
    // The default scheme has index 2 as the desktop, which is why this shade turns up in row 2 of
    // the table. Rows 6 and 8 hold the shell's own olive and grey.
    colour_scheme.desktop_rgb = {5, 50, 7};
    enter_graphics();
    EXPECT_EQ(pc::video_mode(), GRAPHICS_MODE);
    struct Expect {
        int index;
        pc::Rgb6 rgb;
    };
    const Expect table[] = {
        {0, {0, 0, 0}},     {1, {0, 0, 42}},    {2, {5, 50, 7}},    {3, {0, 42, 42}},
        {4, {42, 0, 0}},    {5, {42, 0, 42}},   {6, {42, 42, 16}},  {7, {42, 42, 42}},
        {8, {32, 32, 32}},  {9, {21, 21, 63}},  {10, {21, 63, 21}}, {11, {21, 63, 63}},
        {12, {63, 21, 21}}, {13, {63, 21, 63}}, {14, {63, 63, 21}}, {15, {63, 63, 63}}};
    for (const Expect& e : table) {
        pc::Rgb6 got = shown(e.index);
        EXPECT_TRUE(same(got, e.rgb)) << "index " << e.index << " shows " << int(got.r) << ","
                                      << int(got.g) << "," << int(got.b);
    }
}

TEST_F(Palette, TheDesktopShadeWinsOverOliveAndGrey) {
    // 6 and 8 are the two indices the shell recolours itself, so here the desktop shade competes
    // with those colours for the same index. The other of the two must still get its usual colour.
    for (uint8_t desktop : {uint8_t{6}, uint8_t{8}}) {
        colour_scheme.items[COLOUR_DESKTOP] = desktop;
        colour_scheme.desktop_rgb = {11, 22, 33};
        enter_graphics();
        EXPECT_TRUE(same(shown(desktop), {11, 22, 33})) << "desktop index " << int(desktop);
        EXPECT_TRUE(same(get_palette_rgb(desktop), {11, 22, 33}));
        int other = desktop == 6 ? 8 : 6;
        EXPECT_TRUE(same(shown(other), other == 6 ? pc::Rgb6{42, 42, 16} : pc::Rgb6{32, 32, 32}));
    }
}

TEST_F(Palette, ABrightDesktopIndexKeepsItsSavedShadeAcrossARestart) {
    // The setup dialog changes the shade live; the shade is what the palette shows after a
    // fresh mode switch too.
    colour_scheme.items[COLOUR_DESKTOP] = 12;
    enter_graphics();
    set_palette_rgb(12, 7, 8, 9);
    PaletteRgb live = get_palette_rgb(12);
    EXPECT_TRUE(same(live, {7, 8, 9}));
    // Saving the live shade in the scheme is what carries it over: the refresh below takes the
    // desktop shade from there.
    colour_scheme.desktop_rgb = live;

    // Leaving graphics first makes the refresh set the mode afresh, not just rewrite the palette.
    set_video_mode(TEXT_MODE);
    refresh_graphics();
    EXPECT_EQ(pc::video_mode(), GRAPHICS_MODE);
    EXPECT_TRUE(same(shown(12), {7, 8, 9}));
    // The DAC register written is the one the index's palette register selects.
    EXPECT_TRUE(same(pc::video_dac(pc::standard_palette_register(12)), {7, 8, 9}));
}

TEST_F(Palette, AnIndexThatStopsBeingTheDesktopGetsItsStandardColourBack) {
    colour_scheme.items[COLOUR_DESKTOP] = 9;
    colour_scheme.desktop_rgb = {1, 1, 1};
    enter_graphics();
    ASSERT_TRUE(same(shown(9), {1, 1, 1}));
    // Only the index moves, the shade stays {1, 1, 1}. The refresh must therefore both give 9 its
    // standard colour again and put the shade on 2.
    colour_scheme.items[COLOUR_DESKTOP] = 2;
    refresh_graphics();
    EXPECT_TRUE(same(shown(9), {21, 21, 63}));
    EXPECT_TRUE(same(shown(2), {1, 1, 1}));
}

TEST_F(Palette, RefreshKeepsTheScreenWhenTheModeIsSet) {
    enter_graphics();
    // A marker at row 100, column 7, which a new mode set would be expected to clear.
    pc::video().pixels[640 * 100 + 7] = 5;
    // Spoils index 6 on purpose, so that the refresh has to write the colours again although the
    // mode is already right.
    pc::video_set_dac(pc::video_palette_register(6), {0, 0, 0});
    refresh_graphics();
    EXPECT_EQ(pc::video().pixels[640 * 100 + 7], 5);
    EXPECT_TRUE(same(shown(6), {42, 42, 16}));
}

TEST_F(Palette, RefreshHidesThePointerFirst) {
    pc::mouse().present = true;
    // The fixture here does not set up the mouse, and showing the pointer does nothing until a
    // mouse has been found.
    mouse_init();
    ASSERT_TRUE(mouse_state.mouse_present);
    show_pointer();
    ASSERT_TRUE(pc::mouse_visible());
    refresh_graphics();
    EXPECT_FALSE(pc::mouse_visible());
    EXPECT_FALSE(mouse_state.pointer_visible);
}

TEST_F(Palette, RgbComponentsKeepSixBits) {
    enter_graphics();
    // Components are masked, not clamped: 74 & 63 gives 10, and 255 & 63 gives 63.
    set_palette_rgb(3, 64 + 10, 255, 63);
    EXPECT_TRUE(same(get_palette_rgb(3), {10, 63, 63}));
    // Only the low four bits of an index count.
    set_palette_rgb(16 + 4, 1, 2, 3);
    EXPECT_TRUE(same(get_palette_rgb(4), {1, 2, 3}));
}

TEST_F(Palette, TextScreenRegistersTakeEgaColourNumbers) {
    set_video_mode(TEXT_MODE);
    struct Case {
        uint8_t scheme;
        uint8_t ega;
    };
    // The colours below 8 tried here keep their number, while the bright ones start at 56: 12
    // gives 56 + 4 = 60.
    const Case cases[] = {{0, 0}, {2, 2}, {6, 6}, {7, 7}, {8, 56}, {12, 60}, {15, 63}};
    for (const Case& c : cases) {
        EXPECT_EQ(text_palette_value(c.scheme), c.ega) << int(c.scheme);
        set_palette_register(1, text_palette_value(c.scheme));
        EXPECT_EQ(pc::video_palette_register(1), c.ega);
    }
}

TEST(HighlightColour, BrightVariantOrWhite) {
    // 0 to 7 gain 8, so 7 becomes 15. Colours that are already bright have no brighter variant and
    // all give 15.
    const uint8_t expected[16] = {8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 15, 15, 15, 15, 15, 15};
    for (uint8_t c = 0; c < 16; ++c)
        EXPECT_EQ(highlight_colour(c), expected[c]) << int(c);
}

}  // namespace
