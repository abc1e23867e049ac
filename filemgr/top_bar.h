// The file panel's part of the top bar: the six filter cells with their labels and frames,
// the five indicator lamps with theirs, and the pointer-tool selector beside them.
#pragma once
#include <cstdint>

constexpr int FILTER_CELLS = 6;  // exe, com, bat, any, dir, the user extension
constexpr int LAMPS = 5;         // Ico, Srt, Ext, App, Fil

struct TopBar {
    bool labels_due;  // the bar's band was drawn anew: the labels go on it at the next pass
    bool operator==(const TopBar&) const = default;
};
extern TopBar top_bar;

void reset_top_bar();

// The switches in the colours of the menu band: labels and the tool selector only when
// labels_due, the frames of the filter cells and the lamps every time.
void draw_top_bar(uint8_t background, uint8_t text);

// Whether filter cell i (in the bar's order) and lamp i are on.
bool filter_cell_on(int i);
bool lamp_on(int i);
