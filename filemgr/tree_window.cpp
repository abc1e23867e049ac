#include "filemgr/tree_window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dos/dos.h"
#include "dos/keyboard.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/paths.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "gfx/rect.h"
#include "gfx/screen.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/message_box.h"
#include "ui/move_size.h"
#include "ui/popup_menu.h"
#include "ui/scroll_bar.h"
#include "ui/shown.h"
#include "ui/window.h"

TreeWindowState tree_window_state;

namespace {

constexpr const char* TITLE = "                  Destination";
constexpr uint8_t BLACK = 0;
constexpr uint8_t WHITE = 15;
constexpr uint8_t SHOWN_FOR_3 = 4;  // the background 3 is shown as 4

// The three buttons in the title bar: short text buttons 48 pixels apart.
constexpr int BUTTON_X = 24;
constexpr int BUTTON_STEP = 48;
constexpr int BUTTON_Y = 4;
constexpr int BUTTON_GO = 2;
constexpr int BUTTON_COPY = 3;
constexpr int BUTTON_MAKE = 4;
constexpr int BUTTON_DEST = 5;

// Lines on the window's rows 2 to height - 2; names of the top level from column 2, two
// columns more a level.
constexpr int FIRST_ROW = 2;
constexpr int ROWS_LEFT_OUT = 3;
constexpr int NAME_COL = 2;
constexpr int LINE_SIZE = 128;
constexpr char BAR = static_cast<char>(179);
constexpr char BRANCH = static_cast<char>(195);
constexpr char LAST_BRANCH = static_cast<char>(192);
constexpr char DASH = static_cast<char>(196);

constexpr int16_t KEY_ALT_H = 1035;
constexpr int16_t PROMPT_LENGTH = 80;

// The window menu: its entries answer with their keys; Move and Size with the codes that keep
// the button held, so that the pointer drags the window on.
const char* const MENU_LABELS[] = {
    "",        " G_o here", " Copy_ here", " D_estination", " A_dd sub-dir", " M_ove", " S_ize",
    " C_lose", ""};
const int16_t MENU_KEYS[] = {'g', 'y', 'd', 'a', 'm',       's',       'c',
                             'g', 'y', 'd', 'a', KEY_ALT_M, KEY_ALT_S, 'c'};
constexpr int MENU_ITEMS = 7;

constexpr int16_t CONTINUE = INT16_MIN;  // no result yet: the window goes on
// A press on the frame: the window is moved or sized in the mode of the pointer shape.
constexpr int16_t CODE_DRAG = INT16_MIN + 1;

WindowPlace& place() {
    return settings.tree_window;
}

bool copy_role() {
    return tree_window_state.role == TREE_ROLE_COPY;
}

int selected_node() {
    return tree_line_to_node(tree_view.selected);
}

// The text of a line whose node the path stack was filled for: below the top level, the bar
// of each ancestor that has a next sibling, then the branch, then the name, so that a level
// starts 2 cells further right. Returns where the name starts.
int line_text(int node, char* out) {
    const TreeNode* nodes = dir_tree.nodes;
    const TreeView& v = tree_view;
    int n = 0;
    for (int d = 2; d < v.path_depth && n < LINE_SIZE - 3; ++d) {
        out[n++] = nodes[v.path_stack[d]].next != 0 ? BAR : ' ';
        out[n++] = ' ';
    }
    if (v.path_depth > 1 && n < LINE_SIZE - 3) {
        out[n++] = nodes[node].next != 0 ? BRANCH : LAST_BRANCH;
        out[n++] = DASH;
    }
    const int name_at = n;
    for (const char* p = nodes[node].name; *p != '\0' && n < LINE_SIZE - 1; ++p)
        out[n++] = *p;
    out[n] = '\0';
    return name_at;
}

// The page of lines, each cleared up to the scroll bar, so that nothing of a longer line
// shown there before stays in a window of any width; the selected name is drawn in the
// background colour on black.
void draw_lines() {
    hide_pointer();
    TreeView& v = tree_view;
    tree_show_selected();
    const uint8_t bg = tree_background();
    for (int i = 0; i < v.visible; ++i) {
        const int line = v.first_shown + i;
        const int node = line <= v.total ? tree_line_to_node(line) : 0;
        char text[LINE_SIZE] = "";
        const int name_at = node != 0 ? line_text(node, text) : 0;
        set_window_text_colours(bg, tree_text_colour());
        window_text_padded(NAME_COL, FIRST_ROW + i, text, TEXT_COLS);
        if (node != 0 && line == v.selected) {
            set_window_text_colours(BLACK, bg);
            window_text(NAME_COL + name_at, FIRST_ROW + i, dir_tree.nodes[node].name);
        }
    }
    set_window_text_colours(bg, tree_text_colour());
}

// The selected line's path, on the status line and kept for the caller and the state dump.
void show_selected_path() {
    char* path = tree_window_state.selected_path;
    tree_node_path(selected_node(), path, TREE_PATH_SIZE);
    show_status(path);
}

void show_page() {
    draw_lines();
    scroll_bar_show_item(tree_view.selected - 1, tree_view.total);
    show_selected_path();
}

void draw_window() {
    const WindowPlace& p = place();
    hide_pointer();
    set_pointer_shape(POINTER_ARROW);
    set_window_colours(tree_background(), p.title_colour, tree_text_colour());
    open_window(p.left, p.top, p.left + p.width - 1, p.top + p.height - 1, TITLE);
    const int x = CELL_WIDTH * p.left + BUTTON_X, y = CELL_HEIGHT * p.top + BUTTON_Y;
    place_text_button(x, y, BUTTON_GO);
    place_text_button(x + BUTTON_STEP, y, BUTTON_MAKE);
    place_text_button(x + 2 * BUTTON_STEP, y, copy_role() ? BUTTON_COPY : BUTTON_DEST);
    scroll_bar_open(true);
    tree_view.visible = std::max(1, p.height - ROWS_LEFT_OUT);
    show_page();
}

void go_back_to_opening() {
    change_to_path(tree_window_state.opening_path, false);
}

// The rubber band in the mode given; the window's new place is kept in the settings.
int16_t move_window(int mode) {
    set_drag_mode(mode);
    WindowPlace& p = place();
    int col = p.left, row = p.top, width = p.width, height = p.height;
    move_size_state.window_top_limit = TREE_TOP_LIMIT;
    move_size_window(col, row, width, height, TREE_MIN_WIDTH, TREE_MIN_HEIGHT, TREE_MAX_WIDTH,
                     TREE_MAX_HEIGHT);
    p.left = static_cast<int16_t>(col);
    p.top = static_cast<int16_t>(row);
    p.width = static_cast<int16_t>(width);
    p.height = static_cast<int16_t>(height);
    return TREE_MOVED;
}

// "New sub-directory:" under the selected path; the tree is read again whether DOS made it
// or not.
int16_t add_subdirectory() {
    char text[PROMPT_LENGTH + 1];
    concatenate(text, sizeof text, tree_window_state.selected_path, "");
    if (prompt("New sub-directory:", text, PROMPT_LENGTH) == KEY_ENTER) {
        dos_make_directory(text);
        if (read_tree_for_window() == 0) return TREE_NO_MEMORY;
    }
    draw_window();
    return CONTINUE;
}

// A chosen path must be whole: a cut one names another directory.
bool path_whole() {
    char path[TREE_PATH_SIZE];
    return tree_node_path(selected_node(), path, sizeof path);
}

int16_t act(int16_t key) {
    if (tree_move(key)) {
        show_page();
        return CONTINUE;
    }
    const int node = selected_node();
    switch (key) {
        case KEY_ENTER:
            if (tree_top_level(node)) change_drive(dir_tree.nodes[node].name[0]);
            return TREE_REREAD;
        case 'g':
            if (!path_whole()) break;
            change_to_path(tree_window_state.selected_path, false);
            return 'g';
        case 'd':
            if (copy_role() || !path_whole()) break;
            if (tree_top_level(node)) change_drive(dir_tree.nodes[node].name[0]);
            return 'd';
        case 'y':
            if (!copy_role() || !path_whole()) break;
            go_back_to_opening();
            return TREE_COPY_HERE;
        case 'a':
            return add_subdirectory();
        case 'b':
        case KEY_ALT_B:
            place().interior_colour = next_tree_background(place().interior_colour);
            draw_window();
            break;
        case 'h':
        case KEY_ALT_H:
            place().title_colour = next_tree_text_colour(place().title_colour);
            draw_window();
            break;
        case CODE_DRAG:
            return move_window(mouse_state.pointer_shape);
        case 'm':
        case KEY_ALT_M:
            return move_window(DRAG_MOVE);
        case 's':
        case KEY_ALT_S:
            return move_window(DRAG_BOTTOM_RIGHT);
        case 'c':
        case KEY_ESC:
        case 'q':
        case KEY_ALT_F4:
            go_back_to_opening();
            return key;
        default:
            if (key >= 'A' && key <= 'G') {
                change_drive(static_cast<char>(key));
                return TREE_REREAD;
            }
            break;
    }
    return CONTINUE;
}

// The line of the window row under the pointer, 0 when none.
int line_under_pointer() {
    const int row = cell_row(mouse_state.mouse_y) - window_state.win_top;
    const int col = cell_col(mouse_state.mouse_x);
    if (row < FIRST_ROW || row >= FIRST_ROW + tree_view.visible) return 0;
    if (col <= window_state.win_left || col >= window_state.win_text_right) return 0;
    const int line = tree_view.first_shown + row - FIRST_ROW;
    return line <= tree_view.total ? line : 0;
}

// The key of the title-bar button under the pointer (shown pressed), 0 when none.
int16_t clicked_button() {
    if (hit_text_button(BUTTON_GO)) return 'g';
    if (hit_text_button(BUTTON_MAKE)) return 'a';
    if (hit_text_button(copy_role() ? BUTTON_COPY : BUTTON_DEST)) return copy_role() ? 'y' : 'd';
    return 0;
}

int16_t click() {
    if (!in_window()) {
        wait_buttons_released();
        return KEY_ESC;
    }
    const int edge = refine_corner(hit_window_edge(0));
    if (edge != 0) {
        set_drag_mode(edge);
        return CODE_DRAG;
    }
    if (hit_close_box()) {
        const int chosen = popup_menu(MENU_LABELS, MENU_KEYS, MENU_ITEMS);
        return static_cast<int16_t>(chosen);
    }
    const int16_t button = clicked_button();
    if (button != 0) {
        wait_buttons_released();
        return button;
    }
    if (hit_title_bar()) {
        set_drag_mode(DRAG_MOVE);
        return CODE_DRAG;
    }
    int entry = 0;
    const ScrollBarClick bar = scroll_bar_click(tree_view.total, entry);
    wait_buttons_released();
    if (bar == SCROLL_UP || bar == SCROLL_DOWN) return static_cast<int16_t>(bar);
    if (bar == SCROLL_TRACK) {
        tree_view.selected = entry + 1;
        show_page();
        return 0;
    }
    const int line = line_under_pointer();
    if (line == 0) return 0;
    if (line == tree_view.selected) return tree_window_state.drag_tool ? 'y' : KEY_ENTER;
    tree_view.selected = line;
    show_page();
    return 0;
}

}  // namespace

void reset_tree_window() {
    tree_window_state = TreeWindowState{};
    reset_tree();
}

void begin_tree_choice(TreeRole role, bool drag_tool) {
    TreeWindowState& s = tree_window_state;
    s.role = role;
    s.drag_tool = drag_tool;
    read_location_path(s.opening_path, sizeof s.opening_path);
    s.selected_path[0] = '\0';
}

uint8_t tree_background() {
    const uint8_t c = place().interior_colour & 15;
    return c == 3 ? SHOWN_FOR_3 : c;
}

uint8_t tree_text_colour() {
    return tree_background() == BLACK ? WHITE : static_cast<uint8_t>(place().title_colour & 15);
}

uint8_t next_tree_background(uint8_t colour) {
    return static_cast<uint8_t>(colour % 15 + 1);
}

uint8_t next_tree_text_colour(uint8_t colour) {
    return static_cast<uint8_t>((colour + 1) % 16);
}

int read_tree_for_window() {
    return read_disk_tree(tree_background());
}

void clamp_tree_place() {
    WindowPlace& p = place();
    p.width = static_cast<int16_t>(std::clamp<int>(p.width, TREE_MIN_WIDTH, TREE_MAX_WIDTH));
    p.height = static_cast<int16_t>(std::clamp<int>(p.height, TREE_MIN_HEIGHT, TREE_MAX_HEIGHT));
    p.left = static_cast<int16_t>(std::clamp<int>(p.left, 0, TEXT_COLS - p.width));
    const int top_row = (TREE_TOP_LIMIT + CELL_HEIGHT - 1) / CELL_HEIGHT;
    p.top = static_cast<int16_t>(std::clamp<int>(p.top, top_row, TEXT_ROWS_GRAPHICS - p.height));
}

int16_t run_tree_window() {
    if (!tree_loaded()) return TREE_NO_MEMORY;
    TreeWindowState& s = tree_window_state;
    clamp_tree_place();
    s.open = true;
    draw_window();
    int16_t result = CONTINUE;
    while (result == CONTINUE) {
        const Input in = wait_for_input(show_frame_zone_shape);
        if (dos_input_closed()) {
            result = KEY_ALT_F4;
            go_back_to_opening();
            break;
        }
        result = act(in.click ? click() : in.key);
    }
    s.open = false;
    // What follows a choice (the copy's questions, the panel) is no longer this window.
    shown_texts.dialog[0] = '\0';
    return result;
}
