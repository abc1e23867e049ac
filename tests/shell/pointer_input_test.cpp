// The mouse on the desktop on its own: the hit zones at their edges, the tool selector, the
// readers of the two views with scripted presses, and the drag loop with its picture, its
// pauses and its drops. A small panel (two icons, a drive, "..", a directory and files) and a
// picture library of four frames.
#include "shell/pointer_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "dos/memory.h"
#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "filemgr/panel_view.h"
#include "files/applications.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "shell/commands.h"
#include "shell/cursor_keys.h"
#include "shell/desktop.h"
#include "shell/icon_bar.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "tests/files/library_bytes.h"
#include "tests/ui/ui_support.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/scroll_bar.h"

namespace {

using namespace ui_test;
using pc::HostKey;
using test_library::LibraryBytes;
using test_library::plain_record;
using test_library::record_header;

// Slots: icons 1 and 2, the drive C: 3, ".." 4, ALPHA 5, then the files.
constexpr int FIRST_ICON = 1, SECOND_ICON = 2, DRIVE = 3, PARENT = 4, ALPHA = 5, FIRST_FILE = 6;
constexpr uint8_t FILE_COLOUR = 12, ICON_COLOUR = 14;

TEST(PointerZones, TheTopBarAtItsEdges) {
    button_tables.picture[CLOSE_BOX_BUTTON] = {CLOSE_BOX_X, CLOSE_BOX_Y};
    const struct {
        int x, y;
        TopBarZone zone;
        int index;
    } rows[] = {
        {0, 0, ZONE_SYSTEM_BOX, 0},   {18, 18, ZONE_SYSTEM_BOX, 0},  {19, 5, ZONE_NONE, 0},
        {300, 5, ZONE_NONE, 0},       {621, 5, ZONE_NONE, 0},        {622, 1, ZONE_CLOSE_BOX, 0},
        {638, 17, ZONE_CLOSE_BOX, 0}, {639, 5, ZONE_NONE, 0},        {630, 18, ZONE_NONE, 0},
        {630, 0, ZONE_NONE, 0},       {8, 30, ZONE_NONE, 0},         {9, 19, ZONE_FILTER, 0},
        {9, 43, ZONE_FILTER, 0},      {39, 30, ZONE_FILTER, 0},      {40, 30, ZONE_FILTER, 1},
        {199, 30, ZONE_FILTER, 5},    {200, 30, ZONE_NONE, 0},       {208, 30, ZONE_NONE, 0},
        {209, 30, ZONE_LAMP, 0},      {256, 30, ZONE_LAMP, 1},       {447, 30, ZONE_LAMP, 4},
        {448, 30, ZONE_NONE, 0},      {491, 30, ZONE_NONE, 0},       {470, 30, ZONE_NONE, 0},
        {8, 60, ZONE_NONE, 0},        {9, 44, ZONE_MENU_ICON, 0},    {39, 75, ZONE_MENU_ICON, 0},
        {40, 60, ZONE_MENU_ICON, 1},  {615, 60, ZONE_MENU_ICON, 18}, {616, 60, ZONE_NONE, 0},
        {9, 76, ZONE_NONE, 0},        {300, 78, ZONE_NONE, 0},
    };
    for (const auto& r : rows) {
        const TopBarHit hit = top_bar_hit(r.x, r.y);
        EXPECT_EQ(hit.zone, r.zone) << r.x << "," << r.y;
        if (hit.zone == r.zone) {
            EXPECT_EQ(hit.index, r.index) << r.x << "," << r.y;
        }
    }
    const int16_t filters[] = {'e', 'c', 'b', 'a', 'd', 'Z'};
    const int16_t lamps[] = {KEY_TAB, '<', '+', ' ', CODE_CTRL_F};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(filter_code(i), filters[i]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lamp_code(i), lamps[i]);
    EXPECT_EQ(filter_code(6), CODE_NOTHING);
    EXPECT_EQ(lamp_code(5), CODE_NOTHING);
}

TEST(PointerZones, ToolButtonsAnswerOnTheLeftSixteenPixelsOfTheirCells) {
    const struct {
        int x, y, tool;
    } rows[] = {
        {464, 30, -1}, {465, 30, 0},  {479, 30, 0},  {480, 30, -1}, {495, 30, -1}, {496, 30, 1},
        {511, 30, 1},  {512, 30, -1}, {528, 30, 2},  {560, 30, 3},  {575, 30, 3},  {592, 30, 4},
        {606, 30, 4},  {607, 30, -1}, {470, 23, -1}, {470, 24, 0},  {470, 37, 0},  {470, 38, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(tool_button_at(r.x, r.y), r.tool) << r.x << "," << r.y;
}

TEST(PointerZones, IconViewCellsStopAtTheSixthColumn) {
    const struct {
        int x, y, cell;
    } rows[] = {
        {8, 79, 0},  {111, 79, 0}, {112, 79, 1}, {631, 79, 5},   {632, 79, -1}, {634, 300, -1},
        {8, 78, -1}, {8, 141, 0},  {8, 142, 6},  {631, 462, 41}, {8, 463, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(icon_view_cell(r.x, r.y), r.cell) << r.x << "," << r.y;
}

TEST(PointerZones, TextViewPositionsRunDownTheColumns) {
    directory_model.indicators.long_lines = 0;
    const struct {
        int x, y, position;
    } rows[] = {
        {8, 96, 0},  {119, 96, 0},  {120, 96, 21},  {8, 431, 20},    {8, 432, -1},   {7, 100, -1},
        {8, 95, -1}, {567, 96, 84}, {568, 96, 105}, {607, 431, 125}, {608, 100, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(text_view_position(r.x, r.y), r.position) << r.x << "," << r.y;
    // One column of long lines: a press anywhere on a line is that line.
    directory_model.indicators.long_lines = 1;
    EXPECT_EQ(text_view_position(400, 112), 1);
    EXPECT_EQ(text_view_position(607, 431), 20);
    directory_model.indicators.long_lines = 0;
}

// A shell's panel of two icons, the drive, "..", ALPHA and files f000.txt on, drawn in the
// icon view, with a library whose frames give the icons' slot 9 (encoding 7, yellow), a file's
// slot 6 (plain, light red) and a directory's slot 4 (64 x 64, too large to drag).
class Pointer : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        pc::set_front_end(&fe);
        LibraryBytes library(4, 1);
        std::vector<uint8_t> icon = plain_record(32, 32, ICON_COLOUR);
        icon[4] = IMAGE_FORMAT_PLAIN_ALT;
        library.add_frame(2, plain_record(32, 14, 7));
        library.add_frame(5, plain_record(64, 64, 6));
        library.add_frame(7, plain_record(32, 32, FILE_COLOUR));
        library.add_frame(10, icon);
        ASSERT_GT(load_picture_library(library_drive_.write("OV.DAT", library.bytes).c_str()), 0);

        set_default_settings();
        settings.animated_icons = 0;
        reset_shell_state();
        reset_pointer_input();
        reset_file_manager_state();
        reset_panel_state();
        reset_desktop_state();
        reset_icon_bar();
        for (const char* title : {"Help", "Edit"}) {
            IconRecord& r = icon_bar.slot[icon_bar.count++];
            std::snprintf(r.title, sizeof r.title, "%s", title);
            r.picture = 9;
            r.cycles = 1;
        }
        restore_icon_bar();
        fill_panel(60);
        draw_title_bar();
        draw_desktop();
        show_pointer();
    }
    // n files after the icons, the drive, ".." and ALPHA.
    static void fill_panel(int files) {
        const struct {
            const char* name;
            uint8_t kind;
        } fixed[] = {{"C:", KIND_DRIVE}, {"..", KIND_PARENT}, {"alpha", KIND_DIRECTORY}};
        int slot = DRIVE;
        for (const auto& f : fixed) {
            std::snprintf(entries.name[slot], ENTRY_NAME_SIZE, "%s", f.name);
            entries.kind[slot++] = f.kind;
        }
        for (int i = 0; i < files; ++i, ++slot) {
            std::snprintf(entries.name[slot], ENTRY_NAME_SIZE, "f%03d.txt", i);
            entries.kind[slot] = KIND_OTHER;
            entries.size[slot] = 10;
        }
        entries.first_dir = PARENT;
        entries.first_file = FIRST_FILE;
        entries.entry_count = static_cast<int16_t>(slot);
        entries.first_shown = entries.top_index = entries.current_entry = 1;
    }
    static void draw_desktop() {
        draw_panel_background();
        draw_panel_page();
        clamp_current_entry();
    }
    static void text_view() {
        directory_model.indicators.text_view = 1;
        draw_desktop();
    }
    // The middle of the icon-view cell of page position p, and of a text-view position.
    static int cell_x(int p) { return 8 + 104 * (p % 6) + 50; }
    static int cell_y(int p) { return 79 + 64 * (p / 6) + 30; }
    static int row_x(int p) { return 8 + 112 * (p / 21) + 40; }
    static int row_y(int p) { return 96 + 16 * (p % 21) + 8; }
    static Event press(int x, int y) { return press_at(x, y); }
    static std::vector<Event> click(int x, int y) { return {press_at(x, y), up()}; }
    static std::vector<Event> right_click(int x, int y) { return {move(x, y), down(1), up(1)}; }
    static std::vector<Event> join(std::vector<std::vector<Event>> parts) {
        std::vector<Event> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    // Picks the tool as hovering does.
    static void use_tool(PointerTool tool) {
        shell_state.pointer_tool = tool;
        set_pointer_shape(tool_shape());
    }
    // The highlighted label strip of the icon view's page position p shows the icon text colour.
    static bool label_highlighted(int p) {
        return pixel(8 + 104 * (p % 6) + 1, 128 + 64 * (p / 6) + 1) ==
               scheme_colour(COLOUR_ICON_TEXT);
    }
    // The drag picture in its colour, its left edge at x and its bottom row at y.
    static bool picture_at(int x, int y, uint8_t colour) {
        return pixel(x + 1, y) == colour && pixel(x + 31, y - 31) == colour;
    }
    int16_t run_icon_view(std::vector<Event> events) {
        fe.set(std::move(events));
        const int16_t code = read_icon_view();
        EXPECT_FALSE(fe.starved()) << "the reader waited for more than the script held";
        return code;
    }
    int16_t run_text_view(std::vector<Event> events) {
        fe.set(std::move(events));
        const int16_t code = read_text_view();
        EXPECT_FALSE(fe.starved()) << "the reader waited for more than the script held";
        return code;
    }
    // A drag of the entry at page position p started with the drag tool (the button held).
    void start_drag(int p) {
        use_tool(TOOL_DRAG);
        ASSERT_EQ(run_icon_view({press(cell_x(p), cell_y(p))}), CODE_DRAG_STARTED);
        ASSERT_EQ(shell_state.drag_active, DRAG_STARTED);
    }
    int16_t run_drag(std::vector<Event> events) {
        fe.set(std::move(events));
        const int16_t code = drag_loop();
        EXPECT_FALSE(fe.starved()) << "the drag waited for more than the script held";
        return code;
    }

    test_library::ScratchDrive library_drive_;
};

TEST_F(Pointer, AFirstClickMovesTheHighlightASecondOneOpens) {
    struct Seen {
        bool highlighted_8 = false, highlighted_0 = true;
    } seen;
    // When the Esc is handed over the reader waits with entry 9 highlighted.
    fe.on_hand_over(
        [](size_t index, void* data) {
            if (index != 2) return;
            auto* s = static_cast<Seen*>(data);
            s->highlighted_8 = label_highlighted(8);
            s->highlighted_0 = label_highlighted(0);
        },
        &seen);
    EXPECT_EQ(run_icon_view(join({click(cell_x(8), cell_y(8)), {key(HostKey::ESCAPE)}})), KEY_ESC);
    EXPECT_TRUE(seen.highlighted_8);
    EXPECT_FALSE(seen.highlighted_0);
    EXPECT_EQ(entries.current_entry, 9);
    EXPECT_EQ(shell_state.highlighted, 9);
    EXPECT_EQ(shell_state.event_source, EVENT_KEYBOARD) << "the code came from a key";
    EXPECT_FALSE(label_highlighted(8)) << "plain again once the reader returns";
    fe.on_hand_over(nullptr, nullptr);

    // The entry under the cursor is highlighted already: one click opens it.
    EXPECT_EQ(run_icon_view(click(cell_x(8), cell_y(8))), KEY_ENTER);
    EXPECT_EQ(shell_state.event_source, EVENT_PANEL_ENTRY);
    // A first click and a second one on the same entry.
    entries.current_entry = 1;
    EXPECT_EQ(run_icon_view(join({click(cell_x(10), cell_y(10)), click(cell_x(10), cell_y(10))})),
              KEY_ENTER);
    EXPECT_EQ(entries.current_entry, 11);
    // A right click opens at once; on an icon-bar icon the source says so.
    EXPECT_EQ(run_icon_view(right_click(cell_x(1), cell_y(1))), KEY_ENTER);
    EXPECT_EQ(entries.current_entry, SECOND_ICON);
    EXPECT_EQ(shell_state.event_source, EVENT_PANEL_ICON);
    EXPECT_EQ(pc::mouse().buttons, 0) << "the reader returns after the release";
}

TEST_F(Pointer, EachToolOnAnEntry) {
    const struct {
        PointerTool tool;
        int16_t code;
        bool released;  // the reader waits for the release
    } rows[] = {
        {TOOL_QUERY, CODE_DESCRIBE_ENTRY, false},
        {TOOL_INFO, CODE_MORE_INFO, true},
        {TOOL_TAG, KEY_ENTER, true},
        {TOOL_DRAG, CODE_DRAG_STARTED, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tool);
        SetUp();
        use_tool(r.tool);
        fe.set(r.released ? click(cell_x(13), cell_y(13))
                          : std::vector{press(cell_x(13), cell_y(13))});
        EXPECT_EQ(read_icon_view(), r.code);
        EXPECT_FALSE(fe.starved());
        EXPECT_EQ(entries.current_entry, 14) << "the first click acts at once";
        EXPECT_EQ(shell_state.event_source, EVENT_PANEL_ENTRY);
        EXPECT_EQ(pc::mouse().buttons != 0, !r.released);
        EXPECT_EQ(mouse_state.pointer_shape, tool_shape());
        pc::host_mouse_button(0, false);
    }
    // The drag tool took the entry, its picture and the slow speed.
    EXPECT_EQ(shell_state.drag_active, DRAG_STARTED);
    EXPECT_EQ(shell_state.drag_source, 14);
    EXPECT_TRUE(mouse_state.slow_pointer);
    EXPECT_TRUE(pointer_input.drag_picture_ready);
}

TEST_F(Pointer, ARightClickWithAToolOnlyBringsTheNormalToolBack) {
    for (PointerTool tool : {TOOL_QUERY, TOOL_DRAG, TOOL_INFO, TOOL_TAG}) {
        SCOPED_TRACE(tool);
        use_tool(tool);
        entries.current_entry = 1;
        EXPECT_EQ(run_icon_view(join({right_click(cell_x(7), cell_y(7)), {text('x')}})), 'x');
        EXPECT_EQ(shell_state.pointer_tool, TOOL_NORMAL);
        EXPECT_EQ(mouse_state.pointer_shape, POINTER_ARROW);
        EXPECT_EQ(entries.current_entry, 1) << "the entry under it is not taken";
    }
    text_view();
    use_tool(TOOL_INFO);
    EXPECT_EQ(run_text_view(join({right_click(row_x(7), row_y(7)), {text('x')}})), 'x');
    EXPECT_EQ(shell_state.pointer_tool, TOOL_NORMAL);
    EXPECT_EQ(entries.current_entry, 1);
}

TEST_F(Pointer, HoveringPicksEachToolWithoutAClick) {
    const int shapes[] = {POINTER_ARROW, POINTER_QUERY, POINTER_DRAG, POINTER_INFO, POINTER_TAG};
    for (int k = 4; k >= 0; --k) {
        // The right half of the cell does nothing.
        EXPECT_EQ(run_icon_view({move(480 + 32 * k + 5, 30), key(HostKey::ESCAPE)}), KEY_ESC);
        EXPECT_EQ(shell_state.pointer_tool, k == 4 ? TOOL_NORMAL : k + 1);
        EXPECT_EQ(run_icon_view({move(465 + 32 * k, 30), key(HostKey::ESCAPE)}), KEY_ESC);
        EXPECT_EQ(shell_state.pointer_tool, k);
        EXPECT_EQ(mouse_state.pointer_shape, shapes[k]);
    }
    // The text view's reader hovers too.
    text_view();
    EXPECT_EQ(run_text_view({move(593, 30), key(HostKey::ESCAPE)}), KEY_ESC);
    EXPECT_EQ(shell_state.pointer_tool, TOOL_TAG);
}

TEST_F(Pointer, EmptyCellsAndAnEmptyPanelSelectNothing) {
    fill_panel(3);  // slots 1 to 8: the last cell is page position 7
    draw_desktop();
    const std::vector<uint8_t> before = screen();
    EXPECT_EQ(run_icon_view(join(
                  {click(cell_x(8), cell_y(8)), right_click(cell_x(30), cell_y(30)), {text('q')}})),
              'q');
    EXPECT_EQ(entries.current_entry, 1);
    EXPECT_EQ(screen(), before);

    // App off and Fil off: nothing is listed, nothing is highlighted or taken.
    entries.first_shown = entries.top_index = entries.current_entry = entries.icon_count;
    entries.first_dir = entries.first_file = entries.entry_count = entries.icon_count;
    draw_desktop();
    ASSERT_TRUE(panel_empty());
    const std::vector<uint8_t> empty = screen();
    EXPECT_EQ(run_icon_view(join({click(cell_x(0), cell_y(0)), {text('q')}})), 'q');
    EXPECT_EQ(shell_state.highlighted, -1);
    EXPECT_EQ(screen(), empty);
}

TEST_F(Pointer, TheEdgesPageByTheShapeThatHoveringGaveThePointer) {
    EXPECT_EQ(run_icon_view(join({{move(637, 200)}, click(637, 200)})), KEY_PGDN);
    EXPECT_EQ(mouse_state.pointer_shape, POINTER_ARROW) << "the tool's shape after the press";
    EXPECT_EQ(run_icon_view(join({{move(4, 76)}, click(4, 76)})), KEY_PGUP);
    EXPECT_EQ(run_icon_view(join({{move(2, 300)}, click(2, 300)})), KEY_PGUP);
    // Pressed there without hovering first, or above the panel: no page.
    EXPECT_EQ(run_icon_view(join({{move(300, 300)}, click(637, 200), {text('q')}})), 'q');
    EXPECT_EQ(run_icon_view(join({{move(637, 75)}, click(637, 75), {text('q')}})), 'q');
    EXPECT_EQ(run_icon_view(join({{move(635, 462)}, click(635, 462)})), KEY_PGDN);
    EXPECT_EQ(run_icon_view(join({{move(635, 463)}, click(635, 463), {text('q')}})), 'q');
    // Left of x 632 and right of 634 nothing is a cell.
    for (int x : {632, 633, 634}) {
        EXPECT_EQ(run_icon_view(join({{move(x, 200)}, click(x, 200), {text('q')}})), 'q') << x;
        EXPECT_EQ(entries.current_entry, 1) << x;
    }
}

TEST_F(Pointer, ClicksAboveThePanelGiveTheirCodes) {
    const struct {
        int x, y;
        PointerTool tool;
        int16_t code;
        EventSource source;
    } rows[] = {
        {5, 5, TOOL_NORMAL, CODE_SYSTEM_MENU, EVENT_KEYBOARD},
        {630, 8, TOOL_NORMAL, KEY_ALT_F4, EVENT_KEYBOARD},
        {9, 30, TOOL_NORMAL, 'e', EVENT_KEYBOARD},
        {199, 30, TOOL_TAG, 'Z', EVENT_KEYBOARD},
        {209, 30, TOOL_NORMAL, KEY_TAB, EVENT_KEYBOARD},
        {447, 43, TOOL_NORMAL, CODE_CTRL_F, EVENT_KEYBOARD},
        {9, 44, TOOL_NORMAL, KEY_ENTER, EVENT_MENU_ICON},
        {615, 75, TOOL_NORMAL, KEY_ENTER, EVENT_MENU_ICON},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        use_tool(r.tool);
        shell_state.event_source = EVENT_PANEL_ENTRY;
        EXPECT_EQ(run_icon_view(click(r.x, r.y)), r.code);
        EXPECT_EQ(shell_state.event_source, r.source);
        EXPECT_EQ(pc::mouse().buttons, 0);
    }
    EXPECT_EQ(shell_state.menu_icon_index, 18);
    // The query tool names a menu icon and does not wait for the release; the other tools do
    // nothing with it.
    use_tool(TOOL_QUERY);
    EXPECT_EQ(run_icon_view({press(300, 60)}), CODE_NAME_MENU_ICON);
    EXPECT_EQ(shell_state.menu_icon_index, 9);
    EXPECT_EQ(pc::mouse().buttons, 1);
    pc::host_mouse_button(0, false);
    for (PointerTool tool : {TOOL_DRAG, TOOL_INFO, TOOL_TAG}) {
        use_tool(tool);
        EXPECT_EQ(run_icon_view(join({click(40, 60), {text('q')}})), 'q') << tool;
        EXPECT_EQ(shell_state.menu_icon_index, 1);
    }
    // Between and beside the buttons, and the sixth slot right of the lamps.
    use_tool(TOOL_NORMAL);
    for (int x : {8, 200, 208, 448, 470, 491})
        EXPECT_EQ(run_icon_view(join({click(x, 30), {text('q')}})), 'q') << x;
}

TEST_F(Pointer, TheTextViewTakesClicksOnItsRows) {
    text_view();
    EXPECT_EQ(entries.last_shown, 65);
    EXPECT_EQ(run_text_view(join({click(row_x(30), row_y(30)), {text('q')}})), 'q');
    EXPECT_EQ(entries.current_entry, 31);
    EXPECT_EQ(shell_state.event_source, EVENT_KEYBOARD);
    EXPECT_EQ(run_text_view(click(row_x(30), row_y(30))), KEY_ENTER);
    EXPECT_EQ(shell_state.event_source, EVENT_PANEL_ENTRY);
    EXPECT_EQ(run_text_view(right_click(row_x(0), row_y(0))), KEY_ENTER);
    EXPECT_EQ(entries.current_entry, FIRST_ICON);
    EXPECT_EQ(shell_state.event_source, EVENT_PANEL_ICON);
    use_tool(TOOL_QUERY);
    EXPECT_EQ(run_text_view({press(row_x(2), row_y(2))}), CODE_DESCRIBE_ENTRY);
    EXPECT_EQ(entries.current_entry, DRIVE);
    pc::host_mouse_button(0, false);
    // Beyond the last entry, and with the drag tool, nothing.
    use_tool(TOOL_NORMAL);
    EXPECT_EQ(run_text_view(join({click(row_x(70), row_y(70)), {text('q')}})), 'q');
    use_tool(TOOL_DRAG);
    EXPECT_EQ(run_text_view(join({click(row_x(40), row_y(40)), {text('q')}})), 'q');
    EXPECT_EQ(entries.current_entry, DRIVE);
    EXPECT_EQ(shell_state.drag_active, DRAG_NONE);

    // A full page: the sixth column shows the next entries but selects none of them.
    use_tool(TOOL_NORMAL);
    fill_panel(200);
    draw_desktop();
    EXPECT_EQ(entries.last_shown, 105);
    EXPECT_EQ(run_text_view(join({click(590, row_y(3)), {text('q')}})), 'q');
    EXPECT_EQ(entries.current_entry, 1);
    // With long lines a line is taken wherever it is pressed.
    directory_model.indicators.long_lines = 1;
    draw_desktop();
    EXPECT_EQ(run_text_view(join({click(400, row_y(4)), {text('q')}})), 'q');
    EXPECT_EQ(entries.current_entry, 5);
}

TEST_F(Pointer, TheTextViewAsksItsScrollBarFirst) {
    fill_panel(200);
    text_view();
    const ScrollBar& bar = scroll_bar;
    const int x = (bar.sb_left + bar.sb_right) / 2;
    EXPECT_EQ(run_text_view(click(x, bar.sb_track_top - 8)), KEY_UP);
    EXPECT_EQ(run_text_view(click(x, bar.sb_track_end + 24)), KEY_DOWN);
    // The track within the page moves the highlight and waits on; the entry is the track's.
    const int inside = bar.sb_track_top + bar.sb_range / 4;
    const int entry = (inside - bar.sb_track_top) * entries.entry_count / bar.sb_range;
    ASSERT_LE(entry, entries.last_shown);
    EXPECT_EQ(run_text_view(join({click(x, inside), {text('q')}})), 'q');
    EXPECT_EQ(entries.current_entry, entry);
    EXPECT_EQ(shell_state.highlighted, entry);
    EXPECT_EQ(entries.top_index, 1);
    // Below the page: the cursor's page follows, ending on it, and the loop repaints.
    const int p = entries.last_shown - entries.top_index;
    EXPECT_EQ(run_text_view(click(x, bar.sb_track_end + 15)), CODE_SCROLLED);
    EXPECT_EQ(entries.current_entry, entries.entry_count - 1);
    EXPECT_EQ(entries.top_index, entries.entry_count - 1 - p);
    draw_desktop();
    EXPECT_EQ(entries.last_shown, entries.entry_count - 1);
    // Above it: the page starts at the cursor, within the page bounds once drawn.
    EXPECT_EQ(run_text_view(click(x, bar.sb_track_top)), CODE_SCROLLED);
    EXPECT_EQ(entries.top_index, entries.current_entry);
    draw_desktop();
    EXPECT_EQ(entries.top_index, 1);
    EXPECT_EQ(entries.current_entry, 1);
}

TEST_F(Pointer, ThePictureFollowsThePointerPausingAfterEachMove) {
    const std::vector<uint8_t> before = screen();
    start_drag(13);  // f007.txt
    struct Seen {
        bool at_first = false, at_second = false, first_gone = false;
    } seen;
    fe.on_hand_over(
        [](size_t index, void* data) {
            auto* s = static_cast<Seen*>(data);
            if (index == 1) s->at_first = picture_at(300, 300, FILE_COLOUR);
            if (index == 2) {
                s->at_second = picture_at(420, 260, FILE_COLOUR);
                s->first_gone = !picture_at(300, 300, FILE_COLOUR);
            }
        },
        &seen);
    const uint64_t slept = fe.slept_ms();
    EXPECT_EQ(run_drag({move(300, 300), move(420, 260), up()}), CODE_DROP_ON_FILE);
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_TRUE(seen.at_first);
    EXPECT_TRUE(seen.at_second);
    EXPECT_TRUE(seen.first_gone);
    EXPECT_EQ(fe.slept_ms() - slept, 2u * DRAG_PAUSE_MS);
    EXPECT_EQ(shell_state.drag_active, DRAG_NONE);
    EXPECT_EQ(screen(), before) << "the picture leaves nothing behind";
    EXPECT_EQ(mouse_state.pointer_shape, POINTER_DRAG);
}

TEST_F(Pointer, APictureStopsAt608AndAHeldEdgeTurnsThePage) {
    start_drag(13);
    const std::vector<uint8_t> before = screen();
    EXPECT_EQ(run_drag({move(630, 200)}), KEY_PGDN);
    EXPECT_EQ(shell_state.drag_active, DRAG_MOVED);
    EXPECT_EQ(drag_state.drag_x, DRAG_MAX_X);
    EXPECT_EQ(mouse_state.pointer_shape, POINTER_RIGHT);
    EXPECT_EQ(screen(), before) << "the picture is taken off before the page turns";
    // Called again, the picture comes back where it was after the pause of a move.
    struct Seen {
        bool back = false;
    } seen;
    fe.on_hand_over(
        [](size_t index, void* data) {
            if (index == 0) static_cast<Seen*>(data)->back = picture_at(608, 200, FILE_COLOUR);
        },
        &seen);
    const uint64_t slept = fe.slept_ms();
    EXPECT_EQ(run_drag({move(2, 200)}), KEY_PGUP);
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_TRUE(seen.back);
    EXPECT_EQ(fe.slept_ms() - slept, 2u * DRAG_PAUSE_MS) << "the pause again, then the move's";
    EXPECT_EQ(run_drag({move(300, 200), up()}), CODE_DROP_ON_FILE);
    EXPECT_EQ(mouse_state.pointer_shape, POINTER_DRAG);
    EXPECT_EQ(screen(), before);
}

TEST_F(Pointer, AKeyTakesThePictureOffTheBandAndTheDragGoesOn) {
    const std::vector<uint8_t> before = screen();
    start_drag(13);
    EXPECT_EQ(run_drag({move(200, 60), key(HostKey::ESCAPE)}), KEY_ESC);
    EXPECT_EQ(shell_state.drag_active, DRAG_MOVED);
    EXPECT_EQ(shell_state.event_source, EVENT_KEYBOARD);
    EXPECT_EQ(screen(), before) << "the band's pixels as before";
    EXPECT_EQ(run_drag({move(600, 60), up()}), CODE_NOTHING) << "right of the last menu icon";
    EXPECT_EQ(shell_state.drop_target, -1);
    EXPECT_EQ(screen(), before);
}

TEST_F(Pointer, EachDropGivesItsCode) {
    const struct {
        const char* name;
        int source;  // page position
        int x, y;
        int16_t code;
        int target;  // drop_target and then current_entry; -1 for none
        int current;
    } rows[] = {
        {"file on menu icon 6", 13, 200, 60, CODE_DROP_ON_MENU_ICON, 6, 14},
        {"menu icon 0 at x 0", 13, 0, 45, CODE_DROP_ON_MENU_ICON, 0, 14},
        {"menu icon 18 at x 599", 13, 599, 91, CODE_DROP_ON_MENU_ICON, 18, 14},
        {"x 600 is no menu icon", 13, 600, 60, CODE_NOTHING, -1, 14},
        {"y 44 is above the menu icons", 13, 200, 44, CODE_NOTHING, -1, 14},
        {"file on an icon", 13, cell_x(0), cell_y(0) + 20, CODE_DROP_ON_ICON, 1, 1},
        {"icon on an icon", 1, cell_x(0), cell_y(0) + 20, CODE_MOVE_ICON, 1, 1},
        {"icon on a file", 1, cell_x(20), cell_y(20), CODE_NOTHING, -1, 21},
        {"file on a file", 13, cell_x(20), cell_y(20), CODE_DROP_ON_FILE, 21, 21},
        {"file on itself", 13, cell_x(13), cell_y(13), CODE_DROP_ON_FILE, 14, 14},
        {"file on a directory", 13, cell_x(4), cell_y(4), CODE_DROP_COPY, ALPHA, ALPHA},
        {"directory on the drive", 4, cell_x(2), cell_y(2), CODE_DROP_COPY, DRIVE, DRIVE},
        {"on the status line", 13, 300, 470, CODE_NOTHING, -1, 14},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        start_drag(r.source);
        EXPECT_EQ(run_drag({move(r.x, r.y), up()}), r.code);
        EXPECT_EQ(shell_state.drop_target, r.target);
        EXPECT_EQ(entries.current_entry, r.current);
        EXPECT_EQ(shell_state.drag_source, r.source + 1);
        if (r.code == CODE_DROP_ON_MENU_ICON) {
            EXPECT_EQ(shell_state.menu_icon_index, r.target);
        }
        if (r.code == CODE_MOVE_ICON || r.code == CODE_DROP_ON_ICON) {
            EXPECT_EQ(shell_state.event_source, EVENT_PANEL_ICON);
        }
    }
    // After the page's last entry nothing is dropped.
    SetUp();
    fill_panel(3);
    draw_desktop();
    start_drag(7);
    EXPECT_EQ(run_drag({move(cell_x(20), cell_y(20)), up()}), CODE_NOTHING);
    EXPECT_EQ(shell_state.drop_target, -1);
}

// The masked and run-length encodings do not use their records' height and width: a file's
// picture of 32 x 32 in either is dragged whatever those fields say, and one wider than the
// saved block is not.
TEST_F(Pointer, TheDragPictureIsMeasuredByItsEncoding) {
    static uint8_t pixels[32][32];
    static bool transparent[32][32];
    std::vector<uint8_t> masked = test_library::masked_record(pixels, transparent);
    masked[0] = masked[2] = 200;  // height and width, unused
    std::vector<uint8_t> runs, wide_runs;
    for (int row = 0; row < 32; ++row) {
        runs.insert(runs.end(), {143, 0xCC, 0});            // 32 pixels
        wide_runs.insert(wide_runs.end(), {151, 0xCC, 0});  // 48 pixels
    }
    runs.push_back(0);
    wide_runs.push_back(0);
    std::vector<uint8_t> rle = test_library::rle_record(runs);
    rle[0] = rle[2] = 64;
    std::vector<uint8_t> wide = test_library::rle_record(wide_runs);
    wide[0] = wide[2] = 32;
    const struct {
        const char* name;
        std::vector<uint8_t> record;
        bool dragged;
    } cases[] = {{"masked", masked, true}, {"run-length", rle, true}, {"wide", wide, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LibraryBytes library(2, 1);
        library.add_frame(1, test_library::plain_record(32, 32, 6));
        library.add_frame(7, c.record);
        ASSERT_GT(load_picture_library(library_drive_.write("OV.DAT", library.bytes).c_str()), 0);
        start_drag(5);
        EXPECT_EQ(pointer_input.drag_picture_ready, c.dragged);
        pc::host_mouse_button(0, false);
    }
}

TEST_F(Pointer, ThePictureIsTheIconsFirstFrameOrTheKinds) {
    struct Seen {
        bool icon = false;
    } seen;
    fe.on_hand_over(
        [](size_t index, void* data) {
            if (index == 1) static_cast<Seen*>(data)->icon = picture_at(300, 300, ICON_COLOUR);
        },
        &seen);
    start_drag(0);
    EXPECT_EQ(image_format(pointer_input.drag_picture), IMAGE_FORMAT_PLAIN) << "7 drawn as 5";
    run_drag({move(300, 300), up()});
    EXPECT_TRUE(seen.icon);
    fe.on_hand_over(nullptr, nullptr);
    // A directory's picture of 64 x 64 would reach past the saved block: none is drawn.
    SetUp();
    const std::vector<uint8_t> before = screen();
    start_drag(4);
    EXPECT_FALSE(pointer_input.drag_picture_ready);
    std::vector<uint8_t> during;
    fe.on_hand_over(
        [](size_t index, void* data) {
            if (index == 1) *static_cast<std::vector<uint8_t>*>(data) = screen();
        },
        &during);
    run_drag({move(300, 300), up()});
    EXPECT_EQ(during, before);
    fe.on_hand_over(nullptr, nullptr);
}

}  // namespace
