#include "shell/run_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/dos.h"
#include "dos/hooks.h"
#include "filemgr/directory_model.h"
#include "filemgr/paths.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/message_box.h"

ProgramRun program_run;

namespace {

constexpr const char* INTERPRETER = "COMMAND.COM";
constexpr const char* INTERPRETER_SWITCH = "COMMAND.COM/C";
constexpr const char* LAUNCHER = "OV.BAT";
// A command line with the interpreter and its switch in front, or a file name with "/c".
constexpr int RUN_LINE_SIZE = COMMAND_LINE_SIZE + 16;
constexpr int BOX_ARGUMENTS = 5;  // arguments the run box of run_direct shows
// OV_TMP.BAT: five short lines, two directories, the command with every "%" doubled, and the
// launcher line with the two paths of the shell's files.
constexpr int BATCH_SIZE = 6 * SETTING_TEXT_SIZE + 2 * COMMAND_LINE_SIZE + 2 * SHELL_PATH_SIZE;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

const char* skip_blanks(const char* p) {
    while (is_blank(*p))
        ++p;
    return p;
}

size_t word_length(const char* p) {
    size_t n = 0;
    while (p[n] != '\0' && !is_blank(p[n]))
        ++n;
    return n;
}

// The first word of text into word; false when it does not fit (a cut name is another file).
bool first_word(const char* text, char* word, size_t size) {
    const char* p = skip_blanks(text);
    const size_t n = word_length(p);
    if (n >= size) return false;
    std::memcpy(word, p, n);
    word[n] = '\0';
    return true;
}

// The red run box: "Error:" and what was to run, with the reason when the file was found but
// cannot start.
void show_run_error(const char* shown, const char* reason) {
    box_state.box_colour = BOX_ERROR_COLOUR;
    if (reason[0] != '\0')
        message_box("Error:%s, %s", shown, reason);
    else
        message_box("Error:%s", shown);
}

// A name or command line too long to be held whole: it is not cut (a cut name is another
// file) and nothing runs.
void show_too_long(const char* text) {
    const char* reason = std::strerror(ENAMETOOLONG);
    // The name shortened so that the box, cut at its width, still shows the reason.
    const int room = BOX_TEXT_MAX - static_cast<int>(std::strlen("Error:, ") + std::strlen(reason));
    char shown[BOX_TEXT_MAX + 1];
    copy_setting(shown, room > 0 ? room + 1 : 1, skip_blanks(text));
    shown[word_length(shown)] = '\0';
    show_run_error(shown, reason);
}

// "Error:%s %s %s %s %s %s": the program path and its first five arguments, the blanks of
// missing ones not shown.
void show_direct_error(const char* path, const char* arguments, const char* reason) {
    char text[RUN_LINE_SIZE];
    copy_setting(text, sizeof text, path);
    const char* p = arguments;
    for (int i = 0; i < BOX_ARGUMENTS; ++i) {
        p = skip_blanks(p);
        const size_t n = word_length(p);
        const size_t used = std::strlen(text);
        if (n == 0 || used + 1 + n >= sizeof text) break;
        text[used] = ' ';
        std::memcpy(text + used + 1, p, n);
        text[used + 1 + n] = '\0';
        p += n;
    }
    show_run_error(text, reason);
}

void delete_reload_batch() {
    if (program_files.batch[0] != '\0') dos_delete(program_files.batch);
}

void leave_for_program() {
    shell_run.quit = true;
    shell_run.exit_code = 0;
}

// Both hooks out, then the program recorded to run in the shell's place. When it cannot
// start, the hooks go back in and the graphics mode is set again for the box.
bool hand_over(const char* program, const char* arguments) {
    unhook_keyboard();
    unhook_critical_errors();
    if (dos_exec_in_place(program, arguments) == DOS_OK) {
        leave_for_program();
        return true;
    }
    hook_keyboard();
    hook_critical_errors();
    enter_graphics();
    return false;
}

// The cursor on an icon-bar icon whose pause flag is set.
bool cursor_on_pausing_icon() {
    const int slot = entries.current_entry;
    return !entries.archive_view && slot >= 1 && slot < entries.icon_count &&
           slot < icon_bar.count && icon_bar.slot[slot].pause_flag != 0;
}

// The text of OV_TMP.BAT, built whole before the file is written; a line whose text is empty
// is left out, and fits turns false when the text would not fit.
struct BatchText {
    char bytes[BATCH_SIZE];
    size_t length;
    bool fits;

    void add(const char* text, size_t n) {
        if (length + n > sizeof bytes) {
            fits = false;
            return;
        }
        std::memcpy(bytes + length, text, n);
        length += n;
    }
    void add(const char* text) { add(text, std::strlen(text)); }
    void add_line(const char* first, const char* second = "") {
        if (first[0] == '\0' && second[0] == '\0') return;
        add(first);
        add(second);
        add("\r\n");
    }
    // The command as typed; the interpreter reads "%%" as one "%", so it runs what was typed.
    void add_command_line(const char* command) {
        for (const char* c = command; *c != '\0'; ++c) {
            if (*c == '%') add("%");
            add(c, 1);
        }
        add("\r\n");
    }
};

int write_batch_file(const char* path, const BatchText& text) {
    int handle = -1;
    int result = dos_create(path, 0, handle);
    if (result != DOS_OK) return result;
    uint32_t done = 0;
    result = dos_write(handle, text.bytes, static_cast<uint32_t>(text.length), done);
    if (result == DOS_OK && done != text.length) result = DOS_DISK_FULL;
    const int closed = dos_close(handle);
    if (result == DOS_OK) result = closed;
    // A batch cut short would run half a command: none is better.
    if (result != DOS_OK) dos_delete(path);
    return result;
}

}  // namespace

void reset_program_run() {
    program_run = ProgramRun{};
}

Level run_file(const char* name) {
    ProgramRun& run = program_run;
    const char* word = skip_blanks(name);
    const size_t n = word_length(word);
    if (n == 0) return LEVEL_REDRAW;
    if (n >= sizeof run.program) {
        show_too_long(word);
        return LEVEL_REDRAW;
    }
    for (size_t i = 0; i < n; ++i) {
        const char c = word[i];
        run.program[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    run.program[n] = '\0';
    const EntryKind kind = classify_name(run.program);
    if (settings.self_reloading != 0 && shell_state.reload_mode && kind != KIND_BAT)
        return write_reload_batch(name);

    const char* program = run.program;
    const char* arguments = skip_blanks(word + n);
    char interpreter_tail[RUN_LINE_SIZE];
    if (kind == KIND_BAT) {
        // The interpreter would only say "Bad command or file name", with the desktop gone.
        if (dos_find_program(run.program) != DOS_OK) {
            show_run_error(run.program, dos_exec_reason());
            return LEVEL_REDRAW;
        }
        if (std::snprintf(interpreter_tail, sizeof interpreter_tail, "/c%s", word) >=
            static_cast<int>(sizeof interpreter_tail)) {
            show_too_long(word);
            return LEVEL_REDRAW;
        }
        program = INTERPRETER;
        arguments = interpreter_tail;
    }
    delete_reload_batch();
    hide_pointer();
    set_video_mode(TEXT_MODE);
    if (hand_over(program, arguments)) return LEVEL_LEAVE;
    show_run_error(run.program, dos_exec_reason());
    return LEVEL_REDRAW;
}

Level run_direct(const char* command) {
    delete_reload_batch();
    char path[RUN_LINE_SIZE];
    if (!first_word(command, path, sizeof path)) {
        show_too_long(command);
        return LEVEL_REDRAW;
    }
    const char* p = skip_blanks(command);
    const char* rest = skip_blanks(p + std::strlen(path));

    // A name that is no file is cut at its first "/" or "-": a "/" starts a switch glued to
    // it (COMMAND.COM/C), which becomes the first argument; a "-" is dropped (ZIPPER-A).
    const char* glued = "";
    const int found = dos_find_program(path);
    if (found == DOS_FILE_NOT_FOUND || found == DOS_PATH_NOT_FOUND) {
        const size_t cut = std::strcspn(path, "/-");
        if (cut > 0 && path[cut] != '\0') {
            glued = p + cut + (path[cut] == '-' ? 1 : 0);
            path[cut] = '\0';
        }
    }
    char arguments[RUN_LINE_SIZE];
    const size_t glued_length = word_length(glued);
    if (std::snprintf(arguments, sizeof arguments, "%.*s%s%s", static_cast<int>(glued_length),
                      glued, glued_length > 0 && rest[0] != '\0' ? " " : "",
                      rest) >= static_cast<int>(sizeof arguments)) {
        show_too_long(command);
        return LEVEL_REDRAW;
    }

    hide_pointer();
    set_video_mode(TEXT_MODE);
    if (path[0] != '\0' && path[1] == ':') {
        const char c = path[0];
        dos_select_disk((c >= 'a' && c <= 'z' ? c - 'a' : c - 'A'));
        read_current_path();
    }
    if (hand_over(path, arguments)) return LEVEL_LEAVE;
    show_direct_error(path, arguments, dos_exec_reason());
    return LEVEL_REDRAW;
}

Level write_reload_batch(const char* command) {
    char program[RUN_LINE_SIZE];
    if (!first_word(command, program, sizeof program)) {
        show_too_long(command);
        return LEVEL_REDRAW;
    }
    // A program that cannot start would leave a batch that only brings the desktop back.
    if (dos_find_program(program) != DOS_OK) {
        show_run_error(program, dos_exec_reason());
        return LEVEL_REDRAW;
    }
    const char drive[3] = {static_cast<char>('A' + dos_current_disk()), ':', '\0'};
    char directory[SETTING_TEXT_SIZE];
    char current[DOS_PATH_MAX + 1] = "";
    if (dos_get_current_directory(0, current) != DOS_OK) current[0] = '\0';
    copy_setting(directory, sizeof directory, drive);
    join_path(directory, sizeof directory, current);

    BatchText text;
    text.length = 0;
    text.fits = true;
    text.add_line("@echo off");
    text.add_line(drive);
    text.add_line("cd ", directory);
    text.add_command_line(skip_blanks(command));
    if (cursor_on_pausing_icon()) text.add_line("Pause");
    const char start_drive[3] = {shell_state.start_drive, ':', '\0'};
    text.add_line(start_drive);
    text.add_line("cd ", shell_state.start_directory);
    text.add(LAUNCHER);
    text.add(" ");
    text.add(program_files.ini);
    text.add(" ");
    text.add(program_files.library);
    if (!text.fits) {
        show_too_long(command);
        return LEVEL_REDRAW;
    }
    make_path_current(shell_state.start_directory);
    // Without a program directory of its own the shell has no reload batch to write.
    const int result = program_files.batch[0] == '\0' ? DOS_PATH_NOT_FOUND
                                                      : write_batch_file(program_files.batch, text);
    if (result != DOS_OK) {
        report_file_error(result, program_files.batch);
        return LEVEL_REDRAW;
    }
    hide_pointer();
    set_video_mode(TEXT_MODE);
    unhook_keyboard();
    unhook_critical_errors();
    leave_for_program();
    return LEVEL_LEAVE;
}

Level start_program(const ProgramStart& start) {
    if (start.result != RESULT_BATCH_FILE)
        return start.return_flag != 0 ? write_reload_batch(start.command)
                                      : run_direct(start.command);
    // The batch file named first: missing, the interpreter would only say so with the
    // desktop gone.
    char batch[RUN_LINE_SIZE];
    const char* line = skip_blanks(start.command);
    if (first_word(line, batch, sizeof batch) && dos_find_program(batch) != DOS_OK) {
        show_direct_error(batch, line + std::strlen(batch), dos_exec_reason());
        return LEVEL_REDRAW;
    }
    char interpreted[RUN_LINE_SIZE];
    if (std::snprintf(interpreted, sizeof interpreted, "%s%s", INTERPRETER_SWITCH, line) >=
        static_cast<int>(sizeof interpreted)) {
        show_too_long(line);
        return LEVEL_REDRAW;
    }
    return run_direct(interpreted);
}
