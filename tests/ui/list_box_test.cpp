/*
 * Drives list_box with scripted keys and clicks and checks the item returned, the first item shown
 * and the highlight on the screen. The list has no window argument: it draws into the current
 * geometry, which the fixture narrows to cells inside a larger open window. Two settings in
 * list_state, the stride of the items and the permission to delete, hold for a single call and
 * have to be set again before the next. A result of 0 or more is an item's index; negative results
 * tell how the list was left without a pick.
 */
#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "platform/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

using pc::HostKey;

// The list in cells (10, 5) - (35, 10): rectangle x 86 ... 288, y 82 ... 175, five rows of
// items at y 90, 106, 122, 138, 154; the scroll bar at x 272 ... 287.
class ListBox : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        set_window_colours(7, 3, 0);
        open_window(8, 2, 40, 13, "Colours");
        // Changes only the current geometry, so the list lies inside the window opened above; the
        // rectangles given for this fixture follow from these cells.
        set_window_geometry(10, 5, 35, 10);
        for (int i = 0; i < COLOUR_ITEM_COUNT; ++i)
            std::strcpy(items[i], COLOUR_ITEM_NAMES[i]);
    }
    // Passes the items as one block of 80-byte slots, the stride in force when a test sets no
    // other. Count may be smaller than the array, and the slots behind it must stay untouched.
    int run(int count, int rows, std::vector<Event> events) {
        fe.set(std::move(events));
        const int r = list_box(&items[0][0], count, rows);
        EXPECT_FALSE(fe.starved());
        return r;
    }
    // The row (0-4) drawn highlighted, or -1.
    static int highlighted_row() {
        int found = -1;
        // Samples one pixel per row at x 260, left of the scroll bar, and one line below the row's
        // top: y 91, 107, 123, 139 and 155. The highlight is black there and other rows are white.
        // If several rows were black, the last would be reported.
        for (int r = 0; r < 5; ++r)
            if (pixel(260, 90 + 16 * r + 1) == 0) found = r;
        return found;
    }
    char items[COLOUR_ITEM_COUNT][80] = {};
};

struct KeyCase {
    const char* name;
    int count, rows;
    std::vector<Event> events;
    // First is the index of the item in the top row, so a picked item stands highlighted in row
    // result - first.
    int result, first;
};

TEST_F(ListBox, Keys) {
    const Event enter = key(HostKey::ENTER), down = key(HostKey::DOWN), up = key(HostKey::UP);
    const Event pgdn = key(HostKey::PAGE_DOWN), pgup = key(HostKey::PAGE_UP);
    std::vector<Event> seven_down(7, down);
    seven_down.push_back(enter);
    std::vector<Event> to_the_end(25, down);
    to_the_end.push_back(enter);
    // Single steps scroll just far enough: seven Downs reach item 7, and with five rows the top
    // becomes 7 - 4 = 3. Page Down goes to the bottom row first; pressed there, it makes that item
    // the new top and leaves it selected, so the results run 4, 4, 8 with tops 0, 4, 4. With three
    // items in three rows there is nothing to turn to, and the second press changes nothing.
    const KeyCase cases[] = {
        {"enter picks the first", 18, 5, {enter}, 0, 0},
        {"esc", 18, 5, {down, key(HostKey::ESCAPE)}, -1, 0},
        {"down scrolls below the page", 18, 5, seven_down, 7, 3},
        {"down stops at the last", 18, 5, to_the_end, 17, 13},
        {"up on the first does nothing", 18, 5, {up, up, enter}, 0, 0},
        {"up scrolls above the page",
         18,
         5,
         {down, down, down, down, down, down, up, up, up, up, up, up, enter},
         0,
         0},
        {"home",
         18,
         5,
         {down, down, down, down, down, down, down, key(HostKey::HOME), enter},
         0,
         0},
        {"page down to the page end", 18, 5, {pgdn, enter}, 4, 0},
        {"page down again turns the page", 18, 5, {pgdn, pgdn, enter}, 4, 4},
        {"page down three times", 18, 5, {pgdn, pgdn, pgdn, enter}, 8, 4},
        {"page up to the page top", 18, 5, {pgdn, pgdn, pgdn, pgup, enter}, 4, 4},
        {"page up turns back", 18, 5, {pgdn, pgdn, pgdn, pgup, pgup, enter}, 0, 0},
        {"three in three: page down", 3, 3, {pgdn, enter}, 2, 0},
        {"three in three: page down twice", 3, 3, {pgdn, pgdn, enter}, 2, 0},
        {"other keys do nothing", 18, 5, {text('q'), key(HostKey::F1), enter}, 0, 0},
        {"del removes nothing unasked", 3, 3, {down, key(HostKey::DELETE), enter}, 1, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.count, c.rows, c.events), c.result);
        EXPECT_EQ(list_state.list_first, c.first);
        // After Esc there is no pick to compare the highlight with.
        if (c.result >= 0) {
            EXPECT_EQ(highlighted_row(), c.result - c.first);
        }
    }
    // The last case pressed Delete on item 1 without permission, so the item must still be there.
    EXPECT_STREQ(items[1], COLOUR_ITEM_NAMES[1]);
}

TEST_F(ListBox, MoreItemsThanRowsLook) {
    std::vector<Event> events(7, key(HostKey::DOWN));
    events.push_back(key(HostKey::ENTER));
    struct Shot {
        bool taken;
    } shot{false};
    fe.on_hand_over(
        [](size_t i, void* data) {
            // Event 7 is the Enter, and at its hand-over all seven Downs have been acted on and
            // drawn.
            if (i != 7) return;
            static_cast<Shot*>(data)->taken = true;
            gallery("list_box");
            EXPECT_EQ(highlighted_row(), 4);
            EXPECT_EQ(pixel(200, 95), 15) << "normal items on white";
            EXPECT_GT(count(96, 90, 250, 105, 0), 20) << "the text of item 3";
            EXPECT_EQ(pixel(86, 120), 0) << "the list's outline";
            EXPECT_EQ(pixel(288, 120), 0);
            EXPECT_EQ(pixel(280, 145), 8) << "the dark track";
            // The thumb's top travels 42 pixels from y 100 over the 17 steps between 18 items: 7 *
            // 42 / 17 = 17 in whole numbers, so it starts at y 117.
            EXPECT_EQ(pixel(272, 100 + 7 * 42 / 17), 15) << "the thumb at item 7 of 18";
        },
        &shot);
    EXPECT_EQ(run(18, 5, events), 7);
    fe.on_hand_over(nullptr, nullptr);
    // Without this flag the checks inside the function could be skipped unnoticed if it were never
    // called with 7.
    EXPECT_TRUE(shot.taken);
    EXPECT_EQ(highlighted_row(), 4) << "the pick stays highlighted";
}

struct ClickCase {
    const char* name;
    int count;
    std::vector<Event> events;
    int result, first;
};

TEST_F(ListBox, Clicks) {
    std::vector<Event> seven_down(7, key(HostKey::DOWN));
    auto then = [](std::vector<Event> a, std::vector<Event> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A click on an item returns at once with first + (y - 90) / 16: y 127 gives row 2, and y 95
    // with top 3 gives item 3. Clicks on the scroll bar only move the highlight, so those cases
    // need an Enter. On the track, y 104 reaches item 1, which is already on the page and needs no
    // scrolling, and y 157 reaches the last. A click on the frame or outside gives -3, distinct
    // from the -1 of Esc.
    const ClickCase cases[] = {
        {"an item", 18, {move(150, 127), down(), up()}, 2, 0},
        {"an item's top row", 18, {move(150, 122), down(), up()}, 2, 0},
        {"the first item", 18, {move(150, 90), down(), up()}, 0, 0},
        {"an item of a scrolled list", 18, then(seven_down, {move(150, 95), down(), up()}), 3, 3},
        {"below the last item", 3, {move(150, 160), down(), up(), key(HostKey::ESCAPE)}, -1, 0},
        {"the frame line", 18, {move(86, 120), down(), up()}, -3, 0},
        {"the bottom frame line", 18, {move(150, 175), down(), up()}, -3, 0},
        {"outside", 18, {move(400, 300), down(), up()}, -3, 0},
        {"the down arrow", 18, {move(280, 165), down(), up(), key(HostKey::ENTER)}, 1, 0},
        {"the up arrow",
         18,
         {key(HostKey::DOWN), key(HostKey::DOWN), move(280, 90), down(), up(), key(HostKey::ENTER)},
         1,
         0},
        {"the track's end", 18, {move(280, 157), down(), up(), key(HostKey::ENTER)}, 17, 13},
        {"the track's top",
         18,
         {key(HostKey::END), move(280, 100), down(), up(), key(HostKey::ENTER)},
         0,
         0},
        {"the track within the page",
         18,
         {move(280, 104), down(), up(), key(HostKey::ENTER)},
         1,
         0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.count, 5, c.events), c.result);
        EXPECT_EQ(list_state.list_first, c.first);
        pc::host_mouse_button(0, false);
    }
}

TEST_F(ListBox, DeleteWhenAskedAndTheStride) {
    list_state.list_delete = true;
    // Deleting item 1 moves item 2 into its slot and empties the last of the three. The highlight
    // stays at index 1, so Enter returns 1 for the item that moved up.
    EXPECT_EQ(run(3, 3, {key(HostKey::DOWN), key(HostKey::DELETE), key(HostKey::ENTER)}), 1);
    EXPECT_STREQ(items[0], COLOUR_ITEM_NAMES[0]);
    EXPECT_STREQ(items[1], COLOUR_ITEM_NAMES[2]);
    EXPECT_STREQ(items[2], "");
    EXPECT_STREQ(items[3], COLOUR_ITEM_NAMES[3]) << "only the caller's count is touched";
    EXPECT_FALSE(list_state.list_delete) << "asked for one call only";

    // Slots of 12 bytes hold these short texts; with a stride of 80 the second item would be
    // looked for far beyond the array.
    char capacities[3][12] = {"360 KB", "1.2 MB", "1.44 MB"};
    list_state.list_item_stride = 12;
    fe.set({key(HostKey::DOWN), key(HostKey::DOWN), key(HostKey::ENTER)});
    EXPECT_EQ(list_box(&capacities[0][0], 3, 3), 2);
    EXPECT_EQ(list_state.list_item_stride, 80);
    EXPECT_GT(count(96, 122, 160, 137, 15), 20) << "1.44 MB drawn highlighted";
    // The call before put the stride back to 80, so it has to be set again.
    list_state.list_item_stride = 12;
    fe.set({key(HostKey::ESCAPE)});
    EXPECT_EQ(list_box(&capacities[0][0], 3, 3), -1);
    EXPECT_EQ(list_state.list_item_stride, 80) << "also after Esc";
}

TEST_F(ListBox, WithoutAMouse) {
    pc::mouse().present = false;
    mouse_init();
    EXPECT_EQ(run(18, 5, {key(HostKey::DOWN), key(HostKey::ENTER)}), 1);
    pc::mouse().present = true;
}

TEST_F(ListBox, TwoRowsHaveNoArrowButtons) {
    set_window_geometry(10, 5, 35, 6);
    const char fonts[2][80] = {"DOS font", "Big font"};
    char copy[2][80];
    // list_box takes a writable pointer because it can delete items in place, so the constant
    // texts are copied first.
    std::memcpy(copy, fonts, sizeof copy);
    fe.set({key(HostKey::DOWN), key(HostKey::ENTER)});
    EXPECT_EQ(list_box(&copy[0][0], 2, 2), 1);
    EXPECT_EQ(pixel(272, 84), 8) << "the track colour where an up button would be";
}

}  // namespace
}  // namespace ui_test
