/*
 * Moves the selection by changing current_entry and top_index in the shared entry table, and picks
 * how much the main loop must redraw. cursor_key offers a code first to the paging keys, which
 * both views share, then to the arrow handler of the view in use. Nothing here updates first_shown
 * or last_shown: the handlers read them as the panel left them, so the level returned must be
 * carried out before the next key relies on them.
 */
#include "shell/cursor_keys.h"

#include <algorithm>

#include "filemgr/directory_model.h"
#include "ui/keys.h"

namespace {

bool text_view() {
    return directory_model.indicators.text_view != 0;
}

// int16_t arithmetic is done in int; this narrows the result back without a range check.
int16_t to16(int v) {
    return static_cast<int16_t>(v);
}

// Where the loop goes on after an arrow key: the page is drawn again when it moved.
Level after_arrow(int old_top) {
    // If the page stayed, only the cursor moved and the loop goes straight back to input.
    return entries.top_index != old_top ? LEVEL_REPAINT : LEVEL_INPUT;
}

bool icon_view_arrow(int16_t code, Level& next) {
    EntryTable& e = entries;
    const int old_top = e.top_index;
    const int page = page_size();
    switch (code) {
        case KEY_UP:
            // Up and Down move by a whole row, and the page follows by one row when the cursor
            // leaves it.
            if (e.current_entry >= ICON_VIEW_COLUMNS) {
                e.current_entry = to16(e.current_entry - ICON_VIEW_COLUMNS);
                if (e.current_entry < e.top_index)
                    e.top_index = to16(e.top_index - ICON_VIEW_COLUMNS);
            } else if (e.current_entry != 0) {
                // In the first row there is no row above, so the cursor goes to the first entry
                // instead.
                e.top_index = e.current_entry = e.first_shown;
            }
            break;
        case KEY_DOWN:
            if (e.current_entry < e.entry_count - ICON_VIEW_COLUMNS) {
                e.current_entry = to16(e.current_entry + ICON_VIEW_COLUMNS);
                if (e.current_entry > e.top_index + page - 1)
                    e.top_index = to16(e.top_index + ICON_VIEW_COLUMNS);
            } else if (e.current_entry < e.entry_count) {
                // No full row is left below: the cursor goes to the last entry. The max keeps the
                // page from starting before first_shown when there are fewer entries than one row.
                e.top_index = to16(std::max<int>(e.first_shown, e.entry_count - ICON_VIEW_COLUMNS));
                e.current_entry = to16(e.entry_count - 1);
            }
            break;
        case KEY_LEFT:
            // The step may put the cursor just before the page; the test below then either takes
            // it back or moves the page along by one entry.
            e.current_entry = to16(e.current_entry - 1);
            if (e.current_entry < e.top_index) {
                if (e.top_index == e.first_shown)
                    e.current_entry = e.top_index;
                else
                    e.top_index = to16(std::max<int>(e.first_shown, e.top_index - 1));
            }
            break;
        case KEY_RIGHT:
            if (e.current_entry < e.last_shown)
                e.current_entry = to16(e.current_entry + 1);
            else
                e.top_index = to16(e.top_index + 1);
            break;
        default:
            return false;
    }
    next = after_arrow(old_top);
    return true;
}

bool text_view_arrow(int16_t code, Level& next) {
    EntryTable& e = entries;
    const int old_top = e.top_index;
    const int page = page_size();
    switch (code) {
        case KEY_UP:
            if (e.current_entry > e.first_shown) {
                e.current_entry = to16(e.current_entry - 1);
                if (e.current_entry < e.top_index && e.top_index > e.first_shown)
                    e.top_index = to16(e.top_index - 1);
            }
            break;
        case KEY_DOWN:
            if (e.current_entry < e.entry_count) {
                e.current_entry = to16(e.current_entry + 1);
                // With a page of 20 starting at 0, stepping from 19 to 20 passes the last place,
                // 19, and the page starts at 1.
                if (e.current_entry > e.top_index + page - 1) e.top_index = to16(e.top_index + 1);
            }
            break;
        case KEY_LEFT:
            if (e.current_entry == 0) break;
            // The entries run down in columns of TEXT_VIEW_ROWS. From the first column the page
            // goes back a column and the cursor keeps its row; from any other column only the
            // cursor moves. If the rows were 10, top 30 and cursor 34 would become 20 and 24.
            if (e.current_entry - e.top_index < TEXT_VIEW_ROWS) {
                if (e.top_index > TEXT_VIEW_ROWS) {
                    e.top_index = to16(e.top_index - TEXT_VIEW_ROWS);
                    e.current_entry = to16(e.current_entry - TEXT_VIEW_ROWS);
                } else if (e.top_index != 0) {
                    // A column or less remains before the page, so both go to the first entry.
                    e.top_index = e.current_entry = e.first_shown;
                }
            } else {
                e.current_entry = to16(e.current_entry - TEXT_VIEW_ROWS);
            }
            break;
        case KEY_RIGHT:
            if (e.current_entry < e.entry_count) {
                e.current_entry =
                    to16(std::min<int>(e.current_entry + TEXT_VIEW_ROWS, e.entry_count));
                if (e.current_entry > e.top_index + page - 1)
                    e.top_index = to16(e.top_index + TEXT_VIEW_ROWS);
            }
            break;
        // The scroll bar has already moved top_index, so comparing it with old_top would show no
        // change; the repaint is asked for directly.
        case CODE_SCROLLED:
            next = LEVEL_REPAINT;
            return true;
        default:
            return false;
    }
    next = after_arrow(old_top);
    return true;
}

// Home, End, PgUp and PgDn work alike in both views, by the page size.
bool paging_key(int16_t code, Level& next) {
    EntryTable& e = entries;
    const int page = page_size();
    Level level = LEVEL_INPUT;
    switch (code) {
        case KEY_HOME:
            e.current_entry = e.first_shown;
            // The panel is redrawn only if the page was not already the first.
            if (e.top_index > e.first_shown) {
                e.top_index = e.first_shown;
                level = LEVEL_PANEL;
            }
            next = level;
            return true;
        case KEY_END:
            e.current_entry = to16(e.entry_count - 1);
            e.top_index = to16(e.entry_count - page);
            level = LEVEL_PANEL;
            next = level;
            return true;
        case KEY_PGUP:
            // The first press goes to the top of the page, the next one turns it. With a page of
            // 20, top 40 and cursor 45, the cursor goes to 40, then page and cursor go to 20.
            if (e.current_entry > e.top_index) {
                e.current_entry = e.top_index;
            } else if (e.top_index > e.first_shown) {
                e.top_index = to16(std::max<int>(e.first_shown, e.top_index - page));
                e.current_entry = e.top_index;
                level = LEVEL_PANEL;
            }
            next = level;
            return true;
        case KEY_PGDN:
            if (e.current_entry < e.last_shown) {
                e.current_entry = e.last_shown;
            } else {
                // The last page is kept full: with 50 entries, a page of 20 and top 20, the top
                // becomes 30 rather than 40 and the cursor 49.
                e.top_index = to16(std::min<int>(e.top_index + page, e.entry_count - page));
                e.current_entry = to16(std::min<int>(e.top_index + page - 1, e.entry_count - 1));
                level = LEVEL_PANEL;
            }
            next = level;
            return true;
        default:
            return false;
    }
}

}  // namespace

void clamp_current_entry() {
    EntryTable& e = entries;
    // The lower bound is applied last, so on an empty panel, where last_shown is below top_index,
    // the cursor ends at top_index.
    if (e.current_entry > e.last_shown) e.current_entry = e.last_shown;
    if (e.current_entry < e.top_index) e.current_entry = e.top_index;
}

bool panel_empty() {
    // A single entry shown makes the two equal, so only a strictly smaller last_shown means empty.
    return entries.last_shown < entries.top_index;
}

bool cursor_key(int16_t code, Level& next) {
    // Each handler sets next only when it takes the code, so next keeps its value when the result
    // is false.
    if (paging_key(code, next)) return true;
    return text_view() ? text_view_arrow(code, next) : icon_view_arrow(code, next);
}
