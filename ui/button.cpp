#include "ui/button.h"

#include "dos/hooks.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "ui/window.h"

ButtonTables button_tables;

const char* const DIALOG_BUTTON_LABELS[DIALOG_BUTTONS - 1] = {
    " Q_uit   ", "  O_k    ", " C_ancel ", "  Y_es   ", "  N_o    ", "  D_isk  ",
    " Op_tion ", " S_ource ", " T_arget ", " I_mage  ", " Op_tion ", " L_ock   ",
    " U_nlock ", " D_efault", "  Help   ", " Cancel  ", "C_ontinue",
};

const char* const TEXT_BUTTON_LABELS[TEXT_BUTTONS] = {" >>  ", " <<  ", " G_o ",
                                                      "Copy_", "Ma_ke", "D_est"};

const uint8_t SYMBOL_BUTTON_GLYPHS[SYMBOL_BUTTONS] = {
    23, 24, 25, 27, 26, 18, 23, '<', '>', '-', '+', 23, 23, 'X', 'X', 30, 'x', 254, '-', '+',
};

const char* const READER_BUTTON_LABELS[READER_BUTTONS] = {
    "HOME ",    "PG UP", "  \x1b  ", "  \x18  ", "  \x19  ",
    "  \x1a  ", "PG DN", " END ",    "COLOR",    "QUIT ",
};

namespace {

// The pressed look is read once and cleared by every drawing routine.
int take_pressed() {
    const int p = button_tables.button_pressed_look ? 1 : 0;
    button_tables.button_pressed_look = false;
    return p;
}

bool pointer_in(int x, int y, int dx0, int dx1, int dy0, int dy1) {
    const int mx = mouse_state.mouse_x - x, my = mouse_state.mouse_y - y;
    return mx >= dx0 && mx <= dx1 && my >= dy0 && my <= dy1;
}

// A hit draws the button pressed, holds it, and draws it normal again.
void press(void (*draw)(int), int n, uint16_t ms) {
    button_tables.button_pressed_look = true;
    draw(n);
    delay_ms(ms);
    draw(n);
}

bool valid(int n, int count) {
    return n >= 0 && n < count;
}

void draw_symbol(int n, int w) {
    const ButtonPos b = button_tables.symbol[n];
    const int p = take_pressed();
    hide_pointer();
    const int x = b.x, y = b.y;
    fill_rect(x, y, x + w, y + 15, 7);
    draw_state.line_colour = p ? 0 : 15;
    hline(x, y, x + w);
    vline(x, y, y + 15);
    draw_state.line_colour = p ? 7 : 8;
    vline(x + w, y + 1, y + 15);
    hline(x + 1, y + 15, x + w);
    vline(x + w - 1, y + 2, y + 14);
    hline(x + 2, y + 14, x + w);
    rect_outline(x - 1, y - 1, x + w + 1, y + 16, 0);
    text_state.text_fg = 0;
    draw_char(x + 3 + p, (n == SYMBOL_CLOSE_SMALL ? y : y + 1) + p, SYMBOL_BUTTON_GLYPHS[n]);
}

void draw_reader_button_look(int i, int p) {
    const int x = 48 * i + 8;
    fill_cells(6 * i + 1, 44, 6 * i + 6, 75, 7);
    draw_state.line_colour = p ? 0 : 15;
    hline(x, 44, x + 46);
    vline(x, 44, 75);
    draw_state.line_colour = p ? 7 : 8;
    vline(x + 46, 44, 75);
    hline(x, 75, x + 46);
    draw_state.line_colour = 0;
    vline(x + 47, 44, 75);
    draw_shadowed_label(x + 3 + p, 54 + p, READER_BUTTON_LABELS[i]);
}

void draw_picture_at_top(int x, int top, BuiltinPicture which) {
    const uint8_t* picture = builtin_picture(which);
    draw_image_any_x(x, top + image_height(picture) - 1, picture);
}

}  // namespace

void reset_button_tables() {
    button_tables = ButtonTables{};
}

void draw_shadowed_label(int x, int y, const char* label) {
    text_state.text_fg = 0;
    draw_text(x + 1, y + 1, label);
    text_state.text_fg = 15;
    draw_text(x, y, label);
}

void place_dialog_button(int col, int row, int n) {
    if (!valid(n, DIALOG_BUTTONS)) return;
    button_tables.dialog[n] = {8 * col - 1, 16 * row - 2};
    draw_dialog_button(n);
}

void draw_dialog_button(int n) {
    if (!valid(n, DIALOG_BUTTONS)) return;
    const ButtonPos b = button_tables.dialog[n];
    const int p = take_pressed();
    hide_pointer();
    const int x = b.x, y = b.y;
    fill_rect(x, y + 1, x + 79, y + 17, 7);
    draw_state.line_colour = p ? 0 : 15;
    hline(x + 1, y, x + 78);
    hline(x + 2, y + 1, x + 78);
    vline(x + 1, y, y + 19);
    vline(x + 2, y + 1, y + 18);
    draw_state.line_colour = 8;
    hline(x + 2, y + 19, x + 78);
    hline(x + 3, y + 18, x + 77);
    vline(x + 78, y + 1, y + 19);
    vline(x + 77, y + 2, y + 19);
    frame_rounded(x, y - 1, x + 79, y + 20);
    if (n < DIALOG_BUTTONS - 1) draw_shadowed_label(x + 4 + p, y + 2 + p, DIALOG_BUTTON_LABELS[n]);
}

bool hit_dialog_button(int n) {
    if (!valid(n, DIALOG_BUTTONS)) return false;
    const ButtonPos b = button_tables.dialog[n];
    if (!pointer_in(b.x, b.y, 0, 79, 0, 19)) return false;
    press(draw_dialog_button, n, PRESS_DIALOG_MS);
    return true;
}

void place_text_button(int x, int y, int n) {
    if (!valid(n, TEXT_BUTTONS)) return;
    button_tables.text[n] = {x, y};
    draw_text_button(n);
}

void draw_text_button(int n) {
    if (!valid(n, TEXT_BUTTONS)) return;
    const ButtonPos b = button_tables.text[n];
    const int p = take_pressed();
    hide_pointer();
    const int x = b.x, y = b.y;
    fill_rect(x, y, x + 47, y + 16, 7);
    rect_outline(x - 1, y - 1, x + 49, y + 18, 0);
    draw_state.line_colour = p ? 8 : 15;
    hline(x, y, x + 47);
    vline(x, y, y + 16);
    draw_state.line_colour = p ? 7 : 8;
    vline(x + 48, y, y + 17);
    hline(x, y + 17, x + 47);
    draw_shadowed_label(x + 4 + p, y + 2 + p, TEXT_BUTTON_LABELS[n]);
}

bool hit_text_button(int n) {
    if (!valid(n, TEXT_BUTTONS)) return false;
    const ButtonPos b = button_tables.text[n];
    if (!pointer_in(b.x, b.y, 1, 39, 1, 15)) return false;
    press(draw_text_button, n, PRESS_TEXT_MS);
    return true;
}

void place_arrow_button(int x, int y, int n) {
    if (!valid(n, ARROW_BUTTONS)) return;
    button_tables.arrow[n] = {x, y};
    draw_arrow_button(n);
}

void draw_arrow_button(int n) {
    if (!valid(n, ARROW_BUTTONS)) return;
    const ButtonPos b = button_tables.arrow[n];
    const int p = take_pressed();
    const uint8_t e = window_state.win_bg_colour;
    hide_pointer();
    const int x = b.x, y = b.y;
    fill_rect(x, y, x + 16, y + 16, e);
    draw_state.line_colour = p ? 0 : highlight_colour(e);
    hline(x, y, x + 16);
    vline(x, y, y + 16);
    draw_state.line_colour = p ? e : 8;
    vline(x + 17, y, y + 17);
    hline(x, y + 17, x + 16);
    vline(x + 16, y + 1, y + 16);
    hline(x + 1, y + 16, x + 16);
    text_state.text_fg = 0;
    draw_char(x + 4 + p, y + 2 + p, n % 2 == 0 ? 27 : 26);
    if (y != 0) {
        rect_outline(x - 1, y - 1, x + 18, y + 18, 0);
    } else if (x <= 620) {
        draw_state.line_colour = 0;
        vline(x + 18, 0, 18);
    }
}

bool hit_arrow_button(int n) {
    if (!valid(n, ARROW_BUTTONS)) return false;
    const ButtonPos b = button_tables.arrow[n];
    if (!pointer_in(b.x, b.y, 0, 18, 0, 18)) return false;
    press(draw_arrow_button, n, PRESS_ARROW_MS);
    return true;
}

void place_symbol_button(int x, int y, int n) {
    if (!valid(n, SYMBOL_BUTTONS)) return;
    button_tables.symbol[n] = {x, y};
    draw_symbol_button(n);
}

void place_symbol_button_at_cell(int col, int row, int n) {
    place_symbol_button(8 * col - 8, 16 * row - 16, n);
}

void draw_symbol_button(int n) {
    if (valid(n, SYMBOL_BUTTONS)) draw_symbol(n, 15);
}

void place_narrow_symbol_button(int x, int y, int n) {
    if (!valid(n, SYMBOL_BUTTONS)) return;
    button_tables.symbol[n] = {x, y};
    draw_narrow_symbol_button(n);
}

void draw_narrow_symbol_button(int n) {
    if (valid(n, SYMBOL_BUTTONS)) draw_symbol(n, 14);
}

bool hit_symbol_button(int n) {
    if (!valid(n, SYMBOL_BUTTONS)) return false;
    const ButtonPos b = button_tables.symbol[n];
    if (!pointer_in(b.x, b.y, 0, 16, 0, 16)) return false;
    press(draw_symbol_button, n, PRESS_SYMBOL_MS);
    return true;
}

void draw_thumb(int x, int y) {
    hide_pointer();
    fill_rect(x, y, x + 15, y + 15, 7);
    draw_state.line_colour = 15;
    hline(x, y, x + 15);
    vline(x, y, y + 15);
    draw_state.line_colour = 8;
    vline(x + 15, y, y + 14);
    hline(x, y + 15, x + 15);
    vline(x + 14, y + 1, y + 13);
    hline(x + 1, y + 14, x + 15);
    draw_state.line_colour = 0;
    hline(x, y - 1, x + 15);
    hline(x, y + 16, x + 15);
}

void place_picture_button(int x, int y, int n) {
    if (!valid(n, PICTURE_BUTTONS)) return;
    button_tables.picture[n] = {x, y};
    draw_picture_button(n);
}

void draw_picture_button(int n) {
    if (!valid(n, PICTURE_BUTTONS)) return;
    const ButtonPos b = button_tables.picture[n];
    const int p = take_pressed();
    hide_pointer();
    const int x = b.x, y = b.y;
    fill_rect(x, y, x + 16, y + 15, 7);
    draw_state.line_colour = p ? 0 : 15;
    hline(x, y, x + 16);
    vline(x, y, y + 15);
    draw_state.line_colour = p ? 7 : 8;
    vline(x + 16, y + 1, y + 15);
    hline(x + 1, y + 15, x + 16);
    rect_outline(x - 1, y - 1, x + 17, y + 16, 0);
    draw_picture_at_top(x + 2 + p, y + 3 + p, PICTURE_X);
}

bool hit_picture_button(int n) {
    if (!valid(n, PICTURE_BUTTONS)) return false;
    const ButtonPos b = button_tables.picture[n];
    if (!pointer_in(b.x, b.y, 0, 16, 0, 16)) return false;
    press(draw_picture_button, n, PRESS_PICTURE_MS);
    return true;
}

void place_go_button(int col, int row) {
    button_tables.large[LARGE_GO] = {window_state.win_left + col, window_state.win_top + row};
    draw_large_button(LARGE_GO);
}

void place_stop_button(int col, int row) {
    button_tables.large[LARGE_STOP] = {window_state.win_left + col, window_state.win_top + row};
    draw_large_button(LARGE_STOP);
}

void draw_large_button(int n) {
    if (!valid(n, LARGE_BUTTONS)) return;
    const ButtonPos b = button_tables.large[n];
    const int p = take_pressed();
    hide_pointer();
    const int x = 8 * b.x, y = 16 * b.y;
    fill_rect(x, y, x + 39, y + 31, 7);
    draw_state.line_colour = p ? 8 : 15;
    hline(x, y, x + 38);
    vline(x, y, y + 30);
    draw_state.line_colour = p ? 7 : 8;
    hline(x + 1, y + 31, x + 39);
    vline(x + 39, y + 1, y + 31);
    hline(x + 2, y + 30, x + 38);
    vline(x + 38, y + 2, y + 30);
    rect_outline(x - 1, y - 1, x + 40, y + 32, 0);
    if (n == LARGE_GO) {
        text_state.text_fg = 8;
        draw_text(x + p + 12, y + p + 10, "GO");
        text_state.text_fg = 5;
        draw_text(x + p + 11, y + p + 9, "GO");
    } else {
        draw_picture_at_top(x + p + 8, y + p + 8, PICTURE_STOP);
    }
}

namespace {

bool hit_large(int n) {
    const ButtonPos b = button_tables.large[n];
    const int col = mouse_state.mouse_x / 8, row = mouse_state.mouse_y / 16;
    if (col < b.x || col > b.x + 4 || row < b.y || row > b.y + 1) return false;
    press(draw_large_button, n, PRESS_LARGE_MS);
    return true;
}

}  // namespace

bool hit_go_button() {
    return hit_large(LARGE_GO);
}

bool hit_stop_button() {
    return hit_large(LARGE_STOP);
}

void draw_reader_buttons() {
    hide_pointer();
    for (int i = 0; i < READER_BUTTONS; ++i)
        draw_reader_button(i);
    rect_outline(7, 43, 632, 76, 0);
}

void draw_reader_button(int i) {
    if (!valid(i, READER_BUTTONS)) return;
    const int p = take_pressed();
    hide_pointer();
    draw_reader_button_look(i, p);
}

void draw_check_box(int col, int row, bool ticked) {
    const int x = 8 * (window_state.win_left + col), y = 16 * (window_state.win_top + row);
    draw_state.line_colour = 8;
    hline(x - 1, y, x + 16);
    vline(x - 1, y, y + 14);
    fill_rect(x, y + 1, x + 15, y + 13, 15);
    if (ticked) draw_picture_at_top(x, y + 1, PICTURE_CHECK_MARK);
}

bool hit_check_box(int col, int row) {
    const int x = 8 * (window_state.win_left + col), y = 16 * (window_state.win_top + row);
    const int mx = mouse_state.mouse_x, my = mouse_state.mouse_y;
    return x < mx && mx < x + 16 && y < my && my < y + 14;
}

void place_spinner(int s, int col, int row) {
    if (!valid(s, SPINNERS)) return;
    button_tables.spinner[s] = {col, row};
    place_symbol_button_at_cell(col, row, 9 + 9 * s);
    place_symbol_button_at_cell(col + 5, row, 10 + 9 * s);
}

void show_spinner_value(int s, int v) {
    if (!valid(s, SPINNERS)) return;
    const ButtonPos b = button_tables.spinner[s];
    hide_pointer();
    text_state.text_bg = 0;
    text_state.text_fg = 2;
    put_text_f(b.x + 2, b.y, " %d ", v);
}

int step_spinner(int s, int key, int v) {
    if (key == '+' && v < 9)
        ++v;
    else if (key == '-' && v > 0)
        --v;
    show_spinner_value(s, v);
    return v;
}
