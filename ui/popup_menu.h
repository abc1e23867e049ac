// The pop-up menu, and the window control menus built on it: a column of items below the
// current window's close box (or at a place on the screen), chosen by key, arrows and Enter, or
// by a click.
#pragma once
#include <cstdint>

// Where a menu opens: this offset from the current window's top-left, just below its close
// box. The system menu opens the same way below the system-menu box at the screen's top-left.
constexpr int DEFAULT_MENU_X = 3;
constexpr int DEFAULT_MENU_Y = 22;

struct MenuState {
    int menu_x, menu_y;   // offset of a menu from the current window, or its screen position
    bool menu_on_screen;  // place at (menu_x, menu_y) on the screen, in the title bar colour
    bool operator==(const MenuState&) const = default;
};
extern MenuState menu_state;

// At each start of the shell: menus below the close box.
void reset_menu_state();

// labels: n + 2 strings (an empty first and last line around the items); keys: n keys that
// choose items, then the n results. Returns the chosen result, or 0 when left without a choice.
int popup_menu(const char* const* labels, const int16_t* keys, int n);
int window_menu();
int window_menu_close_only();
