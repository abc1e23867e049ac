// The redraw levels of the main loop. An action continues at one of them, and each level runs
// every level below it in this order, so a level redraws just enough.
#pragma once
#include <cstdint>

enum Level : uint8_t {
    LEVEL_RESTART,   // reload what is not loaded, graphics mode, fonts
    LEVEL_REDRAW,    // the whole desktop
    LEVEL_RESCAN,    // cursor to the first entry, current drive, directory and free space
    LEVEL_REBUILD,   // the directory scan
    LEVEL_RELAYOUT,  // the first entry shown, the panel background
    LEVEL_BUTTONS,   // the panel window, the button bar
    LEVEL_REPAINT,   // pointer shape, the tagged bytes
    LEVEL_PANEL,     // the entries, path and free space
    LEVEL_INPUT,     // one event
    LEVEL_DISPATCH,  // cursor keys, filters, the action table
    LEVEL_LEAVE,     // the shell has quit
};
