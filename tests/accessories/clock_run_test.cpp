// The Date & Time window in the real ov, headless: opened by Enter on a CLOCK icon, with the
// clock started by --time (or at the host's time, in the host's zone), closed by keys and
// clicks; its texts through the state dump and its pixels in screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

// The shipped palette: the window's colour 3 and the others the tests meet.
const Rgb BLACK = shown(0, 0, 0), CYAN = shown(0, 42, 42), BLUE = shown(0, 0, 42),
          GREEN = shown(0, 42, 0);

// The field's time cells on row 14 start at x 288 (column 36); the date's on row 12 at 280.
constexpr int TIME_X = 288, TIME_Y = 224;

class ClockRun : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(
            testing::UnitTest::GetInstance()->current_test_info()->name());
        // One icon, the clock, under the cursor at the start; no animation before it opens.
        dir_->write(dir_->program() / "OV.APP",
                    " \r\n[Applications]\r\nEntries = 2\r\nDate & Time\r\nImages & codes = 36 1 "
                    "1 0\r\nPath = \r\nProgram = CLOCK\r\n");
        dir_->set_ini_line("Setup", "Setup = 0 18 0 0 1 1");
    }
    void run(const std::string& script, const std::string& arguments) {
        ASSERT_EQ(dir_->run(script + "key Alt-X\n", arguments), 0)
            << dir_->read(dir_->root() / "stderr.txt");
    }
    std::string state(const std::string& name) const { return dir_->state(name); }
    Shot shot(const std::string& name) const {
        Shot s;
        EXPECT_TRUE(dir_->shot(name, s)) << name;
        return s;
    }
    // The 8 x 16 cell at pixel (x, y) holds only colour c.
    static bool plain(const Shot& s, int x, int y, const Rgb& c) {
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 8; ++dx)
                if (!(s.at(x + dx, y + dy) == c)) return false;
        return true;
    }
    // Ink (black) on colour c and nothing else.
    static bool inked(const Shot& s, int x, int y, const Rgb& c) {
        int ink = 0;
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 8; ++dx) {
                const Rgb p = s.at(x + dx, y + dy);
                if (p == BLACK)
                    ++ink;
                else if (!(p == c))
                    return false;
            }
        return ink > 0;
    }
    std::string clock_of(const std::string& json) const { return json_member(json, "clock"); }

    std::unique_ptr<ShellDirectory> dir_;
};

TEST_F(ClockRun, TimeAndDateFromTheTimeOptionThenTheScreenAsItWas) {
    run("move 600 300\nwait 100\nshot before.png\nkey Enter\nwait 300\nstate open.json\n"
        "shot open.png\nkey Esc\nstate after.json\nshot after.png\n",
        "--time 2026-03-07T09:05:03");
    const std::string open = state("open.json");
    EXPECT_EQ(clock_of(open), R"({"date":"Mar  7 2026","time":" 9: 5: 3"})");
    EXPECT_EQ(json_member(json_member(open, "ui"), "dialog"), "\"Date & Time\"");
    // " 9: 5: 3": a blank and one digit each, colons between.
    const Shot s = shot("open.png");
    const bool blank[8] = {true, false, false, true, false, false, true, false};
    for (int i = 0; i < 8; ++i) {
        if (blank[i])
            EXPECT_TRUE(plain(s, TIME_X + 8 * i, TIME_Y, CYAN)) << "cell " << i;
        else
            EXPECT_TRUE(inked(s, TIME_X + 8 * i, TIME_Y, CYAN)) << "cell " << i;
    }
    // "Mar  7 2026": the day right-aligned in two cells.
    EXPECT_TRUE(inked(s, 280, 192, CYAN));
    EXPECT_TRUE(plain(s, 304, 192, CYAN));
    EXPECT_TRUE(plain(s, 312, 192, CYAN));
    EXPECT_TRUE(inked(s, 320, 192, CYAN));
    EXPECT_TRUE(plain(s, 328, 192, CYAN));
    // The window in colour 3 without a close box, over the desktop.
    EXPECT_TRUE(s.at(240, 160) == BLACK);
    EXPECT_TRUE(s.at(250, 170) == CYAN) << "no close box";
    EXPECT_TRUE(s.at(400, 256) == GREEN) << "the desktop beside the window";

    const std::string after = state("after.json");
    EXPECT_EQ(clock_of(after), "");
    EXPECT_EQ(json_member(json_member(after, "ui"), "dialog"), "\"\"");
    const Shot before = shot("before.png"), back = shot("after.png");
    EXPECT_TRUE(before.pixels == back.pixels) << "the screen beneath, pixel for pixel";
}

TEST_F(ClockRun, TheTimeIsShownBeforeTheWindowFirstWaits) {
    run("key Enter\nstate open.json\nkey Esc\n", "--time 2026-03-07T09:05:03");
    EXPECT_EQ(clock_of(state("open.json")), R"({"date":"Mar  7 2026","time":" 9: 5: 3"})");
}

TEST_F(ClockRun, MidnightPassesAndTheDateStaysAsRead) {
    run("key Enter\nwait 3500\nstate midnight.json\nkey Esc\nkey Enter\nwait 100\n"
        "state again.json\nkey Esc\n",
        "--time 2026-03-07T23:59:58");
    EXPECT_EQ(clock_of(state("midnight.json")), R"({"date":"Mar  7 2026","time":" 0: 0: 1"})");
    EXPECT_EQ(json_member(clock_of(state("again.json")), "date"), "\"Mar  8 2026\"")
        << "read again when the window opens again";
}

TEST_F(ClockRun, LetterBFromFifteenGivesSixteenDrawnAsZeroThenOneAndF2SavesIt) {
    dir_->set_ini_line("Colors", "Colors = 2 0 4 15 0 7 3 2 0 42 0 6 2 0 15 4 7 2 0 4 2 0 2 0 7 0");
    run("key Enter\nwait 100\nkey b\nwait 100\nstate c16.json\nshot c16.png\nkey b\nwait 100\n"
        "state c1.json\nshot c1.png\nkey Alt-B\nwait 100\nstate c2.json\nkey Esc\n"
        "state closed.json\nkey F2\n",
        "--time 2026-03-07T09:05:03");
    auto colour = [this](const std::string& name) {
        return json_member(json_member(state(name), "settings"), "clock_colour");
    };
    EXPECT_EQ(colour("c16.json"), "16");
    EXPECT_EQ(colour("c1.json"), "1");
    EXPECT_EQ(colour("c2.json"), "2");
    EXPECT_EQ(colour("closed.json"), "2") << "the colour stays for the run";
    EXPECT_TRUE(shot("c16.png").at(250, 170) == BLACK);
    EXPECT_TRUE(shot("c16.png").at(282, 230) == BLACK) << "the field in the same colour";
    EXPECT_TRUE(shot("c1.png").at(250, 170) == BLUE);
    EXPECT_EQ(clock_of(state("c1.json")), R"({"date":"Mar  7 2026","time":" 9: 5: 3"})")
        << "drawn again with the time shown";
    // "Input background" (the 4th Colors value) is the user's again once closed.
    EXPECT_EQ(json_member(json_member(state("closed.json"), "settings"), "colours").substr(0, 28),
              "[4,7,0,2,0,2,0,2,0,2,0,15,0,");
    const std::string ini = dir_->read(dir_->program() / "OV.INI");
    EXPECT_NE(ini.find("Colors = 2 0 4 15 0 7 3 2 0 42 0 6 2 0 2 4 7 "), std::string::npos) << ini;
}

TEST_F(ClockRun, AnyButtonClosesAlsoOutsideAndIsNotTakenAsAClickOnTheDesktop) {
    struct Closer {
        const char* name;
        const char* input;
    };
    const Closer closers[] = {
        {"left on the shell's close box", "click 630 8\n"},
        {"right outside", "click 600 300 right\n"},
        {"left inside", "click 300 200\n"},
        {"another key", "key x\n"},
    };
    for (const Closer& c : closers) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"open.json", "after.json", "before.png", "after.png"})
            std::filesystem::remove(dir_->root() / file);
        run(std::string("move 600 300\nwait 100\nshot before.png\nkey Enter\nwait 200\n"
                        "state open.json\nmove 600 300\n") +
                c.input + "move 600 300\nwait 100\nstate after.json\nshot after.png\n",
            "--time 2026-03-07T09:05:03");
        EXPECT_NE(clock_of(state("open.json")), "");
        const std::string after = state("after.json");
        EXPECT_EQ(clock_of(after), "");
        EXPECT_NE(after, "") << "the shell still runs";
        const Shot before = shot("before.png"), back = shot("after.png");
        EXPECT_TRUE(before.pixels == back.pixels) << "the screen beneath, pixel for pixel";
    }
}

TEST_F(ClockRun, WithoutTheOptionTheClockStartsAtTheHostsTimeInTheHostsZone) {
    // A zone nine hours east of UTC with no summer time, given as a rule, so that no zone
    // files are needed.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(dir_->run_as("/", "TZ=JST-9 " + (dir_->program() / "ov").string(),
                           "key Enter\nwait 100\nstate open.json\nkey Esc\nkey Alt-X\n"),
              0);
    const std::time_t after = std::time(nullptr);
    const std::string time = json_member(clock_of(state("open.json")), "time");
    auto shown_at = [](std::time_t t) {
        t += 9 * 3600;
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[16];
        std::snprintf(text, sizeof text, "\"%2d:%2d:%2d\"", utc.tm_hour, utc.tm_min, utc.tm_sec);
        return std::string(text);
    };
    bool found = false;
    for (std::time_t t = before; t <= after + 1; ++t)
        found = found || time == shown_at(t);
    EXPECT_TRUE(found) << time << " not between " << shown_at(before) << " and "
                       << shown_at(after + 1);
}

}  // namespace
