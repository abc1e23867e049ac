/*
 * Runs the tree window for its two uses, looping over reading the tree, showing the window and
 * freeing the tree. They differ when the window is moved or sized: the action returns to the main
 * loop for the redraw, while the drop redraws the panel itself and goes on. The destination is
 * stored only when the user chooses it.
 */
#include "shell/tree_actions.h"

#include "dos/dos.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/top_bar.h"
#include "filemgr/tree_window.h"
#include "files/settings.h"
#include "shell/desktop.h"
#include "shell/shell_state.h"

namespace {

void take_destination() {
    copy_setting(shell_state.destination_path, SETTING_TEXT_SIZE, tree_window_state.selected_path);
}

// The panel as it was under the window, which moved or changed its size.
void draw_panel_again() {
    draw_panel_background();
    set_panel_window();
    draw_top_bar(desktop_state.bar_background, desktop_state.bar_text);
    draw_panel_page();
    show_location_and_space(shell_state.current_path);
}

}  // namespace

Level tree_window_action(int16_t&) {
    if (!shell_state.tree_kept) begin_tree_choice(TREE_ROLE_DESTINATION, false);
    int16_t result = TREE_REREAD;
    for (;;) {
        if (!shell_state.tree_kept && read_tree_for_window() == 0) break;
        shell_state.tree_kept = false;
        result = run_tree_window();
        // Returns without freeing the tree, because tree_kept makes the next call skip the read
        // and use it again.
        if (result == TREE_MOVED) {
            shell_state.tree_kept = true;
            return LEVEL_RELAYOUT;
        }
        free_disk_tree();
        if (result == 'd') take_destination();
        if (result != TREE_REREAD) break;
    }
    return LEVEL_RESCAN;
}

int16_t choose_drop_destination(char letter) {
    const int old_drive = dos_current_disk();
    change_drive(letter);
    begin_tree_choice(TREE_ROLE_COPY, shell_state.pointer_tool == TOOL_DRAG);
    int16_t result = TREE_REREAD;
    bool read = true;
    for (;;) {
        if (read && read_tree_for_window() == 0) {
            result = TREE_NO_MEMORY;
            break;
        }
        result = run_tree_window();
        // After a move the tree is still in memory, so the next pass must not read it again; after
        // TREE_REREAD it has been freed and must be.
        read = result != TREE_MOVED;
        if (result == TREE_MOVED) {
            draw_panel_again();
            continue;
        }
        free_disk_tree();
        if (result != TREE_REREAD) break;
    }
    dos_select_disk(old_drive);
    if (result != TREE_COPY_HERE) return 0;
    take_destination();
    return TREE_COPY_HERE;
}
