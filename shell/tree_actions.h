// The tree window in the main loop: the t key and the TREE command, which choose the
// destination of copies or go to a directory, and the drop of an entry on a drive entry,
// which chooses the directory of that drive to copy into.
#pragma once
#include <cstdint>

#include "shell/levels.h"

// Action 116: the window in its destination role. Unless tree_kept (the window was moved or
// sized and opens again over the redrawn panel), the tree is read first; Enter and the drive
// letters read it again. Destination sets destination_path. Continues at Relayout after a
// move or size (tree_kept set), else at Rescan.
Level tree_window_action(int16_t& code);

// The window in its copy role for an entry dropped on the drive entry of letter: the drive is
// current while the window runs (a move or size shows it again at once over the panel drawn
// again), and the drive current before is current again afterwards. 121 with destination_path
// set to the directory chosen when the user chose Copy here; else 0 (closed, gone to a
// directory, or no memory for the tree), destination_path unchanged.
int16_t choose_drop_destination(char letter);
