/*
 * Turns the icon bar into the text of the applications file and back, and mirrors it in the entry
 * table. Reading goes through the shared line reader of files/ini.h: the section is found, the
 * slot count taken, then each icon's title line and its optional key lines, after which
 * restore_icon_bar copies the titles to the entry table. Writing formats the whole text in memory
 * before replace_file is called. The user extension is normalised here too.
 */
#include "files/applications.h"

#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "files/bounded_text.h"
#include "files/ini.h"
#include "files/settings.h"

IconBar icon_bar;

namespace {

// An icon takes at most 222 bytes: 14 for the title line, 40 for the numbers, 76 for the path and
// 92 for the program.
constexpr size_t APPLICATIONS_FILE_SIZE = 16384;  // 36 icons of the longest fields fit
constexpr int IMAGE_NUMBERS = 4;

// Whether the next line that holds anything begins with key. The line is handed back either
// way, so a missing key leaves the reading where it was: the icon's other fields and the icons
// after it are still read from their own lines.
bool key_comes_next(const char* key) {
    char line[INI_LINE_SIZE];
    if (next_line(line, sizeof line) == 0) return false;
    unread_line(line);
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

void read_icon(IconRecord& icon) {
    // Each key is looked for on the next line only. read_numbers and read_text search forward, so
    // without this test an icon lacking a Path line would take that of a later icon. A field whose
    // line is missing keeps what the slot held.
    if (key_comes_next("Images & codes")) {
        const int n = read_numbers("Images & codes");
        if (n > 0) icon.picture = ini_numbers[0];
        if (n > 1) icon.cycles = ini_numbers[1];
        if (n > 2) icon.return_flag = static_cast<uint8_t>(ini_numbers[2] & 1);
        if (n > 3) icon.pause_flag = static_cast<uint8_t>(ini_numbers[3] & 1);
    }
    if (key_comes_next("Path")) read_text("Path", icon.path, ICON_PATH_SIZE - 1);
    if (key_comes_next("Program")) read_text("Program", icon.program, ICON_PROGRAM_SIZE - 1);
}

// The count in the file is the icons plus one: "Entries = 4" reads slots 1 to 3. If the text ends
// after two titles, last is 2 and the count becomes 3.
int read_open_file() {
    if (!find_section("[Applications]")) return 0;
    int count = icon_bar.count;
    if (key_comes_next("Entries") && read_numbers("Entries") > 0) count = ini_numbers[0];
    if (count > ICON_SLOTS) count = ICON_SLOTS;
    if (count < 1) count = 1;
    // The title is the next line as it stands, so an empty title keeps its place.
    int last = 0;
    for (int i = 1; i < count; ++i) {
        char title[ICON_TITLE_SIZE];
        // The result is the length plus one, so an empty title gives 1 and only the end of the
        // text gives 0.
        if (next_physical_line(title, sizeof title) == 0) break;
        IconRecord& icon = icon_bar.slot[i];
        std::memcpy(icon.title, title, sizeof title);
        read_icon(icon);
        last = i;
    }
    icon_bar.count = static_cast<int16_t>(last + 1);
    restore_icon_bar();
    return last;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void reset_icon_bar() {
    std::memset(&icon_bar, 0, sizeof icon_bar);
    icon_bar.count = 1;
}

void restore_icon_bar() {
    entries.icon_count = icon_bar.count;
    // Slot 0 holds no icon (its record is a move's scratch copy): its entry is blank, as at the
    // start, also after an archive's first member was listed there.
    std::memset(entries.name[0], 0, ENTRY_NAME_SIZE);
    entries.size[0] = 0;
    entries.day[0] = entries.month[0] = entries.year[0] = 0;
    entries.kind[0] = entries.read_only_mark[0] = entries.tag[0] = entries.drive_number[0] = 0;
    for (int i = 1; i < icon_bar.count; ++i) {
        // This takes ENTRY_NAME_SIZE bytes from the title, so that size must not exceed
        // ICON_TITLE_SIZE.
        std::memcpy(entries.name[i], icon_bar.slot[i].title, ENTRY_NAME_SIZE);
        entries.name[i][ENTRY_NAME_SIZE - 1] = '\0';
        entries.size[i] = 0;
        entries.day[i] = entries.month[i] = entries.year[i] = 0;
        entries.kind[i] = KIND_OTHER;
        entries.read_only_mark[i] = ' ';
        entries.tag[i] = TAG_NONE;
        entries.drive_number[i] = 0;
    }
}

int read_applications() {
    if (open_line_file(program_files.applications) != DOS_OK) return 0;
    const int last = read_open_file();
    close_line_file();
    return last;
}

int read_applications_text(const char* text, size_t size) {
    // The reader keeps only the pointer, so text must stay valid until the close below.
    open_line_text(text, size);
    const int last = read_open_file();
    close_line_file();
    return last;
}

size_t format_applications(char* data, size_t size) {
    if (size == 0) return 0;
    data[0] = '\0';
    BoundedText out{data, size, 0, false};
    char number[32];
    out.line(" ");
    out.line("[Applications]");
    std::snprintf(number, sizeof number, "%d", icon_bar.count);
    out.line("Entries = ", number);
    for (int i = 1; i < icon_bar.count; ++i) {
        const IconRecord& icon = icon_bar.slot[i];
        out.line(icon.title);
        out.add("Images & codes =");
        const int values[IMAGE_NUMBERS] = {icon.picture, icon.cycles, icon.return_flag,
                                           icon.pause_flag};
        for (int value : values) {
            std::snprintf(number, sizeof number, " %d", value);
            out.add(number);
        }
        out.line("");
        out.line("Path = ", icon.path);
        out.line("Program = ", icon.program);
    }
    return out.full ? 0 : out.length;
}

int write_applications() {
    static char data[APPLICATIONS_FILE_SIZE];
    const size_t length = format_applications(data, sizeof data);
    // Zero means the text did not fit; replace_file is then not called, and the failure is
    // reported like a file error.
    const int result =
        length == 0 ? DOS_INVALID_FUNCTION
                    : replace_file(program_files.applications, data, static_cast<uint32_t>(length));
    if (result != DOS_OK) {
        report_file_error(result, program_files.applications);
        return -1;
    }
    return 1;
}

void set_user_extension() {
    char* extension = settings.custom_extension;
    if (extension[0] == '\0') return;
    char padded[USER_EXTENSION_SIZE];
    bool ended = false;
    // Once the terminator is met only blanks follow: "Ab" goes to the kind table as "Ab " and is
    // stored back as "ab ".
    for (int i = 0; i < USER_EXTENSION_SIZE - 1; ++i) {
        if (extension[i] == '\0') ended = true;
        padded[i] = ended ? ' ' : extension[i];
    }
    padded[USER_EXTENSION_SIZE - 1] = '\0';
    set_user_extension_group(padded);
    for (int i = 0; i < USER_EXTENSION_SIZE; ++i)
        extension[i] = lower(padded[i]);
}
