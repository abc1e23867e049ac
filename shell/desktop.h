// The desktop's fixed parts: the title bar with its two boxes and the menu-bar band in its two
// looks. The panel below them and the status line are the file panel's (filemgr/panel_view).
#pragma once
#include <cstdint>

constexpr int TITLE_BAR_BOTTOM = 18;
constexpr int MENU_BAND_TOP = 19;
constexpr int MENU_BAND_BOTTOM = 77;
constexpr int TITLE_LINE_X = 621;
constexpr int CLOSE_BOX_X = 622;
constexpr int CLOSE_BOX_Y = 1;
constexpr int SYSTEM_BOX_RIGHT = 18;
constexpr int CLOSE_BOX_BUTTON = 0;  // the picture button of the title bar
constexpr uint8_t BAR_DESIGN_RAISED = 0;
constexpr uint8_t BAR_DESIGN_WHITE = 1;

extern const char* const SHELL_TITLE;

struct DesktopState {
    uint8_t bar_background;  // the menu bar's colours, chosen at every restart
    uint8_t bar_text;
    bool desktop_drawn;  // the first desktop is on the screen
    bool operator==(const DesktopState&) const = default;
};
extern DesktopState desktop_state;

void reset_desktop_state();

// White with black text in the white bar design, else the panel colours.
void choose_menu_bar_colours();

void draw_title_bar();
void draw_menu_band();
