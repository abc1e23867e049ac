// The time of drawing the file panel over a table of 511 entries (a drive, directories and
// files, names of 12 characters, every seventh file tagged) with the built OV.DAT and OV.INI:
// the whole panel in the icon view and in the text view with Ext off and on, a PgDn page
// change (the cursor key and the page drawn again) and a move of the highlight. Prints the
// mean in milliseconds of each.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/memory.h"
#include "filemgr/directory_model.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/top_bar.h"
#include "files/ini.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "platform/dos_host.h"
#include "platform/video.h"
#include "shell/cursor_keys.h"
#include "ui/keys.h"
#include "ui/scroll_bar.h"
#include "ui/ui.h"

namespace {

constexpr int BUILD_DRIVE = 25;  // Z: is the build directory
constexpr int ENTRIES = 511;
constexpr int DIRECTORIES = 60;

char location_path[LOCATION_TEXT_SIZE];

template <typename Fn>
double milliseconds_each(int runs, Fn fn) {
    fn();  // warm up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        fn();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

void fill_table() {
    static const char* const EXTENSIONS[] = {"EXE", "COM", "BAT", "ZIP", "LZH", "TXT", "DOC", "C"};
    std::memset(&entries, 0, sizeof entries);
    entries.icon_count = 1;
    std::strcpy(entries.name[1], "C:");
    entries.kind[1] = KIND_DRIVE;
    entries.drive_number[1] = 2;
    entries.first_dir = 2;
    int slot = 2;
    std::strcpy(entries.name[slot], "..");
    entries.kind[slot++] = KIND_PARENT;
    for (; slot < 2 + DIRECTORIES; ++slot) {
        std::snprintf(entries.name[slot], ENTRY_NAME_SIZE, "dir%09d", slot);
        entries.kind[slot] = KIND_DIRECTORY;
    }
    entries.first_file = static_cast<int16_t>(slot);
    for (int n = 0; slot <= ENTRIES; ++slot, ++n) {
        const char* extension = EXTENSIONS[n % 8];
        char name[32];  // twelve characters: the number padded to fit the extension
        if (std::strlen(extension) == 3)
            std::snprintf(name, sizeof name, "%08d.%s", n, extension);
        else
            std::snprintf(name, sizeof name, "%010d.%s", n, extension);
        copy_setting(entries.name[slot], ENTRY_NAME_SIZE, name);
        entries.kind[slot] = classify_name(entries.name[slot]);
        entries.size[slot] = static_cast<uint32_t>(n * 7919u);
        set_entry_date(slot, static_cast<uint16_t>(((n % 40) << 9) | ((n % 12 + 1) << 5) | 17));
        entries.read_only_mark[slot] = n % 5 == 0 ? '*' : ' ';
        entries.tag[slot] = n % 7 == 0 ? TAG_TAGGED : TAG_NONE;
    }
    entries.entry_count = static_cast<int16_t>(slot);
    entries.first_shown = entries.top_index = entries.current_entry = 1;
}

// Relayout to Panel without the scan: background, top bar, page, location and free space.
void whole_panel() {
    draw_panel_background();
    show_status("");
    set_panel_window();
    draw_top_bar(7, 0);
    draw_panel_page();
    show_location_and_space(location_path);
}

void views(bool text, bool long_lines) {
    directory_model.indicators.text_view = text ? 1 : 0;
    directory_model.indicators.long_lines = long_lines ? 1 : 0;
}

// PgDn on the page's last entry: the next page, drawn as the Panel level draws it.
void page_down() {
    Level next = LEVEL_INPUT;
    cursor_key(KEY_PGDN, next);
    cursor_key(KEY_PGDN, next);
    draw_panel_page();
    show_location_and_space(location_path);
    if (entries.top_index + page_size() >= entries.entry_count) {
        entries.top_index = entries.current_entry = entries.first_shown;
    }
}

// The highlight one entry on inside the page, as the loop moves it: the old entry drawn
// plain, the new one highlighted (with the text view's thumb).
void highlight_move() {
    const int old = entries.current_entry;
    draw_entry(old, false);
    entries.current_entry =
        static_cast<int16_t>(old < entries.last_shown ? old + 1 : entries.top_index);
    if (text_view_shown()) scroll_bar_show_item(entries.current_entry, entries.entry_count);
    draw_entry(entries.current_entry, true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BUILD_DIRECTORY [ROUNDS]\n", argv[0]);
        return 2;
    }
    int rounds = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (rounds < 1) rounds = 1;
    pc::video_set_mode(pc::MODE_GRAPHICS);
    if (allocate_memory_blocks() != 0) return 1;
    pc::drive_map_clear();
    if (!pc::drive_map_set(BUILD_DRIVE, argv[1])) return 1;
    pc::dos_select_disk(BUILD_DRIVE);
    reset_gfx_state();
    reset_ui_state();
    reset_files_state();
    reset_file_manager_state();
    reset_panel_state();
    use_font(main_font());
    save_font();
    copy_setting(program_files.ini, SETTING_TEXT_SIZE, "Z:\\OV.INI");
    if (read_ini() != 1 || load_picture_library("Z:\\OV.DAT") <= 0) {
        std::fprintf(stderr, "%s: OV.INI and OV.DAT are needed in %s\n", argv[0], argv[1]);
        return 1;
    }
    enter_graphics();
    fill_table();
    read_location(location_path, sizeof location_path);

    int tagged = 0;
    for (int slot = entries.first_file; slot < entries.entry_count; ++slot)
        tagged += entries.tag[slot] != TAG_NONE;
    std::printf("entries: %d (%d files, %d tagged)\n", entries.entry_count - 1,
                entries.entry_count - entries.first_file, tagged);
    views(false, false);
    std::printf("whole panel, icon view:       %.3f ms\n", milliseconds_each(rounds, whole_panel));
    views(true, false);
    std::printf("whole panel, text view:       %.3f ms\n", milliseconds_each(rounds, whole_panel));
    views(true, true);
    std::printf("whole panel, text view, Ext:  %.3f ms\n", milliseconds_each(rounds, whole_panel));
    for (bool text : {false, true}) {
        views(text, false);
        fill_table();
        whole_panel();
        std::printf("PgDn, %s view:              %.3f ms\n", text ? "text" : "icon",
                    milliseconds_each(rounds, page_down));
        fill_table();
        whole_panel();
        std::printf("highlight move, %s view:    %.3f ms\n", text ? "text" : "icon",
                    milliseconds_each(rounds, highlight_move));
    }
    pc::drive_map_clear();
    return 0;
}
