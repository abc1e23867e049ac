/*
 * Checks the scroll bar at a window's right edge: its geometry, its thumb, and the turning of list
 * entries into thumb positions and back. The tests open the bar with scroll_bar_open(), which lays
 * it out in the open window, and then read the shared scroll_bar state next to the pixels.
 * Positions run from 0 to sb_range, in pixels below the top of the track. Clicks are made by
 * setting the pointer in mouse_state and calling scroll_bar_click(), without a script.
 */
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

// Window (10, 5) - (40, 20): x1 327, y0 80, y1 335.
class ScrollBarTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        set_window_colours(7, 7, 0);
        open_window(10, 5, 40, 20, "List");
    }
    static void point(int x, int y) {
        mouse_state.mouse_x = static_cast<int16_t>(x);
        mouse_state.mouse_y = static_cast<int16_t>(y);
    }
    // Pixels of the track column in a thumb's highlight edge: 15 for one thumb.
    static int thumb_edge_pixels() { return count(308, 100, 308, 315, 15); }
};

TEST_F(ScrollBarTest, GeometryAndLook) {
    scroll_bar_open(true);
    gallery("scroll_bar");
    const ScrollBar& s = scroll_bar;
    // The right side is 327 less the margin of 4, and the bar is 16 pixels wide. The range is 299
    // - 100 = 199: sb_track_end is the lowest place for the thumb's top, and the thumb reaches on
    // to y 314.
    EXPECT_EQ(s.sb_right, 323);
    EXPECT_EQ(s.sb_left, 308);
    EXPECT_EQ(s.sb_track_top, 100);
    EXPECT_EQ(s.sb_track_end, 299);
    EXPECT_EQ(s.sb_hit_top, 83);
    EXPECT_EQ(s.sb_hit_bottom, 330);
    EXPECT_EQ(s.sb_range, 199);
    EXPECT_EQ(s.sb_pos, 0);
    EXPECT_EQ(window_state.win_text_right, 38);
    EXPECT_EQ(pixel(307, 82), 0);
    EXPECT_EQ(pixel(324, 331), 0);
    EXPECT_EQ(pixel(315, 99), 0) << "line above the track";
    EXPECT_EQ(pixel(315, 315), 0) << "line below the track";
    EXPECT_EQ(pixel(308, 83), 15) << "up button";
    EXPECT_EQ(pixel(308, 316), 15) << "down button";
    EXPECT_EQ(pixel(308, 100), 15) << "thumb at the top";
    EXPECT_EQ(pixel(315, 200), 7) << "track";
    EXPECT_EQ(thumb_edge_pixels(), 15);
}

TEST_F(ScrollBarTest, MarginsAndTrackColourAreOneShot) {
    scroll_bar.sb_margin_right = 0;
    scroll_bar.sb_margin_top = 10;
    scroll_bar.sb_track_colour = 8;
    scroll_bar_open(true);
    EXPECT_EQ(scroll_bar.sb_right, 327);
    EXPECT_EQ(scroll_bar.sb_track_top, 106);
    EXPECT_EQ(pixel(320, 200), 8);
    // Opening the bar uses up the caller's settings and puts the defaults back for the next one.
    EXPECT_EQ(scroll_bar.sb_margin_right, 4);
    EXPECT_EQ(scroll_bar.sb_track_colour, 7);
    scroll_bar_set_pos(50);
    EXPECT_EQ(pixel(320, 110), 8) << "the old thumb is erased in the bar's own colour";
}

TEST_F(ScrollBarTest, ShowItem) {
    scroll_bar_open(true);
    struct Case {
        int i, n, pos;
    };
    // The position is i * 199 / (n - 1), rounded down, so the last entry reaches the end exactly:
    // 5 of 11 gives 995 / 10 = 99.
    const Case cases[] = {{0, 10, 0}, {9, 10, 199}, {1, 2, 199}, {5, 11, 99}, {3, 7, 99}};
    for (const Case& c : cases) {
        scroll_bar_show_item(c.i, c.n);
        EXPECT_EQ(scroll_bar.sb_pos, c.pos) << c.i << " of " << c.n;
        EXPECT_EQ(pixel(308, 100 + c.pos), 15);
        EXPECT_EQ(thumb_edge_pixels(), 15) << "one thumb";
    }
    // With one entry n - 1 is 0 and there is no share to work out, so the 99 of the last case must
    // stay.
    scroll_bar_show_item(0, 1);
    scroll_bar_show_item(0, 0);
    EXPECT_EQ(scroll_bar.sb_pos, 99) << "a list of 0 or 1 entries leaves the thumb";
}

TEST_F(ScrollBarTest, Clicks) {
    scroll_bar_open(true);
    struct Case {
        int x, y, n;
        int code, entry, pos;
        uint64_t press_ms;
    };
    // A track click sets the position to y - 100, at most 199, and the entry to position * n /
    // 199, at most n - 1. So y 250 with 1000 entries gives 150 and 150000 / 199 = 753, while y 314
    // with 10 gives 10, cut to 9. The buttons return a key and leave the position and entry alone.
    // The order matters: the 150 in the later rows is left by the fourth.
    const Case cases[] = {
        {310, 314, 10, 1, 9, 199, 0},      // the lowest track pixel
        {310, 100, 10, 1, 0, 0, 0},        // the top
        {310, 200, 10, 1, 5, 100, 0},      //
        {323, 250, 1000, 1, 753, 150, 0},  //
        {310, 90, 10, KEY_UP, -1, 150, 250}, {310, 320, 10, KEY_DOWN, -1, 150, 250},
        {307, 200, 10, -1, -1, 150, 0},                                      // left of the bar
        {324, 200, 10, -1, -1, 150, 0},      {310, 82, 10, -1, -1, 150, 0},  // above it
        {310, 331, 10, -1, -1, 150, 0},      {310, 200, 1, -1, -1, 150, 0},  // nothing to scroll
    };
    for (const Case& c : cases) {
        point(c.x, c.y);
        int entry = -1;
        // The slept time adds up over the whole test, so each case looks at the difference.
        const uint64_t before = fe.slept_ms();
        EXPECT_EQ(scroll_bar_click(c.n, entry), c.code) << c.x << "," << c.y;
        EXPECT_EQ(entry, c.entry) << c.x << "," << c.y;
        EXPECT_EQ(scroll_bar.sb_pos, c.pos) << c.x << "," << c.y;
        EXPECT_EQ(fe.slept_ms() - before, c.press_ms);
    }
}

TEST_F(ScrollBarTest, DraggedThumbFollowsThePointer) {
    scroll_bar_open(true);
    for (int y = 100; y <= 320; y += 13) {
        point(315, y);
        int entry = -1;
        if (y >= 315) break;
        ASSERT_EQ(scroll_bar_click(50, entry), 1);
        const int pos = std::min(y - 100, 199);
        EXPECT_EQ(scroll_bar.sb_pos, pos);
        EXPECT_EQ(pixel(308, 100 + pos), 15);
        EXPECT_EQ(pixel(315, 99 + pos), 0) << "the thumb's top line";
        EXPECT_EQ(thumb_edge_pixels(), 15) << "the old thumb is gone";
        // For y 204 the position is 104 and the entry 104 * 50 / 199 = 26. At the end of the track
        // the division gives 50, one past the last entry, so it is cut to 49.
        EXPECT_EQ(entry, std::min(pos * 50 / 199, 49));
    }
    // And back up.
    point(315, 120);
    int entry = -1;
    scroll_bar_click(50, entry);
    EXPECT_EQ(thumb_edge_pixels(), 15);
    // At position 20 the thumb starts at y 120 and is over before y 137, so the rows from there
    // down must show only the track.
    EXPECT_TRUE(all(309, 137, 322, 298, 7)) << "the track below is clean";
}

TEST_F(ScrollBarTest, NoThumbRecordsOnly) {
    scroll_bar_open(false);
    EXPECT_EQ(thumb_edge_pixels(), 0);
    const auto before = screen();
    // The position is stored and returned as usual, but nothing is drawn for a bar opened without
    // a thumb.
    EXPECT_EQ(scroll_bar_set_pos(40), 40);
    EXPECT_EQ(scroll_bar.sb_pos, 40);
    EXPECT_EQ(screen(), before);
}

TEST_F(ScrollBarTest, NoRoomForAThumb) {
    clear_screen(3);
    open_window(10, 5, 40, 7, "Tiny");  // y1 127: the track would end above its top
    scroll_bar_open(true);
    // In the tall window the track ends 36 pixels above the window's bottom. Here that is 127 - 36
    // = 91, above the top at 100, so the range is negative.
    EXPECT_LE(scroll_bar.sb_range, 0);
    EXPECT_FALSE(scroll_bar.sb_thumb_shown);
    point(315, 103);
    // A value that no click produces, so the check below shows that entry was not written.
    int entry = -7;
    EXPECT_EQ(scroll_bar_click(10, entry), -1) << "track clicks are ignored";
    EXPECT_EQ(entry, -7);
    const auto before = screen();
    scroll_bar_show_item(3, 10);
    EXPECT_EQ(screen(), before);
}

}  // namespace
}  // namespace ui_test
