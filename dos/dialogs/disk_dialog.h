// What the Diskcopy and Format dialogs share: their drive squares and the way they read a key.
#pragma once
#include <cstdint>

// A click that hit nothing of the dialog: it keeps waiting, nothing is redrawn.
constexpr int16_t NO_KEY = 0;

// The 32 x 32 square of a drive, its top-left at (x, y), outlined in black one pixel outside;
// the letter on it in double size at the 0-based cell (col, row).
void draw_drive_square(int x, int y, uint8_t colour, int col, int row, char letter, uint8_t ink);

// The next key for the dialog's table: a typed key, or a click turned into a key by click()
// (after the button's release, except for the close request). Alt-Space is the close request, as in every field; F1 and the
// close request open the close-only window menu, and its answer comes back as if typed (0 when
// it was left without one).
int16_t read_dialog_key(int16_t (*click)());
