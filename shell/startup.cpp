#include <cstring>

#include "dos/bios.h"
#include "dos/dos.h"
#include "dos/hooks.h"
#include "dos/keyboard.h"
#include "dos/memory.h"
#include "filemgr/directory_model.h"
#include "filemgr/location.h"
#include "filemgr/panel_view.h"
#include "filemgr/top_bar.h"
#include "files/ini.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/text.h"
#include "shell/desktop.h"
#include "shell/shell.h"
#include "ui/button.h"
#include "ui/keys.h"
#include "ui/message_box.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

ShellRun shell_run;

namespace {

constexpr uint8_t BOX_RED = 4;

// Everything a run of the shell holds is set afresh at each start.
void reset_run_state() {
    shell_run = ShellRun{};
    reset_shell_state();
    set_default_settings();
    reset_directory_model();
    std::memset(&entries, 0, sizeof entries);
    entries.icon_count = 1;  // no icons until the icon bar is read
    reset_panel_view();
    reset_top_bar();
    reset_location();
    reset_draw_state();
    reset_text_state();
    reset_window_state();
    reset_button_tables();
    reset_scroll_bar();  // the panel's bar opens with the toolkit's defaults
    reset_key_state();
    reset_box_state();
    reset_drag_state();
    reset_desktop_state();
    dos_keyboard_reset();
}

}  // namespace

void show_file_error(const char* text) {
    copy_setting(shell_run.error_text, ERROR_TEXT_SIZE, text);
    if (!desktop_state.desktop_drawn) enter_graphics();
    box_state.box_colour = BOX_RED;
    message_box("%s", text);
}

void fatal_allocation() {
    if (set_video_mode(0) != TEXT_MODE) set_video_mode(TEXT_MODE);
    console_write("Alloc error...\r\n");
    unhook_keyboard();
    unhook_critical_errors();
    shell_run.quit = true;
    shell_run.exit_code = 0;
}

void make_path_current(const char* path) {
    if (path[0] == '\0') return;
    if (path[1] == ':') {
        char letter = path[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
        dos_select_disk(letter - 'A');
        path += 2;
    }
    if (path[0] != '\0') dos_set_current_directory(path);
}

void quit_shell(int stay_here) {
    hide_pointer();
    dos_delete(program_files.batch);
    set_video_mode(TEXT_MODE);
    unhook_keyboard();
    unhook_critical_errors();
    if (stay_here == 0) make_path_current(shell_state.start_directory);
    shell_run.quit = true;
    shell_run.exit_code = 0;
}

int run_shell(int argc, const char* const* argv) {
    reset_run_state();
    hook_keyboard();
    hook_critical_errors();
    calibrate_delay();

    // Without the fourth block the menus are drawn without saving what lies under them.
    const int failed = allocate_memory_blocks();
    if (failed >= 1 && failed <= 3) {
        fatal_allocation();
        return shell_run.exit_code;
    }

    mouse_init();
    shell_state.ini_loaded = false;
    shell_state.library_loaded = false;
    find_program_directory(argc > 0 ? argv[0] : "");
    read_start_directory();
    build_program_files();
    read_command_line(argc, argv);
    set_file_error_box(show_file_error);
    picture_error_box = show_file_error;

    run_main_loop();
    set_file_error_box(nullptr);
    picture_error_box = nullptr;
    return shell_run.exit_code;
}
