// The menu icons and the animations end to end, with a small picture library built by the
// ovdat tool: each menu icon's box and first frame at its place in both looks of
// the menu bar, and the time the animations take in the runner's virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell_support.h"

namespace {

using namespace shell_test;

// 32 x 32 in one colour character.
std::string square(char c) {
    std::string rows;
    for (int y = 0; y < 32; ++y)
        rows += std::string(32, c) + "\n";
    return rows;
}

// Slot 10 (Help, menu icon 0): red, run-length. Slot 33 (View icon, menu icon 2): the left
// half light blue, the right half transparent, so it is stored masked. Slot 24 (Setup, menu
// icon 3): 8 x 4 yellow. Slot 18 (Install icon, menu icon 1) has no frame. Slot 60: four
// frames for the icon-bar animation.
std::string pictures() {
    std::string half;
    for (int y = 0; y < 32; ++y)
        half += std::string(16, 'B') + std::string(16, '.') + "\n";
    std::string text = "@ help slot=10\n" + square('r') + "@ view slot=33\n" + half +
                       "@ setup slot=24\nYYYYYYYY\nYYYYYYYY\nYYYYYYYY\nYYYYYYYY\n";
    const char colours[] = {'W', 'R', 'M', 'Y'};
    for (int f = 0; f < 4; ++f)
        text += "@ anim_" + std::to_string(f + 1) + " slot=60\n" + square(colours[f]);
    return text;
}

std::string app_file(int cycles, const std::string& program) {
    return " \r\n[Applications]\r\nEntries = 2\r\nAnim\r\nImages & codes = 60 " +
           std::to_string(cycles) + " 1 1\r\nPath = \r\nProgram = " + program + "\r\n";
}

long long clock_of(const std::string& json) {
    return std::stoll(json_member(json, "clock_ms"));
}

class MenuIcons : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(
            std::string("menu_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(dir_->build_library(OVDAT_TOOL, 4, pictures()));
    }
    ShellDirectory& dir() { return *dir_; }
    std::unique_ptr<ShellDirectory> dir_;
};

TEST_F(MenuIcons, EachBoxHoldsItsFirstFrameInBothLooks) {
    ASSERT_EQ(dir().run("wait 1\nshot raised.png\nkey Alt-W\nwait 1\nshot white.png\nkey Alt-X\n"),
              0)
        << dir().read(dir().root() / "stderr.txt");
    const Rgb red = shown(42, 0, 0), light_blue = shown(21, 21, 63), yellow = shown(63, 63, 21);
    const std::pair<const char*, Rgb> looks[] = {{"raised.png", shown(42, 42, 42)},
                                                 {"white.png", shown(63, 63, 63)}};
    for (const auto& [name, band] : looks) {
        SCOPED_TRACE(name);
        Shot shot;
        ASSERT_TRUE(dir().shot(name, shot));
        for (int y : {44, 60, 75}) {
            // Menu icon 0: the red square fills its box, x 8 to 39.
            EXPECT_EQ(shot.at(8, y), red);
            EXPECT_EQ(shot.at(39, y), red);
            // Menu icon 1: no frame, the box alone.
            for (int x : {40, 55, 71})
                EXPECT_EQ(shot.at(x, y), band) << x << "," << y;
            // Menu icon 2: the masked picture's transparent half shows the box.
            EXPECT_EQ(shot.at(72, y), light_blue);
            EXPECT_EQ(shot.at(87, y), light_blue);
            EXPECT_EQ(shot.at(88, y), band);
            EXPECT_EQ(shot.at(103, y), band);
        }
        EXPECT_EQ(shot.at(7, 60), band) << "left of the first box";
        EXPECT_EQ(shot.at(8, 43), band) << "above the boxes";
        EXPECT_EQ(shot.at(8, 76), band) << "below the boxes";
        // Menu icon 3: the small frame stands on the box's bottom-left corner (104, 75).
        EXPECT_EQ(shot.at(104, 75), yellow);
        EXPECT_EQ(shot.at(111, 72), yellow);
        EXPECT_EQ(shot.at(112, 75), band);
        EXPECT_EQ(shot.at(104, 71), band);
        // Menu icons 4 to 18 have no frames in this library.
        for (int k = 4; k <= 18; ++k)
            EXPECT_EQ(shot.at(32 * k + 8 + 16, 60), band) << "menu icon " << k;
    }
}

struct TimingRow {
    const char* name;
    int cycles;
    const char* delay_line;
    const char* indicators_line;
    long long ms;
};

class Animation : public MenuIcons, public testing::WithParamInterface<TimingRow> {};

// Four frames, each followed by a pause of 350 + 100 x Delay ms, played at most 9 times; none
// in the text view.
TEST_P(Animation, TakesItsFramesTimesItsCycles) {
    const TimingRow& r = GetParam();
    dir().write(dir().program() / "OV.APP", app_file(r.cycles, ""));
    dir().set_ini_line("Delay", r.delay_line);
    dir().set_ini_line("Indicators", r.indicators_line);
    ASSERT_EQ(dir().run("key Q\nstate a.json\nkey Enter\nstate b.json\nkey Alt-X\n"), 0);
    EXPECT_EQ(clock_of(dir().state("b.json")) - clock_of(dir().state("a.json")), r.ms);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Animation,
    testing::Values(TimingRow{"three_cycles", 3, "Delay = 0", "Indicators = 1 0 0 1 1", 4200},
                    TimingRow{"twenty_cycles", 20, "Delay = 0", "Indicators = 1 0 0 1 1", 12600},
                    TimingRow{"delay_two", 3, "Delay = 2", "Indicators = 1 0 0 1 1", 6600},
                    TimingRow{"delay_beyond_nine", 1, "Delay = 30", "Indicators = 1 0 0 1 1",
                              4 * 1250},
                    TimingRow{"text_view", 3, "Delay = 0", "Indicators = 0 0 0 1 1", 0},
                    TimingRow{"no_cycles", 0, "Delay = 0", "Indicators = 1 0 0 1 1", 0}),
    [](const testing::TestParamInfo<TimingRow>& info) { return info.param.name; });

TEST_F(MenuIcons, AnIconsLastFrameStaysInItsCell) {
    dir().write(dir().program() / "OV.APP", app_file(1, "JUV"));
    ASSERT_EQ(dir().run("key Enter\nshot s.png\nkey Alt-X\n"), 0);
    Shot shot;
    ASSERT_TRUE(dir().shot("s.png", shot));
    const Rgb yellow = shown(63, 63, 21), desktop = shown(0, 42, 0);
    // Cell 0: the picture box x 40 to 71, y 92 to 124; the frame stands on row 124.
    EXPECT_EQ(shot.at(40, 124), yellow);
    EXPECT_EQ(shot.at(71, 93), yellow);
    EXPECT_EQ(shot.at(40, 92), desktop);
    EXPECT_EQ(shot.at(72, 110), desktop);
}

TEST_F(MenuIcons, AClickedMenuIconAnimatesAndEndsOnItsFirstFrame) {
    dir().set_ini_line("Delay", "Delay = 1");
    // The Help icon's command then shows the help file in the reader; Esc leaves it.
    ASSERT_EQ(dir().run("wait 1\nstate a.json\nclick 20 60\nstate b.json\nkey Esc\nshot s.png\n"
                        "key Alt-X\n"),
              0);
    const std::string after = dir().state("b.json");
    EXPECT_EQ(clock_of(after) - clock_of(dir().state("a.json")), 450) << "one frame, one cycle";
    EXPECT_EQ(json_member(after, "event_source"), "0");
    EXPECT_EQ(json_member(after, "menu_icon_index"), "0");
    EXPECT_EQ(json_member(json_member(after, "reader"), "path"), "\"C:\\\\OV\\\\OV.DOC\"");
    Shot shot;
    ASSERT_TRUE(dir().shot("s.png", shot));
    EXPECT_EQ(shot.at(8, 75), shown(42, 0, 0));
}

}  // namespace
