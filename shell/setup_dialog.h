// The Setup dialog: a working copy of the 18 colour items, applied on OK, and the settings
// that change at once: the desktop's shade, the font of the icon titles, the animation delay
// and the nine switches.
#pragma once
#include <cstdint>

#include "shell/levels.h"

// Shows the dialog and returns the key that ended it: 13 or 'o' after OK, 'd' or 's' after
// the default scheme, 'l' or 27 after a close that keeps the scheme (27 also for c, Alt-F4,
// the window menu's Close and a click outside).
int16_t setup_dialog();

// Action 115 (s, SETUP, the system menu's Setup): the dialog. After 27 the panel is drawn again;
// after anything else OV.INI is written and the desktop drawn again in the new colours.
Level run_setup(int16_t& code);
