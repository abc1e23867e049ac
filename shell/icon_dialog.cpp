#include "shell/icon_dialog.h"

#include <algorithm>
#include <cstdio>

#include "filemgr/entry_table.h"
#include "filemgr/panel_view.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "shell/desktop.h"
#include "shell/icon_bar.h"
#include "shell/shell_state.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/move_size.h"
#include "ui/popup_menu.h"
#include "ui/shown.h"
#include "ui/window.h"

IconDialogState icon_dialog_state;

namespace {

constexpr uint8_t BLACK = 0;
constexpr uint8_t WHITE = 15;
constexpr uint8_t BOX_FACE = 7;
constexpr int COLOUR_STEPS = 8;  // Alt-H and Alt-B go round the colours 1 to 8

// Where the place read from OV.INI may open.
constexpr int TOP_ROW_MIN = 5;
constexpr int TOP_ROW_MAX = TEXT_ROWS_GRAPHICS - ICON_DIALOG_HEIGHT;

// The three fields: window-relative cells of their first text cells, each with its caption
// above it; the path and the program with a clear button on the field's last two cells.
enum Field : uint8_t { FIELD_TITLE, FIELD_PATH, FIELD_PROGRAM, FIELD_COUNT };
constexpr int FIELD_COL = 2;
constexpr int FIELD_ROWS[FIELD_COUNT] = {4, 7, 10};
const char* const CAPTIONS[FIELD_COUNT] = {"Title  ", "Working path", "Program and options"};
constexpr int TITLE_LENGTH = ICON_TITLE_SIZE - 1;
constexpr int PATH_MAX_LENGTH = ICON_PATH_SIZE - 1;
constexpr int PROGRAM_MAX_LENGTH = ICON_PROGRAM_SIZE - 1;
// The path's and the program's fields are the window's width less 5 cells wide, their text
// at most the width less 7 characters: the clear button takes the field's last two cells.
constexpr int FIELD_MARGIN = 5;
constexpr int FIELD_ROOM = 7;
constexpr int CLEAR_PATH = 13;
constexpr int CLEAR_PROGRAM = 14;

constexpr int FLAG_LABEL_COL = 24;
constexpr int FLAG_BOX_COL = 38;
constexpr int FLAG_KEY_COL = 42;
constexpr int RETURN_ROW = 3;
constexpr int PAUSE_ROW = 4;

// The strip: five boxes 48 pixels apart, their frames' bottom-left corners on row Y of the
// window's row 15; the arrows below it on row 16.
constexpr int STRIP_BOXES = 5;
constexpr int STRIP_STEP = 48;
constexpr int STRIP_ROW = 15;
constexpr int ARROW_ROW = 16;
constexpr int PREVIOUS_SLOT = 3;  // symbol buttons
constexpr int NEXT_SLOT = 4;
constexpr int PREVIOUS_X = 24;
constexpr int NEXT_X = 88;

constexpr int CYCLES_LABEL_COL = 19;
constexpr int CYCLES_ROW = 16;
constexpr int CYCLES_SPINNER = 0;
constexpr int SPINNER_DCOL = 28;  // 1-based screen cell from the window's column and row
constexpr int SPINNER_DROW = 17;
constexpr int CYCLES_MAX = MAX_ANIMATION_CYCLES;
constexpr int FRAME_TEXT_COL = 36;
constexpr int FRAME_TEXT_WIDTH = 12;  // "#1024S:32767"

constexpr int BUTTON_ROW = 13;
constexpr int GO_FROM_RIGHT = 14;
constexpr int STOP_FROM_RIGHT = 7;

constexpr int16_t KEY_CTRL_CARET = 30;
constexpr int16_t KEY_CTRL_UNDERSCORE = 31;
constexpr int16_t KEY_ALT_O = 1024;
constexpr int16_t KEY_ALT_H = 1035;
constexpr int16_t KEY_ALT_C = 1046;
constexpr int16_t KEY_F2 = 1060;
constexpr int16_t KEY_F3 = 1061;
constexpr int16_t KEY_CTRL_HOME = 1119;
constexpr int CONTINUE = 0;

struct Dialog {
    IconDialogMode mode;
    Field field;      // the field being edited
    int strip_first;  // the first frame the strip shows; -1 before it is drawn
    bool edited;      // a field was edited in this opening: keys typed ahead stay
};

IconRecord& fields() {
    return icon_dialog_state.fields;
}

WindowPlace& place() {
    return settings.icon_window;
}

int field_length(Field f) {
    const int room = place().width - FIELD_ROOM;
    switch (f) {
        case FIELD_TITLE:
            return TITLE_LENGTH;
        case FIELD_PATH:
            return std::min(room, PATH_MAX_LENGTH);
        default:
            return std::min(room, PROGRAM_MAX_LENGTH);
    }
}

char* field_text(Field f) {
    switch (f) {
        case FIELD_TITLE:
            return fields().title;
        case FIELD_PATH:
            return fields().path;
        default:
            return fields().program;
    }
}

// The place from OV.INI opens fitted: 50 to 80 columns wide, on the screen, its top row
// below the menu bar and its bottom row above the screen's end.
void clamp_place() {
    WindowPlace& p = place();
    p.width = static_cast<int16_t>(
        std::clamp<int>(p.width, ICON_DIALOG_MIN_WIDTH, ICON_DIALOG_MAX_WIDTH));
    p.left = static_cast<int16_t>(std::clamp<int>(p.left, 0, TEXT_COLS - p.width));
    p.top = static_cast<int16_t>(std::clamp<int>(p.top, TOP_ROW_MIN, TOP_ROW_MAX));
    p.height = ICON_DIALOG_HEIGHT;
}

int frames_per_slot() {
    return std::max(picture_library.frames_per_slot, 1);
}

// The first frame the strip shows for a slot: at most max_first_frame, at least 1.
int strip_first_frame(int slot) {
    const long first = static_cast<long>(slot) * frames_per_slot() + 1;
    return static_cast<int>(std::max(1L, std::min(first, static_cast<long>(max_first_frame()))));
}

// The window's pixel column and the pixel row the strip's frames stand on.
int strip_x() {
    return CELL_WIDTH * place().left;
}
int strip_y() {
    return CELL_HEIGHT * (place().top + STRIP_ROW);
}

// At most five frames from first, each in its box when the frame has a picture (frame 1 by
// its place).
void draw_strip(int first) {
    const int X = strip_x(), Y = strip_y();
    hide_pointer();
    fill_rect(X + 24, Y - 40, X + 24 + STRIP_STEP * STRIP_BOXES, Y + 8, place().interior_colour);
    const int boxes = std::min(frames_per_slot(), STRIP_BOXES);
    for (int i = 0; i < boxes; ++i) {
        const int frame = first + i;
        if (frame != 1 && picture_record(frame) == nullptr) continue;
        const int x = X + STRIP_STEP * i;
        fill_rect(x + 25, Y - 39, x + 71, Y + 7, BOX_FACE);
        rect_outline(x + 24, Y - 40, x + 72, Y + 8, BLACK);
        draw_picture_frame(frame, x + 32, Y);
    }
}

// The caption over a field, white over the field being edited.
void draw_caption(Field f, bool current) {
    const int X = CELL_WIDTH * (window_state.win_left + FIELD_COL);
    const int Y = CELL_HEIGHT * (window_state.win_top + FIELD_ROWS[f]) - 18;
    fill_rect(X, Y, X + text_width(CAPTIONS[f]) + 1, Y + 15, place().interior_colour);
    text_state.text_fg = current ? WHITE : BLACK;
    draw_text(X, Y, CAPTIONS[f]);
}

void draw_dialog(const Dialog& d) {
    const WindowPlace& p = place();
    hide_pointer();
    set_pointer_shape(POINTER_ARROW);
    set_window_colours(p.interior_colour, p.title_colour, BLACK);
    open_window(p.left, p.top, p.left + p.width - 1, p.top + ICON_DIALOG_HEIGHT - 1,
                d.mode == ICON_DIALOG_ADD ? "Add new icon" : "Edit icon");
    const int long_field = p.width - FIELD_MARGIN;
    draw_labelled_field(FIELD_COL, FIELD_ROWS[FIELD_TITLE], TITLE_LENGTH, 0, CAPTIONS[FIELD_TITLE]);
    draw_labelled_field(FIELD_COL, FIELD_ROWS[FIELD_PATH], long_field, CLEAR_PATH,
                        CAPTIONS[FIELD_PATH]);
    draw_labelled_field(FIELD_COL, FIELD_ROWS[FIELD_PROGRAM], long_field, CLEAR_PROGRAM,
                        CAPTIONS[FIELD_PROGRAM]);
    set_window_text_colours(p.interior_colour, BLACK);
    window_text(FLAG_LABEL_COL, RETURN_ROW, "Return to OV");
    window_text(FLAG_KEY_COL, RETURN_ROW, "F2");
    window_text(FLAG_LABEL_COL, PAUSE_ROW, "Pause at end");
    window_text(FLAG_KEY_COL, PAUSE_ROW, "F3");
    const int arrows_y = CELL_HEIGHT * (p.top + ARROW_ROW);
    place_symbol_button(strip_x() + PREVIOUS_X, arrows_y, PREVIOUS_SLOT);
    place_symbol_button(strip_x() + NEXT_X, arrows_y, NEXT_SLOT);
    window_text(CYCLES_LABEL_COL, CYCLES_ROW, "Cycles:");
    place_spinner(CYCLES_SPINNER, p.left + SPINNER_DCOL, p.top + SPINNER_DROW);
    place_go_button(p.width - GO_FROM_RIGHT, BUTTON_ROW);
    place_stop_button(p.width - STOP_FROM_RIGHT, BUTTON_ROW);
}

// The flags, the frame and slot numbers, the cycles and the three texts, the current field
// marked.
void show_fields(const Dialog& d, int first) {
    const IconRecord& f = fields();
    hide_pointer();
    draw_check_box(FLAG_BOX_COL, RETURN_ROW, f.return_flag != 0);
    draw_check_box(FLAG_BOX_COL, PAUSE_ROW, f.pause_flag != 0);
    char numbers[FRAME_TEXT_WIDTH + 8];
    std::snprintf(numbers, sizeof numbers, "#%-4dS:%-2d", first, f.picture + 1);
    set_window_text_colours(place().interior_colour, BLACK);
    window_text_padded(FRAME_TEXT_COL, CYCLES_ROW, numbers, FRAME_TEXT_WIDTH);
    show_spinner_value(CYCLES_SPINNER, f.cycles);
    for (int i = 0; i < FIELD_COUNT; ++i) {
        const Field field = static_cast<Field>(i);
        set_window_text_colours(scheme_colour(COLOUR_INPUT_BACKGROUND),
                                scheme_colour(COLOUR_INPUT_TEXT));
        window_text_padded(FIELD_COL, FIELD_ROWS[i], field_text(field), field_length(field));
        draw_caption(field, field == d.field);
    }
}

int accept(IconDialogMode mode) {
    const int slot = icon_dialog_state.slot;
    if (mode == ICON_DIALOG_ADD) {
        if (slot != icon_bar.count || icon_bar.count >= ICON_SLOTS) return ICON_DIALOG_CANCELLED;
        ++icon_bar.count;
    } else if (slot < 1 || slot >= icon_bar.count) {
        return ICON_DIALOG_CANCELLED;
    }
    icon_bar.slot[slot] = fields();
    restore_icon_bar();
    return ICON_DIALOG_OK;
}

// The rubber band in the mode of the pointer shape given: the window's new place is kept in
// the settings, and the main loop opens the dialog there again.
int move_window(int mode) {
    set_drag_mode(mode);
    WindowPlace& p = place();
    int col = p.left, row = p.top, width = p.width, height = ICON_DIALOG_HEIGHT;
    move_size_state.window_top_limit = PANEL_FRAME_Y;
    move_size_window(col, row, width, height, ICON_DIALOG_MIN_WIDTH, ICON_DIALOG_HEIGHT,
                     ICON_DIALOG_MAX_WIDTH, ICON_DIALOG_HEIGHT);
    p.left = static_cast<int16_t>(col);
    p.top = static_cast<int16_t>(row);
    p.width = static_cast<int16_t>(width);
    shell_state.reopen_icon_dialog = true;
    return ICON_DIALOG_MOVED;
}

void step_cycles(int step) {
    int16_t& cycles = fields().cycles;
    if (step > 0 && cycles < CYCLES_MAX) ++cycles;
    if (step < 0 && cycles > 0) --cycles;
}

// The next slot, unless its frames would pass the last first frame the library offers.
void next_slot() {
    int16_t& slot = fields().picture;
    const long next_first = (static_cast<long>(slot) + 1) * frames_per_slot() + 1;
    if (next_first + frames_per_slot() > max_first_frame()) return;
    ++slot;
}

uint8_t next_colour(uint8_t c) {
    return static_cast<uint8_t>(c % COLOUR_STEPS + 1);
}

// The field whose row was clicked, from its first column to the end of its text cells.
bool clicked_field(Field& f) {
    const int col = cell_col(mouse_state.mouse_x) - window_state.win_left;
    const int row = cell_row(mouse_state.mouse_y) - window_state.win_top;
    if (col < FIELD_COL) return false;
    if (row == FIELD_ROWS[FIELD_TITLE] && col < FIELD_COL + TITLE_LENGTH) {
        f = FIELD_TITLE;
        return true;
    }
    for (Field long_field : {FIELD_PATH, FIELD_PROGRAM}) {
        if (row == FIELD_ROWS[long_field] && col < place().width - FIELD_MARGIN) {
            f = long_field;
            return true;
        }
    }
    return false;
}

int act(Dialog& d, int16_t key);

// A click inside the window on no field.
int click(Dialog& d) {
    if (hit_symbol_button(PREVIOUS_SLOT)) return act(d, KEY_PGDN);
    if (hit_symbol_button(NEXT_SLOT)) return act(d, KEY_PGUP);
    if (hit_go_button()) return act(d, KEY_ENTER);
    if (hit_stop_button()) return act(d, KEY_ESC);
    if (hit_check_box(FLAG_BOX_COL, RETURN_ROW)) return act(d, KEY_F2);
    if (hit_check_box(FLAG_BOX_COL, PAUSE_ROW)) return act(d, KEY_F3);
    if (hit_symbol_button(9 + 9 * CYCLES_SPINNER)) return act(d, '-');
    if (hit_symbol_button(10 + 9 * CYCLES_SPINNER)) return act(d, '+');
    if (hit_symbol_button(CLEAR_PATH)) {
        fields().path[0] = '\0';
        d.field = FIELD_PATH;
    } else if (hit_symbol_button(CLEAR_PROGRAM)) {
        // Unlike the path's, this one leaves the field being edited as it is.
        fields().program[0] = '\0';
    } else {
        Field f = d.field;
        if (clicked_field(f)) d.field = f;
    }
    return CONTINUE;
}

// Acts on the key that ended an edit: CONTINUE, or what the dialog returns.
int act(Dialog& d, int16_t key) {
    IconRecord& f = fields();
    switch (key) {
        case KEY_TAB:
        case KEY_DOWN:
            d.field = static_cast<Field>((d.field + 1) % FIELD_COUNT);
            break;
        case KEY_UP:
            d.field = static_cast<Field>((d.field + FIELD_COUNT - 1) % FIELD_COUNT);
            break;
        case KEY_ENTER:
        case KEY_ALT_O:
            return accept(d.mode);
        case KEY_ESC:
        case KEY_ALT_C:
        case KEY_ALT_F4:
            return ICON_DIALOG_CANCELLED;
        // Typed + and - are text in the fields; these come from Ctrl-_ and Ctrl-^ and from
        // the spinner's buttons.
        case KEY_CTRL_UNDERSCORE:
        case '+':
            step_cycles(1);
            break;
        case KEY_CTRL_CARET:
        case '-':
            step_cycles(-1);
            break;
        case KEY_PGUP:
            next_slot();
            break;
        case KEY_PGDN:
            --f.picture;
            break;
        case KEY_CTRL_HOME:
            f.picture = 0;
            break;
        case KEY_F2:
            f.return_flag = f.return_flag != 0 ? 0 : 1;
            break;
        case KEY_F3:
            f.pause_flag = f.pause_flag != 0 ? 0 : 1;
            break;
        case KEY_MOVE:
            return move_window(DRAG_MOVE);
        case KEY_ALT_S:
            return move_window(DRAG_BOTTOM_RIGHT);
        // The frame's edges size the window from the edge clicked (the keys Alt-R and Alt-L
        // do the same).
        case KEY_SIZE_LEFT:
            return move_window(DRAG_LEFT);
        case KEY_SIZE_RIGHT:
            return move_window(DRAG_RIGHT);
        case KEY_FRAME_CLICK:
            if (mouse_state.mouse_input) return move_window(mouse_state.pointer_shape);
            break;
        case KEY_ALT_H:
            place().title_colour = next_colour(place().title_colour);
            draw_dialog(d);
            d.strip_first = -1;
            break;
        case KEY_ALT_B:
            place().interior_colour = next_colour(place().interior_colour);
            draw_dialog(d);
            d.strip_first = -1;
            break;
        case KEY_F1:
        case KEY_CLOSE:
            switch (window_menu()) {
                case KEY_MOVE:
                    return move_window(DRAG_MOVE);
                case KEY_ALT_S:
                    return move_window(DRAG_BOTTOM_RIGHT);
                case KEY_ALT_F4:
                    return ICON_DIALOG_CANCELLED;
                default:
                    break;
            }
            break;
        case KEY_WINDOW_CLICK:
            return click(d);
        default:
            break;
    }
    return CONTINUE;
}

}  // namespace

void reset_icon_dialog_state() {
    icon_dialog_state = IconDialogState{};
}

void fill_new_icon_fields() {
    IconRecord& f = fields();
    f = IconRecord{};
    f.return_flag = 1;
    f.pause_flag = 1;
    f.picture = 7;
    f.cycles = 1;
    icon_dialog_state.slot = icon_bar.count;
}

void fill_icon_fields(int i) {
    if (i < 0 || i >= ICON_SLOTS) return;
    fields() = icon_bar.slot[i];
    icon_dialog_state.slot = static_cast<int16_t>(i);
}

int icon_dialog(IconDialogMode mode) {
    clamp_place();
    Dialog d{mode, FIELD_TITLE, -1, false};
    draw_dialog(d);
    int result = CONTINUE;
    while (result == CONTINUE) {
        IconRecord& f = fields();
        if (f.picture < 0) f.picture = 0;
        const int first = strip_first_frame(f.picture);
        if (first != d.strip_first) {
            draw_strip(first);
            d.strip_first = first;
        }
        show_fields(d, first);
        set_cursor_in_window(FIELD_COL, FIELD_ROWS[d.field]);
        line_editor_options.keep_typeahead = d.edited;
        d.edited = true;
        const int16_t key = edit_line(field_text(d.field), field_length(d.field));
        result = act(d, key);
    }
    shown_texts.dialog[0] = '\0';
    return result;
}

namespace {

bool on_an_icon(int slot) {
    return !entries.archive_view && slot >= 1 && slot < entries.icon_count && slot < icon_bar.count;
}

}  // namespace

Level add_empty_icon(int16_t&) {
    if (!shell_state.reopen_icon_dialog) {
        if (icon_bar.count >= ICON_SLOTS) {
            message_box("Icon bar is full!");
            return LEVEL_INPUT;
        }
        fill_new_icon_fields();
    }
    shell_state.reopen_icon_dialog = false;
    if (icon_dialog(ICON_DIALOG_ADD) == ICON_DIALOG_OK) write_applications();
    return LEVEL_RESCAN;
}

Level edit_icon(int16_t&) {
    if (!shell_state.reopen_icon_dialog) {
        if (!on_an_icon(entries.current_entry)) return LEVEL_INPUT;
        fill_icon_fields(entries.current_entry);
    }
    shell_state.reopen_icon_dialog = false;
    if (icon_dialog(ICON_DIALOG_EDIT) == ICON_DIALOG_OK) write_applications();
    return LEVEL_RELAYOUT;
}
