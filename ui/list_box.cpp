#include "ui/list_box.h"

#include <algorithm>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "ui/keys.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

ListState list_state;

namespace {

constexpr int TEXT_BUFFER = 82;
constexpr uint8_t LIST_TRACK_COLOUR = 8;

struct ListBox {
    char* items;
    int count, rows;
    int x0, y0, x1, y1;
};

char* item_text(const ListBox& l, int i) {
    return l.items + static_cast<size_t>(i) * list_state.list_item_stride;
}

void draw_item(const ListBox& l, int i, bool highlighted) {
    if (i < list_state.list_first || i > list_state.list_last) return;
    char line[TEXT_BUFFER];
    const int width = std::clamp(list_state.list_text_width, 0, TEXT_BUFFER - 2);
    const char* text = item_text(l, i);
    line[0] = ' ';
    int n = 0;
    for (; n < width && n < list_state.list_item_stride && text[n] != 0; ++n)
        line[1 + n] = text[n];
    for (; n < width; ++n)
        line[1 + n] = ' ';
    line[1 + n] = 0;
    hide_pointer();
    text_state.text_bg = highlighted ? 0 : 15;
    text_state.text_fg = highlighted ? 15 : 0;
    const int x = 8 * window_state.win_left + 16;
    const int y = 16 * window_state.win_top + 16 * (i - list_state.list_first) + 10;
    draw_text_opaque(x - 8, y, line);
}

void draw_frame(const ListBox& l) {
    hide_pointer();
    fill_rect(l.x0, l.y0, l.x1, l.y1, 15);
    scroll_bar.sb_margin_right = 0;
    scroll_bar.sb_margin_top = 4;
    scroll_bar.sb_margin_bottom = 1;
    scroll_bar.sb_track_colour = LIST_TRACK_COLOUR;
    scroll_bar.sb_buttons = l.rows > 2;
    draw_state.line_colour = 0;
    scroll_bar_open(true);
    rect_outline(l.x0, l.y0, l.x1, l.y1, 0);
}

void delete_item(const ListBox& l, int sel) {
    const size_t stride = list_state.list_item_stride;
    for (int i = sel; i + 1 < l.count; ++i) {
        std::memcpy(item_text(l, i), item_text(l, i + 1), stride);
        item_text(l, i)[stride - 1] = 0;
    }
    std::memset(item_text(l, l.count - 1), 0, stride);
}

}  // namespace

void reset_list_state() {
    list_state = ListState{};
    list_state.list_item_stride = DEFAULT_LIST_STRIDE;
}

int list_box(char* items, int count, int rows) {
    ListState& s = list_state;
    if (s.list_item_stride == 0) s.list_item_stride = DEFAULT_LIST_STRIDE;
    const WindowState& w = window_state;
    const ListBox l{items,
                    std::max(count, 0),
                    std::max(rows, 1),
                    8 * w.win_left + 6,
                    16 * w.win_top + 2,
                    8 * w.win_right + 8,
                    16 * w.win_bottom + 15};
    s.list_text_width = w.win_right - w.win_left - 4;
    s.list_first = 0;
    draw_frame(l);
    int sel = 0;
    int result = 0;
    bool redraw_page = true;
    for (;;) {
        if (redraw_page) {
            s.list_first = std::max(0, std::min(s.list_first, l.count - l.rows));
            s.list_last = std::min(s.list_first + l.rows - 1, l.count - 1);
            for (int i = s.list_first; i <= s.list_last; ++i)
                draw_item(l, i, false);
        }
        redraw_page = true;
        sel = std::max(0, std::min(sel, s.list_last));
        const int shown = sel;
        draw_item(l, sel, true);
        scroll_bar_show_item(sel, l.count);

        Input in = wait_for_input();
        int16_t key = in.key;
        if (in.click) {
            wait_for_release();
            const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
            if (x <= l.x0 || y <= l.y0 || y >= l.y1 || x >= l.x1) {
                key = KEY_WINDOW_CLICK;
            } else if (x >= l.x1 - 16) {
                int i = 0;
                const int code = scroll_bar_click(l.count, i);
                if (code == KEY_UP || code == KEY_DOWN) {
                    key = static_cast<int16_t>(code);
                } else if (code == 1) {
                    sel = i;
                    if (sel < s.list_first) {
                        s.list_first = sel;
                    } else if (sel > s.list_last) {
                        s.list_first = std::min(l.count - (s.list_last - s.list_first),
                                                sel - s.list_last + s.list_first);
                    } else {
                        if (sel != shown) draw_item(l, shown, false);
                        redraw_page = false;
                    }
                    continue;
                } else {
                    key = KEY_WINDOW_CLICK;
                }
            } else {
                // The item drawn under the pointer; below the last one, nothing.
                const int row = (y - (16 * window_state.win_top + 10)) / 16;
                const int item = s.list_first + row;
                if (y < 16 * window_state.win_top + 10 || row >= l.rows || item > s.list_last) {
                    redraw_page = false;
                    continue;
                }
                sel = item;
                key = KEY_ENTER;
            }
        }
        draw_item(l, shown, false);
        if (key == KEY_ENTER) {
            if (l.count == 0) {
                result = LIST_CANCELLED;
                break;
            }
            draw_item(l, sel, true);
            result = sel;
            break;
        }
        if (key == KEY_ESC) {
            result = LIST_CANCELLED;
            break;
        }
        if (key == KEY_WINDOW_CLICK) {
            result = LIST_CLICK_OUTSIDE;
            break;
        }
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
                    if (sel == s.list_first) s.list_first -= l.rows;
                    sel = std::max(s.list_first, 0);
                }
                break;
            case KEY_PGDN: {
                const int old_last = s.list_last;
                if (sel == s.list_last && s.list_last < l.count - 1) s.list_first = s.list_last;
                sel = old_last;
                break;
            }
            case KEY_DEL:
                if (s.list_delete && l.count > 0) delete_item(l, sel);
                break;
            default:
                break;
        }
    }
    s.list_item_stride = DEFAULT_LIST_STRIDE;
    s.list_delete = false;
    return result;
}
