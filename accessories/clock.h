// The Date & Time window: today's date and a running clock until a key or a click. The
// letter b changes its colour, which is kept with the settings.
#pragma once
#include <cstdint>
#include <string>

constexpr int CLOCK_DATE_SIZE = 16;  // "Mar  7 2026"
constexpr int CLOCK_TIME_SIZE = 9;   // " 9: 5: 3"

struct ClockState {
    bool clock_open;
    // The last shown hours, minutes and seconds, in binary-coded decimal; kept from one
    // opening to the next.
    uint8_t shown_hours, shown_minutes, shown_seconds;
    char date_text[CLOCK_DATE_SIZE];  // the date line as shown while open
    bool operator==(const ClockState&) const = default;
};
extern ClockState clock_state;

// At each start of the shell: closed, 0:00:00 last shown.
void reset_clock_state();

// Opens the window over whatever is on the screen, runs until a key (other than b or Alt-B)
// or a mouse button, and puts the screen back as it was.
void show_clock();

// While the window is open, the member "clock": {"date": ..., "time": ...} of the state
// dump, as shown; nothing otherwise.
void append_clock_json(std::string& json);
