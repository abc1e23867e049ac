// The one-column pick list with a vertical scroll bar, inside the current window.
#pragma once
#include <cstdint>

constexpr uint8_t DEFAULT_LIST_STRIDE = 80;

struct ListState {
    uint8_t list_item_stride;  // bytes from one item's slot to the next; 80 again after a call
    bool list_delete;          // Del removes the highlighted item (one call only)
    int list_first;            // item shown on the first row
    int list_last;
    int list_text_width;  // cells an item is padded to
    bool operator==(const ListState&) const = default;
};
extern ListState list_state;

void reset_list_state();

constexpr int LIST_CANCELLED = -1;
constexpr int LIST_CLICK_OUTSIDE = -3;

// Returns the picked item's index, -1 for Esc, -3 for a click outside the list.
int list_box(char* items, int count, int rows);
