#include <cerrno>
#include <cstdio>
#include <cstring>

#include "accessories/clock.h"
#include "accessories/reader.h"
#include "archive/archive_list.h"
#include "archive/archive_message.h"
#include "archive/make_archive.h"
#include "dos/bios.h"
#include "dos/dialogs/disk_copy.h"
#include "dos/dos.h"
#include "dos/hooks.h"
#include "dos/memory.h"
#include "filemgr/directory_model.h"
#include "filemgr/panel_view.h"
#include "filemgr/tree_window.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/picture_library.h"
#include "files/settings.h"
#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "shell/archive_view.h"
#include "shell/commands.h"
#include "shell/desktop.h"
#include "shell/dos_window.h"
#include "shell/icon_dialog.h"
#include "shell/pointer_input.h"
#include "shell/run_program.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/message_box.h"
#include "ui/ui.h"

ShellRun shell_run;

namespace {

// Everything a run of the shell holds is set afresh at each start, layer by layer; the tests
// of each layer start from the same resets.
void reset_run_state() {
    shell_run = ShellRun{};
    reset_dos_state();
    reset_gfx_state();
    reset_ui_state();
    reset_file_manager_state();
    reset_panel_state();
    reset_tree_window();
    reset_files_state();
    reset_archive_state();
    reset_make_archive_state();
    reset_reader_settings();
    reset_clock_state();
    reset_disk_state();
    reset_shell_state();
    reset_pointer_input();
    reset_command_state();
    reset_program_run();
    reset_dos_window_state();
    reset_icon_dialog_state();
    reset_archive_view();
    main_loop_state = MainLoopState{};
    reset_desktop_state();  // its colours come from the colour scheme
}

// A path of the shell's own that does not fit is never cut (a cut path names another file):
// the start stops with the reason.
void refuse_start(const char* path) {
    char text[FILE_ERROR_SIZE];
    std::snprintf(text, sizeof text, "%s, %s", std::strerror(ENAMETOOLONG), path);
    show_file_error(text);
    quit_shell(LEAVE_TO_START);
}

// The archive code's messages, in the box colour it asks for.
void show_archive_message(const char* text, uint8_t colour) {
    box_state.box_colour = colour;
    message_box("%s", text);
}

}  // namespace

void show_file_error(const char* text) {
    copy_setting(shell_run.error_text, ERROR_TEXT_SIZE, text);
    if (!desktop_state.desktop_drawn) enter_graphics();
    box_state.box_colour = BOX_ERROR_COLOUR;
    message_box("%s", text);
}

void fatal_allocation() {
    if (set_video_mode(0) != TEXT_MODE) set_video_mode(TEXT_MODE);
    console_write("Alloc error...\r\n");
    unhook_keyboard();
    unhook_critical_errors();
    shell_run.quit = true;
    shell_run.exit_code = 0;
    note_shell_left();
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

void quit_shell(StayHere stay_here) {
    hide_pointer();
    if (program_files.batch[0] != '\0') dos_delete(program_files.batch);
    set_video_mode(TEXT_MODE);
    unhook_keyboard();
    unhook_critical_errors();
    if (stay_here == LEAVE_TO_START) make_path_current(shell_state.start_directory);
    shell_run.quit = true;
    shell_run.exit_code = 0;
    note_shell_left();
}

int run_shell(int argc, const char* const* argv) {
    reset_run_state();
    hook_keyboard();
    hook_critical_errors();

    // Without the fourth block the menus are drawn without saving what lies under them.
    const int failed = allocate_memory_blocks();
    if (failed >= 1 && failed <= 3) {
        fatal_allocation();
        return shell_run.exit_code;
    }

    mouse_init();
    shell_state.ini_loaded = false;
    shell_state.library_loaded = false;
    const char* program = argc > 0 ? argv[0] : "";
    const ProgramDirectory found = find_program_directory(program);
    read_start_directory();
    if (found == PROGRAM_DIRECTORY_TOO_LONG) {
        refuse_start(program);
        return shell_run.exit_code;
    }
    build_program_files(found);
    if (const int too_long = read_command_line(argc, argv)) {
        refuse_start(argv[too_long]);
        return shell_run.exit_code;
    }
    set_file_error_box(show_file_error);
    picture_error_box = show_file_error;
    archive_message = show_archive_message;

    run_main_loop();
    set_file_error_box(nullptr);
    picture_error_box = nullptr;
    archive_message = record_archive_message;
    return shell_run.exit_code;
}
