/*
 * Turns an icon's command string into a finished command_line and tells which built-in keyword or
 * kind of program it names. substitute_arguments fills the placeholders from the dropped entries
 * first and prompts for those left over; find_keyword then works on the result. Both stages share
 * shell_state: command_line is the output, while selected_name and typed_argument hold the
 * argument for the actions. Each filling step copies its source before writing, because the source
 * may be command_line itself.
 */
#include "shell/commands.h"

#include <cstring>

#include "dos/bios.h"
#include "filemgr/directory_model.h"
#include "files/applications.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "ui/keys.h"
#include "ui/message_box.h"

CommandState command_state;

// The asks flag is set for just those commands whose placeholder carries a quoted prompt; a bare
// "()" leaves it false.
const MenuCommand MENU_COMMANDS[MENU_ICON_COUNT] = {
    {"Help", "HELP", false, 10},
    {"Install icon", "ICON_INSTALL ()", false, 18},
    {"View icon", "ICON_EDIT ()", false, 33},
    {"Setup & colors", "SETUP", false, 24},
    {"Read text file", "READ (\"Text file to read:\")", true, 11},
    {"Search file", "WHERE_IS (\"Locate which file:\")", true, 25},
    {"Lock file", "LOCK (\"Lock filename:\")", true, 12},
    {"Unlock file", "UNLOCK (\"Unlock filename:\")", true, 13},
    {"Tree", "TREE", false, 14},
    {"Make dir", "MAKE_DIR", false, 20},
    {"Disk Copy", "DISK_COPY", false, 15},
    {"Disk format", "DISK_FORMAT", false, 16},
    {"Make archive", "ZIP ()", false, 22},
    {"Unarchive", "UNZIP (\"File to unarchive:\")", true, 23},
    {"Date & time", "CLOCK", false, 21},
    {"Destination", "DESTINATION ()", false, 56},
    {"DOS command", "DOS", false, 55},
    {"Trash", "TRASH (\"File to delete:\")", true, 17},
    {"Exit", "EXIT", false, 19},
};

namespace {

// The order must match the Keyword enum, since find_keyword returns the index plus one: "ZIP" at
// index 21 gives KEYWORD_ZIP, 22.
const char* const KEYWORDS[KEYWORD_COUNT] = {
    "EXIT",   "QUIT_HERE", "DESTINATION",  "DESKTOP",   "CLOCK",    "TREE",      "JUV",
    "BOOT",   "HELP",      "READ",         "SETUP",     "WHERE_IS", "TRASH",     "LOCK",
    "UNLOCK", "DISK_COPY", "DISK_FORMAT",  "MAKE_DIR",  "DOS",      "MAKE_LIST", "SCREEN_SAVER",
    "ZIP",    "UNZIP",     "ICON_INSTALL", "ICON_EDIT",
};

const char* const DEFAULT_PROMPT = "Type the command or press Enter";

// A placeholder: "(", an optional prompt in double quotes, an optional default answer, ")".
// Offsets from the start of the text searched.
struct Placeholder {
    size_t open;  // the "("
    size_t end;   // just after the ")"
    bool has_prompt;
    size_t prompt, prompt_length;  // the text between the quotes
    size_t answer, answer_length;  // the default answer
};

// The first "(" of s that has a ")" after it. A quote right inside counts as the prompt when it
// is closed and a ")" follows its end, so the prompt may hold a ")".
bool find_placeholder(const char* s, Placeholder& p) {
    // For READ ("Text file to read:") this gives open 5, prompt 7 with length 18, an empty answer
    // at 26 and end 27.
    for (const char* open = std::strchr(s, '('); open != nullptr;
         open = std::strchr(open + 1, '(')) {
        const char* inside = open + 1;
        const char* close = std::strchr(inside, ')');
        // With no ")" after this "(", no later "(" can have one either, so the search ends.
        if (close == nullptr) return false;
        p = Placeholder{};
        p.open = static_cast<size_t>(open - s);
        const char* answer = inside;
        const char* quote = std::strchr(inside, '"');
        // Only a quote before the first ")" belongs to this placeholder. If it is never closed, or
        // no ")" follows its end, has_prompt stays false and everything inside counts as the
        // default answer.
        if (quote != nullptr && quote < close) {
            const char* closing = std::strchr(quote + 1, '"');
            const char* after = closing != nullptr ? std::strchr(closing + 1, ')') : nullptr;
            if (after != nullptr) {
                p.has_prompt = true;
                p.prompt = static_cast<size_t>(quote + 1 - s);
                p.prompt_length = static_cast<size_t>(closing - quote - 1);
                answer = closing + 1;
                close = after;
            }
        }
        p.answer = static_cast<size_t>(answer - s);
        p.answer_length = static_cast<size_t>(close - answer);
        p.end = static_cast<size_t>(close + 1 - s);
        return true;
    }
    return false;
}

// Appends n characters of text to command_line, cutting what does not fit its 160 bytes.
void append(const char* text, size_t n) {
    char* line = shell_state.command_line;
    size_t length = std::strlen(line);
    // The + 1 keeps the last byte free for the terminating zero.
    for (size_t i = 0; i < n && text[i] != '\0' && length + 1 < COMMAND_LINE_SIZE; ++i)
        line[length++] = text[i];
    line[length] = '\0';
}

void append(const char* text) {
    append(text, std::strlen(text));
}

void copy_cut(char* out, size_t size, const char* text, size_t n) {
    // size must be at least 1, or the unsigned subtraction wraps round.
    if (n > size - 1) n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The drop's text fills the placeholder. The first dropped drive, directory or file becomes
// the argument the actions work on, so that they never act on the icon under the cursor.
void use_drop(const DropEntry& drop) {
    append(drop.text);
    // Once typed_argument is set, later drops still fill their placeholders but no longer change
    // selected_name.
    if (!drop.is_icon && !shell_state.typed_argument) {
        copy_setting(shell_state.selected_name, SETTING_TEXT_SIZE, drop.text);
        shell_state.typed_argument = true;
    }
}

}  // namespace

void reset_command_state() {
    command_state = CommandState{};
    // Slot 0 is a valid icon, so the zeroed state alone would read as a previous drop on it.
    command_state.last_drop_icon = -1;
}

void sound_beep() {
    if (settings.sound_on != 0) speaker_beep(BEEP_HZ, BEEP_MS);
}

int count_placeholders(const char* s) {
    int count = 0;
    Placeholder p;
    while (find_placeholder(s, p)) {
        ++count;
        // Searching on from behind the ")" ends the loop and keeps a "(" inside a prompt from
        // being counted.
        s += p.end;
    }
    return count;
}

// Starts at command_state.drop_index, which the caller must have set. Placeholders beyond the last
// drop are copied unchanged with the rest of the text, so that prompt_arguments can still find
// them.
void fill_from_drops(const char* s) {
    char source[SUBSTITUTION_BUFFER_SIZE];
    copy_setting(source, SUBSTITUTION_BUFFER_SIZE, s);
    const char* rest = source;
    shell_state.command_line[0] = '\0';
    Placeholder p;
    while (command_state.drop_index < shell_state.drop_count && find_placeholder(rest, p)) {
        const int index = command_state.drop_index++;
        append(rest, p.open);
        // A drop counted beyond DROP_LIST_SIZE has no stored entry; its placeholder is taken out
        // and nothing put in.
        if (index < DROP_LIST_SIZE) use_drop(shell_state.drop_list[index]);
        rest += p.end;
    }
    append(rest);
}

int16_t prompt_arguments(const char* s) {
    char source[SUBSTITUTION_BUFFER_SIZE];
    copy_setting(source, SUBSTITUTION_BUFFER_SIZE, s);
    const char* rest = source;
    std::memset(shell_state.command_line, 0, COMMAND_LINE_SIZE);
    Placeholder p;
    while (find_placeholder(rest, p)) {
        append(rest, p.open);
        char title[SUBSTITUTION_BUFFER_SIZE];
        if (p.has_prompt)
            copy_cut(title, sizeof title, rest + p.prompt, p.prompt_length);
        else
            copy_setting(title, sizeof title, DEFAULT_PROMPT);
        char answer[ANSWER_MAX + 1];
        copy_cut(answer, sizeof answer, rest + p.answer, p.answer_length);
        const int16_t code = prompt(title, answer, ANSWER_MAX);
        // command_line is only partly built at this point, so the caller must not run it after any
        // code but Enter.
        if (code != KEY_ENTER) return code;
        append(answer);
        // With several placeholders the last answer is the one left in selected_name.
        copy_setting(shell_state.selected_name, SETTING_TEXT_SIZE, answer);
        rest += p.end;
    }
    append(rest);
    shell_state.typed_argument = true;
    return KEY_ENTER;
}

int16_t substitute_arguments(const char* s) {
    shell_state.typed_argument = false;
    if (count_placeholders(s) == 0) {
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, s);
        return KEY_ENTER;
    }
    char work[SUBSTITUTION_BUFFER_SIZE];
    copy_setting(work, SUBSTITUTION_BUFFER_SIZE, s);
    if (shell_state.drop_count > 0) {
        command_state.drop_index = 0;
        fill_from_drops(work);
        // The partly filled line becomes the source for the prompts. With two placeholders and one
        // drop, the first holds the drop and the second is still a placeholder to ask for.
        copy_setting(work, SUBSTITUTION_BUFFER_SIZE, shell_state.command_line);
    }
    // When the drops filled everything, command_line is already complete and no prompt appears.
    if (shell_state.drop_count == 0 || count_placeholders(work) > 0) {
        const int16_t code = prompt_arguments(work);
        if (code != KEY_ENTER) return code;
    }
    return KEY_ENTER;
}

int find_keyword() {
    char* text = shell_state.command_line;
    if (text[0] == '\0') return KEYWORD_NONE;
    while (*text == ' ')
        ++text;
    // This changes command_line itself, arguments included; a caller that needs the original case
    // must keep a copy first.
    for (char* c = text; *c != '\0'; ++c)
        *c = upper(*c);
    for (int k = 0; k < KEYWORD_COUNT; ++k) {
        const size_t n = std::strlen(KEYWORDS[k]);
        // The keyword must be a whole word: "DOS DIR" matches DOS, "DOSKEY" does not.
        if (std::strncmp(text, KEYWORDS[k], n) == 0 && (text[n] == ' ' || text[n] == '\0'))
            return k + 1;
    }
    if (std::strlen(text) <= 3) return KEYWORD_NONE;
    // The first word is the program: its extension, before the first blank, names its kind.
    const char* blank = std::strchr(text, ' ');
    const char* dot = std::strchr(text, '.');
    // A dot after the first blank belongs to an argument: in "FOO A.BAT" the dot at 5 lies beyond
    // the blank at 3, so the result is KEYWORD_NONE.
    if (dot == nullptr || (blank != nullptr && dot > blank)) return KEYWORD_NONE;
    switch (classify_name(text)) {
        case KIND_BAT:
            return KEYWORD_BAT_FILE;
        case KIND_COM:
            return KEYWORD_COM_FILE;
        case KIND_EXE:
            return KEYWORD_EXE_FILE;
        default:
            return KEYWORD_NONE;
    }
}

int ask_user_extension() {
    // The setting itself is the edit buffer; set_user_extension runs only after Enter.
    if (prompt("Extension:", settings.custom_extension, USER_EXTENSION_LENGTH) != KEY_ENTER)
        return 0;
    set_user_extension();
    return 1;
}
