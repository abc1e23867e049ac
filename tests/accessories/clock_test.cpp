// The Date & Time window on the emulated PC, driven by scripted keys and clicks, with the
// real-time clock started at chosen moments: its pixels at the cells it names, the parts of
// the time drawn only when they change, the colour key, what closes it and what it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "accessories/clock.h"
#include "dos/bios.h"
#include "dos/dos.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/clock.h"
#include "platform/mouse.h"
#include "tests/ui/ui_support.h"

namespace {

using namespace ui_test;

// The window (30,10)-(49,15) in pixels, and the screen saved beneath it: a cell more to the
// right and below.
constexpr int X0 = 240, Y0 = 160, X1 = 399, Y1 = 255;
constexpr int SAVED_X1 = 415, SAVED_Y1 = 271;
constexpr int TIME_Y = 224, DATE_Y = 192;

time_t local_moment(const char* text) {
    time_t t = 0;
    EXPECT_TRUE(pc::parse_local_time(text, t)) << text;
    return t;
}

class Clock : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        set_default_settings();
        reset_clock_state();
        use_font(main_font());
        // A screen where every pixel differs from its neighbours, so a restore off by a pixel
        // shows.
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                fill_rect(x, y, x, y, static_cast<uint8_t>((x + 3 * y) % 16));
        beneath_ = screen();
    }
    void TearDown() override {
        pc::follow_host_clock();
        UiTest::TearDown();
    }

    // Opens the clock at the moment given; the events follow, each handed over on one look of
    // the clock (a pointer move lets one look's 100 ms pass). at(i, f) runs f when event i is
    // handed over, while the window is open.
    void run(const char* moment, std::vector<Event> events) {
        pc::start_clock_at(local_moment(moment));
        fe.set(std::move(events));
        fe.on_hand_over(
            [](size_t i, void* self) {
                for (Hook& h : static_cast<Clock*>(self)->hooks_)
                    if (h.index == i) {
                        h.check();
                        h.ran = true;
                    }
            },
            this);
        show_clock();
        EXPECT_FALSE(fe.starved()) << "the clock never closed by itself";
        for (const Hook& h : hooks_)
            EXPECT_TRUE(h.ran) << "the check at event " << h.index << " never ran";
    }
    void at(size_t index, std::function<void()> check) {
        hooks_.push_back(Hook{index, std::move(check), false});
    }

    static std::vector<Event> looks(int n, std::vector<Event> then) {
        std::vector<Event> v(static_cast<size_t>(n), move(600, 450));
        v.insert(v.end(), then.begin(), then.end());
        return v;
    }

    // The cell at screen pixel (x, y) shows the glyph of ch in ink 0 on bg.
    static bool shows(int x, int y, char ch, uint8_t bg) {
        const uint8_t* rows = main_font().glyphs + static_cast<uint8_t>(ch) * main_font().height;
        for (int r = 0; r < 16; ++r)
            for (int i = 0; i < 8; ++i)
                if (pixel(x + i, y + r) != ((rows[r] & (0x80 >> i)) ? 0 : (bg & 15))) return false;
        return true;
    }
    static bool line_shows(int x, int y, const std::string& text, uint8_t bg) {
        for (size_t i = 0; i < text.size(); ++i)
            if (!shows(x + 8 * static_cast<int>(i), y, text[i], bg)) return false;
        return true;
    }

    struct Hook {
        size_t index;
        std::function<void()> check;
        bool ran;
    };
    std::vector<uint8_t> beneath_;
    std::vector<Hook> hooks_;
};

TEST_F(Clock, WindowDateAndTimeAtTheirCells) {
    settings.clock_colour = 5;
    at(3, [this] {
        gallery("clock");
        // Frame: two black borders with the window colour between; nothing beyond the cells.
        EXPECT_TRUE(all(X0, Y0, X1, Y0, 0));
        EXPECT_TRUE(all(X0, Y0, X0, Y1, 0));
        EXPECT_TRUE(all(X1, Y0, X1, Y1, 0));
        EXPECT_TRUE(all(X0, Y1, X1, Y1, 0));
        EXPECT_TRUE(all(X0 + 1, Y0 + 30, X0 + 2, Y1 - 30, 5));
        EXPECT_TRUE(all(X0 + 3, Y0 + 30, X0 + 3, Y1 - 30, 0));
        EXPECT_EQ(pixel(X0 - 1, Y0), beneath_[Y0 * SCREEN_W + X0 - 1]);
        EXPECT_EQ(pixel(X1 + 1, Y1 + 1), beneath_[(Y1 + 1) * SCREEN_W + X1 + 1]);
        // Title bar in the window colour with no close box: plain fill where the box would be,
        // the title's glyphs from x 273.
        EXPECT_TRUE(all(X0 + 4, Y0 + 4, X0 + 31, Y0 + 21, 5));
        EXPECT_GT(count(X0 + 33, Y0 + 6, X0 + 120, Y0 + 21, 0), 40);
        EXPECT_TRUE(all(X0 + 4, Y0 + 22, X1 - 4, Y0 + 22, 0));
        // The date line and the field with the time: 0:00:00 at first, then the clock's time.
        EXPECT_TRUE(line_shows(280, DATE_Y, "Mar  7 2026", 5));
        EXPECT_TRUE(line_shows(288, TIME_Y, " 9: 5: 3", 5));
        EXPECT_STREQ(clock_state.date_text, "Mar  7 2026");
        // The field: sunken frame (8 above and left, then 0), the window's highlight below and
        // right, its inside in the window colour borrowed as "Input background".
        EXPECT_TRUE(all(277, 222, 361, 222, 8));
        EXPECT_TRUE(all(277, 222, 277, 241, 8));
        EXPECT_TRUE(all(278, 223, 360, 223, 0));
        EXPECT_TRUE(all(278, 241, 361, 241, 13));
        EXPECT_TRUE(all(361, 223, 361, 240, 13));
        EXPECT_TRUE(all(279, 224, 287, 239, 5));
        EXPECT_EQ(scheme_colour(COLOUR_INPUT_BACKGROUND), 5);
    });
    run("2026-03-07T09:05:03", looks(5, {key(pc::HostKey::ESCAPE)}));
    EXPECT_FALSE(clock_state.clock_open);
}

TEST_F(Clock, ClosingPutsBackTheScreenAndTheInputBackground) {
    struct Closer {
        const char* name;
        Event event;
    };
    const Closer closers[] = {
        {"Esc", key(pc::HostKey::ESCAPE)},
        {"x", text('x')},
        {"B", text('B')},
        {"Alt-C", alt(pc::HostKey::C)},
        {"left click outside", press_at(5, 5)},
        {"left click inside", press_at(300, 200)},
    };
    for (const Closer& c : closers) {
        SCOPED_TRACE(c.name);
        colour_scheme.items[COLOUR_INPUT_BACKGROUND] = 12;
        hooks_.clear();
        at(1, [] { EXPECT_TRUE(clock_state.clock_open); });
        std::vector<Event> events = looks(2, {c.event});
        if (c.event.kind == Event::PRESS_AT) events.push_back(up());
        run("2026-03-07T09:05:03", events);
        EXPECT_TRUE(fe.finished());
        EXPECT_FALSE(clock_state.clock_open);
        EXPECT_TRUE(screen() == beneath_) << "the screen beneath, pixel for pixel";
        EXPECT_EQ(scheme_colour(COLOUR_INPUT_BACKGROUND), 12);
    }
}

TEST_F(Clock, RightButtonAloneCloses) {
    std::vector<Event> events = looks(2, {move(100, 400), down(1), up(1)});
    run("2026-03-07T09:05:03", events);
    EXPECT_TRUE(fe.finished());
    EXPECT_TRUE(screen() == beneath_);
}

TEST_F(Clock, EachPartOfTheTimeIsDrawnOnlyWhenItChanges) {
    // A mark in the hours' and minutes' cells survives a new second; the seconds' cell is
    // drawn again.
    constexpr int HOURS_X = 8 * 37, MINUTES_X = 8 * 40, SECONDS_X = 8 * 43;
    settings.clock_colour = 3;
    at(2, [] {
        EXPECT_TRUE(line_shows(288, TIME_Y, "12:34:56", 3));
        for (int x : {HOURS_X, MINUTES_X, SECONDS_X})
            fill_rect(x, TIME_Y + 15, x + 7, TIME_Y + 15, 14);
    });
    // About 1.3 s later, 12:34:57.
    at(14, [&] {
        EXPECT_TRUE(all(HOURS_X, TIME_Y + 15, HOURS_X + 7, TIME_Y + 15, 14));
        EXPECT_TRUE(all(MINUTES_X, TIME_Y + 15, MINUTES_X + 7, TIME_Y + 15, 14));
        EXPECT_TRUE(shows(SECONDS_X - 8, TIME_Y, '5', 3));
        EXPECT_TRUE(shows(SECONDS_X, TIME_Y, '7', 3));
    });
    run("2026-03-07T12:34:56", looks(16, {key(pc::HostKey::ESCAPE)}));
    EXPECT_TRUE(fe.finished());
    EXPECT_EQ(clock_state.shown_seconds, 0x57);
    EXPECT_EQ(clock_state.shown_minutes, 0x34);
    EXPECT_EQ(clock_state.shown_hours, 0x12);
}

TEST_F(Clock, MidnightPassesWithTheDateAsItWasRead) {
    // About 2.4 s later.
    at(25, [] {
        EXPECT_TRUE(line_shows(280, DATE_Y, "Dec 31 2026", 3));
        EXPECT_TRUE(line_shows(288, TIME_Y, " 0: 0: 1", 3));
    });
    run("2026-12-31T23:59:59", looks(27, {key(pc::HostKey::ESCAPE)}));
    EXPECT_TRUE(fe.finished());
    uint16_t year = 0;
    uint8_t month = 0, day = 0;
    dos_get_date(year, month, day);
    EXPECT_EQ(year, 2027);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(day, 1);
}

TEST_F(Clock, LetterBCyclesTheColourAndSixteenDrawsAsZero) {
    settings.clock_colour = 15;
    colour_scheme.items[COLOUR_INPUT_BACKGROUND] = 9;
    // After each b the window is drawn again in the next colour, with the time still shown.
    at(3, [] {
        EXPECT_EQ(settings.clock_colour, 16);
        EXPECT_TRUE(all(X0 + 4, Y0 + 4, X0 + 31, Y0 + 21, 0));
        EXPECT_TRUE(all(X0 + 1, Y0 + 30, X0 + 2, Y1 - 30, 0));
        EXPECT_TRUE(line_shows(288, TIME_Y, " 8: 0: 0", 0));
        EXPECT_TRUE(line_shows(280, DATE_Y, "Jan  1 2026", 0));
    });
    at(5, [] {
        EXPECT_EQ(settings.clock_colour, 1);
        EXPECT_TRUE(all(X0 + 4, Y0 + 4, X0 + 31, Y0 + 21, 1));
        EXPECT_TRUE(line_shows(288, TIME_Y, " 8: 0: 0", 1));
    });
    at(7, [] {
        EXPECT_EQ(settings.clock_colour, 2);
        EXPECT_TRUE(all(279, 224, 287, 239, 2));
    });
    run("2026-01-01T08:00:00",
        looks(2, {text('b'), move(600, 450), text('b'), move(600, 450), alt(pc::HostKey::B),
                  move(600, 450), key(pc::HostKey::ESCAPE)}));
    EXPECT_TRUE(fe.finished());
    EXPECT_EQ(settings.clock_colour, 2) << "the colour stays for the run";
    EXPECT_EQ(scheme_colour(COLOUR_INPUT_BACKGROUND), 9);
    EXPECT_TRUE(screen() == beneath_) << "saved once, before the first drawing";
}

TEST_F(Clock, TheLastShownTimeCarriesOverToTheNextOpening) {
    run("2026-03-07T10:20:30", looks(2, {key(pc::HostKey::ESCAPE)}));
    EXPECT_EQ(clock_state.shown_hours, 0x10);
    EXPECT_EQ(clock_state.shown_minutes, 0x20);
    EXPECT_EQ(clock_state.shown_seconds, 0x30);
    hooks_.clear();
    // The window is drawn with the time shown last and brought up to date before it first
    // looks for a key.
    at(0, [] { EXPECT_TRUE(line_shows(288, TIME_Y, "11: 0: 0", 3)); });
    at(2, [] { EXPECT_TRUE(line_shows(288, TIME_Y, "11: 0: 0", 3)); });
    run("2026-03-07T11:00:00", looks(3, {key(pc::HostKey::ESCAPE)}));
}

TEST_F(Clock, WithoutAMouseAHeldButtonDoesNotClose) {
    mouse_state.mouse_present = false;
    pc::host_mouse_button(0, true);
    run("2026-03-07T09:05:03", {text('b'), text('b'), key(pc::HostKey::ENTER)});
    pc::host_mouse_button(0, false);
    EXPECT_TRUE(fe.finished());
    EXPECT_EQ(settings.clock_colour, 5);
    EXPECT_TRUE(screen() == beneath_);
}

TEST_F(Clock, TheStateDumpShowsTheWindowWhileOpen) {
    std::string open = "{";
    at(3, [&] { append_clock_json(open); });
    run("2026-03-07T09:05:03", looks(4, {key(pc::HostKey::ESCAPE)}));
    EXPECT_EQ(open, R"({"clock":{"date":"Mar  7 2026","time":" 9: 5: 3"})");
    std::string closed = "{";
    append_clock_json(closed);
    EXPECT_EQ(closed, "{");
}

}  // namespace
