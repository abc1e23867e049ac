// The UI toolkit as a whole.
#pragma once

#include "ui/balloon.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/move_size.h"
#include "ui/popup_menu.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

// Sets every part of the toolkit's state to its start values (at each start of the shell):
// windows, buttons, scroll bar, menus and the move/size limit, keys, message boxes and
// prompts, list box, the line editor's options.
void reset_ui_state();
