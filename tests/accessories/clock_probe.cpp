// A program of its own for the end-to-end tests and the benchmark of the Date & Time window,
// on the real front ends: the settings of the OV.INI named by its one argument, a screen of
// stripes in all sixteen colours, and three keys: c opens the window, F2 writes the settings
// back, Alt-X leaves. The shell's state dump is registered as the shell registers it.
#include <cstdint>

#include "accessories/clock.h"
#include "dos/hooks.h"
#include "dos/keyboard.h"
#include "dos/memory.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/draw.h"
#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "shell/state_dump.h"
#include "ui/keys.h"
#include "ui/ui.h"

namespace {

constexpr int16_t KEY_OPEN_CLOCK = 'c';
constexpr int16_t KEY_SAVE = 1060;   // F2
constexpr int16_t KEY_LEAVE = 1045;  // Alt-X

// Every pixel beneath the window differs from its neighbours, so a restore that is off by a
// pixel or a plane shows.
void draw_stripes() {
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            fill_rect(x, y, x, y, static_cast<uint8_t>((x + 3 * y) % 16));
}

}  // namespace

int shell_main(int argc, char** argv) {
    if (argc < 2) return 2;
    reset_dos_state();
    reset_gfx_state();
    reset_ui_state();
    reset_files_state();
    reset_clock_state();
    hook_keyboard();
    if (allocate_memory_blocks() != 0) return 1;
    mouse_init();
    copy_setting(program_files.ini, SHELL_PATH_SIZE, argv[1]);
    if (read_ini() < 0) return 1;
    enter_graphics();
    draw_stripes();
    set_state_dumper(dump_shell_state);
    for (;;) {
        const Input input = wait_for_input();
        if (dos_input_closed()) break;
        if (input.click) {
            wait_buttons_released();
            continue;
        }
        if (input.key == KEY_OPEN_CLOCK) show_clock();
        if (input.key == KEY_SAVE) write_ini();
        if (input.key == KEY_LEAVE) break;
    }
    set_state_dumper(nullptr);
    unhook_keyboard();
    return 0;
}
