/*
 * Lays out one scroll bar from the current window's geometry, moves its thumb and turns clicks
 * into list entries. scroll_bar_open has to come first, as it fixes the pixel positions that the
 * other functions read from scroll_bar. Both scroll_bar_show_item and scroll_bar_click move the
 * thumb through scroll_bar_set_pos, which records sb_pos even when no thumb is shown.
 */
#include "ui/scroll_bar.h"

#include <cstdint>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "ui/button.h"
#include "ui/window.h"

ScrollBar scroll_bar;

namespace {

constexpr int DEFAULT_MARGIN = 4;
constexpr uint8_t DEFAULT_TRACK_COLOUR = 7;

// With no room for a thumb there is nothing to move and nothing to click on the track.
bool has_room() {
    return scroll_bar.sb_range > 0;
}

}  // namespace

void reset_scroll_bar() {
    scroll_bar = ScrollBar{};
    scroll_bar.sb_margin_right = scroll_bar.sb_margin_bottom = scroll_bar.sb_margin_top =
        DEFAULT_MARGIN;
    scroll_bar.sb_track_colour = scroll_bar.sb_open_colour = DEFAULT_TRACK_COLOUR;
    scroll_bar.sb_buttons = scroll_bar.sb_open_buttons = true;
}

// The margins, track colour and button setting serve this bar and then return to their defaults. A
// window from y 80 to 239 with margins of 4 gives a track from 100 to 203, so sb_range is 103, the
// travel of the thumb's top edge.
void scroll_bar_open(bool with_thumb) {
    ScrollBar& s = scroll_bar;
    s.sb_right = win_x1() - s.sb_margin_right;
    s.sb_left = s.sb_right - 15;
    s.sb_track_top = win_y0() + s.sb_margin_top + 16;
    s.sb_track_end = win_y1() - s.sb_margin_bottom - 32;
    s.sb_hit_top = s.sb_track_top - 17;
    s.sb_hit_bottom = s.sb_track_end + 31;
    s.sb_range = s.sb_track_end - s.sb_track_top;
    s.sb_open_colour = s.sb_track_colour;
    s.sb_open_buttons = s.sb_buttons;
    // Keeps window_text off the columns under the bar.
    window_state.win_text_right = window_state.win_right - 2;

    hide_pointer();
    fill_rect(s.sb_left, s.sb_track_top, s.sb_right, s.sb_track_end + 15, s.sb_open_colour);
    draw_frame({s.sb_left - 1, s.sb_track_top - 18, s.sb_right + 1, s.sb_track_end + 32}, 0);
    hline(s.sb_left, s.sb_track_top - 1, s.sb_right);
    hline(s.sb_left, s.sb_track_end + 16, s.sb_right);
    if (s.sb_open_buttons) {
        place_symbol_button(s.sb_left, s.sb_track_top - 17, SYMBOL_UP);
        place_symbol_button(s.sb_left, s.sb_track_end + 17, SYMBOL_DOWN);
    } else {
        fill_rect(s.sb_left, s.sb_track_top - 17, s.sb_right, s.sb_track_top - 2, s.sb_open_colour);
        fill_rect(s.sb_left, s.sb_track_end + 17, s.sb_right, s.sb_track_end + 31,
                  s.sb_open_colour);
    }
    s.sb_pos = 0;
    s.sb_thumb_shown = with_thumb && has_room();
    if (s.sb_thumb_shown) draw_thumb(s.sb_left, s.sb_track_top);
    s.sb_margin_right = s.sb_margin_bottom = s.sb_margin_top = DEFAULT_MARGIN;
    s.sb_track_colour = DEFAULT_TRACK_COLOUR;
    s.sb_buttons = true;
}

int scroll_bar_set_pos(int p) {
    ScrollBar& s = scroll_bar;
    if (p < 0) p = 0;
    if (p > s.sb_range) p = s.sb_range > 0 ? s.sb_range : 0;
    if (s.sb_thumb_shown) {
        const int c = s.sb_track_top + s.sb_pos;
        // The erased area is a pixel larger above and below, except at the ends, where that pixel
        // belongs to the line bounding the track.
        const int a = c > s.sb_track_top ? 1 : 0;
        const int b = c < s.sb_track_end ? 1 : 0;
        hide_pointer();
        fill_rect(s.sb_left, c - a, s.sb_left + 15, c + b + 15, s.sb_open_colour);
        draw_thumb(s.sb_left, s.sb_track_top + p);
    }
    s.sb_pos = p;
    return p;
}

// Entry 0 maps to 0 and entry n - 1 to sb_range: with a range of 103 and 5 entries, entry 2 gives
// 206 / 4 = 51. A single entry would divide by zero.
void scroll_bar_show_item(int i, int n) {
    if (n < 2) return;
    scroll_bar_set_pos(static_cast<int>(static_cast<int64_t>(i) * scroll_bar.sb_range / (n - 1)));
}

ScrollBarClick scroll_bar_click(int n, int& i) {
    const ScrollBar& s = scroll_bar;
    if (n <= 1) return SCROLL_MISSED;
    if (!pointer_in({s.sb_left, s.sb_hit_top, s.sb_right, s.sb_hit_bottom})) return SCROLL_MISSED;
    if (s.sb_open_buttons) {
        if (hit_symbol_button(SYMBOL_UP)) return SCROLL_UP;
        if (hit_symbol_button(SYMBOL_DOWN)) return SCROLL_DOWN;
    }
    // Also keeps a zero range out of the division below.
    if (!has_room()) return SCROLL_MISSED;
    int e = mouse_state.mouse_y - s.sb_track_top;
    if (!s.sb_open_buttons && e < 0) e = 0;
    if (static_cast<unsigned>(e) >= static_cast<unsigned>(s.sb_range)) e = s.sb_range;
    // With a range of 103 and 5 entries, e = 51 gives 255 / 103 = 2, while e = 103 gives 5, which
    // is cut to the last entry, 4.
    const int f = static_cast<int>(static_cast<int64_t>(e) * n / s.sb_range);
    scroll_bar_set_pos(e);
    i = f < n - 1 ? f : n - 1;
    return SCROLL_TRACK;
}
