/*
 * Checks how a window's frame is hit, moved and sized, from single pointer positions up to whole
 * drags with the mouse or the keys. The zone test puts the pointer straight into mouse_state. The
 * drag tests choose a mode, load a script of events into fe and call move_size_window(), which
 * takes the box by reference in cells and leaves the outcome there. A cell is 8 x 16 pixels, so
 * the expected cells are pointer positions divided by 8 and 16. A script has to end with the
 * release or key that finishes the drag, or fe reports that it starved.
 */
#include <vector>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "platform/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

using pc::HostKey;

// Window (10, 6) - (70, 25): x0 80, x1 567, y0 96, y1 415.
class MoveSize : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        set_window_colours(7, 3, 0);
        open_window(10, 6, 70, 25, "Window");
    }
    // Sets the program's own pointer position without going through the host, so no poll is needed
    // before the zone functions are called.
    static void point(int x, int y) {
        mouse_state.mouse_x = static_cast<int16_t>(x);
        mouse_state.mouse_y = static_cast<int16_t>(y);
    }
};

TEST_F(MoveSize, FrameZones) {
    struct Case {
        int x, y, edge, refined;
    };
    // The left and top zones are 5 pixels deep (80 to 84, 96 to 100), the right and bottom ones 4
    // (564 to 567, 412 to 415). Where two zones meet, the left or right side wins. A corner
    // reaches 20 pixels along an edge, so (99, 96) refines to the top-left corner and (100, 96)
    // stays a plain top edge.
    const Case cases[] = {
        {84, 200, DRAG_LEFT, DRAG_LEFT},
        {85, 200, 0, 0},
        {564, 200, DRAG_RIGHT, DRAG_RIGHT},
        {563, 200, 0, 0},
        {300, 100, DRAG_TOP, DRAG_TOP},
        {300, 101, 0, 0},
        {300, 412, DRAG_BOTTOM, DRAG_BOTTOM},
        {300, 411, 0, 0},
        {79, 200, 0, 0},
        {568, 200, 0, 0},
        {80, 96, DRAG_LEFT, DRAG_TOP_LEFT},
        {567, 415, DRAG_RIGHT, DRAG_BOTTOM_RIGHT},
        {567, 396, DRAG_RIGHT, DRAG_BOTTOM_RIGHT},
        {567, 395, DRAG_RIGHT, DRAG_RIGHT},
        {99, 96, DRAG_TOP, DRAG_TOP_LEFT},
        {100, 96, DRAG_TOP, DRAG_TOP},
        {80, 115, DRAG_LEFT, DRAG_TOP_LEFT},
        {80, 116, DRAG_LEFT, DRAG_LEFT},
        {548, 415, DRAG_BOTTOM, DRAG_BOTTOM_RIGHT},
        {547, 415, DRAG_BOTTOM, DRAG_BOTTOM},
    };
    for (const Case& c : cases) {
        point(c.x, c.y);
        EXPECT_EQ(hit_window_edge(0), c.edge) << c.x << "," << c.y;
        EXPECT_EQ(refine_corner(hit_window_edge(0)), c.refined) << c.x << "," << c.y;
    }
    point(300, 300);
    // With no edge under the pointer the argument comes back as it was, so the caller chooses the
    // answer for the inside.
    EXPECT_EQ(hit_window_edge(42), 42) << "the default inside";
    EXPECT_EQ(refine_corner(0), 0);
}

// The button goes down at press_x, press_y before the call; the last four fields are the box
// expected after it, in cells.
struct MouseCase {
    const char* name;
    int mode;
    int press_x, press_y;
    std::vector<Event> events;
    int col, row, width, height;
};

TEST_F(MoveSize, WithTheMouse) {
    // The box starts as pixels 80 to 239 by 96 to 255. A move puts its corner in the pointer's
    // cell: (333, 170) gives 333 / 8 = 41 and 170 / 16 = 10. It stops at column 80 - 20 = 60 and
    // row 30 - 10 = 20. A dragged right edge takes in the pointer's cell: 279 / 8 = 34, so the
    // width is 34 - 10 + 1 = 25. A dragged left edge leaves the right one still, so column 5 also
    // makes 25.
    const MouseCase cases[] = {
        {"move to the pointer",
         DRAG_MOVE,
         300,
         100,
         {move(200, 150), move(333, 170), up()},
         41,
         10,
         20,
         10},
        {"move above the top limit", DRAG_MOVE, 300, 100, {move(100, 20), up()}, 12, 3, 20, 10},
        {"move past the right edge", DRAG_MOVE, 300, 100, {move(600, 200), up()}, 60, 12, 20, 10},
        {"move past the bottom", DRAG_MOVE, 300, 100, {move(100, 470), up()}, 12, 20, 20, 10},
        {"right edge to its maximum", DRAG_RIGHT, 239, 150, {move(500, 150), up()}, 10, 6, 30, 10},
        {"right edge to its minimum", DRAG_RIGHT, 239, 150, {move(90, 150), up()}, 10, 6, 8, 10},
        {"right edge", DRAG_RIGHT, 239, 150, {move(260, 150), move(279, 150), up()}, 10, 6, 25, 10},
        {"bottom edge", DRAG_BOTTOM, 150, 255, {move(150, 335), up()}, 10, 6, 20, 15},
        {"left edge", DRAG_LEFT, 80, 150, {move(40, 150), up()}, 5, 6, 25, 10},
        {"top-left corner", DRAG_TOP_LEFT, 80, 96, {move(64, 64), up()}, 8, 4, 22, 12},
        {"bottom-right corner", DRAG_BOTTOM_RIGHT, 239, 255, {move(279, 287), up()}, 10, 6, 25, 12},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call ends with the top limit at 16, as checked below, so the state is reset or the
        // next case would start with another limit.
        reset_move_size_state();
        clear_screen(3);
        const auto before = screen();
        // The press is made and polled before the script is loaded, so the call starts with the
        // button already down and the script needs only moves and the release.
        pc::host_mouse_position(c.press_x, c.press_y);
        pc::host_mouse_button(0, true);
        mouse_poll();
        set_drag_mode(c.mode);
        fe.set(c.events);
        int col = 10, row = 6, width = 20, height = 10;
        // The last four arguments are the smallest width and height, then the largest: 8 x 6 to 30
        // x 20 cells.
        const int16_t key = move_size_window(col, row, width, height, 8, 6, 30, 20);
        EXPECT_FALSE(fe.starved());
        EXPECT_EQ(key, KEY_ENTER);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(screen(), before) << "the rubber band is gone";
        EXPECT_EQ(move_size_state.window_top_limit, 16);
        EXPECT_FALSE(mouse_state.mouse_input);
        EXPECT_EQ(mouse_state.pointer_shape, POINTER_ARROW);
    }
}

TEST_F(MoveSize, RubberBandFollowsTheDrag) {
    clear_screen(3);
    pc::host_mouse_position(300, 100);
    pc::host_mouse_button(0, true);
    mouse_poll();
    set_drag_mode(DRAG_MOVE);
    struct Shot {
        MoveSize* self;
        bool taken;
    } shot{this, false};
    fe.set({move(200, 160), move(201, 160), up()});
    // The hook runs when event 1 has been handed over but not yet read, so the screen still shows
    // the band drawn for event 0, at (200, 160).
    fe.on_hand_over(
        [](size_t i, void* data) {
            auto* s = static_cast<Shot*>(data);
            if (i != 1 || s->taken) return;
            s->taken = true;
            gallery("rubber_band");
            // The double dotted frame around the 160 x 160 box at (200, 160).
            for (int y : {159, 160, 319, 320})
                EXPECT_GT(160 - count(200, y, 359, y, 3), 40) << "dots on row " << y;
            for (int x : {199, 200, 359, 360})
                EXPECT_GT(160 - count(x, 161, x, 318, 3), 40) << "dots on column " << x;
            EXPECT_TRUE(all(205, 165, 350, 310, 3)) << "inside untouched";
        },
        &shot);
    int col = 10, row = 6, width = 20, height = 10;
    move_size_window(col, row, width, height, 8, 6, 30, 20);
    // Loading a new script does not remove the hook, so it is taken off while shot, which it
    // points to, still exists.
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_TRUE(shot.taken);
    EXPECT_EQ(col, 25);
    EXPECT_EQ(row, 10);
}

// Here the start cell and the top limit, in pixels, vary by case, while the starting size is fixed
// in the test.
struct KeyCase {
    const char* name;
    int mode;
    int top_limit;
    int start_col, start_row;
    std::vector<Event> events;
    int16_t key;
    int col, row, width, height;
};

// Gives n copies of one event and then the one that ends the call. More copies than the box has
// room for show that it stops at the limit.
std::vector<Event> repeat(const Event& e, int n, const Event& last) {
    std::vector<Event> v(static_cast<size_t>(n), e);
    v.push_back(last);
    return v;
}

// Limits 18 x 8 to 21 x 11 cells, starting 20 x 10.
TEST_F(MoveSize, WithTheKeys) {
    const Event enter = key(HostKey::ENTER);
    // A top limit of 78 pixels lies inside row 4, so the box stops at row 5, the first that starts
    // below it. In the plus and minus case the height goes 10, 11, 11, 10, because the second plus
    // is refused at the maximum, and the width goes 20, 21, 20, 19. In the size modes the plain
    // arrows size both ways, even with only the right edge chosen: three times up gives 9, 8, 8.
    const KeyCase cases[] = {
        {"arrows move",
         DRAG_MOVE,
         48,
         10,
         6,
         {key(HostKey::RIGHT), key(HostKey::RIGHT), key(HostKey::DOWN), enter},
         KEY_ENTER,
         12,
         7,
         20,
         10},
        {"left stops at the edge", DRAG_MOVE, 48, 1, 6,
         repeat(key(HostKey::LEFT), 3, key(HostKey::ESCAPE)), KEY_ESC, 0, 6, 20, 10},
        {"up stops at the top limit", DRAG_MOVE, 48, 2, 6,
         repeat(key(HostKey::UP), 4, key(HostKey::TAB)), KEY_TAB, 2, 3, 20, 10},
        {"a raised top limit", DRAG_MOVE, 78, 2, 6, repeat(key(HostKey::UP), 3, enter), KEY_ENTER,
         2, 5, 20, 10},
        {"down stops at the bottom", DRAG_MOVE, 48, 2, 6, repeat(key(HostKey::DOWN), 20, enter),
         KEY_ENTER, 2, 20, 20, 10},
        {"right stops at the edge", DRAG_MOVE, 48, 55, 6, repeat(key(HostKey::RIGHT), 9, enter),
         KEY_ENTER, 60, 6, 20, 10},
        {"plus and minus size in move mode",
         DRAG_MOVE,
         48,
         2,
         4,
         {text('+'), text('+'), text('>'), text('<'), text('<'), text('-'), enter},
         KEY_ENTER,
         2,
         4,
         19,
         10},
        {"alt arrows size in move mode",
         DRAG_MOVE,
         48,
         2,
         4,
         {alt(HostKey::DOWN), alt(HostKey::RIGHT), enter},
         KEY_ENTER,
         2,
         4,
         21,
         11},
        {"arrows size in size mode",
         DRAG_BOTTOM_RIGHT,
         48,
         2,
         4,
         {key(HostKey::RIGHT), key(HostKey::RIGHT), key(HostKey::DOWN), key(HostKey::LEFT), enter},
         KEY_ENTER,
         2,
         4,
         20,
         11},
        {"size within the limits",
         DRAG_RIGHT,
         48,
         2,
         4,
         {key(HostKey::UP), key(HostKey::UP), key(HostKey::UP), key(HostKey::LEFT),
          key(HostKey::LEFT), key(HostKey::LEFT), enter},
         KEY_ENTER,
         2,
         4,
         18,
         8},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_screen(3);
        const auto before = screen();
        // Set anew for each case, since the call before has put the limit back to 16.
        move_size_state.window_top_limit = c.top_limit;
        set_drag_mode(c.mode);
        mouse_state.mouse_input = false;
        fe.set(c.events);
        int col = c.start_col, row = c.start_row, width = 20, height = 10;
        const int16_t key = move_size_window(col, row, width, height, 18, 8, 21, 11);
        EXPECT_FALSE(fe.starved());
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(screen(), before);
    }
}

TEST_F(MoveSize, OffTheGridSnapsUpAndLeft) {
    pc::host_mouse_position(300, 100);
    pc::host_mouse_button(0, true);
    mouse_poll();
    set_drag_mode(DRAG_MOVE);
    // 203 / 8 = 25 and 205 / 16 = 12 with the remainders dropped, so the box lands up to a cell
    // left of and above the pointer.
    fe.set({move(203, 205), up()});
    int col = 10, row = 6, width = 20, height = 10;
    move_size_window(col, row, width, height, 8, 6, 30, 20);
    EXPECT_EQ(col, 25);
    EXPECT_EQ(row, 12);
}

}  // namespace
}  // namespace ui_test
