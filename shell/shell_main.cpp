// The shell's entry point while the desktop is being built: a black graphics screen that
// waits for keys and leaves on Alt-X or when the machine asks it to quit.
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/video.h"

int shell_main(int, char**) {
    constexpr uint8_t SCAN_X = 0x2D;
    pc::video_set_mode(pc::MODE_GRAPHICS);
    if (pc::mouse_reset()) pc::mouse_show();
    while (!pc::quit_requested()) {
        pc::BiosKey key = pc::key_wait();
        if (key.ch == 0 && key.scan == SCAN_X) break;
    }
    pc::mouse_hide();
    pc::video_set_mode(pc::MODE_TEXT);
    return 0;
}
