// The desktop's fixed parts in pixels, at their coordinates, in the default colour scheme and
// in a changed one, in both looks of the menu bar and both panel views; and the palette: the
// desktop's index shows the desktop RGB, also where the shell changes that index's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "shell_support.h"

namespace {

using namespace shell_test;

// The standard VGA colours with the shell's olive 6 and grey 8.
Rgb palette_colour(int index) {
    static const int SHELL_PALETTE[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 42, 16}, {42, 42, 42}, {32, 32, 32}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    const int* c = SHELL_PALETTE[index];
    return shown(c[0], c[1], c[2]);
}

struct Scheme {
    const char* name;
    const char* colors_line;  // the configuration's Colors line, or nullptr for the default
    int title, panel, desktop, desktop_r, desktop_g, desktop_b, message_bar;
    int text_dir_background, dir_message_bar;
};

const Scheme SCHEMES[] = {
    {"Default", nullptr, 4, 7, 2, 0, 42, 0, 2, 2, 2},
    {"Changed", "Colors = 5 15 9 14 1 3 4 6 10 20 30 5 1 15 6 8 9 1 14 2 4 14 6 15 3 14", 9, 3, 5,
     10, 20, 30, 4, 1, 6},
};

class Desktop : public testing::TestWithParam<Scheme> {
  protected:
    Rgb desktop() const {
        const Scheme& s = GetParam();
        return shown(s.desktop_r, s.desktop_g, s.desktop_b);
    }
    // The colour shown for a scheme index: the desktop's index carries the desktop RGB.
    Rgb colour(int index) const {
        return index == GetParam().desktop ? desktop() : palette_colour(index);
    }
    static int bright(int c) { return c < 8 ? c + 8 : 15; }

    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(std::string("pixels_") + GetParam().name);
        if (GetParam().colors_line != nullptr) dir_->set_ini_line("Colors", GetParam().colors_line);
    }
    std::unique_ptr<ShellDirectory> dir_;
};

TEST_P(Desktop, TitleBarAndMenuBandInBothLooks) {
    const Scheme& s = GetParam();
    ASSERT_EQ(dir_->run("wait 1\nshot raised.png\nkey Alt-W\nwait 1\nshot white.png\nkey "
                        "Alt-W\nwait 1\nshot back.png\n"
                        "state s.json\nkey Alt-X\n"),
              0)
        << dir_->read(dir_->root() / "stderr.txt");
    Shot raised, white, back;
    ASSERT_TRUE(dir_->shot("raised.png", raised));
    ASSERT_TRUE(dir_->shot("white.png", white));
    ASSERT_TRUE(dir_->shot("back.png", back));
    EXPECT_EQ(json_member(dir_->state("s.json"), "bar_design"), "0");

    const Rgb black = palette_colour(0), white_c = palette_colour(15), grey = palette_colour(8);
    for (const Shot* shot : {&raised, &white}) {
        // The title band from column 2 to 77 and rows 0 to 17, between the two boxes.
        for (int x : {19, 100, 400, 620})
            for (int y : {0, 9, 17})
                EXPECT_EQ(shot->at(x, y), colour(s.title)) << x << "," << y;
        EXPECT_EQ(shot->at(300, 18), black) << "row 18 is not part of the band";
        for (int y : {0, 9, 18})
            EXPECT_EQ(shot->at(621, y), black) << "the line at x = 621, y " << y;
        // The system-menu box at the left end and the close box at x 622: grey faces.
        EXPECT_EQ(shot->at(2, 2), palette_colour(7));
        EXPECT_EQ(shot->at(623, 2), palette_colour(7));
        EXPECT_EQ(shot->at(300, 78), black) << "the panel frame";
        EXPECT_EQ(shot->at(8, 78), black);
        EXPECT_EQ(shot->at(631, 78), black);
    }

    // The title: black at (25,3) under its bright copy at (24,2).
    const Rgb bright_title = colour(bright(s.title));
    int hx = INT_MAX, hy = INT_MAX, bx = INT_MAX, by = INT_MAX, bright_pixels = 0;
    for (int y = 0; y <= 17; ++y) {
        for (int x = 19; x < 200; ++x) {
            const Rgb p = raised.at(x, y);
            if (p == bright_title) {
                ++bright_pixels;
                hx = std::min(hx, x);
                hy = std::min(hy, y);
                const Rgb below = raised.at(x + 1, y + 1);
                EXPECT_TRUE(below == black || below == bright_title) << x << "," << y;
            } else if (p == black) {
                bx = std::min(bx, x);
                by = std::min(by, y);
            } else {
                EXPECT_EQ(p, colour(s.title)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(bright_pixels, 100) << "ten characters of title";
    EXPECT_EQ(bx - hx, 1);
    EXPECT_EQ(by - hy, 1);
    EXPECT_GE(hx, 25);
    EXPECT_GE(hy, 2);

    // The raised band: the panel background, bright along the top and the left, grey along the
    // bottom and the right.
    const Rgb panel = colour(s.panel);
    EXPECT_EQ(raised.at(100, 40), panel);
    EXPECT_EQ(raised.at(320, 76), panel);
    EXPECT_EQ(raised.at(100, 19), colour(bright(s.panel)));
    EXPECT_EQ(raised.at(0, 50), colour(bright(s.panel)));
    EXPECT_EQ(raised.at(100, 77), grey);
    EXPECT_EQ(raised.at(639, 50), grey);

    // The white band covers the whole strip, edges included.
    for (int x : {0, 100, 639})
        for (int y : {19, 40, 77})
            EXPECT_EQ(white.at(x, y), white_c) << x << "," << y;

    // Alt-W again brings the raised band back.
    EXPECT_EQ(back.at(100, 77), grey);
    EXPECT_EQ(back.at(100, 40), panel);
}

TEST_P(Desktop, PanelAndStatusLineInTheIconView) {
    const Scheme& s = GetParam();
    ASSERT_EQ(dir_->run("wait 1\nshot icons.png\nkey Alt-X\n"), 0);
    Shot shot;
    ASSERT_TRUE(dir_->shot("icons.png", shot));
    for (int y : {79, 300, 464})
        EXPECT_EQ(shot.at(600, y), desktop()) << y;
    for (int y : {465, 472, 479})
        EXPECT_EQ(shot.at(600, y), colour(s.message_bar)) << y;
}

TEST_P(Desktop, PanelAndStatusLineInTheTextView) {
    const Scheme& s = GetParam();
    dir_->set_ini_line("Indicators", "Indicators = 0 0 0 1 1");
    ASSERT_EQ(dir_->run("wait 1\nshot text.png\nkey Alt-X\n"), 0);
    Shot shot;
    ASSERT_TRUE(dir_->shot("text.png", shot));
    EXPECT_EQ(shot.at(600, 300), colour(s.text_dir_background));
    for (int y : {465, 479})
        EXPECT_EQ(shot.at(600, y), colour(s.dir_message_bar)) << y;
}

INSTANTIATE_TEST_SUITE_P(Schemes, Desktop, testing::ValuesIn(SCHEMES),
                         [](const testing::TestParamInfo<Scheme>& info) {
                             return std::string(info.param.name);
                         });

struct DesktopIndex {
    int index, r, g, b;
};

class DesktopPalette : public testing::TestWithParam<DesktopIndex> {};

// The olive and grey of 6 and 8 are set before the desktop RGB, so the RGB wins there too.
TEST_P(DesktopPalette, TheDesktopIndexShowsTheDesktopRgb) {
    const DesktopIndex& d = GetParam();
    ShellDirectory dir("palette_" + std::to_string(d.index));
    // Desktop index first, the RGB as the 9th to 11th colours; the message bar stays 2.
    dir.set_ini_line("Colors", "Colors = " + std::to_string(d.index) + " 0 4 15 0 7 3 2 " +
                                   std::to_string(d.r) + " " + std::to_string(d.g) + " " +
                                   std::to_string(d.b) + " 6 2 0 3 4 7 2 0 4 2 0 2 0 7 0");
    ASSERT_EQ(dir.run("wait 1\nshot p.png\nkey Alt-X\n"), 0);
    Shot shot;
    ASSERT_TRUE(dir.shot("p.png", shot));
    EXPECT_EQ(shot.at(300, 300), shown(d.r, d.g, d.b));
    const Rgb message_bar = d.index == 2 ? shown(d.r, d.g, d.b) : palette_colour(2);
    EXPECT_EQ(shot.at(300, 472), message_bar);
    EXPECT_EQ(shot.at(100, 40), palette_colour(7)) << "the panel background keeps its grey";
}

INSTANTIATE_TEST_SUITE_P(Indices, DesktopPalette,
                         testing::Values(DesktopIndex{2, 0, 42, 0}, DesktopIndex{2, 5, 50, 60},
                                         DesktopIndex{6, 10, 20, 30}, DesktopIndex{8, 63, 0, 40},
                                         DesktopIndex{12, 1, 2, 3}),
                         [](const testing::TestParamInfo<DesktopIndex>& info) {
                             return std::to_string(info.index);
                         });

}  // namespace
