// The text file reader: a full-screen view of a text file (the help file, or any file the user
// asks to read), 25 lines of 80 columns below a tool bar, scrolled by keys, tool buttons and
// the screen edges, in two colour schemes; a click on a line moves to the next line with the
// same text, which turns a table of contents into links. A file larger than the store is
// read in slices. Its settings last for the run of the shell, from one reading to the next;
// draw_reader_line (gfx/text.h) draws each line with them.
#pragma once
#include <cstdint>

constexpr int READER_LINE_SLOTS = 32768;   // line_table, the entry after the last line null
constexpr int READER_MAX_LINES = 32767;    // lines of one slice
constexpr int READER_STORE_SIZE = 64520;   // text_store
constexpr int READER_STORE_LIMIT = 64008;  // a slice takes no line once this much is stored
constexpr int READER_LINE_SIZE = 1024;     // one read: at most 1023 characters
constexpr int READER_PAGE_LINES = 25;      // text rows 5 to 29
constexpr int READER_FIRST_ROW = 5;        // 0-based cell row of the first text line
constexpr int READER_MAX_SKIP = 186;       // columns scrolled off to the left at most
constexpr int READER_WIDE_STEP = 20;       // Ctrl-Left and Ctrl-Right
constexpr int READER_SLICE_BACK = 128;     // lines a slice starts before the line wanted
constexpr int READER_RELOAD_OVERLAP = 20;  // lines a slice repeats on the way forward
constexpr int READER_CHECKPOINTS = 4096;   // line offsets kept for moving back in a file
constexpr int READER_UTF8_SAMPLE = 65536;  // bytes that decide whether a file is UTF-8
constexpr uint16_t READER_PRESS_MS = 400;  // a tool button is shown pressed this long

// Codes of the reader beyond the key codes.
constexpr int16_t READER_CODE_MENU = 83;    // the window control menu, also S and Alt-Space
constexpr int16_t READER_CODE_FOLLOW = 99;  // a click on a text row

struct ReaderSettings {
    uint8_t reader_plane_mask;  // colour bits a reader cell changes
    int reader_skip;            // leading columns scrolled off to the left, 0-186
    uint8_t reader_white;       // 1 white text on grey, 0 green text on black
    bool operator==(const ReaderSettings&) const = default;
};
extern ReaderSettings reader_settings;

// The file offset of every interval-th line read so far, so that a slice can start anywhere
// without reading the file from its start. When the table is full every other offset is
// dropped and the interval doubles.
struct LineIndex {
    int64_t offset[READER_CHECKPOINTS];
    int count;
    int interval;
    bool operator==(const LineIndex&) const = default;
};

struct ReaderState {
    bool open;  // the reader is on the screen
    const char* path;
    const char** line_table;  // READER_LINE_SLOTS entries
    char* text_store;         // READER_STORE_SIZE bytes
    int loaded_first;         // file line in line_table[0]
    int loaded_count;
    int last_line_read;  // file line of the last loaded line
    bool more_lines;     // the file goes on beyond the loaded lines
    int reader_top;      // index into line_table of the line on the first text row
    bool encoding_known;
    bool utf8;  // the file is UTF-8, shown in code page 437
    LineIndex index;
    bool operator==(const ReaderState&) const = default;
};
extern ReaderState reader_state;

// At each start of the shell: mask 15, no skip, green on black, and no reader open.
void reset_reader_settings();

// Runs the reader on the file until the user leaves. A file that cannot be opened gives the
// error box ("%s, %s", the host's text and the path) and no reader.
void read_text_file(const char* path);

// The two areas taken and the first slice loaded, or false after the message. The areas are
// given back by close_text_file.
bool open_text_file(const char* path);
void close_text_file();

// (Re)loads line_table from file line loaded_first. 1, or 0 after the error box.
int load_text_window();

// The first loaded line from start on whose text equals text once leading blanks, "/" and "*"
// are skipped on both, without regard to case or accents; 0 when none (or text is empty).
int find_next_equal_line(const char* text, int start);

enum ReaderMove : uint8_t {
    MOVE_NONE,    // not a move, or nothing to move to
    MOVE_DONE,    // the view moved: show the page again
    MOVE_FAILED,  // a slice could not be read (the error box was shown): leave
};

// The cursor and paging keys and the horizontal scroll keys.
ReaderMove reader_move(int16_t code);
// The click on text row r (0-based): to the next line equal to the clicked one.
ReaderMove reader_follow(int row);

// The pointer shape over (x, y) while no button is down: the arrows of the scroll zones.
int reader_pointer_zone(int x, int y);

struct ReaderClick {
    int16_t code;  // 0 when the click does nothing
    int button;    // the tool button hit, -1 when none
    int row;       // the text row of READER_CODE_FOLLOW
};
// What a click at (x, y) gives.
ReaderClick reader_click(int x, int y);
