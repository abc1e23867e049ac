/*
 * Carries out the pack and unpack actions, handing run_in_dos_window to the archive code as a
 * callback; a zero result gives a fallback level instead of the row's own.
 */
#include "shell/archive_actions.h"

#include "archive/archive_list.h"
#include "archive/make_archive.h"
#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "files/settings.h"
#include "shell/cursor_keys.h"
#include "shell/dos_window.h"
#include "shell/shell_state.h"

Level make_zip_archive(int16_t&, Level done) {
    // Written first, because make_archive is given this same list file.
    write_archive_list(program_files.list);
    if (make_archive(shell_state.destination_path, program_files.list, run_in_dos_window) == 0)
        return LEVEL_RELAYOUT;
    shell_state.command_line[0] = '\0';
    return done;
}

namespace {

// A typed name's kind is that of its last part: the dots of "..\DOCS.ZIP" or of a directory
// "C:\OLD.V1\DOCS.ZIP" are not its extension.
uint8_t kind_of_typed_name(const char* name) {
    // For "C:\OLD.V1\DOCS.ZIP" last stops after the final backslash, at "DOCS.ZIP"; a name without
    // separators is classified whole.
    const char* last = name;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') last = c + 1;
    return classify_name(last);
}

}  // namespace

Level unzip_archive(int16_t&, Level done) {
    const bool on_entry = !panel_empty() && entries.current_entry >= entries.icon_count &&
                          entries.current_entry < entries.entry_count;
    if (!shell_state.typed_argument && !on_entry) return LEVEL_INPUT;
    const char* name = shell_state.selected_name;
    // A typed name works even in an empty panel; otherwise on_entry has already kept this index
    // within the listed entries.
    const uint8_t kind =
        shell_state.typed_argument ? kind_of_typed_name(name) : entries.kind[entries.current_entry];
    if (unpack_archive(name, kind, shell_state.destination_path, run_in_dos_window) == 0)
        return LEVEL_INPUT;
    return done;
}
