// The screen of the 640 x 480, 16-colour graphics mode and its layout grid of 8 x 16-pixel
// cells, 80 columns by 30 rows. The size is the emulated adapter's (gfx/draw.cpp checks it).
#pragma once

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
constexpr int BYTE_COLUMNS = SCREEN_W / 8;  // 8-pixel columns of a pixel row

constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;
constexpr int TEXT_COLS = SCREEN_W / CELL_WIDTH;
constexpr int TEXT_ROWS_GRAPHICS = SCREEN_H / CELL_HEIGHT;
