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
            wait_buttons_released();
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

namespace {

// The interpreter COMSPEC names into out; false when it is not set.
bool find_interpreter(char* out, size_t size) {
    return dos_getenv("COMSPEC", out, size) && out[0] != '\0';
}

// One command echoed, then run through the interpreter, when there is one.
void echo_and_run(const char* interpreter, const char* command) {
    console_write(command);
    console_write("\r\n");
    int status = 0;  // the command's own errors show in the window; nothing is examined
    if (interpreter[0] != '\0')
        dos_exec(interpreter, (std::string("/c ") + command).c_str(), status);
}

}  // namespace

void run_in_dos_window(const char* title, const char* command) {
    open_dos_window(title);
    char interpreter[SHELL_PATH_SIZE] = "";
    const bool found = find_interpreter(interpreter, sizeof interpreter);
    if (command[0] == '\0') {
        console_write("Type 'exit' to return.\r\n");
        int status = 0;
        if (found) dos_exec(interpreter, "", status);
        return;
    }
    echo_and_run(interpreter, command);
    console_write("Press a key to continue...");
    wait_key_or_button();
}

void run_list_in_dos_window(const char* title, const std::vector<std::string>& commands) {
    open_dos_window(title);
    char interpreter[SHELL_PATH_SIZE] = "";
    find_interpreter(interpreter, sizeof interpreter);
    for (const std::string& command : commands)
        echo_and_run(interpreter, command.c_str());
    console_write("Press a key to continue...");
    wait_key_or_button();
}
