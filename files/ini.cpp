/*
 * Reads the configuration's sections into the settings and formats those settings as text again.
 * One shared reader supplies bytes from an open file or a text in memory; next_physical_line makes
 * lines of them, next_line skips the empty ones, and find_key searches forward for a key, going
 * back to its start if none is found. Because a found line is left behind, sections and keys must
 * be asked for in the order they stand in the file, which is the order format_ini writes. Numbers
 * are handed over in ini_numbers.
 */
#include "files/ini.h"

#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "filemgr/directory_model.h"
#include "files/bounded_text.h"
#include "files/settings.h"
#include "gfx/palette.h"

// Each read_numbers that finds its key writes here from index 0, so take the values out before the
// next call, and only as many as it returned.
int16_t ini_numbers[INI_NUMBER_COUNT];
char last_file_error[FILE_ERROR_SIZE];

namespace {

constexpr char END_OF_TEXT = 0x1A;  // Ctrl-Z ends a text file
constexpr int READ_CHUNK = 512;

// from_file chooses between the two sources. For a file, the next byte stands at offset
// chunk_start + position, and position never passes filled; for a text, text_position is the
// index. The text is borrowed, not copied.
struct LineReader {
    bool from_file;
    int handle;
    uint8_t chunk[READ_CHUNK];
    uint64_t chunk_start;  // file offset of chunk[0]
    uint32_t position, filled;
    const char* text;
    size_t text_size, text_position;
    bool at_end;
    char pending[INI_LINE_SIZE];  // a line handed back, read again first
    bool has_pending;
};

// Where the reading stands, to go back to after a lookup that found nothing.
struct ReadMark {
    uint64_t offset;
    bool at_end;
    bool has_pending;  // the line handed back is still to be read (its text stays as it is)
};

// There is one reader for all callers, so only one file or text can be read at a time.
LineReader reader;
FileErrorBox error_box;

// The next byte of the file, or -1 at its end.
int next_byte() {
    if (reader.at_end) return -1;
    int c;
    if (reader.from_file) {
        if (reader.position == reader.filled) {
            uint32_t done = 0;
            // A failed read counts as the end of the file.
            if (dos_read(reader.handle, reader.chunk, READ_CHUNK, done) != DOS_OK) done = 0;
            // The old chunk's length is added before filled is overwritten: after a first chunk of
            // 512 bytes, the second starts at offset 512.
            reader.chunk_start += reader.filled;
            reader.position = 0;
            reader.filled = done;
            if (done == 0) {
                reader.at_end = true;
                return -1;
            }
        }
        c = reader.chunk[reader.position++];
    } else {
        if (reader.text_position >= reader.text_size) {
            reader.at_end = true;
            return -1;
        }
        // Without the cast a byte of 0xFF could become -1 where char is signed, and pass for the
        // end.
        c = static_cast<uint8_t>(reader.text[reader.text_position++]);
    }
    if (c == END_OF_TEXT) {
        reader.at_end = true;
        return -1;
    }
    return c;
}

// With chunk_start 512 and position 40 the mark is offset 552. A pending line lies outside the
// offset, so its flag is kept separately.
ReadMark read_mark() {
    const uint64_t offset =
        reader.from_file ? reader.chunk_start + reader.position : reader.text_position;
    return ReadMark{offset, reader.at_end, reader.has_pending};
}

void return_to(const ReadMark& mark) {
    reader.at_end = mark.at_end;
    reader.has_pending = mark.has_pending;
    if (!reader.from_file) {
        reader.text_position = static_cast<size_t>(mark.offset);
        return;
    }
    // The upper bound is included: a mark at the very end of the chunk gives position == filled,
    // and the next byte then comes from a new read, the file standing just there.
    if (mark.offset >= reader.chunk_start && mark.offset <= reader.chunk_start + reader.filled) {
        reader.position = static_cast<uint32_t>(mark.offset - reader.chunk_start);
        return;
    }
    int64_t position = 0;
    if (dos_seek(reader.handle, static_cast<int64_t>(mark.offset), SEEK_FROM_START, position) !=
        DOS_OK) {
        // After a failed seek the place in the file is unknown, so the reading ends instead of
        // going on from a wrong line.
        reader.at_end = true;
        return;
    }
    // The chunk is marked empty, so next_byte must read again from the offset just sought.
    reader.chunk_start = mark.offset;
    reader.position = reader.filled = 0;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// A value cut short ends without blanks, as every line read does, so it reads back the same
// once written. The remaining length.
int drop_trailing_blanks(char* text, int length) {
    while (length > 0 && is_blank(text[length - 1]))
        text[--length] = '\0';
    return length;
}

// The comparison is by case and from the line's first character, so a key set in by blanks is not
// found.
bool starts_with(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// The value after a key: past the key and the run of blanks and "=" that follows it.
const char* value_after(const char* line, const char* key) {
    // For "Delay = 5" this steps over " = " and returns "5"; with nothing after the "=" it returns
    // the empty string.
    const char* p = line + std::strlen(key);
    while (is_blank(*p) || *p == '=')
        ++p;
    return p;
}

// Reads forward to the line that begins with key. When no line further on does, the reading
// goes back to where it stood: a missing line costs its own value only, never the lines after.
bool find_key(const char* key, char* line) {
    // The mark is taken before the first line is read, so a line handed back earlier becomes
    // pending again if the search fails. The search does not stop at the next section's heading.
    const ReadMark mark = read_mark();
    while (next_line(line, INI_LINE_SIZE) != 0) {
        if (starts_with(line, key)) return true;
    }
    return_to(mark);
    return false;
}

uint8_t flag(int16_t value) {
    return static_cast<uint8_t>(value & 1);
}
// Keeps the low eight bits: 300 becomes 44.
uint8_t byte(int16_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// The Colors line in file order: the settings its 26 numbers stand for.
void colour_slots(uint8_t* slots[INI_COLOUR_COUNT]) {
    // read_desktop_section and format_ini both use this table, which keeps their order the same.
    // Moving an entry changes the meaning of files already written.
    uint8_t* items = colour_scheme.items;
    PaletteRgb& rgb = colour_scheme.desktop_rgb;
    uint8_t* table[INI_COLOUR_COUNT] = {
        &items[COLOUR_DESKTOP],
        &items[COLOUR_ICON_TEXT],
        &items[COLOUR_TITLE_BAR],
        &items[COLOUR_INPUT_BACKGROUND],
        &items[COLOUR_INPUT_TEXT],
        &items[COLOUR_WINDOW_BACKGROUND],
        &items[COLOUR_WINDOW_TITLE],
        &items[COLOUR_INFO_WINDOW],
        &rgb.r,
        &rgb.g,
        &rgb.b,
        &settings.list_title_colour,
        &items[COLOUR_TEXT_DIR_BACKGROUND],
        &items[COLOUR_TEXT_DIR_TEXT],
        &settings.clock_colour,
        &settings.kept_colours[0],
        &settings.kept_colours[1],
        &items[COLOUR_DOS_WINDOW],
        &items[COLOUR_DOS_WINDOW_TEXT],
        &settings.dos_title_colour,
        &items[COLOUR_MESSAGE_BAR],
        &items[COLOUR_MESSAGE_TEXT],
        &items[COLOUR_DIR_MESSAGE_BAR],
        &items[COLOUR_DIR_MESSAGE_TEXT],
        &items[COLOUR_PANEL_BACKGROUND],
        &items[COLOUR_PANEL_TEXT],
    };
    for (int i = 0; i < INI_COLOUR_COUNT; ++i)
        slots[i] = table[i];
}

// The first three characters after any leading blanks, padded with blanks.
void take_user_extension(const char* value) {
    while (is_blank(*value))
        ++value;
    char* ext = settings.custom_extension;
    int i = 0;
    for (; i < USER_EXTENSION_SIZE - 1 && value[i] != '\0'; ++i)
        ext[i] = value[i];
    for (; i < USER_EXTENSION_SIZE - 1; ++i)
        ext[i] = ' ';
    ext[USER_EXTENSION_SIZE - 1] = '\0';
    set_user_extension_group(ext);
}

void read_desktop_section() {
    read_text("Archiver", settings.archiver, SETTING_TEXT_SIZE - 1);
    read_text("Unarchiver", settings.unarchiver, SETTING_TEXT_SIZE - 1);
    read_text("DiskCopier", settings.disk_copier, SETTING_TEXT_SIZE - 1);
    read_text("DiskOptions", settings.disk_options, DISK_OPTIONS_SIZE - 1);
    char scratch[SETTING_TEXT_SIZE];
    // The scratch buffer keeps an empty value from clearing the extension in use. The texts above
    // are read straight into their settings, so there an empty value does clear the setting, while
    // a missing line leaves it alone.
    if (read_text("UserExtension", scratch, SETTING_TEXT_SIZE - 1) > 0)
        take_user_extension(scratch);
    int n = read_numbers("Colors");
    if (n > INI_COLOUR_COUNT) n = INI_COLOUR_COUNT;
    uint8_t* slots[INI_COLOUR_COUNT];
    colour_slots(slots);
    // A shorter line sets only the colours it gives; the others keep their values.
    for (int i = 0; i < n; ++i)
        *slots[i] = byte(ini_numbers[i]);
    if (read_numbers("Delay") > 0) settings.anim_delay = ini_numbers[0];
}

void read_options_section() {
    ScanFilters& f = directory_model.filters;
    uint8_t* mask[] = {&f.exe, &f.com, &f.bat, &f.zip, &f.any, &f.dir};
    int n = read_numbers("Mask");
    for (int i = 0; i < n && i < 6; ++i)
        *mask[i] = flag(ini_numbers[i]);

    PanelIndicators& p = directory_model.indicators;
    uint8_t* lamps[] = {&p.text_view, &p.sort_by_name, &p.long_lines, &p.show_icons, &p.show_files};
    n = read_numbers("Indicators");
    for (int i = 0; i < n && i < 5; ++i)
        *lamps[i] = flag(ini_numbers[i]);
    // The test matters: without it a missing line would turn the current view round, although
    // nothing was read.
    if (n > 0) p.text_view = !p.text_view;  // the file keeps 1 for the icon view

    // The second number is the video mode: always GRAPHICS_MODE, whatever the file says.
    uint8_t* setup[] = {&settings.self_reloading, nullptr,
                        &settings.animated_icons, &settings.sound_on,
                        &settings.prompt_copy,    &settings.prompt_delete};
    n = read_numbers("Setup");
    for (int i = 0; i < n && i < 6; ++i)
        if (setup[i] != nullptr) *setup[i] = flag(ini_numbers[i]);

    if (read_numbers("Font1") > 0) colour_scheme.font_choice = flag(ini_numbers[0]);
}

void read_window(const char* key, WindowPlace& w, bool fixed_height) {
    int n = read_numbers(key);
    int16_t* coordinates[] = {&w.left, &w.top, &w.width, &w.height};
    for (int i = 0; i < n && i < 4; ++i) {
        // The fixed height is passed over but still holds its place in the line, so the colours
        // remain the fifth and sixth numbers.
        if (i == 3 && fixed_height) continue;
        *coordinates[i] = ini_numbers[i];
    }
    if (n > 4) w.title_colour = byte(ini_numbers[4]);
    if (n > 5) w.interior_colour = byte(ini_numbers[5]);
}

// Entries have no keys, so every line left that is not empty is taken until the table is full or
// the text ends. A heading would be taken as an entry too, which is why this section must come
// last.
void read_extensions_section() {
    char(*table)[TYPE_DESCRIPTION_SIZE] = settings.type_descriptions;
    // Entry 0 stays empty because describe_file returns 0 for "no match".
    table[0][0] = '\0';
    char line[EXTENSION_LINE_SIZE];
    int i = 1;
    while (i < TYPE_DESCRIPTION_COUNT && next_line(line, sizeof line) != 0) {
        copy_setting(table[i], TYPE_DESCRIPTION_SIZE, line);
        // A line that is blank once cut (a NUL byte early in it) is skipped like an empty one.
        if (drop_trailing_blanks(table[i], static_cast<int>(std::strlen(table[i]))) > 0) ++i;
    }
    // The table is what the file holds: entries a shorter section no longer gives go.
    for (; i < TYPE_DESCRIPTION_COUNT; ++i)
        table[i][0] = '\0';
}

void read_open_file() {
    // A section that is not found leaves the reading where it was, so the following ones can still
    // be found.
    if (find_section("[Desktop]")) read_desktop_section();
    if (find_section("[Options]")) read_options_section();
    if (find_section("[Windows]")) {
        read_window("Arborescence", settings.tree_window, false);
        read_window("Iconedit", settings.icon_window, true);
    }
    if (find_section("[Extensions]")) read_extensions_section();
}

// The key and its numbers, each after a blank.
void numbers_line(BoundedText& out, const char* key, const int* values, int count) {
    out.add(key);
    char number[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(number, sizeof number, " %d", values[i]);
        out.add(number);
    }
    out.add("\r\n");
}

// The height is passed separately because the icon window is written with ICON_DIALOG_HEIGHT, not
// with the height in its record.
void window_numbers(const WindowPlace& w, int height, int out[6]) {
    out[0] = w.left;
    out[1] = w.top;
    out[2] = w.width;
    out[3] = height;
    out[4] = w.title_colour;
    out[5] = w.interior_colour;
}

}  // namespace

int open_line_file(const char* path) {
    // Closing first releases an earlier file and drops its pending line. If the open then fails,
    // the reader stays closed and reads as ended.
    close_line_file();
    int handle = -1;
    int result = dos_open(path, OPEN_READ, handle);
    if (result != DOS_OK) return result;
    reader.from_file = true;
    reader.handle = handle;
    reader.chunk_start = 0;
    reader.position = reader.filled = 0;
    reader.at_end = false;
    return DOS_OK;
}

void open_line_text(const char* text, size_t size) {
    // This also resets from_file to false, which makes next_byte take the text.
    close_line_file();
    reader.text = text;
    reader.text_size = size;
    reader.text_position = 0;
    reader.at_end = false;
}

// May be called with nothing open. The handle is closed before the reader is cleared, since
// clearing loses it; at_end then makes later reads report the end.
void close_line_file() {
    if (reader.from_file) dos_close(reader.handle);
    reader = LineReader{};
    reader.at_end = true;
}

// Returns the length plus one: 0 at the end, 1 for an empty line, 4 for "abc". A last line without
// a line feed still counts as a line.
int next_physical_line(char* buffer, int size) {
    if (size <= 0) return 0;
    if (reader.has_pending) {
        reader.has_pending = false;
        copy_setting(buffer, size, reader.pending);
        return static_cast<int>(std::strlen(buffer)) + 1;
    }
    int c = next_byte();
    if (c < 0) return 0;
    int length = 0;
    while (c >= 0 && c != '\n') {
        // What does not fit is read and dropped, so the next call starts on a new line and not in
        // the rest of this one.
        if (length < size - 1) buffer[length++] = static_cast<char>(c);
        c = next_byte();
    }
    // The carriage return goes first, since it would otherwise hide the blanks before it: "abc \r"
    // ends as "abc".
    if (length > 0 && buffer[length - 1] == '\r') --length;
    while (length > 0 && is_blank(buffer[length - 1]))
        --length;
    buffer[length] = '\0';
    return length + 1;
}

int next_line(char* buffer, int size) {
    for (;;) {
        const int result = next_physical_line(buffer, size);
        // A result of 1 is an empty line. Lines of blanks alone are trimmed to that as well, so
        // the " " lines format_ini puts before its sections are skipped here.
        if (result != 1) return result;
    }
}

// There is room for one line only; a second call before the next read replaces the first line.
void unread_line(const char* line) {
    copy_setting(reader.pending, INI_LINE_SIZE, line);
    reader.has_pending = true;
}

bool find_section(const char* name) {
    char line[INI_LINE_SIZE];
    return find_key(name, line);
}

// The destination needs max + 1 bytes. Both a missing key and an empty value return 0, but only
// the missing key leaves the destination untouched.
int read_text(const char* key, char* destination, int max) {
    char line[INI_LINE_SIZE];
    if (!find_key(key, line)) return 0;
    const char* value = value_after(line, key);
    int length = static_cast<int>(std::strlen(value));
    if (length > max) length = max;
    std::memcpy(destination, value, static_cast<size_t>(length));
    destination[length] = '\0';
    return drop_trailing_blanks(destination, length);
}

// Numbers are parted by blanks alone: "12 -3 7x" gives 12, -3 and 7, whereas "1,2" is one word and
// gives 1. A word without leading digits gives 0 and still counts.
int read_numbers(const char* key) {
    char line[INI_LINE_SIZE];
    if (!find_key(key, line)) return 0;
    const char* p = value_after(line, key);
    int count = 0;
    while (count < INI_NUMBER_COUNT) {
        while (is_blank(*p))
            ++p;
        if (*p == '\0') break;
        char digits[INI_NUMBER_DIGITS + 1];
        int n = 0;
        while (n < INI_NUMBER_DIGITS && *p != '\0' && !is_blank(*p))
            digits[n++] = *p++;
        digits[n] = '\0';
        // Converted as a decimal integer: an optional sign, then digits up to the first other
        // character.
        const char* d = digits;
        bool negative = *d == '-';
        if (*d == '-' || *d == '+') ++d;
        int value = 0;
        for (; *d >= '0' && *d <= '9'; ++d)
            value = value * 10 + (*d - '0');
        ini_numbers[count++] = static_cast<int16_t>(negative ? -value : value);
    }
    return count;
}

// When the file cannot be opened the error is reported and the settings stay as they were.
int read_ini() {
    int result = open_line_file(program_files.ini);
    if (result != DOS_OK) {
        report_file_error(result, program_files.ini);
        return -1;
    }
    read_open_file();
    close_line_file();
    return 1;
}

void read_ini_text(const char* text, size_t size) {
    open_line_text(text, size);
    read_open_file();
    close_line_file();
}

size_t format_ini(char* data, size_t size) {
    // The terminator written below needs at least one byte.
    if (size == 0) return 0;
    BoundedText out{data, size, 0, false};
    data[0] = '\0';
    out.line(" ");
    out.line("[Desktop]");
    out.line("Archiver = ", settings.archiver);
    out.line("Unarchiver = ", settings.unarchiver);
    out.line("DiskCopier = ", settings.disk_copier);
    out.line("DiskOptions = ", settings.disk_options);
    out.line("UserExtension = ", settings.custom_extension);
    uint8_t* slots[INI_COLOUR_COUNT];
    colour_slots(slots);
    int colours[INI_COLOUR_COUNT];
    for (int i = 0; i < INI_COLOUR_COUNT; ++i)
        colours[i] = *slots[i];
    numbers_line(out, "Colors =", colours, INI_COLOUR_COUNT);
    int delay = settings.anim_delay;
    numbers_line(out, "Delay =", &delay, 1);

    out.line(" ");
    out.line("[Options]");
    const ScanFilters& f = directory_model.filters;
    const int mask[] = {f.exe & 1, f.com & 1, f.bat & 1, f.zip & 1, f.any & 1, f.dir & 1};
    numbers_line(out, "Mask =", mask, 6);
    const PanelIndicators& p = directory_model.indicators;
    // The first number is inverted, matching the turn made in read_options_section: the icon view
    // is written as 1.
    const int lamps[] = {p.text_view & 1 ? 0 : 1, p.sort_by_name & 1, p.long_lines & 1,
                         p.show_icons & 1, p.show_files & 1};
    numbers_line(out, "Indicators =", lamps, 5);
    const int setup[] = {settings.self_reloading & 1, GRAPHICS_MODE,
                         settings.animated_icons & 1, settings.sound_on & 1,
                         settings.prompt_copy & 1,    settings.prompt_delete & 1};
    numbers_line(out, "Setup =", setup, 6);
    int font = colour_scheme.font_choice;
    numbers_line(out, "Font1 =", &font, 1);

    out.line(" ");
    out.line("[Windows]");
    int window[6];
    window_numbers(settings.tree_window, settings.tree_window.height, window);
    numbers_line(out, "Arborescence =", window, 6);
    window_numbers(settings.icon_window, ICON_DIALOG_HEIGHT, window);
    // The extra blank after "=" does no harm in reading, as value_after skips the whole run.
    numbers_line(out, "Iconedit = ", window, 6);

    out.line(" ");
    out.line("[Extensions]");
    // An empty entry becomes an empty line, which reading skips, so entries after a gap move up by
    // one when read back.
    for (int i = 1; i < TYPE_DESCRIPTION_COUNT; ++i)
        out.line(settings.type_descriptions[i]);
    return out.full ? 0 : out.length;
}

int write_ini() {
    static char data[8192];
    size_t length = format_ini(data, sizeof data);
    // A text that did not fit is reported as an error without replace_file being called, so a
    // partial text is not written.
    int result = length == 0 ? DOS_INVALID_FUNCTION
                             : replace_file(program_files.ini, data, static_cast<uint32_t>(length));
    if (result != DOS_OK) {
        report_file_error(result, program_files.ini);
        return -1;
    }
    return 1;
}

int replace_file(const char* path, const void* data, uint32_t size) {
    return dos_replace_file(path, data, size);
}

void set_file_error_box(FileErrorBox box) {
    error_box = box;
}

void report_file_error(int dos_error, const char* path) {
    // The message is stored before the box is called, so last_file_error holds it even when no box
    // is set. A message too long for the buffer is cut.
    std::snprintf(last_file_error, sizeof last_file_error, "%s, %s", dos_error_text(dos_error),
                  path);
    if (error_box != nullptr) error_box(last_file_error);
}
