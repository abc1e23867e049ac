// The icon bar's operations (install, remove, insert, move), the 19 menu icons of the menu
// bar, the animations that play when an icon starts, and the starting of icons.
#pragma once
#include <cstdint>

#include "shell/levels.h"

constexpr int MENU_ICON_TOP = 44;
constexpr int MENU_ICON_BOTTOM = 75;
constexpr int MENU_ICON_LEFT = 8;  // icon k's box starts at 32k + 8
constexpr int MENU_ICON_STEP = 32;
constexpr int MENU_ICON_SIZE = 32;

constexpr int ICON_ANIMATION_MS = 350;  // and 100 ms more for each step of the delay
constexpr int ICON_DELAY_STEP_MS = 100;
constexpr int ICON_DELAY_MAX = 9;

// The picture slot of an entry that is no icon, by its kind (the panel's own table).
int16_t entry_picture_slot(uint8_t kind);

// Makes the current panel entry an icon (key i). On an icon it hands on 6000 (a new icon
// through the dialog); a full bar shows "Icon bar is full!".
Level install_entry(int16_t& code);

// Removes slot i (1 to count - 1) and closes the gap.
void remove_icon(int i);
// Opens a gap at slot i (1 to count) and fills it from slot 0; false when the bar is full.
bool insert_icon(int i);
// Moves the icon of slot a to slot b, through slot 0.
void move_icon(int a, int b);

// A frame of the picture library with its bottom-left corner at (x, bottom), when it is
// run-length, plain or masked; the second plain code is drawn as plain.
void draw_picture_frame(int frame, int x, int bottom);

void draw_menu_bar();
// The menu icon's box in the menu-bar background and the frame's picture in it; above 18 only
// the box.
void draw_menu_icon(int k, int frame);

// The animations of a started menu icon and icon-bar icon, with animated icons on and in the
// icon view only.
void animate_menu_icon(int k);
void animate_icon(int i);

// Starts icon-bar icon i: its working path made current, its placeholders filled, its command
// carried out. Where the loop goes on; an action code is handed on in code.
Level start_icon(int i, int16_t& code);

// Carries out menu icon k's command, asking for its argument where it asks.
Level run_menu_icon(int k, int16_t& code);
