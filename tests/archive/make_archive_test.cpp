// Making an archive on the emulated PC, driven by scripted keys and clicks: the dialog's pixels
// at the cells it names, every key and click of its table, the rubber band that closes it,
// the archiver's command line for each set of options (whole however long), the hooks out
// around it, the list deleted and the name cut to its directory after it, and the wipe and
// list failures that run nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_list.h"
#include "archive/archive_message.h"
#include "archive/make_archive.h"
#include "archive_support.h"
#include "dos/hooks.h"
#include "filemgr/entry_table.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/keyboard.h"
#include "tests/ui/ui_support.h"
#include "ui/shown.h"

namespace {

using namespace ui_test;
using pc::HostKey;
namespace fs = std::filesystem;

constexpr const char* LIST = "D:\\ov-list$.tmp";

// The dialog at its first place, cells (10, 10) - (59, 21): pixels (80, 160) - (479, 351).
constexpr int X0 = 80, Y0 = 160, X1 = 479, Y1 = 351;
// Check box i at cell (40, 16 + i): its white square x 320 ... 335, y 257 + 16i ... 269 + 16i.
constexpr int BOX_X = 320, BOX_Y = 256, BOX_CENTRE_X = 327, BOX_CENTRE_Y = 263;
// STOP at cell (51, 16), GO at (51, 19); the field's clear button at pixel (448, 224).
constexpr int STOP_X = 420, STOP_Y = 265, GO_X = 420, GO_Y = 312;
constexpr int CLEAR_X = 455, CLEAR_Y = 231;
constexpr int CLOSE_BOX_X = 90, CLOSE_BOX_Y = 170;
constexpr int TITLE_X = 300, TITLE_Y = 170;
constexpr int NOWHERE_X = 200, NOWHERE_Y = 330;
constexpr int OUTSIDE_X = 40, OUTSIDE_Y = 420;
constexpr int RIGHT_EDGE_X = 478, LEFT_EDGE_X = 81, EDGE_Y = 250;
// The window menu below the close box, at (83, 182): Move on y 198 ... 213.
constexpr int MENU_MOVE_X = 100, MENU_MOVE_Y = 204;

std::vector<Event> click(int x, int y) {
    return {press_at(x, y), up()};
}

std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Event> times(const Event& e, int n, std::vector<Event> then = {}) {
    std::vector<Event> v(static_cast<size_t>(n), e);
    return v + then;
}

// What the DOS window was asked to run, with the hooks as they stood meanwhile.
struct Run {
    std::string title, command;
    bool keyboard_hooked, critical_hooked;
    bool list_there;
};
// record_run is passed as a plain function and has no object to write to, so its records live
// here. SetUp empties them before each test.
std::vector<Run> runs;
fs::path list_host;

// Takes the place of the DOS window: it notes the command and runs nothing. The hooks and the list
// are looked at in here because make_archive puts the hooks back and deletes the list before it
// returns.
void record_run(const char* title, const char* command) {
    runs.push_back(Run{title, command, dos_hooks.keyboard_hooked, dos_hooks.critical_hooked,
                       fs::exists(list_host)});
}

// Runs the dialog, or the whole archive step, on scripted events. A test registers checks with
// at() and then calls dialog() or make(), which feed the events, run each check as its event is
// handed over and verify that script and dialog ended together.
class MakeArchive : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        use_font(main_font());
        set_default_settings();
        std::memset(&entries, 0, sizeof entries);
        const char* names[] = {"a.txt", "b.txt", "c.txt", "d.txt"};
        for (int i = 0; i < 4; ++i)
            std::strcpy(entries.name[1 + i], names[i]);
        // Slot 0 keeps an empty name and counts as an icon. With first_dir equal to first_file
        // there are no directories, and the four files fill slots 1 to 4.
        entries.icon_count = entries.first_dir = entries.first_file = 1;
        entries.entry_count = 5;
        reset_archive_state();
        reset_make_archive_state();
        clear_last_archive_message();
        // Both hooks go in here so that the tests can see them taken out for the archiver and put
        // back.
        hook_keyboard();
        hook_critical_errors();
        runs.clear();
        list_host = drive.host("ov-list$.tmp");
        std::strcpy(name_, "D:\\OUT.ZIP");
    }

    // The shell's z: the list, then the dialog and the archiver on the events.
    int make(std::vector<Event> events, const char* list = LIST) {
        start(std::move(events));
        write_archive_list(list);
        const int result = make_archive(name_, list, record_run);
        finish();
        return result;
    }
    // Opens the dialog alone, with no list and no archiver. The result is 13 for Enter or GO, 27
    // for Esc, STOP or a click outside, 1107 for closing and 1050 after a move or a change of
    // size. make() gives 0 instead when nothing ran.
    int16_t dialog(std::vector<Event> events) {
        start(std::move(events));
        const int16_t result = archive_dialog(name_);
        finish();
        return result;
    }
    // Registers a check that runs as event number index, counted from 0, is handed over: the
    // events before it have taken effect, this one has not. So at(0) sees the dialog freshly
    // opened. finish() empties the list, so checks are registered anew for each run.
    void at(size_t index, std::function<void()> check) {
        hooks_.push_back(Hook{index, std::move(check), false});
    }
    // The centre pixel is 0 in a tick and 15 in a bare square. Two predicates are used so that a
    // pixel of a third colour satisfies neither.
    static bool box_ticked(int i) { return pixel(BOX_CENTRE_X, BOX_CENTRE_Y + 16 * i) == 0; }
    static bool box_clear(int i) { return pixel(BOX_CENTRE_X, BOX_CENTRE_Y + 16 * i) == 15; }

    archive_test::ArchiveDrive drive;
    char name_[SETTING_TEXT_SIZE] = {};

  private:
    void start(std::vector<Event> events) {
        fe.set(std::move(events));
        fe.on_hand_over(
            [](size_t i, void* self) {
                // The loop does not stop at the first match, so several checks may share one
                // event.
                for (Hook& h : static_cast<MakeArchive*>(self)->hooks_)
                    if (h.index == i) {
                        h.check();
                        h.ran = true;
                    }
            },
            this);
    }
    // Script and dialog must match exactly: starved means the dialog wanted more events, not
    // finished means it left some over. A check whose event never came counts as a failure, as its
    // expectations would otherwise be skipped unseen.
    void finish() {
        EXPECT_FALSE(fe.starved()) << "the dialog did not end on its events";
        EXPECT_TRUE(fe.finished()) << "the dialog ended before its last event";
        for (const Hook& h : hooks_)
            EXPECT_TRUE(h.ran) << "the check at event " << h.index << " never ran";
        hooks_.clear();
        EXPECT_FALSE(make_archive_state.dialog_open);
        EXPECT_STREQ(shown_texts.dialog, "");
    }

    struct Hook {
        size_t index;
        std::function<void()> check;
        bool ran;
    };
    std::vector<Hook> hooks_;
};

TEST_F(MakeArchive, DialogLayout) {
    at(0, [] {
        EXPECT_TRUE(make_archive_state.dialog_open);
        EXPECT_STREQ(shown_texts.dialog, "ZIP Archiving all files");
        EXPECT_TRUE(all(X0, Y0, X1, Y0, 0));
        EXPECT_TRUE(all(X0, Y1, X1, Y1, 0));
        // Title bar in colour 2, its text in 0 from x 113; the interior in 7.
        EXPECT_EQ(pixel(107, 172), 2);
        EXPECT_GT(count(113, 166, 320, 181, 0), 0);
        EXPECT_EQ(pixel(90, 340), 7);
        // The field's sunken frame from (94, 222), 45 cells wide, its clear button at the end.
        EXPECT_TRUE(all(94, 222, 96 + 360 + 9, 222, 8));
        EXPECT_EQ(pixel(100, 230), scheme_colour(COLOUR_INPUT_BACKGROUND));
        EXPECT_TRUE(all(447, 223, 464, 223, 0));
        // The label above the field and the option labels from cell (13, 16), in black on 7.
        EXPECT_GT(count(96, 206, 280, 221, 0), 0);
        for (int i = 0; i < ARCHIVE_OPTIONS; ++i) {
            // Rows are 16 pixels apart: for i = 2 the label is sought in y 288 to 303 and the
            // white square in y 289 to 301.
            EXPECT_GT(count(104, 256 + 16 * i, 311, 271 + 16 * i, 0), 0) << i;
            EXPECT_TRUE(all(BOX_X, BOX_Y + 16 * i + 1, BOX_X + 15, BOX_Y + 16 * i + 13, 15)) << i;
            EXPECT_TRUE(box_clear(i));
        }
        // STOP and GO, 40 x 32 with their outlines, at cells (51, 16) and (51, 19).
        EXPECT_TRUE(all(407, 255, 448, 255, 0));
        // Cell (51, 19) starts at pixel (408, 304) and the outline lies one pixel outside it,
        // hence y 303 and x from 407 to 408 + 40 = 448.
        EXPECT_TRUE(all(407, 303, 448, 303, 0));
    });
    EXPECT_EQ(dialog({key(HostKey::ESCAPE)}), 27);
}

TEST_F(MakeArchive, TitleFollowsTheTags) {
    entries.tag[2] = TAG_TAGGED;
    at(0, [] { EXPECT_STREQ(shown_texts.dialog, "ZIP Archiving tagged list"); });
    // make() is used and not dialog(), so that the list is written from the tags first. Esc gives
    // 0 here, where the dialog alone gives 27.
    EXPECT_EQ(make({key(HostKey::ESCAPE)}), 0);
    EXPECT_EQ(archive_state.archive_mode, ARCHIVE_TAGGED_FILES);
}

TEST_F(MakeArchive, TheFunctionKeysAndTheBoxesSwitchTheOptions) {
    // F2 to F6 switch options 0 to 4, in the order of the boxes. The script is five keys, five
    // clicks of two events each and Esc, 16 events in all.
    const Event f[] = {key(HostKey::F2), key(HostKey::F3), key(HostKey::F4), key(HostKey::F5),
                       key(HostKey::F6)};
    std::vector<Event> events(std::begin(f), std::end(f));
    for (int i = 0; i < ARCHIVE_OPTIONS; ++i)
        events = events + click(BOX_CENTRE_X, BOX_CENTRE_Y + 16 * i);
    events.push_back(key(HostKey::ESCAPE));
    for (int i = 0; i < ARCHIVE_OPTIONS; ++i) {
        // Key i is event i, so its effect shows from event i + 1: at(3) must find boxes 0 to 2
        // ticked and boxes 3 and 4 not.
        at(static_cast<size_t>(i + 1), [i] {
            for (int j = 0; j < ARCHIVE_OPTIONS; ++j)
                EXPECT_EQ(box_ticked(j), j <= i) << "after F" << i + 2 << ", box " << j;
        });
    }
    at(5, [] {
        for (int j = 0; j < ARCHIVE_OPTIONS; ++j)
            EXPECT_EQ(archive_option(j), 1);
    });
    // Each click (press and release) hands over two events.
    for (int i = 0; i < ARCHIVE_OPTIONS; ++i)
        at(static_cast<size_t>(7 + 2 * i), [i] {
            // Click i is events 5 + 2i and 6 + 2i, so 7 + 2i is the first event after it; for the
            // last click that is event 15, the Esc.
            for (int j = 0; j < ARCHIVE_OPTIONS; ++j)
                EXPECT_EQ(box_clear(j), j <= i) << "after click " << i << ", box " << j;
        });
    EXPECT_EQ(dialog(events), 27);
    for (int j = 0; j < ARCHIVE_OPTIONS; ++j)
        EXPECT_EQ(archive_option(j), 0);
}

TEST_F(MakeArchive, OptionsLastForTheRun) {
    // Esc gives up the archive but not the switched options, here 1 and 2: they stay in
    // make_archive_state until it is reset.
    EXPECT_EQ(dialog({key(HostKey::F3), key(HostKey::F4), key(HostKey::ESCAPE)}), 27);
    at(0, [] {
        EXPECT_TRUE(box_clear(0));
        EXPECT_TRUE(box_ticked(1));
        EXPECT_TRUE(box_ticked(2));
    });
    EXPECT_EQ(dialog({key(HostKey::ESCAPE)}), 27);
    reset_make_archive_state();
    EXPECT_EQ(make_archive_state.opt_recurse, 0) << "a new start of the shell";
}

struct DialogCase {
    const char* name;
    std::vector<Event> events;
    int16_t result;
    const char* archive_name;  // nullptr: unchanged
    int left, top, width;
};

// Typed text goes in at the front of the name, as X before D:\OUT.ZIP shows, and reaches name_ on
// Enter but not on Esc. A move or a change of size ends the dialog with 1050, and the new place
// counts from the next opening.
TEST_F(MakeArchive, DialogKeysAndClicks) {
    const Event enter = key(HostKey::ENTER), esc = key(HostKey::ESCAPE);
    const Event right = key(HostKey::RIGHT), left = key(HostKey::LEFT);
    // A place follows the pointer's cell of 8 x 16 pixels, not the distance dragged: the title bar
    // let go at (200, 200) gives column 25, row 12. For the right edge, 518 / 8 is column 64 and
    // the width 64 - 10 + 1 = 55; for the left, 41 / 8 is column 5, and with the right side kept
    // at 59 the width is 55 again. In alt-s nine steps left would give 41, but the width stops at
    // 45.
    const DialogCase cases[] = {
        {"enter", {enter}, 13, nullptr, 10, 10, 50},
        {"esc", {esc}, 27, nullptr, 10, 10, 50},
        {"alt-f4", {alt(HostKey::F4)}, 1107, nullptr, 10, 10, 50},
        {"typed, then enter", typed("X", {enter}), 13, "XD:\\OUT.ZIP", 10, 10, 50},
        {"typed, then esc", typed("X", {esc}), 27, nullptr, 10, 10, 50},
        {"other keys go on",
         {key(HostKey::F7), key(HostKey::UP), key(HostKey::TAB), enter},
         13,
         nullptr,
         10,
         10,
         50},
        {"f1, close", {key(HostKey::F1), text('c')}, 1107, nullptr, 10, 10, 50},
        {"f1 left", {key(HostKey::F1), esc, enter}, 13, nullptr, 10, 10, 50},
        {"f1, move", {key(HostKey::F1), text('m'), right, enter}, 1050, nullptr, 11, 10, 50},
        {"f1, size", {key(HostKey::F1), text('s'), left, enter}, 1050, nullptr, 10, 10, 49},
        {"alt-space, close", {alt(HostKey::SPACE), text('c')}, 1107, nullptr, 10, 10, 50},
        {"alt-m",
         {alt(HostKey::M), right, right, key(HostKey::DOWN), enter},
         1050,
         nullptr,
         12,
         11,
         50},
        {"alt-l", {alt(HostKey::L), right, right, right, enter}, 1050, nullptr, 10, 10, 53},
        {"alt-r", {alt(HostKey::R), left, enter}, 1050, nullptr, 10, 10, 49},
        {"alt-s", std::vector<Event>{alt(HostKey::S)} + times(left, 9, {enter}), 1050, nullptr, 10,
         10, 45},
        {"stop", click(STOP_X, STOP_Y), 27, nullptr, 10, 10, 50},
        {"go", click(GO_X, GO_Y), 13, nullptr, 10, 10, 50},
        {"close box", click(CLOSE_BOX_X, CLOSE_BOX_Y) + typed("c"), 1107, nullptr, 10, 10, 50},
        {"outside", click(OUTSIDE_X, OUTSIDE_Y), 27, nullptr, 10, 10, 50},
        {"nowhere", click(NOWHERE_X, NOWHERE_Y) + std::vector<Event>{enter}, 13, nullptr, 10, 10,
         50},
        {"clear button", click(CLEAR_X, CLEAR_Y) + typed("B:\\A", {enter}), 13, "B:\\A", 10, 10,
         50},
        {"title bar dragged",
         {press_at(TITLE_X, TITLE_Y), move(200, 200), up()},
         1050,
         nullptr,
         25,
         12,
         50},
        {"right edge dragged",
         {press_at(RIGHT_EDGE_X, EDGE_Y), move(518, EDGE_Y), up()},
         1050,
         nullptr,
         10,
         10,
         55},
        {"left edge dragged",
         {press_at(LEFT_EDGE_X, EDGE_Y), move(41, EDGE_Y), up()},
         1050,
         nullptr,
         5,
         10,
         55},
        {"menu's move by the mouse",
         click(CLOSE_BOX_X, CLOSE_BOX_Y) +
             std::vector<Event>{press_at(MENU_MOVE_X, MENU_MOVE_Y), move(160, 240), up()},
         1050, nullptr, 20, 15, 50},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Place, width and options outlast a dialog, so each case has to go back to 10, 10 and 50
        // first.
        reset_make_archive_state();
        mouse_state.mouse_input = false;  // each case opens the dialog from a key
        std::strcpy(name_, "D:\\OUT.ZIP");
        EXPECT_EQ(dialog(c.events), c.result);
        EXPECT_STREQ(name_, c.archive_name != nullptr ? c.archive_name : "D:\\OUT.ZIP");
        EXPECT_EQ(make_archive_state.archive_dialog_left, c.left);
        EXPECT_EQ(make_archive_state.archive_dialog_top, c.top);
        EXPECT_EQ(make_archive_state.archive_dialog_width, c.width);
        EXPECT_EQ(make_archive_state.archive_dialog_height, 12);
    }
}

TEST_F(MakeArchive, TheRectangleKeepsToItsLimits) {
    // At most 80 wide and on the screen: from column 10, 70 columns at most.
    EXPECT_EQ(dialog(std::vector<Event>{alt(HostKey::L)} +
                     times(key(HostKey::RIGHT), 40, {key(HostKey::ENTER)})),
              1050);
    // 50 + 40 would be 90, but from column 10 of an 80-column screen 70 is the most that fits.
    EXPECT_EQ(make_archive_state.archive_dialog_width, 70);
    // Over the panel: the top row never above row 5.
    EXPECT_EQ(dialog(std::vector<Event>{alt(HostKey::M)} +
                     times(key(HostKey::UP), 10, {key(HostKey::ENTER)})),
              1050);
    // Ten rows up from row 10 would be row 0; the move stops at 5.
    EXPECT_EQ(make_archive_state.archive_dialog_top, 5);
    EXPECT_EQ(make_archive_state.archive_dialog_height, 12);
}

TEST_F(MakeArchive, TheNextOpeningIsAtTheNewPlace) {
    EXPECT_EQ(dialog(std::vector<Event>{alt(HostKey::M)} +
                     times(key(HostKey::RIGHT), 8, {key(HostKey::ENTER)})),
              1050);
    // With the screen painted in colour 3, anything drawn at the old place would show. Eight
    // columns are 64 pixels, so the new left edge is at 18 * 8 = 144, right of x 107.
    clear_screen(3);
    at(0, [] {
        EXPECT_EQ(pixel(107 + 64, 172), 2);
        EXPECT_EQ(pixel(107, 172), 3) << "the old place is not drawn again";
        EXPECT_EQ(pixel(BOX_CENTRE_X + 64, BOX_CENTRE_Y), 15);
    });
    EXPECT_EQ(dialog({key(HostKey::ESCAPE)}), 27);
}

TEST_F(MakeArchive, TheFieldHoldsTheWidthLessSeven) {
    const std::string fifty(50, 'N');
    std::strcpy(name_, "");
    // Of the 50 letters typed, 50 - 7 = 43 stay; the others are dropped and the dialog goes on to
    // Enter.
    EXPECT_EQ(dialog(typed(fifty, {key(HostKey::ENTER)})), 13);
    EXPECT_EQ(std::string(name_), std::string(43, 'N'));
    // A width of 80 fits from column 0 alone. The field then keeps 72 of the 100 letters, one less
    // than 80 - 7, so a different limit holds here.
    make_archive_state.archive_dialog_left = 0;
    make_archive_state.archive_dialog_width = 80;
    std::strcpy(name_, "");
    EXPECT_EQ(dialog(typed(fifty + fifty, {key(HostKey::ENTER)})), 13);
    EXPECT_EQ(std::string(name_), std::string(72, 'N'));
}

struct CommandCase {
    const char* name;
    uint8_t options[ARCHIVE_OPTIONS];  // update, recurse, pathnames, span, wipe
    const char* archive_name;
    const char* command;
};

TEST_F(MakeArchive, CommandForEachSetOfOptions) {
    // The command has -u or -a first, then the floppy switch, -p and -r, which is not the order of
    // the options array. Span alone gives -&, while wipe gives -&w with or without span. The names
    // in the wipe cases are on A: or B:, as wipe is refused elsewhere.
    const CommandCase cases[] = {
        {"defaults", {0, 0, 0, 0, 0}, "D:\\OUT.ZIP", "ovzip -a D:\\OUT.ZIP @D:\\ov-list$.tmp"},
        {"update, recurse",
         {1, 1, 0, 0, 0},
         "D:\\OUT.ZIP",
         "ovzip -u -r D:\\OUT.ZIP @D:\\ov-list$.tmp"},
        {"pathnames", {0, 0, 1, 0, 0}, "D:\\OUT.ZIP", "ovzip -a -p D:\\OUT.ZIP @D:\\ov-list$.tmp"},
        {"span", {0, 0, 0, 1, 0}, "D:\\OUT.ZIP", "ovzip -a -& D:\\OUT.ZIP @D:\\ov-list$.tmp"},
        {"span and wipe on a:", {0, 0, 0, 1, 1}, "a:OUT", "ovzip -a -&w a:OUT @D:\\ov-list$.tmp"},
        {"wipe on B:",
         {1, 0, 1, 0, 1},
         "B:\\OUT.ZIP",
         "ovzip -u -&w -p B:\\OUT.ZIP @D:\\ov-list$.tmp"},
        {"everything", {1, 1, 1, 1, 1}, "A:OUT", "ovzip -u -&w -p -r A:OUT @D:\\ov-list$.tmp"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < ARCHIVE_OPTIONS; ++i)
            archive_option(i) = c.options[i];
        // make_archive cuts the name down to its directory after a run, so each case sets it anew.
        std::strcpy(name_, c.archive_name);
        runs.clear();
        EXPECT_EQ(make({key(HostKey::ENTER)}), 13);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].title, "MAKING ARCHIVE");
        EXPECT_EQ(runs[0].command, c.command);
    }
}

TEST_F(MakeArchive, AroundTheArchiverBothHooksAreOutAndTheListGoesAfter) {
    std::strcpy(name_, "D:\\ARC\\OUT.ZIP");
    EXPECT_EQ(make({key(HostKey::ENTER)}), 13);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].keyboard_hooked);
    EXPECT_FALSE(runs[0].critical_hooked);
    EXPECT_TRUE(runs[0].list_there);
    EXPECT_TRUE(dos_hooks.keyboard_hooked);
    EXPECT_TRUE(dos_hooks.critical_hooked);
    EXPECT_FALSE(fs::exists(list_host)) << "deleted through the interpreter";
    EXPECT_STREQ(name_, "D:\\ARC\\") << "the directory the archive went to";
}

TEST_F(MakeArchive, AnotherArchiverAndLongTextsAreTakenWhole) {
    // The setting is taken as it stands, with its own switch -9, and the shell's switches follow
    // it.
    std::strcpy(settings.archiver, "zip -9");
    EXPECT_EQ(make({key(HostKey::ENTER)}), 13);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].command, "zip -9 -a D:\\OUT.ZIP @D:\\ov-list$.tmp");

    // 80 characters of archiver and of name, a list path of 200; every option on the floppy.
    const std::string archiver = "ovzip" + std::string(75, 'Z');
    // Typing is limited by the field's width, but a longer name that is already there and
    // confirmed unedited must come through whole: 2 + 78 = 80 characters.
    const std::string name = "A:" + std::string(78, 'N');
    std::string list = "D:\\";
    for (int i = 0; i < 20; ++i)
        list += "DIRECTOR\\";
    list += "LISTFILE.TMP";
    // The path has 3 + 20 * 9 + 12 = 195 characters. Its directories do not exist, so no list gets
    // written, which does not keep the archiver from being called.
    ASSERT_GT(list.size(), 180u);
    std::strcpy(settings.archiver, archiver.c_str());
    std::strcpy(name_, name.c_str());
    for (int i = 0; i < ARCHIVE_OPTIONS; ++i)
        archive_option(i) = 1;
    runs.clear();
    EXPECT_EQ(make({key(HostKey::ENTER)}, list.c_str()), 13);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].command, archiver + " -u -&w -p -r " + name + " @" + list);
    // With no backslash in the name, the cut falls after the colon.
    EXPECT_STREQ(name_, "A:");
}

TEST_F(MakeArchive, WipeOffTheFloppiesRunsNothing) {
    // A floppy name needs the letter A or B with a colon straight after it. AB.ZIP has the letter
    // but no colon, and a\OUT.ZIP lies in a directory named a.
    for (const char* name : {"C:\\OUT.ZIP", "OUT.ZIP", "AB.ZIP", "a\\OUT.ZIP"}) {
        SCOPED_TRACE(name);
        make_archive_state.opt_wipe = 1;
        std::strcpy(name_, name);
        clear_last_archive_message();
        runs.clear();
        EXPECT_EQ(make({key(HostKey::ENTER)}), 0);
        EXPECT_TRUE(runs.empty());
        EXPECT_STREQ(last_archive_message.text, "For WIPE option, set A or B floppy!");
        EXPECT_EQ(last_archive_message.colour, 4);
        EXPECT_TRUE(fs::exists(list_host)) << "the list stays until the next archive";
        EXPECT_STREQ(name_, name);
    }
}

TEST_F(MakeArchive, CancelledOrMovedRunsNothingAndKeepsTheList) {
    // Cancel, close and move: the dialog has its own code for each, but make_archive gives 0 for
    // all three.
    for (const std::vector<Event>& events :
         {std::vector<Event>{key(HostKey::ESCAPE)}, std::vector<Event>{key(HostKey::F1), text('c')},
          std::vector<Event>{alt(HostKey::M), key(HostKey::ENTER)}}) {
        runs.clear();
        EXPECT_EQ(make(events), 0);
        EXPECT_TRUE(runs.empty());
        EXPECT_TRUE(fs::exists(list_host));
        EXPECT_STREQ(name_, "D:\\OUT.ZIP");
    }
}

TEST_F(MakeArchive, AListThatCannotBeMade) {
    entries.tag[2] = TAG_TAGGED;
    // Nothing of an old list stands there: the dialog comes and the archiver is told of a list
    // that is not there, which it reports itself.
    at(0, [] {
        EXPECT_STREQ(last_archive_message.text, "Enable to make D:\\NOWHERE\\ov-list$.tmp");
        EXPECT_EQ(last_archive_message.colour, 7);
        EXPECT_STREQ(shown_texts.dialog, "ZIP Archiving tagged list");
    });
    EXPECT_EQ(make({key(HostKey::ENTER)}, "D:\\NOWHERE\\ov-list$.tmp"), 13);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].command, "ovzip -a D:\\OUT.ZIP @D:\\NOWHERE\\ov-list$.tmp");

    // An old list that can neither go nor be replaced would hand the archiver other files.
    drive.write("ov-list$.tmp", "OLD.TXT\r\n");
    fs::permissions(list_host, fs::perms::owner_write, fs::perm_options::remove);
    // The run above cut the name to its root directory, so it is set again.
    std::strcpy(name_, "D:\\OUT.ZIP");
    clear_last_archive_message();
    runs.clear();
    at(0, [] { EXPECT_STREQ(last_archive_message.text, "Enable to make D:\\ov-list$.tmp"); });
    EXPECT_EQ(make({key(HostKey::ENTER)}), 0);
    EXPECT_TRUE(runs.empty());
    EXPECT_STREQ(name_, "D:\\OUT.ZIP");
    EXPECT_EQ(drive.read("ov-list$.tmp"), "OLD.TXT\r\n");
    // Given back so that the file does not stay read-only once the test is over.
    fs::permissions(list_host, fs::perms::owner_write, fs::perm_options::add);
}

// U and Alt-U on the emulated PC: the kind check, the "Destination:" prompt, the destination
// check that leaves drive-letter paths to the unarchiver, and the command in its window.
class Unpack : public MakeArchive {
  protected:
    // start() and finish() are private to MakeArchive, so the events are set and verified here.
    // Checks registered with at() are not confirmed by this helper.
    int unpack(const char* archive, uint8_t kind, std::vector<Event> events) {
        fe.set(std::move(events));
        const int result = unpack_archive(archive, kind, destination_, record_run);
        EXPECT_FALSE(fe.starved()) << "the unpacking did not end on its events";
        EXPECT_TRUE(fe.finished()) << "the unpacking ended before its last event";
        return result;
    }
    // Both the prompt's starting text and its answer, kept between calls within a test.
    char destination_[SETTING_TEXT_SIZE] = {};
};

TEST_F(Unpack, OnlyTheZipKindIsUnpacked) {
    for (uint8_t kind : {KIND_OTHER, KIND_LZH, KIND_EXE, KIND_DIRECTORY}) {
        SCOPED_TRACE(static_cast<int>(kind));
        clear_last_archive_message();
        // On an empty script a prompt would starve, so this also shows that the kind is checked
        // before anything is asked.
        EXPECT_EQ(unpack("NOTES.TXT", kind, {}), 0);
        EXPECT_STREQ(last_archive_message.text, "Not a ZIP archive name");
        EXPECT_EQ(last_archive_message.colour, 7);
        EXPECT_TRUE(runs.empty());
    }
}

TEST_F(Unpack, TheCommandInItsWindowWithOnlyTheKeyboardHookOut) {
    // The archive name is put in capitals, docs.zip becoming DOCS.ZIP, and the destination loses
    // its last backslash in the command as well as in destination_.
    EXPECT_EQ(unpack("docs.zip", KIND_ZIP, typed("D:\\OUT\\", {key(HostKey::ENTER)})), 13);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].title, "UNZIP ARCHIVE");
    EXPECT_EQ(runs[0].command, "ovunzip -d DOCS.ZIP D:\\OUT");
    EXPECT_FALSE(runs[0].keyboard_hooked);
    // Unlike make_archive, this leaves the critical error hook in while the command runs.
    EXPECT_TRUE(runs[0].critical_hooked);
    EXPECT_TRUE(dos_hooks.keyboard_hooked);
    EXPECT_STREQ(destination_, "D:\\OUT") << "the trailing backslash dropped";
    EXPECT_FALSE(fs::exists(drive.host("OUT"))) << "made by the unarchiver, not the shell";
}

TEST_F(Unpack, AnEmptyOrCancelledAnswerRunsNothing) {
    // First an empty field confirmed with Enter, then a filled one given up with Esc: either is
    // enough to stop.
    EXPECT_EQ(unpack("DOCS.ZIP", KIND_ZIP, {key(HostKey::ENTER)}), 0);
    std::strcpy(destination_, "D:\\OUT");
    EXPECT_EQ(unpack("DOCS.ZIP", KIND_ZIP, {key(HostKey::ESCAPE)}), 0);
    EXPECT_TRUE(runs.empty());
}

TEST_F(Unpack, AMissingRelativeDestinationIsAskedFor) {
    // No: nothing made, nothing run.
    EXPECT_EQ(unpack("DOCS.ZIP", KIND_ZIP, typed("NEW", {key(HostKey::ENTER), text('n')})), 0);
    EXPECT_STREQ(shown_texts.last_message, "NEW no found, create (y/n)?");
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(fs::exists(drive.host("NEW")));
    // Yes: made, then unpacked into it.
    destination_[0] = '\0';
    // A slash at the end is dropped just as a backslash is: NEW/ is made and passed on as NEW.
    EXPECT_EQ(unpack("DOCS.ZIP", KIND_ZIP, typed("NEW/", {key(HostKey::ENTER), text('y')})), 13);
    EXPECT_TRUE(fs::is_directory(drive.host("NEW")));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].command, "ovunzip -d DOCS.ZIP NEW");
    // There already: no question.
    runs.clear();
    // destination_ still holds NEW from the call before, so Enter confirms it; a question about
    // creating it would starve the script.
    EXPECT_EQ(unpack("DOCS.ZIP", KIND_ZIP, {key(HostKey::ENTER)}), 13);
    ASSERT_EQ(runs.size(), 1u);
}

TEST_F(Unpack, LongTextsAreTakenWhole) {
    // Each of the three texts has 80 characters: 10 + 70, 76 + 4 and 3 + 77. With two spaces
    // between them the command comes to 242.
    const std::string unarchiver = "ovunzip -d" + std::string(70, 'U');
    const std::string archive = std::string(76, 'A') + ".ZIP";
    const std::string destination = "D:\\" + std::string(77, 'D');
    std::strcpy(settings.unarchiver, unarchiver.c_str());
    char command[UNARCHIVE_COMMAND_SIZE];
    ASSERT_TRUE(build_unarchive_command(command, sizeof command, settings.unarchiver,
                                        archive.c_str(), destination.c_str()));
    EXPECT_EQ(std::string(command), unarchiver + " " + archive + " " + destination);
    EXPECT_EQ(std::strlen(command), 242u);
    // A size of 242 leaves no room for the closing zero byte; 243 is the least that works. On
    // failure the buffer holds an empty text, as a cut command would name a different destination.
    EXPECT_FALSE(build_unarchive_command(command, 242, settings.unarchiver, archive.c_str(),
                                         destination.c_str()));
    EXPECT_STREQ(command, "") << "nothing cut";
}

}  // namespace
