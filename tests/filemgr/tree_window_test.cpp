// The tree window driven by scripted keys and clicks on a fixed tree: its frame, buttons,
// lines and inverse selection in pixels; a row per key and mouse action with the result it
// ends with and what it changed (the drive and directory, the chosen path, the place and
// colours kept in the settings, a directory made); the background cycle on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/tree_window.h"
#include "files/settings.h"
#include "gfx/text.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "tests/filemgr/fixed_tree.h"
#include "tests/ui/ui_support.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/scroll_bar.h"
#include "ui/shown.h"

namespace {

namespace fs = std::filesystem;
using namespace ui_test;
using pc::HostKey;
using tree_test::FixedTree;
using tree_test::location;

// The default place: cells 20 to 59 and rows 5 to 24, pixels 160-479 by 80-399.
constexpr int X0 = 160, Y0 = 80, X1 = 479;
// Lines from row 2, names of the top level from column 2: line l's row is 7 + l - 1.
int line_y(int line) {
    return 16 * (5 + 2 + line - 1) + 8;
}
// Column 22 is the window's left cell, 20, plus 2, at 8 pixels a cell.
constexpr int NAME_X = 8 * 22;
constexpr int BUTTON_X = X0 + 24, BUTTON_Y = Y0 + 4;

// Lines of the fixed tree.
constexpr int LINE_A_DRIVE = 1, LINE_E_DRIVE = 3, LINE_ROOT = 4, LINE_A = 5, LINE_A1 = 6,
              LINE_B = 8;

const Event ENTER = key(HostKey::ENTER);
const Event ESC = key(HostKey::ESCAPE);
const Event DOWN = key(HostKey::DOWN);
const Event RIGHT = key(HostKey::RIGHT);
const Event UP = key(HostKey::UP);

std::vector<Event> repeat(const Event& e, int n) {
    // The count is cast to size_t, so it must not be negative.
    return std::vector<Event>(static_cast<size_t>(n), e);
}

// Strings pieces of a script together in order, so that a row can mix single events with repeated
// keys and clicks.
std::vector<Event> join(std::initializer_list<std::vector<Event>> parts) {
    std::vector<Event> all;
    for (const std::vector<Event>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A click: the press, then its release.
std::vector<Event> click(int x, int y) {
    // The release has no place of its own; it follows at the point of the press.
    return {press_at(x, y), up()};
}

// Runs the window on scripted input. start() sets up the state, run() plays the script until the
// window returns, and the test then looks at the globals and the screen, which still hold what the
// window left.
class TreeWindow : public FixedTree {
  protected:
    // A Destination window on the fixed tree.
    void SetUp() override {
        FixedTree::SetUp();
        // A failed ASSERT in the base set-up returns only from that function, so without this
        // check the window would be started on a half-made tree.
        if (HasFatalFailure()) return;
        start(TREE_ROLE_DESTINATION, false);
        ASSERT_EQ(tree_view.total, 8);
    }
    // A fresh window in the role, at D:\B.
    void start(TreeRole role, bool drag_tool) {
        // Settings, window state, panel view and the directories of both drives are put back here
        // because earlier rows in a table change them.
        set_default_settings();
        reset_tree_window();
        reset_panel_view();
        dos_select_disk(0);
        dos_set_current_directory("A:\\");
        dos_select_disk(3);
        // The directory has to be set before the choice begins: D:\B is then the place of the
        // opening, to which closing the window returns.
        ASSERT_EQ(dos_set_current_directory("D:\\B"), DOS_OK);
        begin_tree_choice(role, drag_tool);
        ASSERT_EQ(read_tree_for_window(), 1);
        // This point is outside the window's pixels, 160-479 by 80-399, so a test starts with the
        // mouse away from it.
        pc::host_mouse_position(600, 450);
    }
    int16_t run(std::vector<Event> events) {
        fe.set(std::move(events));
        const int16_t result = run_tree_window();
        // The two checks hold the script to the exact length: a window that waits for more input
        // or returns with events left over fails, even when its result is right.
        EXPECT_FALSE(fe.starved()) << "the window wanted more input";
        EXPECT_TRUE(fe.finished()) << "the window ended before the last input";
        EXPECT_FALSE(tree_window_state.open);
        EXPECT_STREQ(shown_texts.dialog, "") << "the window's title stays behind it";
        return result;
    }
    // Whether the cell holds the glyph in the colours: drawn again over itself, it stays.
    static bool cell_is(int col, int row, uint8_t code, uint8_t bg, uint8_t fg) {
        // put_char() counts cells from 1 while the tests count from 0, hence the + 1. The check
        // draws on the real screen and sets the text colours; after a mismatch the tested glyph
        // stays there in place of the old one.
        const std::vector<uint8_t> before = screen();
        set_text_colours(bg, fg);
        put_char(col + 1, row + 1, code);
        return screen() == before;
    }
};

TEST_F(TreeWindow, FrameButtonsLinesAndTheInverseSelection) {
    fe.set({ESC});
    // The callback runs as an input is handed over. At index 0 the window is fully drawn and has
    // not yet seen the Esc, which is when its open state and first picture can be checked.
    fe.on_hand_over(
        [](size_t index, void*) {
            if (index != 0) return;
            EXPECT_TRUE(tree_window_state.open);
            EXPECT_STREQ(shown_texts.dialog, "                  Destination");
            // The frame and the title bar in colour 2.
            EXPECT_EQ(pixel(X0, 200), 0);
            EXPECT_EQ(pixel(X0 + 2, 200), 7);
            EXPECT_EQ(pixel(X0 + 280, Y0 + 10), 2) << "the title bar";
            // The three buttons, 48 pixels apart in the title bar: each one's highlight edge
            // covers the shadow edge of the one before.
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                // The buttons start at x 184, 232 and 280.
                const int x = BUTTON_X + 48 * i;
                EXPECT_EQ(pixel(x, BUTTON_Y + 8), 15) << "the highlight edge";
                EXPECT_EQ(pixel(x + 1, BUTTON_Y), 15);
                EXPECT_EQ(pixel(x + 1, BUTTON_Y + 17), 8) << "the shadow edge";
                EXPECT_EQ(pixel(x + 1, BUTTON_Y - 1), 0) << "the outline";
                EXPECT_EQ(pixel(x + 1, BUTTON_Y + 18), 0);
                EXPECT_GT(count(x + 4, BUTTON_Y + 2, x + 44, BUTTON_Y + 15, 15), 20) << "label";
            }
            EXPECT_EQ(pixel(BUTTON_X - 1, BUTTON_Y + 8), 0);
            // Nothing follows the third button, so its right shadow edge stays visible at 280 + 48
            // = 328, with the outline one pixel further.
            EXPECT_EQ(pixel(BUTTON_X + 96 + 48, BUTTON_Y + 8), 8);
            EXPECT_EQ(pixel(BUTTON_X + 96 + 49, BUTTON_Y + 8), 0);
            // The places are kept by button, not by order on the screen: the third one here is
            // entry 5, while the copy role fills entry 3 with the same place.
            EXPECT_EQ(button_tables.text[2], (ButtonPos{BUTTON_X, BUTTON_Y}));
            EXPECT_EQ(button_tables.text[4], (ButtonPos{BUTTON_X + 48, BUTTON_Y}));
            EXPECT_EQ(button_tables.text[5], (ButtonPos{BUTTON_X + 96, BUTTON_Y}));
            EXPECT_EQ(scroll_bar.sb_right, X1 - 4);
            // The root line selected: its name black with ink of the background colour.
            const int y = line_y(LINE_ROOT) - 8;
            EXPECT_TRUE(cell_is(22, 10, 'D', 0, 7));
            EXPECT_TRUE(cell_is(23, 10, ':', 0, 7));
            EXPECT_TRUE(cell_is(24, 10, '\\', 0, 7));
            // The two counts must add up to the whole area of three cells, 24 by 16 pixels, so no
            // third colour may occur in it.
            EXPECT_EQ(
                count(NAME_X, y, NAME_X + 23, y + 15, 0) + count(NAME_X, y, NAME_X + 23, y + 15, 7),
                24 * 16);
            // The inverse bar ends with the name; the cell after it is plain background.
            EXPECT_TRUE(all(NAME_X + 24, y, NAME_X + 31, y + 15, 7));
            // Other lines in the text colour, a level 2 cells further right: a drive line,
            // "├─a", "│ ├─a1", "│ └─a2", "└─b".
            EXPECT_TRUE(cell_is(22, 7, 'A', 7, 2));
            // In the code page 437 set 195 is "├", 196 "─", 179 "│" and 192 "└". The last child of
            // a directory gets 192 and the ones before it 195.
            EXPECT_TRUE(cell_is(22, 11, 195, 7, 2));
            EXPECT_TRUE(cell_is(23, 11, 196, 7, 2));
            EXPECT_TRUE(cell_is(24, 11, 'a', 7, 2));
            EXPECT_TRUE(cell_is(22, 12, 179, 7, 2));
            EXPECT_TRUE(cell_is(23, 12, ' ', 7, 2));
            EXPECT_TRUE(cell_is(24, 12, 195, 7, 2));
            EXPECT_TRUE(cell_is(25, 12, 196, 7, 2));
            EXPECT_TRUE(cell_is(26, 12, 'a', 7, 2));
            EXPECT_TRUE(cell_is(27, 12, '1', 7, 2));
            EXPECT_TRUE(cell_is(22, 13, 179, 7, 2));
            EXPECT_TRUE(cell_is(24, 13, 192, 7, 2));
            EXPECT_TRUE(cell_is(25, 13, 196, 7, 2));
            EXPECT_TRUE(cell_is(22, 14, 192, 7, 2));
            EXPECT_TRUE(cell_is(23, 14, 196, 7, 2));
            EXPECT_TRUE(cell_is(24, 14, 'b', 7, 2));
            EXPECT_TRUE(cell_is(25, 14, ' ', 7, 2)) << "a line is cleared after its name";
            EXPECT_TRUE(cell_is(22, 15, ' ', 7, 2)) << "the rows past the last line are blank";
            EXPECT_STREQ(panel_view.status_line, "D:\\");
        },
        nullptr);
    const int16_t result = run_tree_window();
    // The callback is taken off again so that later runs do not call it.
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_EQ(result, KEY_ESC);
}

TEST_F(TreeWindow, TheCopyRoleHasItsOwnButton) {
    fe.set({ESC});
    run_tree_window();
    // The window's picture is still on the screen after the run, so the two roles can be compared
    // once both have ended.
    const std::vector<uint8_t> shown_destination = screen();
    start(TREE_ROLE_COPY, false);
    fe.set({ESC});
    run_tree_window();
    EXPECT_EQ(button_tables.text[3], (ButtonPos{BUTTON_X + 96, BUTTON_Y}));
    // Only the third button's label differs between the roles.
    const std::vector<uint8_t> copy = screen();
    int differ = 0, elsewhere = 0;
    for (int y = 0; y < pc::SCREEN_HEIGHT; ++y)
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x) {
            const size_t i = static_cast<size_t>(y) * pc::SCREEN_WIDTH + x;
            if (copy[i] == shown_destination[i]) continue;
            // The third button covers x 280 to 328 and y 84 to 101. The title is the same in both
            // roles, so a difference anywhere else is an error.
            const bool in_third =
                x >= BUTTON_X + 96 && x <= BUTTON_X + 144 && y >= BUTTON_Y && y <= BUTTON_Y + 17;
            (in_third ? differ : elsewhere)++;
        }
    EXPECT_GT(differ, 10);
    EXPECT_EQ(elsewhere, 0);
}

// One table entry: start() gets role and drag_tool, the events are played, the result is compared,
// and check then looks at what the window left behind.
struct Row {
    const char* name;
    TreeRole role;
    bool drag_tool;
    std::vector<Event> events;
    int16_t result;
    std::function<void()> check;
};

std::vector<Event> select(int line, std::vector<Event> then) {
    std::vector<Event> events;
    if (line < LINE_ROOT) {
        events.push_back(key(HostKey::HOME));
        for (int l = 1; l < line; ++l)
            events.push_back(RIGHT);
    } else {
        for (int l = LINE_ROOT; l < line; ++l)
            events.push_back(RIGHT);
    }
    events.insert(events.end(), then.begin(), then.end());
    return events;
}

void expect_location(const char* path) {
    // The directory is compared as DOS reports it, in capitals, while a chosen path has the tree's
    // lower case: "D:\A\A1" against "D:\a\a1".
    EXPECT_EQ(location(), path);
}

void expect_chosen(const char* path) {
    // The chosen path outlives the window, so it can be read after the run.
    EXPECT_STREQ(tree_window_state.selected_path, path);
}

TEST_F(TreeWindow, EachKeyEndsWithItsResult) {
    const Row rows[] = {
        {"d chooses the destination", TREE_ROLE_DESTINATION, false, select(LINE_A, {text('d')}),
         'd',
         [] {
             // Choosing a directory only records its path; the current directory stays where it
             // was. On a drive line, as in the next row, the drive itself changes.
             expect_chosen("D:\\a");
             expect_location("D:\\B");
         }},
        {"d on a drive line makes the drive current", TREE_ROLE_DESTINATION, false,
         select(LINE_A_DRIVE, {text('d')}), 'd',
         [] {
             expect_chosen("A:");
             expect_location("A:\\");
         }},
        {"d in the copy role does nothing",
         TREE_ROLE_COPY,
         false,
         {text('d'), ESC},
         KEY_ESC,
         [] {}},
        {"g goes to the directory", TREE_ROLE_DESTINATION, false, select(LINE_A1, {text('g')}), 'g',
         [] { expect_location("D:\\A\\A1"); }},
        {"g on a drive line", TREE_ROLE_DESTINATION, false, select(LINE_E_DRIVE, {text('g')}), 'g',
         [] { expect_location("E:\\"); }},
        {"Enter reads the tree again", TREE_ROLE_DESTINATION, false, select(LINE_A, {ENTER}),
         TREE_REREAD, [] { expect_location("D:\\B"); }},
        {"Enter on a drive line makes it current", TREE_ROLE_DESTINATION, false,
         select(LINE_E_DRIVE, {ENTER}), TREE_REREAD, [] { expect_location("E:\\"); }},
        {"E makes E: current",
         TREE_ROLE_DESTINATION,
         false,
         {text('E')},
         TREE_REREAD,
         [] { expect_location("E:\\"); }},
        {"H is no tree drive",
         TREE_ROLE_DESTINATION,
         false,
         {text('H'), ESC},
         KEY_ESC,
         [] { expect_location("D:\\B"); }},
        {"y in the destination role does nothing",
         TREE_ROLE_DESTINATION,
         false,
         {text('y'), text('c')},
         'c',
         [] {}},
        {"y copies here in the copy role", TREE_ROLE_COPY, false, select(LINE_B, {text('y')}),
         TREE_COPY_HERE,
         [] {
             expect_chosen("D:\\b");
             expect_location("D:\\B");
         }},
        {"q closes", TREE_ROLE_DESTINATION, false, {text('q')}, 'q', [] {}},
        {"Alt-F4 closes", TREE_ROLE_DESTINATION, false, {alt(HostKey::F4)}, KEY_ALT_F4, [] {}},
        {"b, Alt-B, h and Alt-H change the colours",
         TREE_ROLE_DESTINATION,
         false,
         {text('b'), alt(HostKey::B), text('h'), alt(HostKey::H), ESC},
         KEY_ESC,
         [] {
             // The four keys make two steps for each colour: the interior goes from 7 to 9 and the
             // title from 2 to 4.
             EXPECT_EQ(settings.tree_window.interior_colour, 9);
             EXPECT_EQ(settings.tree_window.title_colour, 4);
             EXPECT_EQ(pixel(300, 350), 9);
             EXPECT_EQ(pixel(X0 + 280, Y0 + 10), 4);
         }},
        {"m moves with the keys",
         TREE_ROLE_DESTINATION,
         false,
         {text('m'), RIGHT, RIGHT, key(HostKey::DOWN), ENTER},
         TREE_MOVED,
         [] {
             // Two steps right and one down from column 20 and row 5. The width is checked to show
             // that moving does not size the window.
             EXPECT_EQ(settings.tree_window.left, 22);
             EXPECT_EQ(settings.tree_window.top, 6);
             EXPECT_EQ(settings.tree_window.width, 40);
         }},
        {"m never above the menu bar", TREE_ROLE_DESTINATION, false,
         join({{text('m')}, repeat(DOWN, 3), repeat(UP, 6), {ENTER}}), TREE_MOVED,
         [] { EXPECT_EQ(settings.tree_window.top, 5); }},
        {"s sizes down to 32 x 7", TREE_ROLE_DESTINATION, false,
         join({{text('s')}, repeat(text('<'), 20), repeat(text('-'), 20), {ENTER}}), TREE_MOVED,
         [] {
             // Twenty steps down from 40 by 20 would pass both minimums, so the sizes must stop
             // there.
             EXPECT_EQ(settings.tree_window.width, TREE_MIN_WIDTH);
             EXPECT_EQ(settings.tree_window.height, TREE_MIN_HEIGHT);
         }},
        {"s sizes up to 22 rows", TREE_ROLE_DESTINATION, false,
         join({{text('s')}, repeat(text('+'), 10), repeat(text('>'), 10), {ENTER}}), TREE_MOVED,
         [] {
             // Ten steps from 20 rows would give 30 and are held at the maximum, while ten columns
             // from 40 reach 50 freely.
             EXPECT_EQ(settings.tree_window.height, TREE_MAX_HEIGHT);
             EXPECT_EQ(settings.tree_window.width, 50);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh start for each row, since the row before may have changed the drive, the place
        // or the colours.
        start(r.role, r.drag_tool);
        EXPECT_EQ(run(r.events), r.result);
        r.check();
    }
}

TEST_F(TreeWindow, ClosingGoesBackToTheDirectoryOfTheOpening) {
    for (const Event& close : {ESC, text('c'), text('q'), alt(HostKey::F4)}) {
        start(TREE_ROLE_DESTINATION, false);
        // The tree read again on E: after E was pressed; closing now leaves E: for D:\B.
        ASSERT_EQ(run({text('E')}), TREE_REREAD);
        // After TREE_REREAD the tree is read again by the caller, which the test does here by
        // hand. start() would not do, as it begins a new choice and with it a new place of the
        // opening.
        free_disk_tree();
        ASSERT_EQ(read_tree_for_window(), 1);
        run({close});
        expect_location("D:\\B");
    }
}

TEST_F(TreeWindow, MakeAddsASubdirectoryAndReadsTheTreeAgain) {
    // The prompt opens with the path of the selected directory, so End goes behind "D:\a" and the
    // typed "\new" completes it.
    fe.set(select(LINE_A, {text('a'), key(HostKey::END)}));
    fe.add_text("\\new");
    fe.add(ENTER);
    fe.add(ESC);
    fe.on_hand_over(
        [](size_t index, void*) {
            // Index 4 falls in the middle of the typed text: Right, a and End are 0 to 2 and the
            // text starts at 3, so the prompt is open.
            if (index == 4) {
                EXPECT_STREQ(shown_texts.prompt, "New sub-directory:");
            }
        },
        nullptr);
    // Making the directory does not end the run: the window reads the tree again itself and goes
    // on until Esc.
    EXPECT_EQ(run_tree_window(), KEY_ESC);
    fe.on_hand_over(nullptr, nullptr);
    EXPECT_TRUE(fs::is_directory(drive.host("d/a/new")));
    EXPECT_EQ(tree_view.total, 9) << "read again with the new directory";
    // After the new reading the selection is back on the root line, not on the directory that was
    // selected before.
    EXPECT_EQ(tree_view.selected, LINE_ROOT);

    // A name DOS cannot make: no message, the same tree again.
    start(TREE_ROLE_DESTINATION, false);
    // Emptied first, so that an empty text after the run proves that no message came up in it.
    shown_texts.last_message[0] = '\0';
    // "none" does not exist, so DOS cannot make "x" inside it, and the missing parent is not made
    // either.
    EXPECT_EQ(
        run(join(
            {select(LINE_A, {text('a'), key(HostKey::END)}), typed("\\none\\x"), {ENTER, ESC}})),
        KEY_ESC);
    EXPECT_STREQ(shown_texts.last_message, "");
    EXPECT_EQ(tree_view.total, 9);
    EXPECT_FALSE(fs::exists(drive.host("d/a/none")));

    // Esc in the prompt makes nothing.
    start(TREE_ROLE_DESTINATION, false);
    // Esc closes just the prompt; the window stays open and needs the c to end.
    EXPECT_EQ(run({text('a'), ESC, text('c')}), 'c');
    EXPECT_EQ(tree_view.total, 9);
}

TEST_F(TreeWindow, EachClickEndsWithItsResult) {
    // The corner is at 203, 102. A menu row n, counted from 0, is clicked at menu_y + 16 * n + 8,
    // the middle of its 16 pixels: Destination is row 3 at y 158, Close row 7 at y 222.
    const int menu_x = 8 * 20 + 3 + 40, menu_y = 16 * 5 + 22;  // the window menu's top-left
    // A first click on a line selects it and a second one acts on it, wherever in the line it
    // falls. Rows that only select add a d, which puts the selected path where the check can read
    // it. The track click pages down, and as the whole tree fits, that ends on the last line, b.
    const Row rows[] = {
        {"G_o", TREE_ROLE_DESTINATION, false, click(BUTTON_X + 20, BUTTON_Y + 8), 'g',
         [] { expect_location("D:\\"); }},
        {"D_est", TREE_ROLE_DESTINATION, false,
         join({click(NAME_X + 28, line_y(LINE_B)), click(BUTTON_X + 96 + 20, BUTTON_Y + 8)}), 'd',
         [] { expect_chosen("D:\\b"); }},
        {"Copy_", TREE_ROLE_COPY, false,
         join({click(NAME_X + 28, line_y(LINE_A)), click(BUTTON_X + 96 + 20, BUTTON_Y + 8)}),
         TREE_COPY_HERE, [] { expect_chosen("D:\\a"); }},
        {"Ma_ke asks for the name", TREE_ROLE_DESTINATION, false,
         join({click(BUTTON_X + 48 + 20, BUTTON_Y + 8), {ESC, ESC}}), KEY_ESC, [] {}},
        {"a line clicked is selected", TREE_ROLE_DESTINATION, false,
         join({click(NAME_X + 36, line_y(LINE_A1)), {text('d')}}), 'd',
         [] { expect_chosen("D:\\a\\a1"); }},
        {"the selected line clicked again reads the tree again", TREE_ROLE_DESTINATION, false,
         join({click(NAME_X + 28, line_y(LINE_A)), click(NAME_X + 100, line_y(LINE_A))}),
         TREE_REREAD, [] { expect_location("D:\\B"); }},
        {"with the drag tool it copies", TREE_ROLE_COPY, true,
         join({click(NAME_X + 28, line_y(LINE_B)), click(NAME_X + 28, line_y(LINE_B))}),
         TREE_COPY_HERE, [] { expect_chosen("D:\\b"); }},
        {"below the last line nothing", TREE_ROLE_DESTINATION, false,
         join({click(NAME_X + 28, line_y(12)), {text('d')}}), 'd', [] { expect_chosen("D:\\"); }},
        {"a click outside closes", TREE_ROLE_DESTINATION, false, click(600, 300), KEY_ESC,
         [] { expect_location("D:\\B"); }},
        {"the menu's Destination", TREE_ROLE_DESTINATION, false,
         join({click(X0 + 10, Y0 + 10), click(menu_x, menu_y + 16 * 3 + 8)}), 'd',
         [] { expect_chosen("D:\\"); }},
        {"the menu's Close", TREE_ROLE_DESTINATION, false,
         join({click(X0 + 10, Y0 + 10), click(menu_x, menu_y + 16 * 7 + 8)}), 'c', [] {}},
        {"the menu left without a choice", TREE_ROLE_DESTINATION, false,
         join({click(X0 + 10, Y0 + 10), click(600, 20), {text('q')}}), 'q', [] {}},
        {"the menu by its keys", TREE_ROLE_DESTINATION, false,
         join({click(X0 + 10, Y0 + 10), {text('y'), text('c')}}), 'c', [] {}},
        {"the title bar dragged moves the window",
         TREE_ROLE_DESTINATION,
         false,
         {press_at(X0 + 300, Y0 + 10), move(100, 120), up()},
         TREE_MOVED,
         [] {
             // The window's corner goes to the cell of the release point, not by the distance
             // dragged: 100 / 8 gives column 12.
             EXPECT_EQ(settings.tree_window.left, 12);
             // Row 120 / 16 = 7. In the next case y 300 would give row 18, but a window of 20 rows
             // on a screen of 30 can start no lower than row 10.
             EXPECT_EQ(settings.tree_window.top, 7);
         }},
        {"it stays on the screen",
         TREE_ROLE_DESTINATION,
         false,
         {press_at(X0 + 300, Y0 + 10), move(100, 300), up()},
         TREE_MOVED,
         [] { EXPECT_EQ(settings.tree_window.top, 10); }},
        {"the right border dragged sizes it",
         TREE_ROLE_DESTINATION,
         false,
         {press_at(X1 - 1, 250), move(X1 + 80, 250), up()},
         TREE_MOVED,
         [] {
             // The border is let go at x 559, in column 69, and columns 20 to 69 make a width of
             // 50.
             EXPECT_EQ(settings.tree_window.width, 50);
             EXPECT_EQ(settings.tree_window.left, 20);
         }},
        {"the scroll bar's down arrow", TREE_ROLE_DESTINATION, false,
         join({click(X1 - 10, 399 - 4 - 8), {text('d')}}), 'd', [] { expect_chosen("D:\\a"); }},
        {"the scroll bar's track", TREE_ROLE_DESTINATION, false,
         join({click(X1 - 10, 363 + 15), {text('d')}}), 'd', [] { expect_chosen("D:\\b"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        start(r.role, r.drag_tool);
        EXPECT_EQ(run(r.events), r.result);
        // The check runs after the window has returned and before the next start() resets what it
        // reads.
        r.check();
    }
}

TEST_F(TreeWindow, TheBackgroundCycleNeverShows0Or3) {
    struct Seen {
        std::vector<uint8_t> colours;
    } seen;
    // Sixteen presses of b, then the Esc at index 16.
    fe.set(join({repeat(text('b'), 16), {ESC}}));
    fe.on_hand_over(
        [](size_t index, void* data) {
            // An input is handed over once the one before it has taken effect, so index 1 shows
            // the colour after the first press and the Esc the one after the sixteenth. Index 0
            // still has the opening colour and is left out.
            if (index > 0) static_cast<Seen*>(data)->colours.push_back(pixel(300, 350));
        },
        &seen);
    run_tree_window();
    // seen is local to this test, so the callback holding its address must go before the test
    // ends.
    fe.on_hand_over(nullptr, nullptr);
    ASSERT_EQ(seen.colours.size(), 16u);
    // From 7 the colours run up to 15, then 0 is passed over and 1 follows. Where 3 would come
    // there is a 4, so 4 is seen twice. The round is thus 15 presses long, and the sixteenth shows
    // 8 again.
    const std::vector<uint8_t> want = {8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 4, 4, 5, 6, 7, 8};
    EXPECT_EQ(seen.colours, want);
    EXPECT_EQ(settings.tree_window.interior_colour, 8);

    // Black, as OV.INI may give it, makes the text white.
    start(TREE_ROLE_DESTINATION, false);
    // Set after start(), which puts the defaults back, and before the run, which takes its colours
    // from the settings as the window opens.
    settings.tree_window.interior_colour = 0;
    run({ESC});
    EXPECT_EQ(pixel(300, 350), 0);
    // White replaces the text colour 2 that this drive line has on the default background.
    EXPECT_TRUE(cell_is(22, 7, 'A', 0, 15));
    // The text colour goes round 0 to 15.
    for (uint8_t c = 0; c < 16; ++c)
        EXPECT_EQ(next_tree_text_colour(c), (c + 1) % 16);
}

TEST_F(TreeWindow, APlaceOffTheScreenOpensFitted) {
    // The place is off in all four values: left of the screen, above row 5, wider than 80 columns
    // and higher than 22 rows. The last two numbers are the usual colours.
    settings.tree_window = WindowPlace{-2, 0, 90, 30, 2, 7};
    run({ESC});
    // The fitted place is written back into the settings, so they are read after the run.
    const WindowPlace& p = settings.tree_window;
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 5);
    EXPECT_EQ(p.width, 80);
    EXPECT_EQ(p.height, 22);
    // Three of the 22 rows are not used for lines, which leaves 19.
    EXPECT_EQ(tree_view.visible, 19);
}

}  // namespace
