// The graphics layer as a whole.
#pragma once

// Sets the layer's state to its start values (at each start of the shell): drawing, the saved
// areas, text and the dragged image. The colour scheme is a setting (set_default_settings) and
// the mouse is reset with its driver (mouse_init).
void reset_gfx_state();
