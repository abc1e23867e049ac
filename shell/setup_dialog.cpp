#include "shell/setup_dialog.h"

#include <algorithm>
#include <cstring>

#include "filemgr/directory_model.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/painter.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "shell/desktop.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/shown.h"
#include "ui/window.h"

namespace {

constexpr int LEFT = 10, TOP = 6, RIGHT = 70, BOTTOM = 25;
constexpr uint8_t FACE = 7;
constexpr uint8_t BLACK = 0;
constexpr uint8_t DARK_GREY = 8;
constexpr uint8_t WHITE = 15;

// The item and font fields, with their list buttons on their last two cells.
constexpr int FIELD_COL = 2;
constexpr int ITEM_ROW = 3;
constexpr int FONT_ROW = 5;
constexpr int FIELD_WIDTH = 21;
constexpr int NAME_WIDTH = 18;
constexpr int ITEM_LIST_BUTTON = 11;
constexpr int FONT_LIST_BUTTON = 12;
constexpr int LIST_BUTTON_X = 256;
constexpr int ITEM_LIST_BUTTON_Y = 144;
constexpr int FONT_LIST_BUTTON_Y = 176;

// Swatch i fills x 288 + 16i ... 299 + 16i, y 146 ... 158; clicks answer on the whole row.
constexpr int SWATCH_X = 288;
constexpr int SWATCH_Y = 146;
constexpr int SWATCH_STEP = 16;
constexpr int SWATCH_WIDTH = 12;
constexpr int SWATCH_HEIGHT = 13;
constexpr int SWATCH_ZONE_RIGHT = 542;
constexpr int SWATCH_ZONE_BOTTOM = 161;

constexpr int DESKTOP_LABEL_X = 328;
constexpr int DESKTOP_LABEL_Y = 240;
constexpr int SAMPLE_X = 342;
constexpr int SAMPLE_Y = 212;
constexpr int SAMPLE_SIZE = 24;

// Red, green and blue: a decrease button, the colour's box, an increase button.
constexpr int RGB_GROUP_X[3] = {96, 168, 240};
constexpr int RGB_GROUP_Y = 216;
constexpr int RGB_INCREASE_DX = 40;
constexpr int RGB_BOX_DX = 21;  // the 16 x 18 box between the two buttons
constexpr uint8_t RGB_BOX_COLOURS[3] = {4, 2, 1};
constexpr int RGB_TEXT_COL = 5;
constexpr int RGB_TEXT_ROW = 9;
constexpr uint8_t RGB_MAX = 63;

constexpr int DELAY_LABEL_COL = 39;
constexpr int DELAY_LABEL_ROW = 7;
constexpr int DELAY_SPINNER = 0;
// The spinner's 1-based screen cell ("-" at pixel 496, 224).
constexpr int DELAY_SPINNER_COL = 63;
constexpr int DELAY_SPINNER_ROW = 15;
constexpr int DELAY_MAX = 9;

// The switch labels at pixels, their check boxes at window-relative cells, and the pixel
// columns where clicks answer for the boxes, on rows 16 pixels high from y 288.
constexpr int SWITCH_LABEL_X[2] = {96, 328};
constexpr int SWITCH_Y = 288;
constexpr int SWITCH_ROW_HEIGHT = 16;
constexpr int SWITCH_BOX_COL[2] = {27, 57};
constexpr int SWITCH_BOX_ROW = 12;
constexpr int SWITCH_ZONE_LEFT[2] = {297, 537};
constexpr int SWITCH_ZONE_RIGHT[2] = {312, 550};
constexpr int SWITCH_COUNT = 9;
constexpr int FIRST_COLUMN_SWITCHES = 6;

constexpr int BUTTON_ROW = 16;
constexpr int DEFAULT_BUTTON_COL = 32;
constexpr int GO_COL = 46;
constexpr int STOP_COL = 53;

// The two lists, in screen cells (one row more than the items, as every list box has), and
// the screen saved beneath each: one cell further right, where the list's frame reaches.
struct ListPlace {
    Rect cells;
    Rect saved;
    int rows;
};
constexpr ListPlace ITEM_LIST = {{12, 10, 32, 19}, {12, 10, 33, 19}, 9};
constexpr ListPlace FONT_LIST = {{12, 12, 32, 14}, {12, 12, 33, 14}, 2};
constexpr int LIST_STRIDE = 20;
constexpr int LIST_WINDOW_SLOT = 1;

constexpr int16_t KEY_CTRL_Y = 25;
constexpr int16_t KEY_ALT_P = 1025;
constexpr int16_t KEY_F2 = 1060;
constexpr int16_t KEY_F10 = 1068;

// The nine switches in the order of their keys F2 to F10; the second (the 256-colour mode)
// has no setting and is always off.
const char* const SWITCH_LABELS[SWITCH_COUNT] = {
    "Self-reloading       F2", "Hires 256 colors     F3", "Animated icons       F4",
    "Sound                F5", "Prompt for COPY      F6", "Prompt for DELETE    F7",
    "Icons of files       F8", "Icons of menu        F9", "Text display         F10",
};

uint8_t* switch_value(int i) {
    PanelIndicators& p = directory_model.indicators;
    uint8_t* const values[SWITCH_COUNT] = {
        &settings.self_reloading,
        nullptr,
        &settings.animated_icons,
        &settings.sound_on,
        &settings.prompt_copy,
        &settings.prompt_delete,
        &p.show_files,
        &p.show_icons,
        &p.text_view,
    };
    return values[i];
}

// Switch i's column (0 or 1) and row in it.
struct SwitchPlace {
    int column, row;
};
SwitchPlace switch_place(int i) {
    return i < FIRST_COLUMN_SWITCHES ? SwitchPlace{0, i}
                                     : SwitchPlace{1, i - FIRST_COLUMN_SWITCHES};
}

struct Setup {
    uint8_t colours[COLOUR_ITEM_COUNT];  // the working copy, applied on OK
    int item;                            // the current item
    // The shade of the scheme's own Desktop index, which a cancel gives back when the working
    // Desktop colour moved the shade to another index.
    PaletteRgb real_rgb;
};

uint8_t working_desktop(const Setup& s) {
    return s.colours[COLOUR_DESKTOP] & 15;
}

bool desktop_index_moved(const Setup& s) {
    return working_desktop(s) != (scheme_colour(COLOUR_DESKTOP) & 15);
}

int delay_shown() {
    return std::clamp<int>(settings.anim_delay, 0, DELAY_MAX);
}

// Drawing.

void draw_swatch_markers(const Setup& s) {
    const int current = s.colours[s.item] & 15;
    for (int i = 0; i < 16; ++i) {
        const int x = SWATCH_X + SWATCH_STEP * i;
        draw_frame(Rect{x - 2, SWATCH_Y - 2, x + SWATCH_WIDTH + 1, SWATCH_Y + SWATCH_HEIGHT + 1},
                   i == current ? WHITE : FACE);
    }
}

void draw_swatches() {
    for (int i = 0; i < 16; ++i) {
        const Rect swatch =
            rect_at(SWATCH_X + SWATCH_STEP * i, SWATCH_Y, SWATCH_WIDTH, SWATCH_HEIGHT);
        fill_rect(swatch, static_cast<uint8_t>(i));
        draw_frame(swatch.grown(1), BLACK);
    }
}

void draw_sample(const Setup& s) {
    const Rect sample = rect_at(SAMPLE_X, SAMPLE_Y, SAMPLE_SIZE, SAMPLE_SIZE);
    fill_rect(sample, working_desktop(s));
    draw_frame(sample.grown(1), BLACK);
}

void show_rgb() {
    const PaletteRgb& rgb = colour_scheme.desktop_rgb;
    window_text_f(RGB_TEXT_COL, RGB_TEXT_ROW, "%2d       %2d       %2d", rgb.r, rgb.g, rgb.b);
}

// A name in the field's input colours, padded over the name shown before.
void show_field_text(int row, const char* name) {
    set_window_text_colours(scheme_colour(COLOUR_INPUT_BACKGROUND),
                            scheme_colour(COLOUR_INPUT_TEXT));
    window_text_padded(FIELD_COL, row, name, NAME_WIDTH);
    set_window_text_colours(FACE, BLACK);
}

void show_font() {
    const bool big = colour_scheme.font_choice != FONT_DOS;
    use_font(big ? big_font() : main_font());
    show_field_text(FONT_ROW, FONT_NAMES[big ? FONT_BIG : FONT_DOS]);
    use_font(main_font());
}

void show_switches() {
    for (int i = 0; i < SWITCH_COUNT; ++i) {
        const SwitchPlace at = switch_place(i);
        const uint8_t* value = switch_value(i);
        draw_check_box(SWITCH_BOX_COL[at.column], SWITCH_BOX_ROW + at.row,
                       value != nullptr && *value != 0);
    }
}

// After every change of item or colour: the marker, the sample of the Desktop item, the shade
// read back from the working Desktop index, and the fields, boxes, delay and shade shown.
void show_current(const Setup& s) {
    hide_pointer();
    draw_swatch_markers(s);
    if (s.item == COLOUR_DESKTOP) draw_sample(s);
    colour_scheme.desktop_rgb = get_palette_rgb(working_desktop(s));
    show_field_text(ITEM_ROW, COLOUR_ITEM_NAMES[s.item]);
    show_font();
    show_switches();
    show_spinner_value(DELAY_SPINNER, delay_shown());
    show_rgb();
}

void draw_dialog(const Setup& s) {
    hide_pointer();
    set_pointer_shape(POINTER_ARROW);
    set_window_colours(FACE, scheme_colour(COLOUR_WINDOW_TITLE), BLACK);
    open_window(LEFT, TOP, RIGHT, BOTTOM, "Setup");
    draw_edit_field(FIELD_COL, ITEM_ROW, FIELD_WIDTH);
    place_symbol_button(LIST_BUTTON_X, ITEM_LIST_BUTTON_Y, ITEM_LIST_BUTTON);
    draw_edit_field(FIELD_COL, FONT_ROW, FIELD_WIDTH);
    place_symbol_button(LIST_BUTTON_X, FONT_LIST_BUTTON_Y, FONT_LIST_BUTTON);
    hide_pointer();
    draw_swatches();
    text_state.text_fg = WHITE;
    draw_text(DESKTOP_LABEL_X + 1, DESKTOP_LABEL_Y + 1, "Desktop");
    text_state.text_fg = DARK_GREY;
    draw_text(DESKTOP_LABEL_X, DESKTOP_LABEL_Y, "Desktop");
    draw_sample(s);
    for (int c = 0; c < 3; ++c) {
        const int x = RGB_GROUP_X[c];
        place_arrow_button(x, RGB_GROUP_Y, 2 * c);
        fill_rect(rect_at(x + RGB_BOX_DX, RGB_GROUP_Y, 16, 18), RGB_BOX_COLOURS[c]);
        place_arrow_button(x + RGB_INCREASE_DX, RGB_GROUP_Y, 2 * c + 1);
    }
    set_window_text_colours(FACE, BLACK);
    window_text(DELAY_LABEL_COL, DELAY_LABEL_ROW, "Anim delay");
    place_spinner(DELAY_SPINNER, DELAY_SPINNER_COL, DELAY_SPINNER_ROW);
    hide_pointer();
    text_state.text_fg = BLACK;
    for (int i = 0; i < SWITCH_COUNT; ++i) {
        const SwitchPlace at = switch_place(i);
        draw_text(SWITCH_LABEL_X[at.column], SWITCH_Y + SWITCH_ROW_HEIGHT * at.row,
                  SWITCH_LABELS[i]);
    }
    place_dialog_button(LEFT + DEFAULT_BUTTON_COL, TOP + BUTTON_ROW, BUTTON_DEFAULT);
    place_go_button(GO_COL, BUTTON_ROW);
    place_stop_button(STOP_COL, BUTTON_ROW);
    show_current(s);
}

// A list over the dialog, the screen beneath it saved; the chosen index, or a negative
// number when none was chosen.
int pick_from_list(const ListPlace& place, char (*items)[LIST_STRIDE], int count) {
    save_window_state(LIST_WINDOW_SLOT);
    hide_pointer();
    const Rect& saved = place.saved;
    save_under_window(saved.left, saved.top, saved.right, saved.bottom);
    const Rect& cells = place.cells;
    set_window_geometry(cells.left, cells.top, cells.right, cells.bottom);
    list_state.list_item_stride = LIST_STRIDE;
    const int chosen = list_box(items[0], count, place.rows);
    hide_pointer();
    restore_under_window();
    restore_window_state(LIST_WINDOW_SLOT);
    return chosen;
}

void choose_item(Setup& s) {
    char items[COLOUR_ITEM_COUNT][LIST_STRIDE];
    for (int i = 0; i < COLOUR_ITEM_COUNT; ++i)
        copy_setting(items[i], LIST_STRIDE, COLOUR_ITEM_NAMES[i]);
    const int chosen = pick_from_list(ITEM_LIST, items, COLOUR_ITEM_COUNT);
    if (chosen >= 0 && chosen < COLOUR_ITEM_COUNT) s.item = chosen;
}

void choose_font() {
    char items[2][LIST_STRIDE];
    copy_setting(items[0], LIST_STRIDE, FONT_NAMES[FONT_DOS]);
    copy_setting(items[1], LIST_STRIDE, FONT_NAMES[FONT_BIG]);
    const int chosen = pick_from_list(FONT_LIST, items, 2);
    if (chosen == FONT_DOS || chosen == FONT_BIG)
        colour_scheme.font_choice = static_cast<uint8_t>(chosen);
}

// The shade of the working Desktop index, one component one step up or down, at once on the
// screen.
void step_rgb(Setup& s, int component, int step) {
    PaletteRgb rgb = get_palette_rgb(working_desktop(s));
    uint8_t* value = component == 0 ? &rgb.r : component == 1 ? &rgb.g : &rgb.b;
    *value = static_cast<uint8_t>(std::clamp(*value + step, 0, static_cast<int>(RGB_MAX)));
    set_palette_rgb(working_desktop(s), rgb.r, rgb.g, rgb.b);
    colour_scheme.desktop_rgb = rgb;
    if (!desktop_index_moved(s)) s.real_rgb = rgb;
    hide_pointer();
    show_rgb();
}

void toggle_switch(int i) {
    uint8_t* value = switch_value(i);
    if (value == nullptr) {
        message_box("Not available");
    } else {
        *value = *value != 0 ? 0 : 1;
    }
    hide_pointer();
    show_switches();
}

// What a left click stands for: a key, or 0 when it was handled here or hit nothing.
int16_t click_key(Setup& s) {
    if (!in_window()) return KEY_ALT_F4;
    static const char RGB_KEYS[] = "rRgGbB";
    for (int n = 0; n < 6; ++n)
        if (hit_arrow_button(n)) return RGB_KEYS[n];
    if (hit_symbol_button(ITEM_LIST_BUTTON)) return KEY_CTRL_Y;
    if (hit_symbol_button(FONT_LIST_BUTTON)) return KEY_ALT_P;
    if (hit_symbol_button(9 + 9 * DELAY_SPINNER)) return '-';
    if (hit_symbol_button(10 + 9 * DELAY_SPINNER)) return '+';
    if (hit_dialog_button(BUTTON_DEFAULT)) return 'd';
    if (hit_go_button()) return KEY_ENTER;
    if (hit_stop_button()) return KEY_ESC;
    if (hit_close_box()) return KEY_F1;
    const int x = mouse_state.mouse_x, y = mouse_state.mouse_y;
    if (x >= SWATCH_X && x <= SWATCH_ZONE_RIGHT && y >= SWATCH_Y && y <= SWATCH_ZONE_BOTTOM) {
        s.colours[s.item] = static_cast<uint8_t>(std::min((x - SWATCH_X) / SWATCH_STEP, 15));
        show_current(s);
        return 0;
    }
    for (int column = 0; column < 2; ++column) {
        const int rows = column == 0 ? FIRST_COLUMN_SWITCHES : SWITCH_COUNT - FIRST_COLUMN_SWITCHES;
        if (x < SWITCH_ZONE_LEFT[column] || x > SWITCH_ZONE_RIGHT[column] || y < SWITCH_Y ||
            y >= SWITCH_Y + SWITCH_ROW_HEIGHT * rows)
            continue;
        const int row = (y - SWITCH_Y) / SWITCH_ROW_HEIGHT;
        return static_cast<int16_t>(KEY_F2 + (column == 0 ? row : FIRST_COLUMN_SWITCHES + row));
    }
    return 0;
}

enum class Ending : uint8_t { NONE, APPLY, DEFAULTS, KEEP };

// Acts on a key; how the dialog ends with it, if it does.
Ending apply_key(Setup& s, int16_t key) {
    switch (key) {
        case KEY_TAB:
        case KEY_DOWN:
            s.item = (s.item + 1) % COLOUR_ITEM_COUNT;
            break;
        case KEY_UP:
            s.item = (s.item + COLOUR_ITEM_COUNT - 1) % COLOUR_ITEM_COUNT;
            break;
        case KEY_LEFT:
            s.colours[s.item] = static_cast<uint8_t>(((s.colours[s.item] & 15) + 15) & 15);
            break;
        case KEY_RIGHT:
            s.colours[s.item] = static_cast<uint8_t>(((s.colours[s.item] & 15) + 1) & 15);
            break;
        case KEY_CTRL_Y:
            choose_item(s);
            break;
        case KEY_ALT_P:
            choose_font();
            break;
        case 'F':
            colour_scheme.font_choice = colour_scheme.font_choice != FONT_DOS ? FONT_DOS : FONT_BIG;
            break;
        case '+':
        case '-':
            hide_pointer();
            settings.anim_delay =
                static_cast<int16_t>(step_spinner(DELAY_SPINNER, key, delay_shown()));
            return Ending::NONE;
        case 'R':
        case 'r':
            step_rgb(s, 0, key == 'R' ? 1 : -1);
            return Ending::NONE;
        case 'G':
        case 'V':
        case 'g':
        case 'v':
            step_rgb(s, 1, key == 'G' || key == 'V' ? 1 : -1);
            return Ending::NONE;
        case 'B':
        case 'b':
            step_rgb(s, 2, key == 'B' ? 1 : -1);
            return Ending::NONE;
        case KEY_ENTER:
        case 'o':
            return Ending::APPLY;
        case 'd':
        case 's':
            return Ending::DEFAULTS;
        case KEY_ESC:
        case 'l':
        case 'c':
        case KEY_ALT_F4:
            return Ending::KEEP;
        case KEY_F1:
            if (window_menu_close_only() == KEY_ALT_F4) return Ending::KEEP;
            return Ending::NONE;
        default:
            if (key >= KEY_F2 && key <= KEY_F10) toggle_switch(key - KEY_F2);
            return Ending::NONE;
    }
    show_current(s);
    return Ending::NONE;
}

}  // namespace

int16_t setup_dialog() {
    Setup s{};
    std::memcpy(s.colours, colour_scheme.items, sizeof s.colours);
    s.item = 0;
    s.real_rgb = colour_scheme.desktop_rgb;
    draw_dialog(s);
    Ending ending = Ending::NONE;
    int16_t key = 0;
    while (ending == Ending::NONE) {
        const Input in = wait_for_input();
        key = in.key;
        if (in.click) {
            key = (in.buttons & 1) != 0 ? click_key(s) : 0;
            wait_buttons_released();
            if (key == 0) continue;
        }
        ending = apply_key(s, key);
    }
    switch (ending) {
        case Ending::APPLY:
            std::memcpy(colour_scheme.items, s.colours, sizeof s.colours);
            choose_menu_bar_colours();
            break;
        case Ending::DEFAULTS:
            set_default_colour_scheme();
            choose_menu_bar_colours();
            break;
        default:
            // The shade read from another index must not land on the scheme's own.
            if (desktop_index_moved(s)) colour_scheme.desktop_rgb = s.real_rgb;
            if (key == 'c' || key == KEY_ALT_F4 || key == KEY_F1) key = KEY_ESC;
            break;
    }
    apply_palette();
    shown_texts.dialog[0] = '\0';
    return key;
}

Level run_setup(int16_t&) {
    const PanelIndicators before = directory_model.indicators;
    if (setup_dialog() == KEY_ESC) {
        // A panel switch changed in the dialog shows at once, lamps and listing both.
        return directory_model.indicators == before ? LEVEL_RELAYOUT : LEVEL_REDRAW;
    }
    write_ini();
    choose_menu_bar_colours();
    return LEVEL_REDRAW;
}
