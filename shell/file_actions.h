// The file operations as rows of the action table: the destination, copies of one entry or of
// the tagged files, the drops on panel entries, rename and move, delete, make directory, lock
// and unlock. Each works on selected_name (the entry under the cursor, or the name a command's
// argument typed or dropped), the tags and destination_path. It returns its row's level, done,
// when it carried the action out, else Input (nothing done) or the level it names.
#pragma once
#include <cstdint>

#include "shell/levels.h"

// >: "Destination:", starting from the current directory, the drive or the directory under
// the cursor, or the name typed; Enter keeps the answer as destination_path.
Level set_destination(int16_t& code, Level done);

// y: the tagged files into "Copy [TAGGED LIST] to ", through the free-space and destination
// checks, copied by the copy engine; else the entry under the cursor into "Copy %s to:" by
// xcopy in the DOS window.
Level copy_entries(int16_t& code, Level done);

// 5000: "Select a directory to copy into...", unless the entry was dropped on itself.
Level drop_on_file(int16_t& code, Level done);

// 5003: the tagged files, or else the dragged entry, copied into the directory under the
// cursor (destination_path becomes its name), or into the directory of a drive that the tree
// window chooses with Copy here; Relayout when the tree window was shown and nothing was
// copied.
Level drop_on_directory(int16_t& code, Level done);

// n: "Rename/Move to another dir %s to:" for a directory or file entry; done (the panel read
// again, the cursor kept) once a name was given.
Level rename_entry(int16_t& code, Level done);

// Del, past the icons: "Delete %s" when Prompt for DELETE is on, then the typed file, the
// tagged files, the directory or the file under the cursor; Input after a no, after "File
// locked" or with nothing to delete.
Level delete_entries(int16_t& code, Level done);

// k: the typed directory, or the one "Make dir:" asks for, made; nothing while files are being
// dropped.
Level make_directory(int16_t& code, Level done);

// l and u: the read-only bit of the tagged files, else of the typed file or the file under the
// cursor, set or cleared, system files left alone; done only when a file changed.
Level lock_files(int16_t& code, Level done);
