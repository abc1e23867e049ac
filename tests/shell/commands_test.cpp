// The command language on its own: keywords, placeholders filled from drops and prompts, the
// result of each keyword, DESKTOP, JUV, BOOT, SCREEN_SAVER and the drops on icons, with the
// prompts and boxes answered by scripted keys on a temporary drive C:.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/settings.h"
#include "platform/dos_host.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "shell/commands.h"
#include "shell/icon_bar.h"
#include "shell/shell.h"
#include "tests/shell/command_fixture.h"
#include "ui/keys.h"
#include "ui/shown.h"

namespace {

using namespace command_test;
using pc::HostKey;

// The line is what goes into the buffer; find_keyword works on that buffer in place, so the
// expected text differs from it in case even where no keyword is found.
struct KeywordRow {
    const char* line;
    int keyword;
    const char* after;  // command_line once recognised
};

TEST_F(Commands, KeywordsAreRecognisedOnTheUpperCasedLine) {
    // A keyword counts only as a whole first word: READX, ZIPPER and MAKE_DIRS give none. Leading
    // blanks are passed over but stay in the buffer. An extension counts only on the first word,
    // so the .BAT in "DIR C:\A.BAT" is ignored, and it beats the keyword before the dot: SETUP.BAT
    // is a batch file, not SETUP.
    const KeywordRow rows[] = {
        {"read   x.txt", KEYWORD_READ, "READ   X.TXT"},
        {"READX", KEYWORD_NONE, "READX"},
        {"SETUP.BAT /X", KEYWORD_BAT_FILE, "SETUP.BAT /X"},
        {"SETUP /X", KEYWORD_SETUP, "SETUP /X"},
        {"ZIPPER", KEYWORD_NONE, "ZIPPER"},
        {"ZIP", KEYWORD_ZIP, "ZIP"},
        {"  exit", KEYWORD_EXIT, "  EXIT"},
        {"game.exe", KEYWORD_EXE_FILE, "GAME.EXE"},
        {"tool.com -x", KEYWORD_COM_FILE, "TOOL.COM -X"},
        {"README.TXT", KEYWORD_NONE, "README.TXT"},
        {"DIR C:\\A.BAT", KEYWORD_NONE, "DIR C:\\A.BAT"},
        {"RUN.BA", KEYWORD_NONE, "RUN.BA"},
        {"A.B", KEYWORD_NONE, "A.B"},
        {"", KEYWORD_NONE, ""},
        {"DOS   dir /w", KEYWORD_DOS, "DOS   DIR /W"},
        {"make_dirs", KEYWORD_NONE, "MAKE_DIRS"},
    };
    for (const KeywordRow& r : rows) {
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, r.line);
        EXPECT_EQ(find_keyword(), r.keyword) << r.line;
        EXPECT_EQ(line(), r.after) << r.line;
    }
    // Every keyword, bare and with an argument, in any case; its number is its place.
    const char* keywords[] = {
        "EXIT",   "QUIT_HERE", "DESTINATION",  "DESKTOP",  "CLOCK",    "TREE",      "JUV",
        "BOOT",   "HELP",      "READ",         "SETUP",    "WHERE_IS", "TRASH",     "LOCK",
        "UNLOCK", "DISK_COPY", "DISK_FORMAT",  "MAKE_DIR", "DOS",      "MAKE_LIST", "SCREEN_SAVER",
        "ZIP",    "UNZIP",     "ICON_INSTALL", "ICON_EDIT"};
    // The numbers start at 1, so EXIT is 1 and ICON_EDIT, the last of the 25, is 25. Adding a
    // keyword means changing this bound with the list, and inserting one in the middle shifts the
    // numbers after it.
    for (int k = 0; k < 25; ++k) {
        std::string lower = keywords[k];
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The upper-case form is tried bare and the lower-case one with an argument, so two texts
        // cover the case, the end of the line and the blank after the word.
        for (const std::string& text : {std::string(keywords[k]), lower + " x"}) {
            copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, text.c_str());
            EXPECT_EQ(find_keyword(), k + 1) << text;
        }
    }
}

TEST_F(Commands, PlaceholdersAreParenthesesWithAClosingOneAfterThem) {
    // A closing parenthesis counts only when it follows an opening one, so "a) (b" has none while
    // "x ) (y)" has one. Parentheses inside the quotes of a prompt belong to its text: "(\"File
    // (name):\")" is one placeholder, not two.
    const std::pair<const char*, int> rows[] = {
        {"ZIP ()", 1},
        {"WHERE_IS (\"Locate which file:\")", 1},
        {"COPY () ()", 2},
        {"a) (b", 0},
        {"a (b", 0},
        {"x ) (y)", 1},
        {"EDIT (\"File (name):\")", 1},
        {"", 0},
        {"()", 1},
        {"(((", 0},
    };
    for (const auto& [text, n] : rows)
        EXPECT_EQ(count_placeholders(text), n) << text;
}

TEST_F(Commands, DropsFillPlaceholdersWithPathsAndNames) {
    entries.current_entry = 1;
    // The slots are dropped in the order given; the last two fields are the line and the selected
    // name that must come out.
    struct Row {
        std::vector<int> slots;
        const char* program;
        const char* filled;
        const char* selected;
    };
    // A file gives its full path, a directory its bare name, a drive "C:" and an icon its title.
    // With one drop, "COPY () ()" keeps its second pair of parentheses; with two, both are filled,
    // but the selected name stays that of the first drop. An icon's title fills the line and yet
    // leaves the selected name empty.
    const Row rows[] = {
        {{6}, "COPY () ()", "COPY C:\\WORK\\A.TXT ()", "C:\\WORK\\A.TXT"},
        {{6, 7}, "COPY () ()", "COPY C:\\WORK\\A.TXT C:\\WORK\\B.TXT", "C:\\WORK\\A.TXT"},
        {{5}, "CD (dir)", "CD WORK", "WORK"},
        {{4}, "JUV ()", "JUV C:", "C:"},
        {{6}, "READ (\"Text file to read:\") now", "READ C:\\WORK\\A.TXT now", "C:\\WORK\\A.TXT"},
        {{2}, "TRASH (\"File to delete:\")", "TRASH Edit", ""},
    };
    for (const Row& r : rows) {
        // append_drop adds to the list, and a row that selects nothing must not pass on the name
        // left by the row before it, so all three are cleared each time.
        shell_state.drop_count = 0;
        shell_state.selected_name[0] = '\0';
        shell_state.typed_argument = false;
        for (int slot : r.slots)
            append_drop(slot);
        // fill_from_drops is called directly here, so the test itself puts the index back to the
        // first drop; the tests that go through substitute_arguments do not need to.
        command_state.drop_index = 0;
        fill_from_drops(r.program);
        EXPECT_EQ(line(), r.filled) << r.program;
        EXPECT_STREQ(shell_state.selected_name, r.selected) << r.program;
        // The argument counts as typed exactly when the drop has set a selected name, so the icon
        // row expects false.
        EXPECT_EQ(shell_state.typed_argument, r.selected[0] != '\0') << r.program;
    }
}

// Each prompt's label, as it was shown when the prompt took its first key.
struct PromptLabels {
    std::vector<std::string> labels;
    // A static function with a data pointer, because the hook is registered as a plain function. A
    // label equal to the last one recorded is not added again, so two prompts in a row with the
    // same label leave a single entry.
    static void hook(size_t, void* data) {
        auto* self = static_cast<PromptLabels*>(data);
        if (shown_texts.prompt[0] != '\0' &&
            (self->labels.empty() || self->labels.back() != shown_texts.prompt))
            self->labels.push_back(shown_texts.prompt);
    }
};

// The filled text is checked after a cancelled prompt as well, so it shows how far the line had
// been built by then. Labels holds the prompts expected, in order, with equal neighbours merged.
struct SubstitutionRow {
    const char* name;
    const char* program;
    std::vector<int> drops;
    std::vector<Event> answers;
    int16_t result;
    const char* filled;
    std::vector<std::string> labels;
};

TEST_F(Commands, SubstitutionTakesDropsFirstThenAsks) {
    const Event enter = key(HostKey::ENTER);
    const std::string fallback = "Type the command or press Enter";
    // Text between the closing quote and the parenthesis is the default, which a plain Enter
    // accepts. Without a quoted label the prompt shows the fallback text. Esc returns KEY_ESC and
    // an empty answer returns 0; both stop at that placeholder, so "COPY () ()" ends as "COPY "
    // with nothing after it, and cancelling at the second prompt leaves "COPY A ".
    const SubstitutionRow rows[] = {
        {"a quoted prompt",
         "READ (\"Text file to read:\")",
         {},
         typed("A.TXT", {enter}),
         KEY_ENTER,
         "READ A.TXT",
         {"Text file to read:"}},
        {"a bare placeholder", "()", {}, typed("setup", {enter}), KEY_ENTER, "setup", {fallback}},
        {"one drop, one prompt",
         "COPY () ()",
         {6},
         typed("B.TXT", {enter}),
         KEY_ENTER,
         "COPY C:\\WORK\\A.TXT B.TXT",
         {fallback}},
        {"two drops, no prompt",
         "COPY () ()",
         {6, 7},
         {},
         KEY_ENTER,
         "COPY C:\\WORK\\A.TXT C:\\WORK\\B.TXT",
         {}},
        {"the default answer",
         "EDIT (\"File:\"NOTES.TXT)",
         {},
         {enter},
         KEY_ENTER,
         "EDIT NOTES.TXT",
         {"File:"}},
        {"a prompt holding a parenthesis",
         "EDIT (\"File (name):\") -r",
         {},
         typed("X", {enter}),
         KEY_ENTER,
         "EDIT X -r",
         {"File (name):"}},
        {"no placeholder", "SETUP", {}, {}, KEY_ENTER, "SETUP", {}},
        {"esc",
         "READ (\"Text file to read:\")",
         {},
         typed("A", {key(HostKey::ESCAPE)}),
         KEY_ESC,
         "READ ",
         {"Text file to read:"}},
        {"an empty answer", "COPY () ()", {}, {enter}, 0, "COPY ", {fallback}},
        // The move is taken by the second prompt's field, so its Esc is not flushed as typed
        // ahead of it.
        {"the second prompt cancelled",
         "COPY () ()",
         {},
         typed("A", {enter, move(0, 0), move(1, 1), key(HostKey::ESCAPE)}),
         KEY_ESC,
         "COPY A ",
         {fallback}},
    };
    PromptLabels seen;
    fe.on_hand_over(PromptLabels::hook, &seen);
    for (const SubstitutionRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Drops left from the row before would fill placeholders that this row means to answer by
        // keys.
        shell_state.drop_count = 0;
        for (int slot : r.drops)
            append_drop(slot);
        seen.labels.clear();
        // Rows without answers get an empty script, so a prompt that opened there by mistake would
        // find no key to take.
        fe.set(r.answers);
        EXPECT_EQ(substitute_arguments(r.program), r.result);
        EXPECT_FALSE(fe.starved());
        EXPECT_EQ(line(), r.filled);
        EXPECT_EQ(seen.labels, r.labels);
        EXPECT_STREQ(shown_texts.prompt, "") << "no prompt waits afterwards";
    }
    // The hook holds a pointer to the local recorder, so it must be removed before the test
    // returns; the calls below need no labels.
    fe.on_hand_over(nullptr, nullptr);
    // An answer becomes the selected name and marks the argument typed.
    fe.set(typed("A.TXT", {enter}));
    substitute_arguments("READ (\"Text file to read:\")");
    EXPECT_STREQ(shell_state.selected_name, "A.TXT");
    EXPECT_TRUE(shell_state.typed_argument);
    // No placeholder: nothing typed.
    substitute_arguments("HELP");
    // The flag was true after the call before, so false here shows that substitute_arguments
    // clears it and does not merely leave it alone.
    EXPECT_FALSE(shell_state.typed_argument);
}

TEST_F(Commands, ALongSubstitutionIsCutAtTheLineBuffer) {
    const std::string head(150, 'H');
    fe.set(typed(std::string(20, 'a'), {key(HostKey::ENTER)}));
    // The whole text would be 150 + 1 + 20 = 171 characters. Being cut is not a failure: the
    // result is still KEY_ENTER, and the line keeps the first COMMAND_LINE_SIZE - 1 characters
    // with room for the closing null.
    ASSERT_EQ(substitute_arguments((head + " ()").c_str()), KEY_ENTER);
    EXPECT_EQ(line().size(), size_t{COMMAND_LINE_SIZE - 1});
    EXPECT_EQ(line(), (head + " " + std::string(20, 'a')).substr(0, COMMAND_LINE_SIZE - 1));
    // A drop's path as well.
    shell_state.drop_count = 0;
    append_drop(6);
    command_state.drop_index = 0;
    // Here the whole text is 150 + 1 + 13 + 5 = 169 characters, counting the path and " tail", and
    // the same limit applies to it.
    fill_from_drops((head + " () tail").c_str());
    EXPECT_EQ(line(), (head + " C:\\WORK\\A.TXT tail").substr(0, COMMAND_LINE_SIZE - 1));
}

struct ResultRow {
    const char* line;
    int16_t result;
};

TEST_F(Commands, EachKeywordGivesItsResult) {
    // BOOT and SCREEN_SAVER are not in the table, since one ends the run and the other waits for
    // input; they have their own tests below. DOS gives 111 alone and 6002 with a command after
    // it. A line of blanks gives 0, a first word that is no keyword gives 4 whether or not it
    // names a program, and a batch file gives 5.
    const ResultRow rows[] = {
        {"EXIT", 1107},
        {"QUIT_HERE", 113},
        {"DESTINATION ()", 62},
        {"CLOCK", 1},
        {"TREE", 116},
        {"JUV", 1},
        {"HELP", 1059},
        {"READ X.TXT", 6003},
        {"SETUP", 115},
        {"WHERE_IS A", 119},
        {"TRASH", 1083},
        {"LOCK A", 108},
        {"UNLOCK A", 117},
        {"DISK_COPY", 61},
        {"DISK_FORMAT", 102},
        {"MAKE_DIR", 107},
        {"DOS", 111},
        {"DOS dir", 6002},
        {"MAKE_LIST", 0},
        {"ZIP ()", 122},
        {"UNZIP A.ZIP", 85},
        {"ICON_INSTALL", 105},
        {"ICON_EDIT", 118},
        {"", 0},
        {"   ", 0},
        {"READX", 4},
        {"GAME.EXE -Q", 4},
        {"TOOL.COM", 4},
        {"SETUP.BAT /X", 5},
        {"README.TXT", 4},
        {"DESKTOP", 3},
    };
    for (const ResultRow& r : rows) {
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, r.line);
        EXPECT_EQ(run_command_line(), r.result) << r.line;
    }
}

TEST_F(Commands, TheCommandTextKeepsItsCase) {
    // Recognition upper-cases the line in place, so the text must be copied to command_text before
    // that, or a program would get its arguments in the wrong case.
    copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, "Game.exe -Q File.txt");
    EXPECT_EQ(run_command_line(), RESULT_PROGRAM);
    EXPECT_STREQ(command_state.command_text, "Game.exe -Q File.txt");
    EXPECT_EQ(line(), "GAME.EXE -Q FILE.TXT");
}

TEST_F(Commands, ResultsContinueAtTheirLevels) {
    // Results 0 to 3 and 6 have a level of their own; 4, 5 and a larger number such as 1083 go to
    // the dispatch level, which needs the number itself.
    const std::pair<int16_t, Level> rows[] = {
        {0, LEVEL_REDRAW},   {1, LEVEL_INPUT},    {2, LEVEL_REPAINT}, {3, LEVEL_RESTART},
        {4, LEVEL_DISPATCH}, {5, LEVEL_DISPATCH}, {6, LEVEL_REDRAW},  {1083, LEVEL_DISPATCH},
    };
    for (const auto& [result, level] : rows) {
        // -1 is a marker: level_for_result writes the code only for the dispatch level, so at the
        // other levels it must still be -1 afterwards.
        int16_t code = -1;
        EXPECT_EQ(level_for_result(result, code), level) << result;
        EXPECT_EQ(code, level == LEVEL_DISPATCH ? result : -1) << result;
    }
}

// The DOS keyword takes its text from the string it came from, keeping its case.
TEST_F(Commands, DosTakesTheTextAfterTheKeyword) {
    struct Row {
        const char* name;
        EventSource source;
        int menu_icon;
        int entry;
        const char* icon_program;
        const char* line;
        int16_t result;
        const char* command;
    };
    // The command keeps its lower case although the line is upper-cased, and all blanks after the
    // keyword are dropped, so "DOS   dir /w" gives "dir /w". When the icon's program has a
    // placeholder the command comes from the filled line, or else "type ()" would be run as it
    // stands. With nothing after the keyword the command is empty and the result 111.
    const Row rows[] = {
        {"an icon's three blanks", EVENT_PANEL_ICON, 0, 1, "DOS   dir /w", "DOS   dir /w", 6002,
         "dir /w"},
        {"the menu icon", EVENT_MENU_ICON, 16, 5, "", "DOS", 111, ""},
        {"an icon's bare DOS", EVENT_PANEL_ICON, 0, 1, "DOS", "DOS", 111, ""},
        {"case kept", EVENT_KEYBOARD, 0, 1, "DOS Type Notes.TXT", "DOS Type Notes.TXT", 6002,
         "Type Notes.TXT"},
        {"placeholders: the substituted text", EVENT_PANEL_ICON, 0, 1, "DOS type ()",
         "DOS type C:\\WORK\\A.TXT", 6002, "type C:\\WORK\\A.TXT"},
        {"a typed DOS line into ()", EVENT_PANEL_ICON, 0, 1, "()", "dos dir", 6002, "dir"},
        {"no icon under the cursor", EVENT_KEYBOARD, 0, 6, "", "dos ver", 6002, "ver"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        shell_state.event_source = r.source;
        shell_state.menu_icon_index = static_cast<int16_t>(r.menu_icon);
        entries.current_entry = static_cast<int16_t>(r.entry);
        copy_setting(icon_bar.slot[1].program, ICON_PROGRAM_SIZE, r.icon_program);
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, r.line);
        EXPECT_EQ(run_command_line(), r.result);
        EXPECT_STREQ(command_state.dos_command, r.command);
    }
}

struct JuvRow {
    const char* line;
    const char* path;
};

TEST_F(Commands, JuvChangesDriveAndDirectoryOrLeavesThem) {
    // Every row returns the same result, so failure shows only in the current directory. Drive and
    // directory are changed separately: "D:\NOSUCH" still moves to D: and stays at its root. A
    // drive that is missing or not a letter changes nothing, and words after the first are
    // ignored.
    const JuvRow rows[] = {
        {"JUV C:\\GAMES", "C:\\GAMES"},
        {"juv \\games", "C:\\GAMES"},
        {"JUV SUB", "C:\\WORK\\SUB"},
        {"JUV ..", "C:\\"},
        {"JUV", "C:\\WORK"},
        {"JUV Q:\\GAMES", "C:\\WORK"},
        {"JUV C:\\NOSUCH", "C:\\WORK"},
        {"JUV 5:\\GAMES", "C:\\WORK"},
        {"JUV D:", "D:\\"},
        {"JUV D:\\DATA", "D:\\DATA"},
        {"JUV D:\\NOSUCH", "D:\\"},
        {"JUV C:\\GAMES more words", "C:\\GAMES"},
    };
    for (const JuvRow& r : rows) {
        // Each drive has a current directory of its own, so both are reset. Without the reset of
        // D:, the row "D:\DATA" would leave that drive in DATA, and "D:\NOSUCH" after it would end
        // there and not at the root.
        pc::dos_select_disk(DRIVE_C);
        pc::dos_set_current_directory("C:\\WORK");
        pc::dos_set_current_directory("D:\\");
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, r.line);
        EXPECT_EQ(run_command_line(), RESULT_INPUT) << r.line;
        EXPECT_EQ(current(), r.path) << r.line;
    }
}

// The program files start out under C:\OV while the current directory is C:\CFG, so a bare name on
// the line resolves to a different place from the files it replaces.
class Desktop : public Commands {
  protected:
    void SetUp() override {
        // The base must run first: the files below go under its root, and opening a stream for
        // writing does not create missing directories.
        Commands::SetUp();
        std::ofstream(root_ / "c" / "CFG" / "A.INI") << " \r\n";
        std::ofstream(root_ / "c" / "CFG" / "C.DAT") << "pictures";
        pc::dos_set_current_directory("C:\\CFG");
    }
    // These return strings so that the comparisons are on text and not on the addresses of the
    // buffers.
    static std::string ini() { return program_files.ini; }
    static std::string app() { return program_files.applications; }
    static std::string library() { return program_files.library; }
};

TEST_F(Desktop, TheWordsReplaceTheFilesInTurn) {
    struct Row {
        const char* line;
        const char* ini;
        const char* app;
        const char* library;
    };
    // The words stand for the INI, applications and library files in that order, and a file with
    // no word keeps its name. "C:A.INI" is taken from the current directory of C:. A bare DESKTOP
    // changes no name but still restarts. This fixture writes no APP file, and the rows naming one
    // are accepted all the same.
    const Row rows[] = {
        {"DESKTOP A.INI B.APP", "C:\\CFG\\A.INI", "C:\\CFG\\B.APP", "C:\\OV\\OV.DAT"},
        {"desktop a.ini", "C:\\CFG\\A.INI", "C:\\OV\\OV.APP", "C:\\OV\\OV.DAT"},
        {"DESKTOP \\CFG\\A.INI X.APP C.DAT", "C:\\CFG\\A.INI", "C:\\CFG\\X.APP", "C:\\CFG\\C.DAT"},
        {"DESKTOP C:A.INI", "C:\\CFG\\A.INI", "C:\\OV\\OV.APP", "C:\\OV\\OV.DAT"},
        {"DESKTOP", "C:\\OV\\OV.INI", "C:\\OV\\OV.APP", "C:\\OV\\OV.DAT"},
    };
    for (const Row& r : rows) {
        copy_setting(program_files.ini, SETTING_TEXT_SIZE, "C:\\OV\\OV.INI");
        copy_setting(program_files.applications, SETTING_TEXT_SIZE, "C:\\OV\\OV.APP");
        copy_setting(program_files.library, SETTING_TEXT_SIZE, "C:\\OV\\OV.DAT");
        // Both flags are set so that finding them false afterwards proves that the command asked
        // for a fresh load.
        shell_state.ini_loaded = shell_state.library_loaded = true;
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, r.line);
        EXPECT_EQ(run_command_line(), RESULT_RESTART) << r.line;
        EXPECT_EQ(ini(), r.ini) << r.line;
        EXPECT_EQ(app(), r.app) << r.line;
        EXPECT_EQ(library(), r.library) << r.line;
        EXPECT_FALSE(shell_state.ini_loaded) << r.line;
        EXPECT_FALSE(shell_state.library_loaded) << r.line;
        EXPECT_EQ(error_box, "") << r.line;
    }
}

TEST_F(Desktop, AFileThatCannotBeOpenedIsRefusedWithTheBox) {
    // The change is all or nothing: in the second row A.INI can be opened, but the missing library
    // file leaves all three names as they were.
    const std::pair<const char*, const char*> rows[] = {
        {"DESKTOP NOSUCH.INI", "C:\\CFG\\NOSUCH.INI"},
        {"DESKTOP A.INI B.APP NOSUCH.DAT", "C:\\CFG\\NOSUCH.DAT"},
        {"DESKTOP \\CFG", "C:\\CFG"},
    };
    for (const auto& [text, path] : rows) {
        copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, text);
        EXPECT_EQ(run_command_line(), RESULT_INPUT) << text;
        EXPECT_NE(error_box.find(std::string(", ") + path), std::string::npos) << error_box;
        EXPECT_EQ(ini(), "C:\\OV\\OV.INI");
        EXPECT_EQ(app(), "C:\\OV\\OV.APP");
        EXPECT_EQ(library(), "C:\\OV\\OV.DAT");
        // A refused line must not cause a reload either, so the flag stays set.
        EXPECT_TRUE(shell_state.ini_loaded);
    }
    EXPECT_EQ(error_box, std::string(pc::dos_error_text(pc::DOS_ACCESS_DENIED)) + ", C:\\CFG")
        << "the last row: a directory does not open as a file";
}

TEST_F(Desktop, F4TakesNamesOnlyFromADesktopLine) {
    copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, "READ A.INI");
    // The line is not run here; reload_desktop looks at it by itself. A.INI belongs to READ, so it
    // is not taken as a desktop file, though the restart still happens.
    EXPECT_EQ(reload_desktop(), RESULT_RESTART);
    EXPECT_EQ(ini(), "C:\\OV\\OV.INI") << "the same files are read again";
    EXPECT_FALSE(shell_state.ini_loaded);
    copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, "  desktop a.ini");
    EXPECT_EQ(reload_desktop(), RESULT_RESTART);
    EXPECT_EQ(ini(), "C:\\CFG\\A.INI");
    copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, "DESKTOP GONE.INI");
    // The two reloads before this cleared the flag; it is set again so that the refusal can be
    // seen to leave it alone.
    shell_state.ini_loaded = true;
    EXPECT_EQ(reload_desktop(), RESULT_INPUT);
    // The name kept is the one from the reload just before, not the one the test began with.
    EXPECT_EQ(ini(), "C:\\CFG\\A.INI");
    EXPECT_TRUE(shell_state.ini_loaded);
}

TEST_F(Commands, BootEndsTheRunThroughTheWarmBootAndSavesNothing) {
    copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, "BOOT");
    int16_t code = 0;
    // No code is needed at this level, as the quit flag and the exit code carry the outcome.
    EXPECT_EQ(level_for_result(run_command_line(), code), LEVEL_LEAVE);
    EXPECT_TRUE(shell_run.quit);
    EXPECT_EQ(shell_run.exit_code, 0);
    EXPECT_TRUE(pc::take_warm_boot());
    // The program files are named under C:\OV, and that directory is absent on the temporary
    // drive, so a save that created it would show here.
    EXPECT_FALSE(fs::exists(root_ / "c" / "OV")) << "no file is written";
}

TEST_F(Commands, TheScreenSaverBlanksUntilAKey) {
    // Counts the lit pixels once, at the first event handed over. The -1 means not looked yet, so
    // a final 0 proves both that the hook ran and that the screen was black at that moment.
    struct Black {
        int lit = -1;
        static void hook(size_t, void* data) {
            auto* self = static_cast<Black*>(data);
            // Later calls are ignored; by then the saver may have ended and the screen may hold
            // something else.
            if (self->lit >= 0) return;
            self->lit = 0;
            for (int i = 0; i < pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT; ++i)
                self->lit += pc::video().pixels[i] != 0;
        }
    } black;
    fe.on_hand_over(Black::hook, &black);
    fe.set({text('a'), text('b')});
    copy_setting(shell_state.command_line, COMMAND_LINE_SIZE, "SCREEN_SAVER");
    EXPECT_EQ(run_command_line(), RESULT_REDRAW_DESKTOP);
    EXPECT_EQ(black.lit, 0) << "the whole screen is black while it waits";
    EXPECT_TRUE(key_waiting()) << "one key ends it; the next is left";
    // A button ends it as well.
    fe.set({move(100, 100), down(), up()});
    // The second key of the first part is still waiting and would end the saver before the button
    // did. The line still holds SCREEN_SAVER, so it is run again without being copied.
    flush_keyboard();
    EXPECT_EQ(run_command_line(), RESULT_REDRAW_DESKTOP);
    EXPECT_TRUE(fe.finished());
    EXPECT_FALSE(fe.starved());
    fe.on_hand_over(nullptr, nullptr);
}

}  // namespace
