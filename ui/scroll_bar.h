// The one vertical scroll bar along the current window's right edge: up button, track with a
// square thumb, down button. Arrow buttons answer as the Up and Down keys.
#pragma once
#include <cstdint>

#include "ui/keys.h"

struct ScrollBar {
    int sb_left, sb_right;
    int sb_track_top, sb_track_end;
    int sb_hit_top, sb_hit_bottom;
    int sb_range;
    int sb_pos;
    bool sb_thumb_shown;
    // One-shot settings of the next scroll_bar_open.
    int sb_margin_right, sb_margin_bottom, sb_margin_top;
    uint8_t sb_track_colour;
    bool sb_buttons;  // with the arrow buttons (a list of one or two rows has none)
    // The track colour of the bar that is open, used to erase the thumb.
    uint8_t sb_open_colour;
    bool sb_open_buttons;
    bool operator==(const ScrollBar&) const = default;
};
extern ScrollBar scroll_bar;

void reset_scroll_bar();

void scroll_bar_open(bool with_thumb);
int scroll_bar_set_pos(int p);
void scroll_bar_show_item(int i, int n);
// What a click on the bar hit.
enum ScrollBarClick : int {
    SCROLL_MISSED = -1,     // not the bar (or nothing to scroll)
    SCROLL_TRACK = 1,       // the track: the entry to show is given back
    SCROLL_UP = KEY_UP,     // the up button, answering as the Up key
    SCROLL_DOWN = KEY_DOWN  // the down button, as the Down key
};
// Reads the last polled pointer position for a list of n entries; on the track, i is the entry
// the thumb now stands for.
ScrollBarClick scroll_bar_click(int n, int& i);
