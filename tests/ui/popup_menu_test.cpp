// The pop-up menu on a window: keys, clicks, the screen under it restored, its look and its
// place.
#include <vector>

#include "platform/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

using pc::HostKey;

// Window (10, 6) - (70, 25): the menu opens below its close box, at (83, 118).
class PopupMenu : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        set_window_colours(7, 3, 0);
        open_window(10, 6, 70, 25, "Window");
    }
};

struct MenuCase {
    const char* name;
    std::vector<Event> events;
    int result;
};

TEST_F(PopupMenu, ControlMenu) {
    // The menu box: x 83 ... 204, y 118 ... 197 (three items and the two empty lines).
    const MenuCase cases[] = {
        {"c closes at once", {text('c')}, KEY_ALT_F4},
        {"m moves", {text('m')}, KEY_ALT_M},
        {"down and enter", {key(HostKey::DOWN), key(HostKey::ENTER)}, KEY_ALT_S},
        {"up wraps to the last", {key(HostKey::UP), key(HostKey::ENTER)}, KEY_ALT_F4},
        {"down wraps to the first",
         {key(HostKey::DOWN), key(HostKey::DOWN), key(HostKey::DOWN), key(HostKey::ENTER)},
         KEY_ALT_M},
        {"esc leaves", {key(HostKey::ESCAPE)}, 0},
        {"capitals are other keys", {text('C'), key(HostKey::ESCAPE)}, 0},
        {"click outside", {move(300, 300), down(), up()}, 0},
        {"click on the second item", {move(120, 150), down(), up()}, KEY_ALT_S},
        {"click on the first item's top row", {move(120, 134), down(), up()}, KEY_ALT_M},
        {"click on the last item", {move(120, 181), down(), up()}, KEY_ALT_F4},
        {"click on the empty last line is ignored",
         {move(120, 190), down(), up(), key(HostKey::ESCAPE)},
         0},
        {"click on the empty first line is ignored",
         {move(120, 125), down(), up(), text('s')},
         KEY_ALT_S},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        pc::host_mouse_button(0, false);
        const auto before = screen();
        fe.set(c.events);
        menu_state.menu_x = 3;
        EXPECT_EQ(window_menu(), c.result);
        EXPECT_FALSE(fe.starved());
        EXPECT_EQ(screen(), before) << "the screen under the menu is back";
        EXPECT_EQ(menu_state.menu_x, 3);
        EXPECT_EQ(menu_state.menu_y, 22);
    }
}

TEST_F(PopupMenu, ClicksArrivingWithTheirMoveAfterAKey) {
    // A script's click hands over the move and the press together; after a key, no wait for
    // a release may read the press past.
    struct Case {
        std::vector<Event> events;
        int result;
    };
    // Move and size return with the button still down, so that the drag can follow.
    const Case cases[] = {
        {{press_at(120, 150)}, KEY_ALT_S},
        {{key(HostKey::DOWN), press_at(120, 181), up()}, KEY_ALT_F4},
        {{press_at(120, 190), up(), press_at(120, 140)}, KEY_ALT_M},
    };
    for (const Case& c : cases) {
        mouse_state.mouse_input = false;
        fe.set(c.events);
        EXPECT_EQ(window_menu(), c.result);
        EXPECT_FALSE(fe.starved());
        EXPECT_TRUE(fe.finished());
    }
}

TEST_F(PopupMenu, MenuLookAndPlacement) {
    struct Shot {
        bool taken;
    } shot{false};
    fe.set({key(HostKey::DOWN), key(HostKey::ESCAPE)});
    fe.on_hand_over(
        [](size_t i, void* data) {
            if (i != 1) return;
            static_cast<Shot*>(data)->taken = true;
            gallery("control_menu");
            EXPECT_EQ(pixel(83, 118), 0) << "outline";
            EXPECT_EQ(pixel(204, 197), 0);
            EXPECT_EQ(pixel(200, 125), 3) << "the menu colour is the title colour";
            EXPECT_EQ(pixel(200, 155), 0) << "the second item highlighted";
            EXPECT_EQ(pixel(200, 140), 3);
        },
        &shot);
    window_menu();
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_TRUE(shot.taken);

    menu_state.menu_on_screen = true;
    menu_state.menu_x = 600;
    menu_state.menu_y = 470;
    fe.set({text('c')});
    const auto before = screen();
    EXPECT_EQ(window_menu_close_only(), KEY_ALT_F4);
    EXPECT_EQ(screen(), before) << "kept on the screen and restored";
}

}  // namespace
}  // namespace ui_test
