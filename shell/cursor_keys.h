// The keyboard navigation of the selection cursor in the two panel views, on the page
// geometry and bounds of the panel (filemgr/panel_view).
#pragma once
#include <cstdint>

#include "filemgr/panel_view.h"
#include "shell/levels.h"

constexpr int16_t CODE_SCROLLED = 1115;  // the text view's scroll bar moved the page

// Puts current_entry between top_index and last_shown.
void clamp_current_entry();

// True when the panel shows nothing (there is then no selection).
bool panel_empty();

// Moves the cursor for a cursor key of the current view and tells where the loop continues;
// false, changing nothing, for any other code.
bool cursor_key(int16_t code, Level& next);
