// The tree window: the directory tree of the current drive in a movable, sizable window with
// three buttons in its title bar (" G_o ", "Ma_ke", and "D_est" or "Copy_" by its role), a
// scroll bar, and the selected directory's path on the status line. It lets the user go to a
// directory, choose it as the destination of copies (or, dropped on a drive, copy into it),
// make a subdirectory, and change the window's colours.
#pragma once
#include <cstdint>

#include "filemgr/tree.h"

enum TreeRole : uint8_t {
    TREE_ROLE_DESTINATION,  // opened from the panel: "D_est"
    TREE_ROLE_COPY,         // a drop on a drive entry: "Copy_"
};

// What the window ends with, besides the keys that close it ('g', 'd', 'c', 27, 'q', 1107).
constexpr int16_t TREE_MOVED = -1;       // moved or sized: show it again with the same tree
constexpr int16_t TREE_REREAD = 116;     // Enter, or a drive letter: read the tree again
constexpr int16_t TREE_COPY_HERE = 121;  // 'y' in the copy role
constexpr int16_t TREE_NO_MEMORY = 0;    // a tree read again did not fit: no window

constexpr int TREE_MIN_WIDTH = 32;
constexpr int TREE_MIN_HEIGHT = 7;
constexpr int TREE_MAX_WIDTH = 80;
constexpr int TREE_MAX_HEIGHT = 22;
constexpr int TREE_TOP_LIMIT = 78;  // the window's top stays below the menu bar (pixel 80)

struct TreeWindowState {
    bool open;  // the window is on the screen
    TreeRole role;
    bool drag_tool;  // a second click on the selected line copies (the drag tool is in use)
    // The drive and directory current when the window was opened for this choice; closing and
    // Copy here go back to it.
    char opening_path[TREE_PATH_SIZE];
    char selected_path[TREE_PATH_SIZE];  // the path the window chose ('g', 'd', 'y')
    bool operator==(const TreeWindowState&) const = default;
};
extern TreeWindowState tree_window_state;

// At each start of the shell: no window, no tree.
void reset_tree_window();

// A new choice in the role given: the current drive and directory are kept as the opening.
void begin_tree_choice(TreeRole role, bool drag_tool);

// The colours the window is drawn in, from the settings: the background (3 shown as 4) and
// the text, which is white on a black background.
uint8_t tree_background();
uint8_t tree_text_colour();
// The next background (1 to 15, 15 followed by 1) and the next text colour (0 to 15).
uint8_t next_tree_background(uint8_t colour);
uint8_t next_tree_text_colour(uint8_t colour);

// Reads the tree of the current drive for the window: read_disk_tree in its colour.
int read_tree_for_window();

// Runs the window on the tree read: the key of the action chosen (above). 'g' has made the
// selected path current, 'd' and 'y' left it in selected_path; closing and 'y' went back to
// the opening. The tree stays read for TREE_MOVED and TREE_REREAD; the caller frees it.
int16_t run_tree_window();

// The window's place from the settings, fitted to the screen: 32 x 7 to 80 x 22 cells, its
// top row below the menu bar.
void clamp_tree_place();
