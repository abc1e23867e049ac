// The icon dialog, "Add new icon" and "Edit icon": the title, working path and program of an
// icon as three fields, its two flags, its animation cycles and its picture slot paged through
// a strip of frames. The window moves and sizes; its place and colours are kept in OV.INI.
#pragma once
#include <cstdint>

#include "files/applications.h"
#include "shell/levels.h"

enum IconDialogMode : uint8_t { ICON_DIALOG_ADD, ICON_DIALOG_EDIT };

constexpr int ICON_DIALOG_OK = 1;
constexpr int ICON_DIALOG_MOVED = -1;  // the window moved or sized: reopen_icon_dialog is set
constexpr int ICON_DIALOG_CANCELLED = -2;

constexpr int ICON_DIALOG_MIN_WIDTH = 50;
constexpr int ICON_DIALOG_MAX_WIDTH = 80;

// The working fields, kept over a move of the window: nothing reaches the icon bar before OK.
struct IconDialogState {
    IconRecord fields;
    int16_t slot;  // the icon-bar slot they go to
    bool operator==(const IconDialogState&) const = default;
};
extern IconDialogState icon_dialog_state;

void reset_icon_dialog_state();

// The fields of a new icon on the slot after the last: empty texts, both flags on, picture 7,
// one cycle.
void fill_new_icon_fields();
// The fields of icon-bar slot i.
void fill_icon_fields(int i);

// Runs the dialog on the working fields: 1 after OK (the fields copied into their slot, in add
// mode as one more icon), -2 after Cancel (nothing copied), -1 after the window was moved or
// sized (its place in the settings, reopen_icon_dialog set).
int icon_dialog(IconDialogMode mode);

// Actions 6000 and 6001: a new icon, or the icon under the cursor, through the dialog; unless
// the dialog is reopened after a move, its fields are set first. OV.APP is written after OK.
Level add_empty_icon(int16_t& code);
Level edit_icon(int16_t& code);
