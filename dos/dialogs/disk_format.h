// The Format dialog: the floppy drive (shared with the Diskcopy dialog), the kind of format and
// the capacity, for the format program run in the DOS command window. The drive and the
// capacity last for the run; the kind is Quick at each opening.
#pragma once
#include <cstddef>
#include <cstdint>

enum FormatKind : uint8_t { FORMAT_QUICK = 0, FORMAT_CERTIFY, FORMAT_NEW_DISK };

constexpr int FORMAT_SIZES = 3;
constexpr int FORMAT_COMMAND_SIZE = 24;  // "format A:/u /f:2.88" and its end

// The capacity texts, 4 characters each ("720 " with its blank).
extern const char FORMAT_CAPACITIES[FORMAT_SIZES][5];

// 1 when the format is to run, its command line then in command (cut to size); 0 when the
// dialog was left. The caller runs it with both hooks out and redraws the desktop.
int format_dialog(char* command, size_t size);

// "format X:" with the drive's letter, the kind's switch ("/q", none, "/u"), then " /f:" and
// the capacity text, nothing between the pieces.
void format_command(char* out, size_t size, int drive, int kind, int size_index);
