// The archive view: Enter on a ZIP or LZH file lists its members in the panel in place of the
// directory, over the icon-bar slots; Enter or Esc there goes back to the directory with the
// cursor where it was and the icon bar as it was.
#pragma once
#include <cstdint>

#include "shell/levels.h"

struct ArchiveView {
    int16_t saved_current;  // the cursor and the page when the archive was opened
    int16_t saved_top;
    bool cursor_back;  // the view was left: the next Rescan puts the cursor back
    bool operator==(const ArchiveView&) const = default;
};
extern ArchiveView archive_view_state;

void reset_archive_view();

// Opens the archive named by selected_name, of kind ZIP or LZH: Relayout when it lists
// members; Rescan when it lists none (an LZH file says "Error in %s").
Level open_archive_view(uint8_t kind);

// Leaves the archive view (Enter or Esc in it): Rescan, which puts the cursor back.
Level leave_archive_view();

// Rescan's part: an archive view ends, the icon-bar slots are put back over the listing, and
// after a leave the cursor and the page go back where they were (true; false when Rescan is
// to start the cursor at the first entry).
bool end_archive_view();
