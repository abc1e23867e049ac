// The reader's text: slices of the file in the line table, the moves of the view through
// them, and the search for the next equal line.
#include <algorithm>
#include <cstring>
#include <new>

#include "accessories/reader.h"
#include "dos/dos.h"
#include "dos/text_file.h"
#include "files/ini.h"
#include "gfx/text.h"
#include "ui/keys.h"
#include "ui/message_box.h"

ReaderSettings reader_settings = {15, 0, 0};
ReaderState reader_state;

namespace {

constexpr int FIRST_INTERVAL = 64;  // lines between two kept offsets at first
constexpr int16_t KEY_CTRL_LEFT = 1115;
constexpr int16_t KEY_CTRL_RIGHT = 1116;
constexpr int16_t KEY_CTRL_END = 1117;
constexpr int16_t KEY_CTRL_HOME = 1119;
constexpr uint8_t NO_CODE = '?';  // a character that code page 437 lacks
constexpr uint8_t BOM[3] = {0xEF, 0xBB, 0xBF};

TextFile text_file;
uint8_t sample[READER_UTF8_SAMPLE];

// The character of the UTF-8 sequence at p, n bytes at hand. Its length; 0 when the bytes are
// no sequence; -1 when they are the start of one that n bytes do not hold.
int decode_utf8(const uint8_t* p, int n, char32_t& c) {
    const uint8_t lead = p[0];
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    int length;
    uint8_t low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (i >= n) return -1;
        const uint8_t b = p[i];
        if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    return length;
}

// Valid UTF-8 with at least one sequence of more than one byte. A sequence cut by the end of
// the sample counts as one when the file goes on.
bool is_utf8(const uint8_t* p, int n, bool file_goes_on) {
    bool multibyte = false;
    for (int i = 0; i < n;) {
        char32_t c;
        const int length = decode_utf8(p + i, n - i, c);
        if (length < 0) return file_goes_on;
        if (length == 0) return false;
        multibyte = multibyte || length > 1;
        i += length;
    }
    return multibyte;
}

// A UTF-8 line turned into code page 437 in place; a byte that starts no sequence shows as
// a character the code page lacks.
int to_code_page(char* line, int length) {
    uint8_t* p = reinterpret_cast<uint8_t*>(line);
    int out = 0;
    for (int i = 0; i < length;) {
        char32_t c;
        const int n = decode_utf8(p + i, length - i, c);
        if (n <= 0) {
            p[out++] = NO_CODE;
            ++i;
            continue;
        }
        if (n == 1) {
            p[out++] = p[i];
        } else {
            const uint8_t code = dos_unicode_to_cp437(c);
            p[out++] = code != 0 ? code : NO_CODE;
        }
        i += n;
    }
    p[out] = '\0';
    return out;
}

// The encoding from the first bytes of the file; the first line starts after a byte order
// mark of a UTF-8 file.
void learn_encoding(TextFile& file) {
    ReaderState& r = reader_state;
    const int n = text_file_read_bytes(file, sample, READER_UTF8_SAMPLE);
    uint8_t more = 0;
    const bool goes_on = n == READER_UTF8_SAMPLE && text_file_read_bytes(file, &more, 1) == 1;
    r.utf8 = is_utf8(sample, n, goes_on);
    const bool bom = r.utf8 && n >= 3 && std::memcmp(sample, BOM, 3) == 0;
    r.index.offset[0] = bom ? 3 : 0;
    r.index.count = 1;
    r.index.interval = FIRST_INTERVAL;
    r.encoding_known = true;
}

// Keeps the offset of file line n when it is the next one the index wants.
void note_line_start(int n, int64_t offset) {
    LineIndex& index = reader_state.index;
    if (n % index.interval != 0 || n / index.interval != index.count) return;
    if (index.count == READER_CHECKPOINTS) {
        for (int i = 0; i < READER_CHECKPOINTS / 2; ++i)
            index.offset[i] = index.offset[2 * i];
        index.count = READER_CHECKPOINTS / 2;
        index.interval *= 2;
        if (n % index.interval != 0) return;
    }
    index.offset[index.count++] = offset;
}

// Reads the next line into buffer in code page 437; its length, or -1 at the end.
int next_line(TextFile& file, int n, char* buffer) {
    note_line_start(n, text_file_tell(file));
    const int length = text_file_read_line(file, buffer, READER_LINE_SIZE);
    if (length < 0 || !reader_state.utf8) return length;
    return to_code_page(buffer, length);
}

// Moves the file to the start of line wanted, or to its end when it has fewer lines; the
// line reached.
int seek_line(TextFile& file, int wanted, char* buffer) {
    const LineIndex& index = reader_state.index;
    const int c = std::min(wanted / index.interval, index.count - 1);
    text_file_seek(file, index.offset[c]);
    int n = c * index.interval;
    while (n < wanted && next_line(file, n, buffer) >= 0)
        ++n;
    return n;
}

// The view's top between the first line and the last full page.
void settle_top() {
    ReaderState& r = reader_state;
    r.reader_top = std::clamp(r.reader_top, 0, std::max(0, r.loaded_count - READER_PAGE_LINES));
}

ReaderMove reload(int first) {
    reader_state.loaded_first = std::max(0, first);
    return load_text_window() != 0 ? MOVE_DONE : MOVE_FAILED;
}

// After a move down: a slice further on when the page passes the loaded lines.
ReaderMove forward_check() {
    ReaderState& r = reader_state;
    if (r.more_lines && r.reader_top > r.loaded_count - READER_PAGE_LINES) {
        if (reload(r.last_line_read - READER_RELOAD_OVERLAP) == MOVE_FAILED) return MOVE_FAILED;
        r.reader_top = READER_RELOAD_OVERLAP;
    }
    settle_top();
    return MOVE_DONE;
}

// Shows file line wanted on the first row, with a slice that starts 128 lines before it, or
// 20 when such a slice would not reach the end of the page.
ReaderMove go_to_line(int wanted) {
    ReaderState& r = reader_state;
    wanted = std::max(0, wanted);
    const bool held =
        wanted >= r.loaded_first &&
        (wanted - r.loaded_first + READER_PAGE_LINES <= r.loaded_count || !r.more_lines);
    if (!held) {
        if (reload(wanted - READER_SLICE_BACK) == MOVE_FAILED) return MOVE_FAILED;
        if (r.more_lines && wanted - r.loaded_first + READER_PAGE_LINES > r.loaded_count &&
            reload(wanted - READER_RELOAD_OVERLAP) == MOVE_FAILED)
            return MOVE_FAILED;
    }
    r.reader_top = wanted - r.loaded_first;
    settle_top();
    return MOVE_DONE;
}

// After a move up: a slice further back when the page passes the first loaded line.
ReaderMove backward_check() {
    ReaderState& r = reader_state;
    if (r.reader_top < 0 && r.loaded_first > 0) return go_to_line(r.loaded_first + r.reader_top);
    settle_top();
    return MOVE_DONE;
}

ReaderMove scroll_sideways(int by) {
    int& skip = reader_settings.reader_skip;
    skip = by == 0 ? 0 : std::clamp(skip + by, 0, READER_MAX_SKIP);
    return MOVE_DONE;
}

const char* skip_leaders(const char* text) {
    while (*text == ' ' || *text == '/' || *text == '*')
        ++text;
    return text;
}

}  // namespace

void reset_reader_settings() {
    reader_settings = ReaderSettings{15, 0, 0};
    reader_state = ReaderState{};
}

bool open_text_file(const char* path) {
    ReaderState& r = reader_state;
    r = ReaderState{};
    r.path = path;
    r.line_table = new (std::nothrow) const char*[READER_LINE_SLOTS];
    r.text_store = new (std::nothrow) char[READER_STORE_SIZE];
    if (r.line_table == nullptr || r.text_store == nullptr) {
        close_text_file();
        message_box("Not enough memory!");
        return false;
    }
    r.line_table[0] = nullptr;
    r.more_lines = true;
    r.loaded_first = 0;
    if (load_text_window() == 0) {
        close_text_file();
        return false;
    }
    return true;
}

void close_text_file() {
    ReaderState& r = reader_state;
    delete[] r.line_table;
    delete[] r.text_store;
    r.line_table = nullptr;
    r.text_store = nullptr;
    r.loaded_count = 0;
    r.open = false;
}

int load_text_window() {
    ReaderState& r = reader_state;
    flush_keyboard();
    TextFile& file = text_file;
    const int error = text_file_open(r.path, file);
    if (error != DOS_OK) {
        report_file_error(error, r.path);
        return 0;
    }
    if (!r.encoding_known) learn_encoding(file);
    file.keep_sequences = r.utf8;

    char line[READER_LINE_SIZE];
    int n = seek_line(file, r.loaded_first, line);
    if (n < r.loaded_first) {
        // The file has become shorter than where the slice was to start, so the offsets kept
        // may lie past its end: count its lines afresh and show its last page.
        r.index.count = 1;
        r.index.interval = FIRST_INTERVAL;
        n = seek_line(file, r.loaded_first, line);
        r.loaded_first = std::max(0, n - READER_PAGE_LINES);
        n = seek_line(file, r.loaded_first, line);
    }
    r.loaded_count = 0;
    r.line_table[0] = nullptr;
    int stored = 0;
    bool more = false;
    for (;;) {
        const bool full = r.loaded_count == READER_MAX_LINES || stored >= READER_STORE_LIMIT;
        const int length = next_line(file, n, line);
        if (length < 0 || full) {
            more = length >= 0;
            break;
        }
        // A line the store cannot take whole starts the next slice instead.
        if (stored + length + 1 > READER_STORE_SIZE) {
            more = true;
            break;
        }
        char* at = r.text_store + stored;
        std::memcpy(at, line, static_cast<size_t>(length) + 1);
        stored += length + 1;
        r.line_table[r.loaded_count++] = at;
        r.line_table[r.loaded_count] = nullptr;
        ++n;
    }
    r.more_lines = more;
    r.last_line_read = r.loaded_first + r.loaded_count - 1;
    text_file_close(file);
    return 1;
}

int find_next_equal_line(const char* text, int start) {
    const ReaderState& r = reader_state;
    text = skip_leaders(text);
    if (*text == '\0') return 0;
    for (int i = std::max(start, 0); i < r.loaded_count; ++i)
        if (compare_folded(text, skip_leaders(r.line_table[i])) == 0) return i;
    return 0;
}

ReaderMove reader_move(int16_t code) {
    ReaderState& r = reader_state;
    switch (code) {
        case KEY_LEFT:
            return scroll_sideways(-1);
        case KEY_RIGHT:
            return scroll_sideways(1);
        case KEY_CTRL_LEFT:
            return scroll_sideways(-READER_WIDE_STEP);
        case KEY_CTRL_RIGHT:
            return scroll_sideways(READER_WIDE_STEP);
        case KEY_CTRL_HOME:
            return scroll_sideways(0);
        case KEY_DOWN:
            r.reader_top += 1;
            return forward_check();
        case KEY_PGDN:
            r.reader_top += READER_PAGE_LINES;
            return forward_check();
        case KEY_END:
        case KEY_CTRL_END:
            r.reader_top = r.loaded_count - READER_PAGE_LINES;
            return forward_check();
        case KEY_UP:
            r.reader_top -= 1;
            return backward_check();
        case KEY_PGUP:
            r.reader_top -= READER_PAGE_LINES;
            return backward_check();
        case KEY_HOME:
            return go_to_line(0);
        default:
            return MOVE_NONE;
    }
}

ReaderMove reader_follow(int row) {
    ReaderState& r = reader_state;
    if (row <= READER_FIRST_ROW || row >= READER_FIRST_ROW + READER_PAGE_LINES) return MOVE_NONE;
    const int clicked = r.reader_top + row - READER_FIRST_ROW;
    if (clicked >= r.loaded_count) return MOVE_NONE;
    const int found = find_next_equal_line(r.line_table[clicked], clicked + 1);
    if (found == 0) return MOVE_NONE;
    r.reader_top = found;
    return forward_check();
}
