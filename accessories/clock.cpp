#include "accessories/clock.h"

#include <cstdio>

#include "dos/bios.h"
#include "dos/dos.h"
#include "dos/hooks.h"
#include "filemgr/entry_table.h"
#include "files/json_writer.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

ClockState clock_state;

namespace {

constexpr int CLOCK_LEFT = 30, CLOCK_TOP = 10, CLOCK_RIGHT = 49, CLOCK_BOTTOM = 15;
// The screen is saved a cell wider and higher than the window.
constexpr int SAVED_RIGHT = 50, SAVED_BOTTOM = 16;
constexpr int DATE_COL = 5, DATE_ROW = 2;
constexpr int FIELD_COL = 5, FIELD_ROW = 4, FIELD_WIDTH = 9;
constexpr int HOURS_COL = 6, MINUTES_COL = 9, SECONDS_COL = 12;
// The time is looked at this often; between looks the program sleeps.
constexpr uint16_t CLOCK_LOOK_MS = 100;

void draw_clock() {
    ClockState& c = clock_state;
    const uint8_t colour = settings.clock_colour;
    hide_pointer();
    window_state.opt_close_box = false;
    set_window_colours(colour, colour, 0);
    open_window(CLOCK_LEFT, CLOCK_TOP, CLOCK_RIGHT, CLOCK_BOTTOM, "Date & Time");
    window_text(DATE_COL, DATE_ROW, c.date_text);
    colour_scheme.items[COLOUR_INPUT_BACKGROUND] = colour;
    draw_edit_field(FIELD_COL, FIELD_ROW, FIELD_WIDTH);
    window_text_f(HOURS_COL, FIELD_ROW, "%2x:%2x:%2x", c.shown_hours, c.shown_minutes,
                  c.shown_seconds);
}

// Each part of the time is drawn again only when it changed.
void show_time() {
    ClockState& c = clock_state;
    uint8_t hours = 0, minutes = 0, seconds = 0;
    bios_read_time(hours, minutes, seconds);
    const struct {
        uint8_t now;
        uint8_t& shown;
        int col;
    } parts[] = {{hours, c.shown_hours, HOURS_COL},
                 {minutes, c.shown_minutes, MINUTES_COL},
                 {seconds, c.shown_seconds, SECONDS_COL}};
    for (const auto& part : parts) {
        if (part.now == part.shown) continue;
        hide_pointer();
        window_text_f(part.col, FIELD_ROW, "%2x", part.now);
        part.shown = part.now;
        show_pointer();
    }
}

// Runs until a key is waiting (true) or a button is down (false). The time is brought up to
// date before each look at the keyboard and the mouse, so the window never waits showing the
// time of an earlier opening.
bool run_clock() {
    show_pointer();
    for (;;) {
        show_time();
        if (mouse_state.mouse_present && mouse_poll() != 0) return false;
        if (key_waiting()) return true;
        delay_ms(CLOCK_LOOK_MS);
    }
}

}  // namespace

void reset_clock_state() {
    clock_state = ClockState{};
}

void show_clock() {
    ClockState& c = clock_state;
    uint16_t year = 0;
    uint8_t month = 0, day = 0;
    dos_get_date(year, month, day);
    std::snprintf(c.date_text, sizeof c.date_text, "%3s %2d %4d", month_name(month - 1), day, year);
    hide_pointer();
    save_under_window(CLOCK_LEFT, CLOCK_TOP, SAVED_RIGHT, SAVED_BOTTOM);
    const uint8_t input_background = scheme_colour(COLOUR_INPUT_BACKGROUND);
    c.clock_open = true;
    for (;;) {
        draw_clock();
        if (!run_clock()) break;
        const int16_t key = read_key();
        if (key != 'b' && key != KEY_ALT_B) break;
        settings.clock_colour = static_cast<uint8_t>(settings.clock_colour % 16 + 1);
    }
    restore_under_window();
    colour_scheme.items[COLOUR_INPUT_BACKGROUND] = input_background;
    c.clock_open = false;
}

void append_clock_json(std::string& json) {
    const ClockState& c = clock_state;
    if (!c.clock_open) return;
    char time_text[CLOCK_TIME_SIZE];
    std::snprintf(time_text, sizeof time_text, "%2x:%2x:%2x", c.shown_hours, c.shown_minutes,
                  c.shown_seconds);
    json_member(json, "clock");
    json += '{';
    json_text(json, "date", c.date_text);
    json_text(json, "time", time_text);
    json += '}';
}
