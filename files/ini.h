// OV.INI: the configuration file, read forward with a small line reader (shared with the
// applications file) and written back whole, always through a new file put in place. A key
// or section that is not found keeps its value, and the reading goes on from where it stood,
// so a damaged file loses only what is missing from it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/settings.h"

constexpr int INI_LINE_SIZE = 1024;      // line buffer of the key lookups
constexpr int INI_NUMBER_COUNT = 256;    // numbers one line may give
constexpr int INI_NUMBER_DIGITS = 5;     // a longer run is split
constexpr int EXTENSION_LINE_SIZE = 82;  // line buffer of the [Extensions] entries
constexpr int INI_LINE_COUNT = 85;
constexpr int INI_COLOUR_COUNT = 26;
// "%s, %s": the host's text for the error and a whole path of the shell's own.
constexpr int FILE_ERROR_SIZE = SHELL_PATH_SIZE + 64;

// The numbers of the last read_numbers.
extern int16_t ini_numbers[INI_NUMBER_COUNT];

// The line reader's file: a DOS file, or text in memory.
int open_line_file(const char* path);  // a DOS error code, 0 when open
void open_line_text(const char* text, size_t size);
void close_line_file();

// The next line that is not empty once its line end and trailing blanks are dropped; a line
// longer than the buffer is cut and its rest skipped. 0 at the end of the file, else the
// line's length + 1.
int next_line(char* buffer, int size);

// The next line as it stands, an empty one too: line end and trailing blanks dropped, cut to
// the buffer. 0 at the end of the file, else the line's length + 1.
int next_physical_line(char* buffer, int size);

// Hands a line back to the reader: the next line read, by any of the readers, is this one.
void unread_line(const char* line);

// Reads forward to the line that begins with name (case-sensitive). False when no line
// further on begins with it; the reading then stays where it stood.
bool find_section(const char* name);

// Reads forward to the line that begins with key and copies what follows the run of blanks
// and "=" after it, cut to max characters, into destination (max + 1 bytes). The number of
// characters copied; 0 when no line further on begins with key, the destination then
// unchanged and the reading where it stood.
int read_text(const char* key, char* destination, int max);

// Reads forward to the line that begins with key and parses the blank-separated numbers after
// the run of blanks and "=" into ini_numbers. How many were read (0 for a missing key, the
// reading then where it stood).
int read_numbers(const char* key);

// Reads OV.INI (program_files.ini) into the settings, the colour scheme and the panel
// switches. 1, or -1 after the error box when the file cannot be opened.
int read_ini();

// The same reading on the text of a configuration file in memory.
void read_ini_text(const char* text, size_t size);

// Writes OV.INI from the current settings. 1, or -1 after the error box, the old file left as
// it was.
int write_ini();

// The whole file as write_ini writes it; the length, or 0 when it does not fit.
size_t format_ini(char* out, size_t size);

// Writes data as the whole new content of path (OV.INI, OV.APP): a new file under a unique
// name beside it is written and flushed, then renamed over the old one in one step, so that
// a crash at any moment leaves the old file or the new one, whole, and a failure leaves the
// old file as it was. A read-only file, or a directory at the path, is not replaced. A DOS
// error code.
int replace_file(const char* path, const void* data, uint32_t size);

// The error box of the configuration files: "%s, %s" with the host's text for the error and
// the path, in red. The box itself is the shell's; until it is given, only the text is kept.
using FileErrorBox = void (*)(const char* text);
void set_file_error_box(FileErrorBox box);
void report_file_error(int dos_error, const char* path);
extern char last_file_error[FILE_ERROR_SIZE];
