#include "shell/dos_window.h"

#include <cstring>
#include <string>

#include "dos/bios.h"
#include "dos/dos.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "ui/keys.h"

DosWindowState dos_window_state;

namespace {

constexpr int TITLE_COLUMNS = 80;
constexpr uint8_t TITLE_FOREGROUND = 15;
constexpr int TITLE_ROW_BYTES = 160;  // row 1, kept out of the text page
constexpr int COMMAND_ROW = 3;
constexpr const char* UNTITLED = "DOS COMMAND";

// A key, read and dropped, or a mouse button, whose release is awaited.
void wait_key_or_button() {
    if (!mouse_state.mouse_present) {
        read_key();
        return;
    }
    for (;;) {
        if (key_waiting()) {
            read_key();
            return;
        }
        if (mouse_poll() != 0) {
            wait_for_release();
            return;
        }
    }
}

}  // namespace

void reset_dos_window_state() {
    dos_window_state = DosWindowState{};
}

void open_dos_window(const char* title) {
    hide_pointer();
    set_video_mode(TEXT_MODE);
    console_goto(1, 1);
    const auto title_attribute =
        static_cast<uint8_t>(settings.dos_title_colour * 16 + TITLE_FOREGROUND);
    char blanks[TITLE_COLUMNS + 1];
    std::memset(blanks, ' ', TITLE_COLUMNS);
    blanks[TITLE_COLUMNS] = '\0';
    console_write_attribute(blanks, title_attribute);
    console_goto(2, 1);
    console_write_attribute(title[0] != '\0' ? title : UNTITLED, title_attribute);
    // From here on the text goes out in attribute 7, which the teletype output uses; both
    // registers take the text screen's value of their scheme colour.
    set_palette_register(0, text_palette_value(scheme_colour(COLOUR_DOS_WINDOW)));
    set_palette_register(7, text_palette_value(scheme_colour(COLOUR_DOS_WINDOW_TEXT)));
    set_text_page_start(TITLE_ROW_BYTES);
    console_goto(1, COMMAND_ROW);
}

void run_in_dos_window(const char* title, const char* command) {
    open_dos_window(title);
    char interpreter[SHELL_PATH_SIZE];
    const bool found =
        dos_getenv("COMSPEC", interpreter, sizeof interpreter) && interpreter[0] != '\0';
    int status = 0;  // the command's own errors show in the window; nothing is examined
    if (command[0] == '\0') {
        console_write("Type 'exit' to return.\r\n");
        if (found) dos_exec(interpreter, "", status);
        return;
    }
    console_write(command);
    console_write("\r\n");
    if (found) dos_exec(interpreter, (std::string("/c ") + command).c_str(), status);
    console_write("Press a key to continue...");
    wait_key_or_button();
}
