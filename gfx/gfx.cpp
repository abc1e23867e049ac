/*
 * Returns drawing, text and drag state to their start values in one call.
 */
#include "gfx/gfx.h"

#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/text.h"

void reset_gfx_state() {
    reset_draw_state();
    reset_text_state();
    reset_drag_state();
}
