// The pointer balloon: a one-line note in a white balloon with rounded ends just below the
// pointer, with a tail pointing up at it; the screen under it is restored when it goes.
#pragma once

constexpr int BALLOON_TEXT_MAX = 77;  // longest text that fits between columns 1 and 78
constexpr int BALLOON_TIMED_MS = 1000;

struct BalloonPlace {
    int col, row;  // cell of the text area's start
    int x, y;      // its top-left pixel
    int right;     // last pixel column of the text area
    int bottom;    // bottom line
    int tail_x;
};

// Where a balloon for a text of len characters goes with the pointer at (mx, my).
BalloonPlace place_balloon(int mx, int my, int len);

// Shows the text until the mouse buttons are released or a key is pressed (the key is read
// and dropped).
void show_balloon(const char* text);
// Shows the text for a fixed second instead.
void show_balloon_timed(const char* text);
