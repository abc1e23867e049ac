// OV.APP: the icon bar the user installed. 37 slots indexed like the entry table (slot 0 is a
// scratch slot used while an icon moves, never shown); the titles are mirrored into the entry
// table's names, where the panel shows them ahead of the drives. The file is read at every
// restart and written whole after every change, through a new file put in its place.
// Also the user extension, which takes the place of ZIP among the kinds of files.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int ICON_SLOTS = 37;  // slot 0 and at most 36 icons
constexpr int ICON_TITLE_SIZE = 13;
constexpr int ICON_PATH_SIZE = 68;
constexpr int ICON_PROGRAM_SIZE = 81;
constexpr int MAX_ANIMATION_CYCLES = 9;  // more cycles are stored, but only 9 play

struct IconRecord {
    char title[ICON_TITLE_SIZE];      // 12 characters, shown under the picture
    int16_t picture;                  // slot in the picture library
    int16_t cycles;                   // how often the animation plays when the icon starts
    uint8_t return_flag;              // "Return to OV": start through the reload batch
    uint8_t pause_flag;               // "Pause at end" of the reload batch
    char path[ICON_PATH_SIZE];        // working path, made current before the program starts
    char program[ICON_PROGRAM_SIZE];  // the command string
    bool operator==(const IconRecord&) const = default;
};

struct IconBar {
    IconRecord slot[ICON_SLOTS];
    int16_t count;  // the icons + 1: slots 1 to count - 1 are the icons
    bool operator==(const IconBar&) const = default;
};

extern IconBar icon_bar;

// No icons: count 1, every slot empty.
void reset_icon_bar();

// Puts the icon bar into the entry table: icon_count and the names of slots 1 to count - 1.
// After every change, and when the panel leaves an archive listing (which wrote over both).
void restore_icon_bar();

// Reads OV.APP (program_files.applications) into the icon bar and the entry table. The number
// of the last slot read; 0, the icon bar left as it was, when the file cannot be opened or has
// no [Applications] section.
int read_applications();

// The same reading on the text of an applications file in memory.
int read_applications_text(const char* text, size_t size);

// The whole file as write_applications writes it; the length, or 0 when it does not fit.
size_t format_applications(char* out, size_t size);

// Writes OV.APP from the icon bar. 1, or -1 after the red error box ("%s, %s": the host's text
// for the error, the path), the old file left as it was and the icon bar as it is in memory.
int write_applications();

// Normalises settings.custom_extension (blanks added, cut to three characters, kept in lower
// case) and puts its upper-case form into the kind table in the place of ZIP. An empty
// extension changes nothing.
void set_user_extension();
