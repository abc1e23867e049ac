// The file operations as actions of the main loop: the destination, copies of one entry or
// of the tagged files, the copy source picked for a drag and the drops on panel entries,
// rename and move, delete, make directory, lock and unlock. Each works on selected_name (the
// entry under the cursor, or the name a command's argument typed or dropped), the tags and
// destination_path, and names the level where the loop goes on.
#pragma once
#include <cstdint>

#include "shell/levels.h"

constexpr int16_t CODE_PICK_SOURCE = 47;          // /
constexpr int16_t CODE_COPY = 121;                // y
constexpr int16_t CODE_RENAME = 110;              // n
constexpr int16_t CODE_DROP_ON_FILE = 5000;       // a dragged entry dropped on a file
constexpr int16_t CODE_DROP_ON_DIRECTORY = 5003;  // ... on a directory or a drive

// >: "Destination:", starting from the current directory, the drive or the directory under
// the cursor, or the name typed; Enter keeps the answer as destination_path. Input.
Level set_destination(int16_t& code);

// y: the tagged files into "Copy [TAGGED LIST] to ", through the free-space and destination
// checks, copied by the copy engine; else the entry under the cursor into "Copy %s to:" by
// xcopy in the DOS window. Redraw when something was copied, else Input.
Level copy_entries(int16_t& code);

// /: the entry under the cursor becomes the copy source of a drag; the status line shows
// "xcopy " and its path. Input.
Level pick_copy_source(int16_t& code);

// 5000: "Select a directory to copy into...", unless the entry was dropped on itself. Input.
Level drop_on_file(int16_t& code);

// 5003: the tagged files, or else the dragged entry, copied into the directory under the
// cursor, or into the directory of a drive that the tree window chooses with Copy here. Redraw
// when the copy ran, else Input, or Relayout once the tree window was shown.
Level drop_on_directory(int16_t& code);

// n: "Rename/Move to another dir %s to:" for a directory or file entry; the panel is scanned
// again keeping the highlight (Rebuild), or Input when no name was given.
Level rename_entry(int16_t& code);

// Del, past the icons: "Delete %s" when Prompt for DELETE is on, then the typed file, the
// tagged files, the directory or the file under the cursor. Rescan when it deleted, Input
// after a refusal of the question, "File locked" or nothing to delete.
Level delete_entries(int16_t& code);

// k: the typed directory, or the one "Make dir:" asks for, made. Rescan, or Input when
// nothing was asked or files are being dropped.
Level make_directory(int16_t& code);

// l and u: the read-only bit of the typed file, the tagged files or the file under the cursor
// set or cleared, system files left alone. Rebuild when a file changed, else Input.
Level lock_files(int16_t& code);
