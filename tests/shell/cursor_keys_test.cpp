// The cursor keys of the two panel views at the edges of the table: the first and last
// entries, the page's first and last rows and columns, and the page bounds after a move.
#include "shell/cursor_keys.h"

#include <gtest/gtest.h>

#include <cstring>

#include "filemgr/directory_model.h"
#include "ui/keys.h"

namespace {

// The two text views differ only in the long_lines indicator, which cuts the page from five
// columns to one. The values print as 0, 1 and 2 in failure messages.
enum View { ICONS, TEXT, TEXT_EXT };

// One key press from a given page and cursor. The name becomes the suffix of the generated test
// name, so it must be unique and hold only characters that googletest accepts there.
struct KeyCase {
    const char* name;
    View view;
    // entry_count is one past the last index, because slot 0 is counted too: with 50 the last
    // entry is 49.
    int first_shown, entry_count, top, current;
    int16_t code;
    // These are the values cursor_key itself leaves, before any bounds or clamp are applied, so
    // they may lie outside the table. TextRightStopsAtTheEnd expects 150 where the last entry is
    // 149, and DownInLastRowGoesToLast expects a top of 44 where the bounds allow 14.
    int want_top, want_current;
    Level want_level;
};

// Rebuilds the global model and entry table that cursor_key works on, so no case inherits the page
// or cursor of the one before.
void set_up(View view, int first_shown, int entry_count, int top, int current) {
    reset_directory_model();
    std::memset(&entries, 0, sizeof entries);
    directory_model.indicators.text_view = view == ICONS ? 0 : 1;
    directory_model.indicators.long_lines = view == TEXT_EXT ? 1 : 0;
    entries.icon_count = 1;
    entries.first_shown = static_cast<int16_t>(first_shown);
    entries.entry_count = static_cast<int16_t>(entry_count);
    // The index is signed, so a top of -5 stays negative here and is left for the bounds to pull
    // up.
    entries.top_index = static_cast<int16_t>(top);
    // Needs the view, first_shown, entry_count and top in place. It may move top_index, and it
    // fills in last_shown.
    apply_page_bounds();
    // Set after the bounds, so the cursor is exactly the one the case asks for, even when it lies
    // off the page.
    entries.current_entry = static_cast<int16_t>(current);
}

class CursorKey : public testing::TestWithParam<KeyCase> {};

TEST_P(CursorKey, MovesCursorAndPageAndNamesTheLevel) {
    const KeyCase& c = GetParam();
    set_up(c.view, c.first_shown, c.entry_count, c.top, c.current);
    // A top that the bounds had moved would start the key from another page than the one written
    // in the case. With 50 icons, for example, a top of 40 becomes 14.
    ASSERT_EQ(entries.top_index, c.top) << "the case's page lies outside the page bounds";
    // No case expects LEVEL_RESTART, so a key that is accepted without setting the level fails the
    // last check.
    Level level = LEVEL_RESTART;
    ASSERT_TRUE(cursor_key(c.code, level));
    EXPECT_EQ(entries.top_index, c.want_top);
    EXPECT_EQ(entries.current_entry, c.want_current);
    EXPECT_EQ(level, c.want_level);
}

// 49 entries (1-48 and the slot 0 of the icon bar) in the icon view; 150 in the text views.
INSTANTIATE_TEST_SUITE_P(
    Table, CursorKey,
    testing::Values(
        // Icon view: six a row, 36 a page.
        KeyCase{"UpInFirstRowGoesToFirst", ICONS, 1, 50, 1, 3, KEY_UP, 1, 1, LEVEL_INPUT},
        KeyCase{"UpInsidePage", ICONS, 1, 50, 1, 10, KEY_UP, 1, 4, LEVEL_INPUT},
        KeyCase{"UpOffThePageScrollsARow", ICONS, 1, 50, 7, 8, KEY_UP, 1, 2, LEVEL_REPAINT},
        KeyCase{"UpOnSlotZeroDoesNothing", ICONS, 0, 50, 0, 0, KEY_UP, 0, 0, LEVEL_INPUT},
        KeyCase{"DownOffThePageScrollsARow", ICONS, 1, 50, 7, 40, KEY_DOWN, 13, 46, LEVEL_REPAINT},
        KeyCase{"DownInLastRowGoesToLast", ICONS, 1, 50, 13, 45, KEY_DOWN, 44, 49, LEVEL_REPAINT},
        KeyCase{"DownInsidePage", ICONS, 1, 50, 1, 3, KEY_DOWN, 1, 9, LEVEL_INPUT},
        KeyCase{"LeftOnFirstStays", ICONS, 1, 50, 1, 1, KEY_LEFT, 1, 1, LEVEL_INPUT},
        KeyCase{"LeftOffThePageScrollsOne", ICONS, 1, 50, 7, 7, KEY_LEFT, 6, 6, LEVEL_REPAINT},
        KeyCase{"LeftInsidePage", ICONS, 1, 50, 1, 5, KEY_LEFT, 1, 4, LEVEL_INPUT},
        KeyCase{"RightOnLastShownScrollsOne", ICONS, 1, 50, 1, 36, KEY_RIGHT, 2, 36, LEVEL_REPAINT},
        KeyCase{"RightInsidePage", ICONS, 1, 50, 1, 5, KEY_RIGHT, 1, 6, LEVEL_INPUT},
        KeyCase{"HomeOnFirstPage", ICONS, 1, 50, 1, 10, KEY_HOME, 1, 1, LEVEL_INPUT},
        KeyCase{"HomeFromLaterPage", ICONS, 1, 50, 14, 20, KEY_HOME, 1, 1, LEVEL_PANEL},
        KeyCase{"End", ICONS, 1, 50, 1, 10, KEY_END, 14, 49, LEVEL_PANEL},
        KeyCase{"PgUpToPageTop", ICONS, 1, 50, 7, 20, KEY_PGUP, 7, 7, LEVEL_INPUT},
        KeyCase{"PgUpOnPageTopPagesBack", ICONS, 1, 50, 14, 14, KEY_PGUP, 1, 1, LEVEL_PANEL},
        KeyCase{"PgUpOnFirstDoesNothing", ICONS, 1, 50, 1, 1, KEY_PGUP, 1, 1, LEVEL_INPUT},
        KeyCase{"PgDnToLastShown", ICONS, 1, 50, 1, 5, KEY_PGDN, 1, 36, LEVEL_INPUT},
        KeyCase{"PgDnOnLastShownPagesOn", ICONS, 1, 50, 1, 36, KEY_PGDN, 14, 49, LEVEL_PANEL},
        // Text view with five columns of 21: 105 a page.
        KeyCase{"TextUpOnFirstDoesNothing", TEXT, 1, 150, 1, 1, KEY_UP, 1, 1, LEVEL_INPUT},
        KeyCase{"TextUpOffThePageScrollsOne", TEXT, 1, 150, 22, 22, KEY_UP, 21, 21, LEVEL_REPAINT},
        KeyCase{"TextDownOffThePageScrollsOne", TEXT, 1, 150, 1, 105, KEY_DOWN, 2, 106,
                LEVEL_REPAINT},
        KeyCase{"TextDownOnLastStaysOnPage", TEXT, 1, 150, 46, 149, KEY_DOWN, 46, 150, LEVEL_INPUT},
        KeyCase{"TextLeftInFirstColumnNearTop", TEXT, 1, 150, 1, 5, KEY_LEFT, 1, 1, LEVEL_INPUT},
        KeyCase{"TextLeftInFirstColumnPagesAColumn", TEXT, 1, 150, 25, 30, KEY_LEFT, 4, 9,
                LEVEL_REPAINT},
        KeyCase{"TextLeftInSecondColumn", TEXT, 1, 150, 1, 40, KEY_LEFT, 1, 19, LEVEL_INPUT},
        KeyCase{"TextLeftOnSlotZeroDoesNothing", TEXT, 0, 150, 0, 0, KEY_LEFT, 0, 0, LEVEL_INPUT},
        KeyCase{"TextRightOffThePageScrollsAColumn", TEXT, 1, 150, 1, 90, KEY_RIGHT, 22, 111,
                LEVEL_REPAINT},
        KeyCase{"TextRightStopsAtTheEnd", TEXT, 1, 150, 46, 140, KEY_RIGHT, 46, 150, LEVEL_INPUT},
        KeyCase{"TextEnd", TEXT, 1, 150, 1, 1, KEY_END, 45, 149, LEVEL_PANEL},
        KeyCase{"TextPgDnOnLastShownPagesOn", TEXT, 1, 150, 1, 105, KEY_PGDN, 45, 149, LEVEL_PANEL},
        KeyCase{"TextScrollBarMovedThePage", TEXT, 1, 150, 1, 10, CODE_SCROLLED, 1, 10,
                LEVEL_REPAINT},
        // Text view with long lines: one column of 21.
        KeyCase{"ExtDownOffThePageScrollsOne", TEXT_EXT, 1, 150, 1, 21, KEY_DOWN, 2, 22,
                LEVEL_REPAINT},
        KeyCase{"ExtPgDnOnLastShownPagesOn", TEXT_EXT, 1, 150, 1, 21, KEY_PGDN, 22, 42,
                LEVEL_PANEL},
        KeyCase{"ExtPgUpOnPageTopPagesBack", TEXT_EXT, 1, 150, 30, 30, KEY_PGUP, 9, 9, LEVEL_PANEL},
        KeyCase{"ExtEnd", TEXT_EXT, 1, 150, 1, 1, KEY_END, 129, 149, LEVEL_PANEL}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A refused code must leave the level, the cursor and the page as they were, so that the caller
// can still handle it.
TEST(CursorKey, OtherCodesAreNotCursorKeys) {
    for (View view : {ICONS, TEXT}) {
        set_up(view, 1, 50, 1, 5);
        // The list needs a single element type, so the character and the zero are written as
        // int16_t.
        for (int16_t code : {int16_t{'a'}, KEY_ENTER, KEY_TAB, KEY_INS, KEY_DEL, int16_t{0}}) {
            Level level = LEVEL_RESTART;
            EXPECT_FALSE(cursor_key(code, level)) << code;
            EXPECT_EQ(level, LEVEL_RESTART);
            EXPECT_EQ(entries.current_entry, 5);
            EXPECT_EQ(entries.top_index, 1);
        }
    }
    // The loop ends in the text view, so the icon view is set up again.
    set_up(ICONS, 1, 50, 1, 5);
    Level level = LEVEL_RESTART;
    EXPECT_FALSE(cursor_key(CODE_SCROLLED, level)) << "the scroll bar is the text view's";
}

// Whatever a key asks for, the next drawing of the page and the clamp before Input bring the
// cursor back onto a shown entry, and never onto slot 0 while the icon bar's slots are shown.
TEST(CursorKey, TargetsBeyondEitherEndLandOnTheFirstOrLastEntry) {
    // A key pressed repeatedly from start, and the entry on which the cursor must settle.
    struct Walk {
        View view;
        int16_t code;
        int start;
        int want;
    };
    const Walk walks[] = {
        {ICONS, KEY_UP, 6, 1},        {ICONS, KEY_LEFT, 1, 1},     {ICONS, KEY_DOWN, 49, 49},
        {ICONS, KEY_RIGHT, 49, 49},   {ICONS, KEY_END, 1, 49},     {TEXT, KEY_DOWN, 49, 49},
        {TEXT, KEY_RIGHT, 40, 49},    {TEXT, KEY_UP, 1, 1},        {TEXT, KEY_LEFT, 10, 1},
        {TEXT_EXT, KEY_PGDN, 49, 49}, {TEXT_EXT, KEY_HOME, 30, 1},
    };
    for (const Walk& w : walks) {
        set_up(w.view, 1, 50, 1, w.start);
        // Chooses a page that holds the start. In the icon view 49 is not below the page size of
        // 36, so the top becomes 49 and the bounds pull it back to 14. page_size() depends on the
        // view, so set_up has to run first.
        entries.top_index = static_cast<int16_t>(w.start < page_size() ? 1 : w.start);
        apply_page_bounds();
        clamp_current_entry();
        Level level = LEVEL_RESTART;
        // Repeating the key shows that the cursor stays at the end once it is there: KEY_RIGHT
        // from 40 in the text view must still give 49 after the third round.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(cursor_key(w.code, level));
            // Done before the clamp so that last_shown belongs to the new top when the cursor is
            // held to the page.
            apply_page_bounds();
            clamp_current_entry();
        }
        EXPECT_EQ(entries.current_entry, w.want) << "view " << w.view << " code " << w.code;
        // Together these three checks keep 1 <= top <= cursor <= last_shown.
        EXPECT_GE(entries.top_index, 1);
        EXPECT_LE(entries.top_index, entries.current_entry);
        EXPECT_LE(entries.current_entry, entries.last_shown);
    }
}

// With the App indicator off the panel begins at the first drive: Home goes there.
TEST(CursorKey, HomeGoesToTheFirstShownEntry) {
    // Entries 1 to 3 lie before the first shown one, so a Home that went to a fixed 1 would fail
    // here.
    set_up(ICONS, 4, 50, 4, 20);
    Level level = LEVEL_RESTART;
    ASSERT_TRUE(cursor_key(KEY_HOME, level));
    EXPECT_EQ(entries.current_entry, 4);
}

TEST(PageBounds, KeepTheLastFullPageAndEndAtTheLastEntry) {
    struct Bound {
        View view;
        int first_shown, entry_count, top;
        int want_top, want_last;
    };
    // The icon view's last top is 50 - 36 = 14, while the text views stop one later, at 150 - 105
    // + 1 = 46 and 150 - 21 + 1 = 130. A table shorter than a page goes back to first_shown. In
    // the empty table of the last case, last_shown is 3, one below the top.
    const Bound bounds[] = {
        {ICONS, 1, 50, 40, 14, 49},   {ICONS, 1, 50, -5, 1, 36},         {ICONS, 1, 10, 5, 1, 9},
        {TEXT, 1, 150, 100, 46, 149}, {TEXT_EXT, 1, 150, 200, 130, 149}, {TEXT, 1, 20, 3, 1, 19},
        {ICONS, 4, 4, 4, 4, 3},
    };
    for (const Bound& b : bounds) {
        set_up(b.view, b.first_shown, b.entry_count, b.top, 0);
        EXPECT_EQ(entries.top_index, b.want_top) << b.view << " " << b.top;
        EXPECT_EQ(entries.last_shown, b.want_last) << b.view << " " << b.top;
    }
    // The panel is empty when first_shown equals entry_count; with 1 and 2 a single entry remains.
    set_up(ICONS, 4, 4, 4, 4);
    EXPECT_TRUE(panel_empty());
    set_up(ICONS, 1, 2, 1, 1);
    EXPECT_FALSE(panel_empty());
}

}  // namespace
