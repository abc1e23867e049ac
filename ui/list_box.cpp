/*
 * Shows a column of fixed-size text slots in the current window and lets the user pick one by key,
 * click or scroll bar. list_box loops: show paints the page and the highlight, click_key turns a
 * click into a key or handles it itself, ends decides whether the key finishes the list, and
 * otherwise apply_key carries it out. Keys may leave list_first or sel out of range; show pulls
 * them back before it draws the page. The stride and the delete flag in list_state are set
 * beforehand and hold for one call.
 */
#include "ui/list_box.h"

#include <algorithm>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "gfx/text.h"
#include "ui/keys.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

ListState list_state;

namespace {

// One leading space, up to 80 characters and the terminator.
constexpr int TEXT_BUFFER = 82;
constexpr uint8_t LIST_TRACK_COLOUR = 8;
constexpr int ITEMS_TOP = 10;        // the first row's top below the window's top
constexpr int16_t NO_KEY = 0;        // a click that only moved the highlight, or did nothing
constexpr int SCROLL_BAR_ZONE = 16;  // pixels left of the list's right edge

struct ListBox {
    char* items;
    int count, rows;
    Rect area;                // the list rectangle, frame included
    int sel = 0;              // the highlighted item
    bool redraw_page = true;  // the next showing draws every visible item
};

char* item_text(const ListBox& l, int i) {
    return l.items + static_cast<size_t>(i) * list_state.list_item_stride;
}

// The top of the row that shows item i.
int item_y(int i) {
    return 16 * window_state.win_top + 16 * (i - list_state.list_first) + ITEMS_TOP;
}

// Drawing.

void draw_item(const ListBox& l, int i, bool highlighted) {
    // Items off the page are skipped. This also covers an empty list, where list_last is -1.
    if (i < list_state.list_first || i > list_state.list_last) return;
    char line[TEXT_BUFFER];
    const int width = std::clamp(list_state.list_text_width, 0, TEXT_BUFFER - 2);
    const char* text = item_text(l, i);
    line[0] = ' ';
    int n = 0;
    // Stops at the width, the slot size or a zero byte, so a slot without a terminator is not read
    // past its end. The blanks that follow make the highlight bar equally wide for every item.
    for (; n < width && n < list_state.list_item_stride && text[n] != 0; ++n)
        line[1 + n] = text[n];
    for (; n < width; ++n)
        line[1 + n] = ' ';
    line[1 + n] = 0;
    hide_pointer();
    text_state.text_bg = highlighted ? 0 : 15;
    text_state.text_fg = highlighted ? 15 : 0;
    draw_text_opaque(8 * window_state.win_left + 8, item_y(i), line);
}

void draw_list_frame(const ListBox& l) {
    hide_pointer();
    fill_rect(l.area, 15);
    scroll_bar.sb_margin_right = 0;
    scroll_bar.sb_margin_top = 4;
    scroll_bar.sb_margin_bottom = 1;
    scroll_bar.sb_track_colour = LIST_TRACK_COLOUR;
    scroll_bar.sb_buttons = l.rows > 2;
    draw_state.line_colour = 0;
    scroll_bar_open(true);
    draw_frame(l.area, 0);
}

// The page (when asked for), the highlight and the thumb.
void show(ListBox& l) {
    ListState& s = list_state;
    if (l.redraw_page) {
        // With 30 items on 10 rows, a list_first of 25 becomes 20 and list_last 29. Fewer items
        // than rows give a negative limit, which the outer max turns into 0.
        s.list_first = std::max(0, std::min(s.list_first, l.count - l.rows));
        s.list_last = std::min(s.list_first + l.rows - 1, l.count - 1);
        for (int i = s.list_first; i <= s.list_last; ++i)
            draw_item(l, i, false);
    }
    // Skipping the page repaint lasts for one round only.
    l.redraw_page = true;
    l.sel = std::max(0, std::min(l.sel, s.list_last));
    draw_item(l, l.sel, true);
    scroll_bar_show_item(l.sel, l.count);
}

// Clicks.

// The track of the scroll bar moved the highlight to item i.
void scroll_to(ListBox& l, int i, int shown) {
    ListState& s = list_state;
    l.sel = i;
    if (l.sel < s.list_first) {
        s.list_first = l.sel;
    } else if (l.sel > s.list_last) {
        // Brings item i to the last row: on a page of items 0 to 9, item 15 gives list_first 6.
        s.list_first =
            std::min(l.count - (s.list_last - s.list_first), l.sel - s.list_last + s.list_first);
    } else {
        // The caller goes straight to the next round after this, past its own wiping of the old
        // bar, so that is done here.
        if (l.sel != shown) draw_item(l, shown, false);
        l.redraw_page = false;
    }
}

// The key a click stands for, or NO_KEY when it was handled here.
int16_t click_key(ListBox& l, int shown) {
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    if (!l.area.contains_inside(x, y)) return KEY_WINDOW_CLICK;
    if (x >= l.area.right - SCROLL_BAR_ZONE) {
        int i = 0;
        switch (scroll_bar_click(l.count, i)) {
            case SCROLL_UP:
                return KEY_UP;
            case SCROLL_DOWN:
                return KEY_DOWN;
            case SCROLL_TRACK:
                scroll_to(l, i, shown);
                return NO_KEY;
            case SCROLL_MISSED:
                return KEY_WINDOW_CLICK;
        }
    }
    // The item drawn under the pointer; below the last one, nothing.
    const int items_top = item_y(list_state.list_first);
    const int row = (y - items_top) / 16;
    const int item = list_state.list_first + row;
    // y needs its own test: a few pixels above the items, the division still rounds to row 0.
    if (y < items_top || row >= l.rows || item > list_state.list_last) {
        l.redraw_page = false;
        return NO_KEY;
    }
    l.sel = item;
    return KEY_ENTER;
}

// Keys.

// Enter, Esc and a click outside end the list with its result.
bool ends(const ListBox& l, int16_t key, int& result) {
    switch (key) {
        case KEY_ENTER:
            if (l.count == 0) {
                result = LIST_CANCELLED;
            } else {
                draw_item(l, l.sel, true);
                result = l.sel;
            }
            return true;
        case KEY_ESC:
            result = LIST_CANCELLED;
            return true;
        case KEY_WINDOW_CLICK:
            result = LIST_CLICK_OUTSIDE;
            return true;
        default:
            return false;
    }
}

void apply_key(ListBox& l, int16_t key) {
    ListState& s = list_state;
    int& sel = l.sel;
    switch (key) {
        case KEY_HOME:
            sel = 0;
            s.list_first = 0;
            break;
        case KEY_UP:
            if (sel > 0 && --sel < s.list_first) --s.list_first;
            break;
        case KEY_DOWN:
            if (sel < l.count - 1 && ++sel > s.list_last) ++s.list_first;
            break;
        case KEY_PGUP:
            if (sel > 0) {
                // list_first may drop below 0 here; show corrects it. From further down the page
                // only the highlight moves, to the first row.
                if (sel == s.list_first) s.list_first -= l.rows;
                sel = std::max(s.list_first, 0);
            }
            break;
        case KEY_PGDN: {
            const int old_last = s.list_last;
            // The old last item becomes the new first row, so one row overlaps: after items 0 to 9
            // of 30 come 9 to 18, with 9 highlighted. From higher up the page only the highlight
            // moves, to the last row.
            if (sel == s.list_last && s.list_last < l.count - 1) s.list_first = s.list_last;
            sel = old_last;
            break;
        }
        case KEY_DEL:
            if (s.list_delete && l.count > 0) {
                const size_t stride = s.list_item_stride;
                // The later slots move down by one in the caller's own array, and the last slot is
                // zeroed. The count stays, so a blank row remains at the end.
                for (int i = sel; i + 1 < l.count; ++i) {
                    std::memcpy(item_text(l, i), item_text(l, i + 1), stride);
                    item_text(l, i)[stride - 1] = 0;
                }
                std::memset(item_text(l, l.count - 1), 0, stride);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void reset_list_state() {
    list_state = ListState{};
    list_state.list_item_stride = DEFAULT_LIST_STRIDE;
}

int list_box(char* items, int count, int rows) {
    ListState& s = list_state;
    // A stride of 0 would put all items at the same address.
    if (s.list_item_stride == 0) s.list_item_stride = DEFAULT_LIST_STRIDE;
    const WindowState& w = window_state;
    ListBox l{
        items, std::max(count, 0), std::max(rows, 1),
        Rect{8 * w.win_left + 6, 16 * w.win_top + 2, 8 * w.win_right + 8, 16 * w.win_bottom + 15}};
    s.list_text_width = w.win_right - w.win_left - 4;
    s.list_first = 0;
    draw_list_frame(l);
    int result = 0;
    for (;;) {
        show(l);
        // click_key may change l.sel, so the item that carries the bar is remembered for wiping.
        const int shown = l.sel;
        const Input in = wait_for_input();
        int16_t key = in.key;
        if (in.click) {
            wait_buttons_released();
            key = click_key(l, shown);
            if (key == NO_KEY) continue;
        }
        draw_item(l, shown, false);
        if (ends(l, key, result)) break;
        apply_key(l, key);
    }
    s.list_item_stride = DEFAULT_LIST_STRIDE;
    s.list_delete = false;
    return result;
}
