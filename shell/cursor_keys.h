// The keyboard navigation of the selection cursor in the two panel views, and the page bounds
// that every drawing of the page applies.
#pragma once
#include <cstdint>

#include "shell/levels.h"

constexpr int ICON_VIEW_COLUMNS = 6;
constexpr int ICON_VIEW_PAGE = 36;
constexpr int TEXT_VIEW_ROWS = 21;
constexpr int TEXT_VIEW_PAGE_EXT = 21;   // one column of long lines
constexpr int TEXT_VIEW_PAGE = 105;      // five columns
constexpr int16_t CODE_SCROLLED = 1115;  // the text view's scroll bar moved the page

// Entries a page of the current view holds: 36, 21 or 105.
int page_size();

// Keeps top_index between first_shown and the last full page and sets last_shown.
void apply_page_bounds();

// Puts current_entry between top_index and last_shown.
void clamp_current_entry();

// True when the panel shows nothing (there is then no selection).
bool panel_empty();

// Moves the cursor for a cursor key of the current view and tells where the loop continues;
// false, changing nothing, for any other code.
bool cursor_key(int16_t code, Level& next);
