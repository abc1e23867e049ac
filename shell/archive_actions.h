// Making and unpacking ZIP archives as actions of the main loop: z, Alt-Z and the ZIP keyword
// make one from the tagged files or from every file of the current directory; U, Alt-U and
// the UNZIP keyword unpack the archive under the cursor or the one named.
#pragma once
#include <cstdint>

#include "shell/levels.h"

// The list file written, then the dialog and the archiver: done (Redraw) when it ran, else
// Relayout.
Level make_zip_archive(int16_t& code, Level done);

// selected_name unpacked: the kind of the entry under the cursor, or of a typed name by its
// extension. Done (Redraw) when the unarchiver ran, else Input.
Level unzip_archive(int16_t& code, Level done);
