// The command strings of the icons: placeholders in parentheses that ask for an argument or
// take the files dropped on the icon, the 25 built-in keywords, and the result codes that tell
// the main loop what to do next. The 19 menu-bar commands.
#pragma once
#include <cstdint>

#include "shell/levels.h"
#include "shell/shell_state.h"

constexpr int MENU_ICON_COUNT = 19;
constexpr int16_t MENU_ICON_CYCLES = 1;
constexpr int SUBSTITUTION_BUFFER_SIZE = 162;
constexpr int ANSWER_MAX = 80;  // characters of a typed argument
constexpr int USER_EXTENSION_LENGTH = 3;

// A menu-bar icon: its name as the query tool shows it, its command string, whether a click
// asks for the argument, and its slot in the picture library.
struct MenuCommand {
    const char* name;
    const char* command;
    bool asks;
    int16_t picture;
};
extern const MenuCommand MENU_COMMANDS[MENU_ICON_COUNT];

// Keyword numbers in the order they are tried, and the three kinds of program.
enum Keyword : uint8_t {
    KEYWORD_NONE = 0,
    KEYWORD_EXIT,
    KEYWORD_QUIT_HERE,
    KEYWORD_DESTINATION,
    KEYWORD_DESKTOP,
    KEYWORD_CLOCK,
    KEYWORD_TREE,
    KEYWORD_JUV,
    KEYWORD_BOOT,
    KEYWORD_HELP,
    KEYWORD_READ,
    KEYWORD_SETUP,
    KEYWORD_WHERE_IS,
    KEYWORD_TRASH,
    KEYWORD_LOCK,
    KEYWORD_UNLOCK,
    KEYWORD_DISK_COPY,
    KEYWORD_DISK_FORMAT,
    KEYWORD_MAKE_DIR,
    KEYWORD_DOS,
    KEYWORD_MAKE_LIST,
    KEYWORD_SCREEN_SAVER,
    KEYWORD_ZIP,
    KEYWORD_UNZIP,
    KEYWORD_ICON_INSTALL,
    KEYWORD_ICON_EDIT,
    KEYWORD_COUNT = KEYWORD_ICON_EDIT,
    KEYWORD_BAT_FILE = 51,
    KEYWORD_COM_FILE = 52,
    KEYWORD_EXE_FILE = 53,
};

// Results of run_command_line; above 6 an action code to dispatch.
constexpr int16_t RESULT_REDRAW = 0;
constexpr int16_t RESULT_INPUT = 1;
constexpr int16_t RESULT_REPAINT = 2;
constexpr int16_t RESULT_RESTART = 3;
constexpr int16_t RESULT_PROGRAM = 4;
constexpr int16_t RESULT_BATCH_FILE = 5;
constexpr int16_t RESULT_REDRAW_DESKTOP = 6;

// Action codes the keywords give.
constexpr int16_t CODE_DESTINATION = 62;
constexpr int16_t CODE_TREE = 116;
constexpr int16_t CODE_HELP = 1059;
constexpr int16_t CODE_READ = 6003;
constexpr int16_t CODE_SETUP = 115;
constexpr int16_t CODE_WHERE_IS = 119;
constexpr int16_t CODE_DELETE = 1083;
constexpr int16_t CODE_LOCK = 108;
constexpr int16_t CODE_UNLOCK = 117;
constexpr int16_t CODE_DISK_COPY = 61;
constexpr int16_t CODE_DISK_FORMAT = 102;
constexpr int16_t CODE_MAKE_DIR = 107;
constexpr int16_t CODE_DOS_COMMAND = 6002;
constexpr int16_t CODE_DOS_PROMPT = 111;
constexpr int16_t CODE_ZIP = 122;
constexpr int16_t CODE_UNZIP = 85;
constexpr int16_t CODE_INSTALL = 105;
constexpr int16_t CODE_INFORMATION = 118;  // v, and ? (CODE_QUESTION_MARK)
constexpr int16_t CODE_QUESTION_MARK = 63;
constexpr int16_t CODE_ADD_ICON = 6000;
constexpr int16_t CODE_EDIT_ICON = 6001;
constexpr int16_t CODE_EXIT = 1107;
constexpr int16_t CODE_QUIT = 113;

struct CommandState {
    int16_t drop_index;                    // drop_list entries the current substitution used
    char command_text[COMMAND_LINE_SIZE];  // command_line as it was before upper-casing
    char dos_command[COMMAND_LINE_SIZE];   // what the DOS keyword leaves for its window
    int16_t last_drop_icon;                // the icon of the previous drop; -1 for none
    bool from_started_icon;  // the code dispatched now came from a started icon's command
    bool operator==(const CommandState&) const = default;
};
extern CommandState command_state;

void reset_command_state();

// The number of "(" that have a ")" after them.
int count_placeholders(const char* s);

// Fills command_line from s: the dropped entries first, then a prompt for each placeholder
// left. 13 when complete, else the key that ended a prompt (27 Esc, 0 Enter on no text).
int16_t substitute_arguments(const char* s);

// Adds the entry of a slot to drop_list as it is now (a later scan refills the slots): a
// file's full path, or the bare name of a directory, a drive or an icon.
void append_drop(int slot);

// Fills command_line from s, the next entries of drop_list going into its placeholders.
void fill_from_drops(const char* s);

// Fills command_line from s, asking for every placeholder. 13, or the prompt's other answer.
int16_t prompt_arguments(const char* s);

// The keyword number of command_line, which it upper-cases in place: 1 to 25, 51 to 53 for a
// first word naming a BAT, COM or EXE file, 0 for none.
int find_keyword();

// Carries out command_line: a result code (0 to 6), or an action code to dispatch.
int16_t run_command_line();

// The level a command result continues at; an action code is handed on in code.
Level level_for_result(int16_t result, int16_t& code);

// The new configuration, applications and picture files of a DESKTOP line, each word after the
// keyword in turn, in upper case and made absolute at once. 3 when taken (the next restart reads
// them), or 1 after the red box when the configuration or the picture library cannot be opened.
int16_t take_desktop_names(const char* line);

// Drops (action codes 5002 and 5001): the entry dragged onto the icon-bar icon at
// current_entry, or the current entry dragged onto the menu icon drop_target. The first waits
// for more drops until every placeholder has one, then starts the icon.
Level drop_on_icon(int16_t& code);
Level drop_on_menu_icon(int16_t& code);

// F4: the files of command_line when it is a DESKTOP line (3, or 1 after the red box), else the
// same files read again (3).
int16_t reload_desktop();

// The "Extension:" prompt on the user extension: 1 when accepted (the user extension is then
// set and the panel is to be scanned again), else 0.
int ask_user_extension();

// The beep of a code or command with nothing to do, when sound is on.
void sound_beep();
