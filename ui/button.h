// Buttons: dialog and short text buttons, colour-arrow, symbol and picture buttons, the large
// GO and STOP buttons, the reader's tool buttons, check boxes and number spinners. Each kind
// keeps its buttons' positions in a table by button number; placing draws, and a hit draws the
// button pressed for the kind's press time and then normal again.
#pragma once
#include <cstdint>

constexpr int DIALOG_BUTTONS = 18;
constexpr int TEXT_BUTTONS = 6;
constexpr int ARROW_BUTTONS = 6;
constexpr int SYMBOL_BUTTONS = 20;
constexpr int PICTURE_BUTTONS = 1;
constexpr int LARGE_BUTTONS = 2;
constexpr int SPINNERS = 2;
constexpr int READER_BUTTONS = 10;

// Dialog button numbers.
enum DialogButton : uint8_t {
    BUTTON_QUIT = 0,
    BUTTON_OK,
    BUTTON_CANCEL,
    BUTTON_YES,
    BUTTON_NO,
    BUTTON_DISK,
    BUTTON_OPTION,
    BUTTON_SOURCE,
    BUTTON_TARGET,
    BUTTON_IMAGE,
    BUTTON_OPTION_2,
    BUTTON_LOCK,
    BUTTON_UNLOCK,
    BUTTON_DEFAULT,
    BUTTON_HELP,
    BUTTON_CANCEL_PLAIN,
    BUTTON_CONTINUE,
};

// Symbol buttons with a fixed role.
constexpr int SYMBOL_UP = 1;
constexpr int SYMBOL_DOWN = 2;
constexpr int SYMBOL_CLEAR = 13;        // "X": empties an edit field
constexpr int SYMBOL_CLOSE_SMALL = 16;  // "x" of a panel window's title strip
constexpr int SYMBOL_ACCEPT = 17;       // the square of a panel window's title strip

constexpr int LARGE_STOP = 0;
constexpr int LARGE_GO = 1;

// Press times in milliseconds.
constexpr uint16_t PRESS_DIALOG_MS = 200;
constexpr uint16_t PRESS_TEXT_MS = 250;
constexpr uint16_t PRESS_ARROW_MS = 200;
constexpr uint16_t PRESS_SYMBOL_MS = 250;
constexpr uint16_t PRESS_PICTURE_MS = 250;
constexpr uint16_t PRESS_LARGE_MS = 120;

struct ButtonPos {
    int x, y;
    bool operator==(const ButtonPos&) const = default;
};

struct ButtonTables {
    bool button_pressed_look;  // one-shot: the next button drawn is drawn pressed
    ButtonPos dialog[DIALOG_BUTTONS];
    ButtonPos text[TEXT_BUTTONS];
    ButtonPos arrow[ARROW_BUTTONS];
    ButtonPos symbol[SYMBOL_BUTTONS];
    ButtonPos picture[PICTURE_BUTTONS];
    ButtonPos large[LARGE_BUTTONS];  // screen cells
    ButtonPos spinner[SPINNERS];     // 1-based screen cells
    bool operator==(const ButtonTables&) const = default;
};
extern ButtonTables button_tables;

extern const char* const DIALOG_BUTTON_LABELS[DIALOG_BUTTONS - 1];
extern const char* const TEXT_BUTTON_LABELS[TEXT_BUTTONS];
extern const uint8_t SYMBOL_BUTTON_GLYPHS[SYMBOL_BUTTONS];
extern const char* const READER_BUTTON_LABELS[READER_BUTTONS];

void reset_button_tables();

// White label with a black shadow one pixel right and down (hot key underlined).
void draw_shadowed_label(int x, int y, const char* label);

void place_dialog_button(int col, int row, int n);
void draw_dialog_button(int n);
bool hit_dialog_button(int n);

void place_text_button(int x, int y, int n);
void draw_text_button(int n);
bool hit_text_button(int n);

void place_arrow_button(int x, int y, int n);
void draw_arrow_button(int n);
bool hit_arrow_button(int n);

void place_symbol_button(int x, int y, int n);
void place_symbol_button_at_cell(int col, int row, int n);  // 1-based cells
void draw_symbol_button(int n);
void place_narrow_symbol_button(int x, int y, int n);
void draw_narrow_symbol_button(int n);
bool hit_symbol_button(int n);
// The raised square that the scroll bar's thumb is made of.
void draw_thumb(int x, int y);

void place_picture_button(int x, int y, int n);
void draw_picture_button(int n);
bool hit_picture_button(int n);

// Cells relative to the current window.
void place_go_button(int col, int row);
void place_stop_button(int col, int row);
void draw_large_button(int n);
bool hit_go_button();
bool hit_stop_button();

void draw_reader_buttons();
void draw_reader_button(int i);

// Window-relative cells; the caller hides the pointer.
void draw_check_box(int col, int row, bool ticked);
bool hit_check_box(int col, int row);

void place_spinner(int s, int col, int row);
void show_spinner_value(int s, int v);
int step_spinner(int s, int key, int v);
