// The directory model: the scan that fills the drive, directory and file ranges of the entry
// table from the current drive and directory, the filters that decide what it keeps, the
// kinds of files by extension, and the sort by name.
#pragma once
#include <cstdint>

#include "filemgr/entry_table.h"

constexpr int PANEL_DRIVES = 7;  // A: to G:

// What the scan keeps; stored in this order as the "Mask" of the configuration.
struct ScanFilters {
    uint8_t exe;
    uint8_t com;
    uint8_t bat;
    uint8_t zip;  // kind 4, whatever the user extension is
    uint8_t any;  // kind 0 and kind 5
    uint8_t dir;
    bool operator==(const ScanFilters&) const = default;
};

// The panel's lamps, stored as "Indicators" in the order Ico, Srt, Ext, App, Fil (the stored
// Ico is the opposite of text_view).
struct PanelIndicators {
    uint8_t text_view;
    uint8_t sort_by_name;  // Srt
    uint8_t long_lines;    // Ext
    uint8_t show_icons;    // App
    uint8_t show_files;    // Fil
    bool operator==(const PanelIndicators&) const = default;
};

struct DirectoryModel {
    ScanFilters filters;
    PanelIndicators indicators;
    // Five three-letter groups: BAT, COM, EXE, the user extension, LZH.
    char kind_table[16];
    bool operator==(const DirectoryModel&) const = default;
};

extern DirectoryModel directory_model;

// The state before the configuration is read: exe, com, bat, zip and dir on, any off; icon
// view, Srt and Ext off, App and Fil on; the kind table "BATCOMEXEZIPLZH".
void reset_directory_model();

// The layer's state at each start of the shell: the directory model as above and an empty
// entry table (icon_count 1: slot 0 is never an icon, and the icon bar is not read yet).
void reset_file_manager_state();

// Puts a user extension into the fourth group of the kind table: padded with blanks to three
// characters, cut to three, upper-cased. An empty text leaves the group as it is.
void set_user_extension_group(const char* extension);

// Refills drives, directories and files from the current drive and directory; the icon-bar
// slots are left alone. With Fil off the three ranges are empty.
void scan_directory();

// The kind 0 to 5 of a file name by its extension, compared case-sensitively.
EntryKind classify_name(const char* name);

// Sorts `count` slots from `first` by name, letters compared without case.
void sort_entries(int first, int count);

// Sorts the directories, then the files, each range on its own; drives and icon slots stay.
void sort_listing();

// The picture library slot that stands for an entry of this kind: 5 for programs, 7 ZIP,
// 8 LZH, 0 floppy, 1 other drives, 4 directory, 3 parent directory, 6 any other file.
int kind_picture_slot(uint8_t kind);

// Exchanges every per-entry field of two slots.
void swap_entries(int a, int b);

// The order of the sort: negative, 0 or positive as a sorts before, with or after b.
int compare_entry_names(const char* a, const char* b);
