/*
 * Builds one JSON object from the global state of the shell's layers, reading it at the moment of
 * the call. The entry point clears the string and opens the object, each helper appends a member
 * of its own, and the entry point closes it. Helpers for windows and dialogs that can be closed
 * return before writing anything, so a missing member means "not open". Lists are cut to the size
 * of their arrays, while the plain counts are written as they stand.
 */
#include "shell/state_dump.h"

#include "accessories/clock.h"
#include "accessories/reader.h"
#include "archive/archive_list.h"
#include "archive/make_archive.h"
#include "dos/bios.h"
#include "dos/dialogs/disk_copy.h"
#include "dos/dos.h"
#include "dos/hooks.h"
#include "filemgr/entry_table.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/tree_window.h"
#include "files/applications.h"
#include "files/json_writer.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/shown.h"

namespace {

// These numbers are not clamped, so an entry_count beyond the table shows here even though the
// list of entries stops at ENTRY_SLOTS.
void append_ranges(std::string& json) {
    const EntryTable& e = entries;
    json_member(json, "ranges");
    json += '{';
    json_number(json, "icon_count", e.icon_count);
    json_number(json, "first_dir", e.first_dir);
    json_number(json, "first_file", e.first_file);
    json_number(json, "entry_count", e.entry_count);
    json_number(json, "first_shown", e.first_shown);
    json_number(json, "top_index", e.top_index);
    json_number(json, "last_shown", e.last_shown);
    json_number(json, "current_entry", e.current_entry);
    json_number(json, "tagged_bytes", e.tagged_bytes);
    json_boolean(json, "archive_view", e.archive_view);
    json += '}';
}

void append_entries(std::string& json) {
    const EntryTable& e = entries;
    json_member(json, "entries");
    json += '[';
    // The smaller of the two bounds keeps the loop inside the table's arrays; a count of zero or
    // less gives an empty list.
    const int count = e.entry_count < ENTRY_SLOTS ? e.entry_count : ENTRY_SLOTS;
    for (int slot = 0; slot < count; ++slot) {
        if (slot > 0) json += ',';
        json += '{';
        json_number(json, "slot", slot);
        json_text(json, "name", e.name[slot]);
        json_number(json, "kind", e.kind[slot]);
        json_number(json, "size", e.size[slot]);
        json_number(json, "tag", e.tag[slot]);
        // The table keeps the mark as a character for display; only '*' counts as read-only, and
        // any other character gives false.
        json_boolean(json, "read_only", e.read_only_mark[slot] == '*');
        json += '}';
    }
    json += ']';
}

// The panel as drawn: its view, the status line, the footer, the free space of the title bar
// and the text of every page position.
void append_panel(std::string& json) {
    // Most of the member comes from panel_view, but the kind of view is asked of text_view_shown
    // and the title bar's text is taken from location.
    const PanelView& p = panel_view;
    json_member(json, "panel");
    json += '{';
    json_text(json, "view", text_view_shown() ? "text" : "icon");
    json_text(json, "status_line", p.status_line);
    json_text(json, "footer", p.footer);
    json_text(json, "title_space", location.title_space);
    json_member(json, "cells");
    json += '[';
    // Both bounds are needed: cell_count ends the page in use, PANEL_CELLS the array.
    for (int i = 0; i < p.cell_count && i < PANEL_CELLS; ++i) {
        if (i > 0) json += ',';
        append_json_string(json, p.cells[i]);
    }
    json += "]}";
}

void append_icons(std::string& json) {
    json_member(json, "icons");
    json += '[';
    // Slot 0 is left out and count is one past the last icon: a count of 3 lists slots 1 and 2.
    // The clock test's OV.APP has "Entries = 2" for its single icon in the same way.
    for (int slot = 1; slot < icon_bar.count && slot < ICON_SLOTS; ++slot) {
        const IconRecord& icon = icon_bar.slot[slot];
        // The list starts at slot 1, so the comma is tested against 1 and not 0 as in the other
        // lists.
        if (slot > 1) json += ',';
        json += '{';
        json_number(json, "slot", slot);
        json_text(json, "title", icon.title);
        json_number(json, "picture", icon.picture);
        json_number(json, "cycles", icon.cycles);
        json_number(json, "return_flag", icon.return_flag);
        json_number(json, "pause_flag", icon.pause_flag);
        json_text(json, "path", icon.path);
        json_text(json, "program", icon.program);
        json += '}';
    }
    json += ']';
}

void append_ui(std::string& json) {
    const ShownTexts& s = shown_texts;
    json_member(json, "ui");
    json += '{';
    json_text(json, "message", s.message);
    json_number(json, "message_colour", s.message_colour);
    json_text(json, "last_message", s.last_message);
    json_text(json, "prompt", s.prompt);
    json_text(json, "dialog", s.dialog);
    json_text(json, "balloon", s.balloon);
    // The beeps are counted by the speaker and not kept with the shown texts, yet are reported
    // beside them.
    json_number(json, "beeps", speaker.beeps);
    json += '}';
}

// What the session has run, as the platform counts it.
void append_session(std::string& json) {
    // Held in a local so that the text behind last_program.c_str() stays alive while it is
    // written.
    SessionFigures figures = session_figures();
    json_member(json, "session");
    json += '{';
    json_number(json, "shell_starts", figures.shell_starts);
    json_text(json, "last_program", figures.last_program.c_str());
    json_number(json, "last_status", figures.last_status);
    json += '}';
}

// The text reader while it is open.
void append_reader(std::string& json) {
    const ReaderState& r = reader_state;
    // Leaves before the member's name is written, so a closed reader adds nothing to the object
    // rather than an empty member.
    if (!r.open) return;
    json_member(json, "reader");
    json += '{';
    json_text(json, "path", r.path);
    json_number(json, "top", r.reader_top);
    // skip and white are settings, kept apart from the state of the open reader, so they come from
    // reader_settings.
    json_number(json, "skip", reader_settings.reader_skip);
    json_number(json, "white", reader_settings.reader_white);
    json_number(json, "loaded_first", r.loaded_first);
    json_number(json, "loaded_count", r.loaded_count);
    json_boolean(json, "more_lines", r.more_lines);
    json += '}';
}

// The tree window while it is open.
void append_tree(std::string& json) {
    const TreeWindowState& t = tree_window_state;
    if (!t.open) return;
    json_member(json, "tree");
    json += '{';
    // Any role but the copy role is written as "destination". The copy role is the one
    // choose_drop_destination starts.
    json_text(json, "role", t.role == TREE_ROLE_COPY ? "copy" : "destination");
    // The counts and positions belong to tree_view, while the role and the chosen path belong to
    // the window's own state.
    json_number(json, "total", tree_view.total);
    json_number(json, "selected", tree_view.selected);
    json_number(json, "first_shown", tree_view.first_shown);
    json_text(json, "selected_path", t.selected_path);
    json += '}';
}

// The disk dialogs' choices while the Diskcopy or the Format dialog is open.
void append_disk(std::string& json) {
    const DiskState& d = disk_state;
    if (!d.dialog_open) return;
    json_member(json, "disk");
    json += '{';
    json_number(json, "floppy_drive", d.floppy_drive);
    json_number(json, "copy_target", d.copy_target);
    json_number(json, "copy_mode", d.copy_mode);
    json_number(json, "format_size", d.format_size);
    json += '}';
}

// The archive dialog while it is open: the mode, the five options and the rectangle.
void append_archive(std::string& json) {
    const MakeArchiveState& a = make_archive_state;
    if (!a.dialog_open) return;
    json_member(json, "archive");
    json += '{';
    json_number(json, "archive_mode", archive_state.archive_mode);
    // The options are fetched one by one through archive_option and gathered here, because
    // json_numbers writes from an array.
    uint8_t options[ARCHIVE_OPTIONS];
    for (int i = 0; i < ARCHIVE_OPTIONS; ++i)
        options[i] = archive_option(i);
    json_numbers(json, "options", options, ARCHIVE_OPTIONS);
    // A reader of the dump gets the rectangle by position: left, top, width, height. The count
    // passed below has to match the number of values.
    const int dialog[] = {a.archive_dialog_left, a.archive_dialog_top, a.archive_dialog_width,
                          a.archive_dialog_height};
    json_numbers(json, "dialog", dialog, 4);
    json += '}';
}

}  // namespace

void dump_shell_state(std::string& json) {
    // The caller may pass the same string again; without the clear, a second dump would follow the
    // first and the result would not be one object.
    json.clear();
    json += '{';
    append_settings_json(json);
    append_shell_state_json(json);
    append_program_files_json(json);
    json_number(json, "picture_count", picture_library.picture_count);
    // The last text show_file_error was given. It stays after its box is closed, until another
    // error replaces it or a new run resets shell_run.
    json_text(json, "error_box", shell_run.error_text);
    append_ranges(json);
    append_entries(json);
    append_panel(json);
    append_icons(json);
    append_ui(json);
    // The clock's milliseconds as a plain number, written whether or not the Date & Time window is
    // open; the window's own texts come from append_clock_json.
    json_number(json, "clock_ms", static_cast<long long>(clock_ms()));
    append_clock_json(json);
    append_reader(json);
    append_tree(json);
    append_disk(json);
    append_archive(json);
    append_session(json);
    json += '}';
}
