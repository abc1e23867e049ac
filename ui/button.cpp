/*
 * Draws the buttons of each kind and tests whether the pointer is on them. Placing stores a
 * position in button_tables and draws; drawing and hit testing read that position back, so a
 * button must be placed first. A hit goes through press, which sets the one-shot
 * button_pressed_look, draws, waits and draws again; the drawing routine takes the flag through
 * take_pressed and shifts what is on the face by one pixel. Reader buttons have fixed places, and
 * check boxes are given their cell on each call. Button drawing hides the pointer and does not
 * show it again.
 */
#include "ui/button.h"

#include "dos/hooks.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "ui/window.h"

ButtonTables button_tables;

// Indexed by DialogButton, so the order must match that enum. An underscore marks the letter
// before it as the hot key.
const char* const DIALOG_BUTTON_LABELS[DIALOG_BUTTONS - 1] = {
    " Q_uit   ", "  O_k    ", " C_ancel ", "  Y_es   ", "  N_o    ", "  D_isk  ",
    " Op_tion ", " S_ource ", " T_arget ", " I_mage  ", " Op_tion ", " L_ock   ",
    " U_nlock ", " D_efault", "  Help   ", " Cancel  ", "C_ontinue",
};

const char* const TEXT_BUTTON_LABELS[TEXT_BUTTONS] = {" >>  ", " <<  ", " G_o ",
                                                      "Copy_", "Ma_ke", "D_est"};

// Character codes by symbol number. place_spinner counts on '-' at 9 and 18 and '+' at 10 and 19,
// so a new glyph must not shift them.
const uint8_t SYMBOL_BUTTON_GLYPHS[SYMBOL_BUTTONS] = {
    23, 24, 25, 27, 26, 18, 23, '<', '>', '-', '+', 23, 23, 'X', 'X', 30, 'x', 254, '-', '+',
};

const char* const READER_BUTTON_LABELS[READER_BUTTONS] = {
    "HOME ",    "PG UP", "  \x1b  ", "  \x18  ", "  \x19  ",
    "  \x1a  ", "PG DN", " END ",    "COLOR",    "QUIT ",
};

namespace {

// A button kind's bevel: its edges, and their colours in the normal and in the pressed look.
struct ButtonBevel {
    uint8_t light, dark, pressed_light, pressed_dark;
    uint8_t light_width, dark_width;
    BevelCorners corners;

    Bevel look(int p) const {
        return {p ? pressed_light : light, p ? pressed_dark : dark, light_width, dark_width,
                corners};
    }
};

constexpr ButtonBevel DIALOG_BEVEL{15, 8, 0, 8, 2, 2, CORNERS_TOP_LEFT};
// Pressed, the light edge turns to 8 and the dark one to 7, which is FACE, so that edge vanishes
// into the face.
constexpr ButtonBevel TEXT_BEVEL{15, 8, 8, 7, 1, 1, CORNERS_BOTTOM_RIGHT};
constexpr ButtonBevel SYMBOL_BEVEL{15, 8, 0, 7, 1, 2, CORNERS_TOP_LEFT};
constexpr ButtonBevel PICTURE_BEVEL{15, 8, 0, 7, 1, 1, CORNERS_TOP_LEFT};
constexpr ButtonBevel LARGE_BEVEL{15, 8, 8, 7, 1, 2, CORNERS_FACE};
constexpr ButtonBevel READER_BEVEL{15, 8, 0, 7, 1, 1, CORNERS_BOTTOM_RIGHT};
constexpr Bevel THUMB_BEVEL{15, 8, 1, 2, CORNERS_BOTTOM_RIGHT};
// The colour-arrow button takes its face from the window and its light from the face.
ButtonBevel arrow_bevel(uint8_t face) {
    return {highlight_colour(face), 8, 0, face, 1, 2, CORNERS_BOTTOM_RIGHT};
}
// The sunken top-left edge of a check box.
constexpr Bevel CHECK_BOX_BEVEL{8, 0, 1, 0, CORNERS_TOP_LEFT};
constexpr uint8_t FACE = 7;

// The pressed look is read once and cleared by every drawing routine.
int take_pressed() {
    // A number rather than a bool because callers also add it to coordinates: 1 moves the label
    // one pixel right and down.
    const int p = button_tables.button_pressed_look ? 1 : 0;
    button_tables.button_pressed_look = false;
    return p;
}

// The hit area of a button at b: x + dx0 ... x + dx1, y + dy0 ... y + dy1.
Rect hit_area(ButtonPos b, int dx0, int dx1, int dy0, int dy1) {
    return {b.x + dx0, b.y + dy0, b.x + dx1, b.y + dy1};
}

// A hit draws the button pressed, holds it, and draws it normal again.
void press(void (*draw)(int), int n, uint16_t ms) {
    // The first draw uses up the flag, so the second shows the normal look. The call blocks for ms
    // milliseconds, and the hit functions return only after that.
    button_tables.button_pressed_look = true;
    draw(n);
    delay_ms(ms);
    draw(n);
}

bool valid(int n, int count) {
    return n >= 0 && n < count;
}

// Wide symbol buttons are 16 pixels wide, narrow ones 15.
void draw_symbol(int n, int width) {
    const ButtonPos b = button_tables.symbol[n];
    const int p = take_pressed();
    hide_pointer();
    const int x = b.x, y = b.y;
    const Rect face = rect_at(x, y, width, 16);
    draw_box(face, FACE, SYMBOL_BEVEL.look(p));
    draw_frame(face.grown(1), 0);
    text_state.text_fg = 0;
    draw_char(x + 3 + p, (n == SYMBOL_CLOSE_SMALL ? y : y + 1) + p, SYMBOL_BUTTON_GLYPHS[n]);
}

void draw_reader_button_look(int i, int p) {
    // The buttons follow each other without gaps: button 1 starts at x 56, its face ends at 102
    // and its parting line is at 103, just before button 2 at 104.
    const int x = 48 * i + 8;
    // Six cells wide with the black line that parts it from the next.
    const Rect face = rect_at(x, 44, 47, 32);
    draw_box(face, FACE, READER_BEVEL.look(p));
    draw_state.line_colour = 0;
    vline(face.right + 1, face.top, face.bottom);
    draw_shadowed_label(x + 3 + p, 54 + p, READER_BUTTON_LABELS[i]);
}

void draw_picture_at_top(int x, int top, BuiltinPicture which) {
    // draw_image_any_x takes the bottom line, so a picture 10 lines high with its top at 100 is
    // drawn at 109.
    const uint8_t* picture = builtin_picture(which);
    draw_image_any_x(x, top + image_height(picture) - 1, picture);
}

}  // namespace

void reset_button_tables() {
    // Every position becomes (0, 0) and the pressed flag false, so buttons must be placed again
    // before a hit test means anything.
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
    const Rect frame = rect_at(x, y - 1, 80, 22);
    draw_box(frame.grown(-1), FACE, DIALOG_BEVEL.look(p));
    frame_rounded(frame.left, frame.top, frame.right, frame.bottom);
    // The label table is one shorter than the button table, so the last button number has no label
    // and must not index it.
    if (n < DIALOG_BUTTONS - 1) draw_shadowed_label(x + 4 + p, y + 2 + p, DIALOG_BUTTON_LABELS[n]);
}

bool hit_dialog_button(int n) {
    if (!valid(n, DIALOG_BUTTONS)) return false;
    const ButtonPos b = button_tables.dialog[n];
    if (!pointer_in(hit_area(b, 0, 79, 0, 19))) return false;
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
    const Rect face = rect_at(x, y, 49, 18);
    draw_box(face, FACE, TEXT_BEVEL.look(p));
    draw_frame(face.grown(1), 0);
    draw_shadowed_label(x + 4 + p, y + 2 + p, TEXT_BUTTON_LABELS[n]);
}

bool hit_text_button(int n) {
    if (!valid(n, TEXT_BUTTONS)) return false;
    const ButtonPos b = button_tables.text[n];
    if (!pointer_in(hit_area(b, 1, 39, 1, 15))) return false;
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
    const Rect face = rect_at(x, y, 18, 18);
    draw_box(face, e, arrow_bevel(e).look(p));
    text_state.text_fg = 0;
    draw_char(x + 4 + p, y + 2 + p, n % 2 == 0 ? 27 : 26);
    // At the screen's top edge a full frame would start at line -1, so only the line on the right
    // is drawn. At x 620 that line is in column 638; further right it is left out.
    if (y != 0) {
        draw_frame(face.grown(1), 0);
    } else if (x <= 620) {
        draw_state.line_colour = 0;
        vline(face.right + 1, 0, 18);
    }
}

bool hit_arrow_button(int n) {
    if (!valid(n, ARROW_BUTTONS)) return false;
    const ButtonPos b = button_tables.arrow[n];
    if (!pointer_in(hit_area(b, 0, 18, 0, 18))) return false;
    press(draw_arrow_button, n, PRESS_ARROW_MS);
    return true;
}

void place_symbol_button(int x, int y, int n) {
    if (!valid(n, SYMBOL_BUTTONS)) return;
    button_tables.symbol[n] = {x, y};
    draw_symbol_button(n);
}

void place_symbol_button_at_cell(int col, int row, int n) {
    // Cells count from 1 here: column 10, row 5 gives pixel (72, 64).
    place_symbol_button(8 * col - 8, 16 * row - 16, n);
}

void draw_symbol_button(int n) {
    if (valid(n, SYMBOL_BUTTONS)) draw_symbol(n, 16);
}

void place_narrow_symbol_button(int x, int y, int n) {
    if (!valid(n, SYMBOL_BUTTONS)) return;
    // Narrow and wide buttons share one table, so a number holds just one place, the last one
    // given.
    button_tables.symbol[n] = {x, y};
    draw_narrow_symbol_button(n);
}

void draw_narrow_symbol_button(int n) {
    if (valid(n, SYMBOL_BUTTONS)) draw_symbol(n, 15);
}

bool hit_symbol_button(int n) {
    if (!valid(n, SYMBOL_BUTTONS)) return false;
    const ButtonPos b = button_tables.symbol[n];
    if (!pointer_in(hit_area(b, 0, 16, 0, 16))) return false;
    press(draw_symbol_button, n, PRESS_SYMBOL_MS);
    return true;
}

void draw_thumb(int x, int y) {
    // The thumb has no number and only one look. It leaves button_pressed_look alone, so a pending
    // press still goes to the next button drawn.
    hide_pointer();
    const Rect face = rect_at(x, y, 16, 16);
    draw_box(face, FACE, THUMB_BEVEL);
    draw_state.line_colour = 0;
    hline(face.left, face.top - 1, face.right);
    hline(face.left, face.bottom + 1, face.right);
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
    const Rect face = rect_at(x, y, 17, 16);
    draw_box(face, FACE, PICTURE_BEVEL.look(p));
    draw_frame(face.grown(1), 0);
    draw_picture_at_top(x + 2 + p, y + 3 + p, PICTURE_X);
}

bool hit_picture_button(int n) {
    if (!valid(n, PICTURE_BUTTONS)) return false;
    const ButtonPos b = button_tables.picture[n];
    if (!pointer_in(hit_area(b, 0, 16, 0, 16))) return false;
    press(draw_picture_button, n, PRESS_PICTURE_MS);
    return true;
}

void place_go_button(int col, int row) {
    // Stored as screen cells, so the button does not follow when the window moves and has to be
    // placed again. With win_left 10, col 3 becomes cell 13.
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
    // hit_large tests the same cell_rect, so a change of size must be made in both.
    const Rect face = cell_rect(b.x, b.y, b.x + 4, b.y + 1);
    const int x = face.left, y = face.top;
    draw_box(face, FACE, LARGE_BEVEL.look(p));
    draw_frame(face.grown(1), 0);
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
    if (!pointer_in(cell_rect(b.x, b.y, b.x + 4, b.y + 1))) return false;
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
    // A pressed flag set before this call reaches button 0 only, which uses it up.
    for (int i = 0; i < READER_BUTTONS; ++i)
        draw_reader_button(i);
    draw_frame({7, 43, 632, 76}, 0);
}

void draw_reader_button(int i) {
    if (!valid(i, READER_BUTTONS)) return;
    const int p = take_pressed();
    hide_pointer();
    draw_reader_button_look(i, p);
}

namespace {

// A check box at window-relative cell (col, row): a white square x ... x + 15, y + 1 ... y + 13
// from the cell's corner (x, y), under a dark edge one pixel further out along its top and left.
Rect check_box_area(int col, int row) {
    const Rect cell = cell_at(window_state.win_left + col, window_state.win_top + row);
    return {cell.left, cell.top, cell.left + 16, cell.top + 14};
}

}  // namespace

void draw_check_box(int col, int row, bool ticked) {
    const Rect a = check_box_area(col, row);
    draw_bevel({a.left - 1, a.top, a.right, a.bottom}, CHECK_BOX_BEVEL);
    // Filling the square on each call wipes an old tick, so the same routine also unticks a box.
    fill_rect(a.left, a.top + 1, a.right - 1, a.bottom - 1, 15);
    if (ticked) draw_picture_at_top(a.left, a.top + 1, PICTURE_CHECK_MARK);
}

bool hit_check_box(int col, int row) {
    return check_box_area(col, row).contains_inside(mouse_state.mouse_x, mouse_state.mouse_y);
}

void place_spinner(int s, int col, int row) {
    if (!valid(s, SPINNERS)) return;
    button_tables.spinner[s] = {col, row};
    // Spinner 0 uses symbols 9 and 10, spinner 1 uses 18 and 19; hit_symbol_button answers for
    // them. The minus fills two cells and the value three, which puts the plus five cells on.
    place_symbol_button_at_cell(col, row, 9 + 9 * s);
    place_symbol_button_at_cell(col + 5, row, 10 + 9 * s);
}

void show_spinner_value(int s, int v) {
    if (!valid(s, SPINNERS)) return;
    const ButtonPos b = button_tables.spinner[s];
    hide_pointer();
    text_state.text_bg = 0;
    text_state.text_fg = 2;
    // A value of one digit takes exactly the three cells between the buttons; two digits would run
    // into the plus.
    put_text_f(b.x + 2, b.y, " %d ", v);
}

int step_spinner(int s, int key, int v) {
    // Values stop at 0 and 9 without wrapping: '+' at 9 returns 9. Any other key changes nothing,
    // but the value is still redrawn.
    if (key == '+' && v < 9)
        ++v;
    else if (key == '-' && v > 0)
        --v;
    show_spinner_value(s, v);
    return v;
}
