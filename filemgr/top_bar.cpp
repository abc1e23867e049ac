/*
 * Paints the filter cells and indicator lamps from the switches in directory_model. draw_top_bar
 * is the entry: text goes on only while labels_due is set, but frames and lamps are painted on
 * each call, so a changed switch shows at the next one. Both drawing loops ask filter_cell_on and
 * lamp_on for the state at a position.
 */
#include "filemgr/top_bar.h"

#include "filemgr/directory_model.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/text.h"

TopBar top_bar;

namespace {

constexpr uint8_t BLACK = 0;
constexpr uint8_t LAMP_ON = 10;  // light green
constexpr uint8_t LAMP_OFF = 2;  // green

constexpr int LABEL_Y = 23;
constexpr int FILTER_LABEL_X = 11;
constexpr int EXTENSION_LABEL_X = 171;
constexpr int LAMP_LABEL_X = 208;
constexpr const char* FILTER_LABELS = "e_xe c_om b_at a_ny d_ir";
constexpr const char* LAMP_LABELS = "Ico   Srt   Ext   App   Fil";

// Filter cell i is framed from (9 + 32 i, 23) to (38 + 32 i, 39).
constexpr int FILTER_FRAME_X = 9, FILTER_FRAME_Y1 = 23, FILTER_FRAME_Y2 = 39;
constexpr int FILTER_FRAME_W = 29, FILTER_STEP = 32;

// Lamp i at x = 236 + 48 i: a square from (x, 25) to (x + 11, 35) with a light from (x + 3, 27)
// to (x + 9, 33), framed from (x, 24) to (x + 12, 36).
constexpr int LAMP_X = 236, LAMP_STEP = 48;
constexpr int LAMP_TOP = 25, LAMP_BOTTOM = 35, LAMP_RIGHT = 11;
constexpr int LIGHT_LEFT = 3, LIGHT_RIGHT = 9, LIGHT_TOP = 27, LIGHT_BOTTOM = 33;
constexpr int LAMP_FRAME_TOP = 24, LAMP_FRAME_BOTTOM = 36, LAMP_FRAME_RIGHT = 12;

void draw_labels() {
    draw_text(FILTER_LABEL_X, LABEL_Y, FILTER_LABELS);
    char extension[USER_EXTENSION_SIZE];
    for (int i = 0; i < USER_EXTENSION_SIZE; ++i) {
        const char c = settings.custom_extension[i];
        extension[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // The last element is overwritten whatever was copied, so the text ends even if the setting
    // fills its whole array.
    extension[USER_EXTENSION_SIZE - 1] = '\0';
    draw_text_raw(EXTENSION_LABEL_X, LABEL_Y, extension);
    draw_text(LAMP_LABEL_X, LABEL_Y, LAMP_LABELS);
    draw_tool_mode_bar();
}

void draw_filter_frames(uint8_t background) {
    for (int i = 0; i < FILTER_CELLS; ++i) {
        // The sixth cell, i = 5, runs from 169 to 198 and so surrounds the extension label at 171.
        const int x = FILTER_FRAME_X + FILTER_STEP * i;
        // An off cell is framed in the background colour, which wipes the black frame of an
        // earlier pass.
        rect_outline(x, FILTER_FRAME_Y1, x + FILTER_FRAME_W, FILTER_FRAME_Y2,
                     filter_cell_on(i) ? BLACK : background);
    }
}

void draw_lamps(uint8_t background) {
    for (int i = 0; i < LAMPS; ++i) {
        const int x = LAMP_X + LAMP_STEP * i;
        fill_rect(x, LAMP_TOP, x + LAMP_RIGHT, LAMP_BOTTOM, background);
        fill_rect(x + LIGHT_LEFT, LIGHT_TOP, x + LIGHT_RIGHT, LIGHT_BOTTOM,
                  lamp_on(i) ? LAMP_ON : LAMP_OFF);
        // The outline comes last because its left side shares column x with the square, which
        // would cover it.
        rect_outline(x, LAMP_FRAME_TOP, x + LAMP_FRAME_RIGHT, LAMP_FRAME_BOTTOM, BLACK);
    }
}

}  // namespace

void reset_top_bar() {
    top_bar = TopBar{};
}

bool filter_cell_on(int i) {
    const ScanFilters& f = directory_model.filters;
    const uint8_t cells[FILTER_CELLS] = {f.exe, f.com, f.bat, f.any, f.dir, f.zip};
    return i >= 0 && i < FILTER_CELLS && cells[i] != 0;
}

bool lamp_on(int i) {
    const PanelIndicators& p = directory_model.indicators;
    // Ico is inverted: it lights when text_view is 0.
    const uint8_t lamps[LAMPS] = {static_cast<uint8_t>(p.text_view == 0), p.sort_by_name,
                                  p.long_lines, p.show_icons, p.show_files};
    // The range is tested before the array is read, so i = 5 gives false.
    return i >= 0 && i < LAMPS && lamps[i] != 0;
}

void draw_top_bar(uint8_t background, uint8_t text) {
    hide_pointer();
    if (top_bar.labels_due) {
        set_text_colours(background, text);
        draw_labels();
        // Whoever draws the band anew must set this again, or the labels stay missing.
        top_bar.labels_due = false;
    }
    draw_filter_frames(background);
    draw_lamps(background);
}
