/*
 * Draws the title bar and the menu band and chooses the bar's colours from the settings and the
 * colour scheme, which must therefore be loaded before reset_desktop_state runs. The drawing
 * routines set the shared line and text colours as they go and do not put them back.
 */
#include "shell/desktop.h"

#include "filemgr/panel_view.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "ui/button.h"
#include "ui/window.h"

const char* const SHELL_TITLE = "Orvane 3.2";

DesktopState desktop_state;

namespace {

constexpr uint8_t BLACK = 0;
constexpr uint8_t DARK_GREY = 8;
constexpr uint8_t WHITE = 15;

}  // namespace

void reset_desktop_state() {
    desktop_state = DesktopState{};
    // Must follow the zeroing above, which would wipe the colours.
    choose_menu_bar_colours();
}

void choose_menu_bar_colours() {
    if (settings.bar_design == BAR_DESIGN_WHITE) {
        desktop_state.bar_background = WHITE;
        desktop_state.bar_text = BLACK;
    } else {
        desktop_state.bar_background = scheme_colour(COLOUR_PANEL_BACKGROUND);
        desktop_state.bar_text = scheme_colour(COLOUR_PANEL_TEXT);
    }
}

void draw_title_bar() {
    hide_pointer();
    const uint8_t title = scheme_colour(COLOUR_TITLE_BAR);
    fill_cells(2, 0, 77, TITLE_BAR_BOTTOM - 1, title);
    draw_state.line_colour = BLACK;
    vline(TITLE_LINE_X, 0, TITLE_BAR_BOTTOM);
    // The title is drawn twice: black first, then the highlight colour one pixel up and left, so
    // the black shows as a shadow. The other order would cover the bright text.
    set_text_colours(title, BLACK);
    draw_text_raw(25, 3, SHELL_TITLE);
    set_text_colours(title, highlight_colour(title & 15));
    draw_text_raw(24, 2, SHELL_TITLE);
    draw_close_box(0, 0);
    place_picture_button(CLOSE_BOX_X, CLOSE_BOX_Y, CLOSE_BOX_BUTTON);
}

void draw_menu_band() {
    hide_pointer();
    if (settings.bar_design == BAR_DESIGN_WHITE) {
        fill_rect(0, MENU_BAND_TOP, SCREEN_W - 1, MENU_BAND_BOTTOM, WHITE);
        draw_state.line_colour = BLACK;
        hline(8, PANEL_FRAME_Y, 631);
        return;
    }
    const uint8_t band = scheme_colour(COLOUR_PANEL_BACKGROUND);
    fill_rect(0, MENU_BAND_TOP, SCREEN_W - 1, MENU_BAND_BOTTOM, band);
    // Light top and left edges with dark bottom and right ones make the band look raised.
    draw_state.line_colour = highlight_colour(band & 15);
    hline(0, MENU_BAND_TOP, SCREEN_W - 1);
    vline(0, MENU_BAND_TOP, MENU_BAND_BOTTOM);
    draw_state.line_colour = DARK_GREY;
    hline(0, MENU_BAND_BOTTOM, SCREEN_W - 1);
    vline(SCREEN_W - 1, MENU_BAND_TOP, MENU_BAND_BOTTOM);
}
