/*
 * Resets the toolkit part by part; the window reset also clears the shown texts.
 */
#include "ui/ui.h"

void reset_ui_state() {
    reset_window_state();
    reset_button_tables();
    reset_scroll_bar();
    reset_menu_state();
    reset_move_size_state();
    reset_key_state();
    reset_box_state();
    reset_list_state();
    line_editor_options = LineEditorOptions{};
}
