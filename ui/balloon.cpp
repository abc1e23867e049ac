/*
 * Puts up a one-line balloon and takes it down again within one call. draw_balloon cuts the text,
 * has place_balloon fit it on the screen, and saves the pixels beneath in the shared work buffer;
 * the Shown it returns tells remove_balloon where they go back, or that none were saved. Nothing
 * else may claim that buffer while the balloon is up.
 */
#include "ui/balloon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dos/hooks.h"
#include "dos/memory.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/rect.h"
#include "gfx/text.h"
#include "ui/keys.h"
#include "ui/shown.h"

namespace {

struct Shown {
    BalloonPlace place;
    bool saved;
};

Shown draw_balloon(const char* text) {
    char cut[BALLOON_TEXT_MAX + 1];
    std::snprintf(cut, sizeof cut, "%s", text);
    const int len = static_cast<int>(std::strlen(cut));
    std::snprintf(shown_texts.balloon, sizeof shown_texts.balloon, "%s", cut);
    const BalloonPlace p = place_balloon(mouse_state.mouse_x, mouse_state.mouse_y, len);
    // Hidden first, so that the pointer's own pixels do not end up in the saved area.
    hide_pointer();
    // The area goes into the shared work buffer, so a window area saved there is lost.
    claim_work_buffer(WORK_NONE);
    const bool saved =
        save_area(p.x - 8, p.y - 16, p.right + 8, p.bottom, memory_blocks.work_buffer,
                  memory_blocks.work_buffer ? WORK_BUFFER_SIZE : 0) != 0;
    fill_cells(p.col, p.y, p.col + len, p.bottom, 15);
    draw_state.line_colour = 0;
    hline(p.x, p.y, p.right);
    hline(p.x, p.bottom, p.right);
    draw_image_any_x(p.x - 8, p.bottom, builtin_picture(PICTURE_BALLOON_LEFT));
    draw_image_any_x(p.right + 1, p.bottom, builtin_picture(PICTURE_BALLOON_RIGHT));
    draw_image_any_x(p.tail_x, p.y, builtin_picture(PICTURE_BALLOON_TAIL));
    text_state.text_fg = 0;
    draw_text_raw(p.x + 4, p.y + 4, cut);
    return Shown{p, saved};
}

void remove_balloon(const Shown& s) {
    hide_pointer();
    if (s.saved)
        restore_area(s.place.x - 8, s.place.bottom, memory_blocks.work_buffer, WORK_BUFFER_SIZE);
}

}  // namespace

BalloonPlace place_balloon(int mx, int my, int len) {
    BalloonPlace p{};
    // With 20 characters and the pointer in column 75, col becomes 58, x 464 and right 631, so the
    // 8-pixel right end finishes at pixel column 639.
    p.col = std::min(std::max(cell_col(mx), 1), 78 - len);
    p.row = std::min(cell_row(my) + 2, 28);
    p.x = 8 * p.col;
    p.y = 16 * p.row;
    p.right = p.x + 8 * len + 7;
    p.bottom = p.y + 23;
    // Never left of the text area's start, even when a short text leaves it no room.
    p.tail_x = std::max(std::min(std::max(mx + 8, p.x + 8), p.right - 16), p.x);
    return p;
}

void show_balloon(const char* text) {
    const Shown s = draw_balloon(text);
    show_pointer();
    // Set only when a key ends the wait, as a button may then still be down. With no button down
    // at the call, the first poll ends the loop.
    bool held = false;
    while (mouse_poll() != 0) {
        if (key_waiting()) {
            read_key();
            held = true;
            break;
        }
    }
    remove_balloon(s);
    // Removed at once; the press that called it must not be seen again.
    if (held) wait_buttons_released();
}

void show_balloon_timed(const char* text) {
    const Shown s = draw_balloon(text);
    show_pointer();
    delay_ms(BALLOON_TIMED_MS);
    remove_balloon(s);
    wait_buttons_released();
}
