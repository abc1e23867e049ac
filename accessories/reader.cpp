// The reader's screen and its loop: the tool bar and the box with the file's path, the text
// area in the colour scheme, the pointer zones and the clicks, and the keys.
#include "accessories/reader.h"

#include <cstring>

#include "dos/hooks.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/rect.h"
#include "gfx/text.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/popup_menu.h"

namespace {

constexpr Rect PATH_BOX = {488, 44, 631, 75};
constexpr int PATH_X = 496;
constexpr int PATH_Y = 54;
constexpr int TEXT_TOP = 79;  // the text area reaches the bottom of the screen
constexpr int TOOL_BAR_BOTTOM = 75;
constexpr int UP_ZONE_BOTTOM = 83;
constexpr int DOWN_ZONE_TOP = 479;
constexpr int LEFT_ZONE_RIGHT = 4;
constexpr int RIGHT_ZONE_LEFT = 617;
constexpr Rect TOOL_BUTTONS = {8, 44, 487, 75};
constexpr int TOOL_BUTTON_WIDTH = 48;
constexpr int TITLE_BOX_SIZE = 18;   // the system-menu box at the left of the title bar
constexpr int CLOSE_BOX_LEFT = 622;  // the close box at its right end
constexpr int SCREEN_MENU_X = 0;     // the window control menu below the title bar
constexpr int SCREEN_MENU_Y = 18;

// The scheme's background, and the colour bits its text sets: grey with white text, or
// black with green.
constexpr uint8_t WHITE_BACKGROUND = 7;
constexpr uint8_t WHITE_TEXT_MASK = 8;
constexpr uint8_t GREEN_BACKGROUND = 0;
constexpr uint8_t GREEN_TEXT_MASK = 2;

// Left to right: Home, PgUp, Left, Up, Down, Right, PgDn, End, the scheme, leave.
constexpr int16_t TOOL_CODES[READER_BUTTONS] = {
    KEY_HOME, KEY_PGUP, KEY_LEFT, KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_PGDN, KEY_END, 't', KEY_ESC,
};

enum Step : uint8_t { KEEP_WAITING, PAGE, SCREEN, LEAVE };

uint8_t background() {
    return reader_settings.reader_white != 0 ? WHITE_BACKGROUND : GREEN_BACKGROUND;
}

// The end of a path too long for the box, so that the file's name shows.
const char* shown_path(const char* path) {
    const int room = (PATH_BOX.right - (PATH_X + 1) + 1) / CELL_WIDTH;
    const int length = static_cast<int>(std::strlen(path));
    return length > room ? path + (length - room) : path;
}

void draw_tool_bar() {
    hide_pointer();
    draw_reader_buttons();
    fill_rect(PATH_BOX.left, PATH_BOX.top, PATH_BOX.right, PATH_BOX.bottom, 7);
    text_state.text_fg = 0;
    draw_text_raw(PATH_X, PATH_Y, shown_path(reader_state.path));
}

void draw_page() {
    const ReaderState& r = reader_state;
    hide_pointer();
    set_text_cursor(1, READER_FIRST_ROW);
    const char* const* lines = r.line_table + r.reader_top;
    bool ended = false;
    for (int i = 0; i < READER_PAGE_LINES; ++i) {
        ended = ended || lines[i] == nullptr;
        draw_reader_line(ended ? "" : lines[i], reader_settings.reader_plane_mask,
                         reader_settings.reader_skip);
    }
}

// The text area in the scheme's background, then the page.
void draw_text_area() {
    const bool white = reader_settings.reader_white != 0;
    reader_settings.reader_plane_mask = white ? WHITE_TEXT_MASK : GREEN_TEXT_MASK;
    hide_pointer();
    fill_rect(0, TEXT_TOP, SCREEN_W - 1, SCREEN_H - 1, background());
    draw_page();
}

void press_tool_button(int i) {
    button_tables.button_pressed_look = true;
    draw_reader_button(i);
    delay_ms(READER_PRESS_MS);
    draw_reader_button(i);
}

// One code from a key or a click; the text row of a click on the text.
int16_t next_code(int& row) {
    for (;;) {
        const Input in = wait_for_input([] {
            const int shape = reader_pointer_zone(mouse_state.mouse_x, mouse_state.mouse_y);
            if (mouse_state.pointer_shape != shape) set_pointer_shape(shape);
        });
        if (!in.click) return in.key;
        wait_buttons_released();
        const ReaderClick click = reader_click(mouse_state.mouse_x, mouse_state.mouse_y);
        if (click.button >= 0) press_tool_button(click.button);
        row = click.row;
        if (click.code != 0) return click.code;
    }
}

// The full-screen form of the window control menu, below the title bar.
int16_t screen_menu() {
    const MenuState kept = menu_state;
    menu_state.menu_on_screen = true;
    menu_state.menu_x = SCREEN_MENU_X;
    menu_state.menu_y = SCREEN_MENU_Y;
    const int code = window_menu();
    menu_state = kept;
    return static_cast<int16_t>(code);
}

Step carry_out(int16_t code, int row) {
    switch (code) {
        case KEY_ESC:
        case 'q':
        case KEY_ALT_F4:
            return LEAVE;
        case ' ':
            if (!key_state.key_alt) return PAGE;
            return carry_out(screen_menu(), row);
        case READER_CODE_MENU:
            return carry_out(screen_menu(), row);
        case 't':
            reader_settings.reader_white = reader_settings.reader_white != 0 ? 0 : 1;
            return SCREEN;
        default:
            break;
    }
    const ReaderMove move = code == READER_CODE_FOLLOW ? reader_follow(row) : reader_move(code);
    if (move == MOVE_FAILED) return LEAVE;
    return move == MOVE_DONE ? PAGE : KEEP_WAITING;
}

}  // namespace

int reader_pointer_zone(int x, int y) {
    if (y <= TOOL_BAR_BOTTOM) return POINTER_ARROW;
    if (y <= UP_ZONE_BOTTOM) return POINTER_UP;
    if (y >= DOWN_ZONE_TOP) return POINTER_DOWN;
    if (x <= LEFT_ZONE_RIGHT) return POINTER_LEFT;
    if (x >= RIGHT_ZONE_LEFT) return POINTER_RIGHT;
    return POINTER_ARROW;
}

ReaderClick reader_click(int x, int y) {
    switch (reader_pointer_zone(x, y)) {
        case POINTER_RIGHT:
            return {KEY_RIGHT, -1, 0};
        case POINTER_LEFT:
            return {KEY_LEFT, -1, 0};
        case POINTER_DOWN:
            return {KEY_DOWN, -1, 0};
        case POINTER_UP:
            return {KEY_UP, -1, 0};
        default:
            break;
    }
    if (x < TITLE_BOX_SIZE && y < TITLE_BOX_SIZE) return {READER_CODE_MENU, -1, 0};
    if (x >= CLOSE_BOX_LEFT && y < TITLE_BOX_SIZE) return {KEY_ESC, -1, 0};
    if (TOOL_BUTTONS.contains(x, y)) {
        const int i = (x - TOOL_BUTTONS.left) / TOOL_BUTTON_WIDTH;
        return {TOOL_CODES[i], i, 0};
    }
    const int row = y / CELL_HEIGHT;
    if (row > READER_FIRST_ROW && row < READER_FIRST_ROW + READER_PAGE_LINES)
        return {READER_CODE_FOLLOW, -1, row};
    return {0, -1, 0};
}

void read_text_file(const char* path) {
    if (!open_text_file(path)) return;
    reader_state.open = true;
    draw_tool_bar();
    draw_text_area();
    for (;;) {
        int row = 0;
        const int16_t code = next_code(row);
        const Step step = carry_out(code, row);
        if (step == LEAVE) break;
        if (step == SCREEN) draw_text_area();
        if (step == PAGE) draw_page();
    }
    close_text_file();
    flush_keyboard();
}
