/*
 * Swaps the entry table between a directory and the members of one archive. Opening lists the
 * archive into the table, keeps the cursor and page in archive_view_state and marks
 * entries.archive_view. Leaving only raises cursor_back and asks for a Rescan; the table is put
 * right when that Rescan calls end_archive_view, so the two must run in that order.
 */
#include "shell/archive_view.h"

#include "archive/archive_message.h"
#include "archive/lzh_reader.h"
#include "archive/zip_reader.h"
#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "files/applications.h"
#include "files/settings.h"
#include "shell/shell_state.h"

ArchiveView archive_view_state;

void reset_archive_view() {
    archive_view_state = ArchiveView{};
}

namespace {

// Directories of a ZIP archive get the directory kind; members are classified by name, as
// they are stored (a lower-case extension is no program).
void classify_zip_members(int count) {
    for (int slot = 0; slot < count; ++slot) {
        entries.kind[slot] = entries.kind[slot] == ZIP_MEMBER_DIRECTORY
                                 ? static_cast<uint8_t>(KIND_DIRECTORY)
                                 : static_cast<uint8_t>(classify_name(entries.name[slot]));
    }
}

}  // namespace

Level open_archive_view(uint8_t kind) {
    const char* name = shell_state.selected_name;
    int count = 0;
    if (kind == KIND_ZIP) {
        count = list_zip_directory(name);
        // No view is opened here: archive_view and the saved cursor stay as they were.
        if (count < 1) return LEVEL_RESCAN;
        classify_zip_members(count);
    } else {
        count = list_lzh_archive(name);
        if (count < 1) {
            report_archive_message(MESSAGE_COLOUR_ERROR, "Error in %s", name);
            return LEVEL_RESCAN;
        }
    }
    copy_setting(entries.archive_name, ENTRY_NAME_SIZE, name);
    // Both values must be saved before they are zeroed below for the member list.
    archive_view_state.saved_current = entries.current_entry;
    archive_view_state.saved_top = entries.top_index;
    archive_view_state.cursor_back = false;
    entries.icon_count = entries.first_dir = entries.first_file = 0;
    entries.entry_count = static_cast<int16_t>(count);
    entries.top_index = entries.current_entry = 0;
    entries.archive_view = true;
    return LEVEL_RELAYOUT;
}

Level leave_archive_view() {
    archive_view_state.cursor_back = true;
    return LEVEL_RESCAN;
}

bool end_archive_view() {
    if (entries.archive_view) {
        // Cleared first, so the icon bar is restored once for each view and not at every Rescan.
        entries.archive_view = false;
        restore_icon_bar();
    }
    if (!archive_view_state.cursor_back) return false;
    // The return is used up here; the next plain Rescan starts at the first entry again.
    archive_view_state.cursor_back = false;
    entries.current_entry = archive_view_state.saved_current;
    entries.top_index = archive_view_state.saved_top;
    return true;
}
