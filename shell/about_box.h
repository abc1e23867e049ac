// The About box: the shell's name and version beside its picture, slot 9 of the picture
// library.
#pragma once

constexpr int ABOUT_PICTURE_SLOT = 9;

// Shows the box until Esc, "c", "C", Alt-F4 or the Continue button; the close box opens the
// window menu. The desktop is drawn again afterwards.
void show_about_box();
