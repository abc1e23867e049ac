// The main loop's dispatch and action table on their own: every code of the table through the
// dispatch, to the level it continues at or, for a code no row holds, to the beep; tagging; the
// query tool's notes. Dialogs and boxes are answered by scripted keys.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/bios.h"
#include "dos/dos.h"
#include "filemgr/directory_model.h"
#include "filemgr/entry_table.h"
#include "filemgr/panel_view.h"
#include "files/applications.h"
#include "files/ini.h"
#include "files/settings.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "platform/dos_host.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "shell/actions.h"
#include "shell/archive_view.h"
#include "shell/commands.h"
#include "shell/icon_dialog.h"
#include "shell/query_tool.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "tests/support/temp_drive.h"
#include "tests/ui/ui_support.h"
#include "ui/keys.h"
#include "ui/shown.h"

namespace {

namespace fs = std::filesystem;
using namespace ui_test;
using pc::HostKey;

// Drive numbers count from zero, A: being 0 and B: 1, so 2 is C:, the drive whose directory
// prepare() sets next.
constexpr int DRIVE_C = 2;

// The state an action may change, to tell that one changed nothing.
struct Snapshot {
    // Six global objects held by value. The beep counter, the shown texts, and the key and mouse
    // state are left out, so a test that cares about one of those checks it separately.
    EntryTable table;
    ShellState shell;
    Settings options;
    DirectoryModel model;
    IconBar icons;
    CommandState commands;
    // Defaulted, so it compares member by member and compiles only while the six types can
    // themselves be compared. A member added here joins the comparison by itself, but it also
    // needs a line in take(), or both snapshots would hold its default value and its changes would
    // go unseen.
    bool operator==(const Snapshot&) const = default;
};

// Copies the globals as they stand at the call, so a later dispatch cannot alter a snapshot
// already taken. A test takes one before and one after the dispatch and compares the two.
void take(Snapshot& s) {
    s.table = entries;
    s.shell = shell_state;
    s.options = settings;
    s.model = directory_model;
    s.icons = icon_bar;
    s.commands = command_state;
}

// C:\WORK, sorted: the drive C:, "..", the directory alpha, the files a.txt (10 bytes), b.txt
// (20), c.txt (30) and game.exe; the icons Copy, Edit and Reader lead the panel.
class Actions : public UiTest {
  protected:
    // The directories and files must exist before prepare(), which changes to C:\WORK and lists
    // it. The sizes 10, 20, 30 and 2 bytes differ so that a tagged total tells which files were
    // counted.
    void SetUp() override {
        UiTest::SetUp();
        root_ = drive_.root();
        fs::create_directories(root_ / "c" / "WORK" / "ALPHA");
        fs::create_directories(root_ / "c" / "OV");
        ASSERT_TRUE(drive_.map('C', "c"));
        drive_.write("c/WORK/A.TXT", std::string(10, 'a'));
        drive_.write("c/WORK/B.TXT", std::string(20, 'b'));
        drive_.write("c/WORK/C.TXT", std::string(30, 'c'));
        drive_.write("c/WORK/GAME.EXE", "MZ");
        prepare();
    }
    // The box function is taken out before the base fixture shuts down, so that a file error
    // raised after this point no longer goes to show_file_error.
    void TearDown() override {
        set_file_error_box(nullptr);
        UiTest::TearDown();
    }

    // Every row starts from the same shell: the listing scanned, the cursor on a.txt, sound on.
    void prepare() {
        // prepare() runs once per table row as well as in SetUp, so graphics mode is entered only
        // when the current mode is a different one.
        if (pc::video().mode != pc::MODE_GRAPHICS) enter_graphics();
        pc::dos_select_disk(DRIVE_C);
        // Set on every call because a row may have moved elsewhere, as Enter on alpha does. A
        // failed ASSERT leaves prepare() only, not the test that called it, so the failures that
        // follow can be mere consequences of this one.
        ASSERT_EQ(pc::dos_set_current_directory("C:\\WORK"), pc::DOS_OK);
        reset_shell_state();
        set_default_settings();
        // Comes after the defaults, which would otherwise overwrite it. The rows for codes without
        // an action count a beep that is made only with sound on.
        settings.sound_on = 1;
        reset_command_state();
        reset_archive_view();
        reset_directory_model();
        // Both switches are set after the model is reset and before scan_directory() below, so
        // that the listing is built with them. The sorted order matters to the tests that expect
        // names in sequence.
        directory_model.indicators.sort_by_name = 1;
        directory_model.filters.any = 1;
        shell_run = ShellRun{};
        reset_shown_texts();
        // Clears the whole table, tags and tagged total included, so nothing tagged by an earlier
        // row lives on. It has to come before the icons are added and the directory is scanned.
        std::memset(&entries, 0, sizeof entries);
        reset_icon_bar();
        add_icon("Copy", "COPY () ()");
        add_icon("Edit", "EDIT.COM");
        add_icon("Reader", "READ (\"Text file to read:\")");
        // C:\OV is created empty in SetUp and none of these four files is written there, which is
        // why the F1 row, finding no OV.DOC, has a box to close with Enter.
        copy_setting(program_files.ini, SETTING_TEXT_SIZE, "C:\\OV\\OV.INI");
        copy_setting(program_files.applications, SETTING_TEXT_SIZE, "C:\\OV\\OV.APP");
        copy_setting(program_files.library, SETTING_TEXT_SIZE, "C:\\OV\\OV.DAT");
        copy_setting(program_files.help, SETTING_TEXT_SIZE, "C:\\OV\\OV.DOC");
        shell_state.ini_loaded = shell_state.library_loaded = true;
        set_file_error_box(show_file_error);
        scan_directory();
        entries.first_shown = entries.top_index = 1;
        apply_page_bounds();
        // slot() searches the scanned names, so the cursor can be placed only after
        // scan_directory().
        entries.current_entry = slot("a.txt");
        read_current_path();
        // read_current_path() has just filled current_path; the copy makes the loop's idea of the
        // listed directory agree with the directory really scanned.
        copy_setting(main_loop_state.listed_path, SETTING_TEXT_SIZE, shell_state.current_path);
        // Empties the key script, so answers left unread by an earlier row cannot reach a dialog
        // of the next one.
        fe.set({});
    }
    // Appends at the current count. reset_icon_bar() leaves slot 0 taken, so Copy, Edit and Reader
    // land in slots 1, 2 and 3 and the count ends at 4, the number the icon tests start from.
    void add_icon(const char* title, const char* program) {
        IconRecord& icon = icon_bar.slot[icon_bar.count++];
        // The slot may still hold an icon from an earlier row, so it is blanked before the title,
        // program and cycles are filled in.
        icon = IconRecord{};
        copy_setting(icon.title, ICON_TITLE_SIZE, title);
        copy_setting(icon.program, ICON_PROGRAM_SIZE, program);
        icon.cycles = 1;
        restore_icon_bar();
    }
    // Finds a listed name by exact comparison, in the case the panel uses, lower case for files
    // here. The search starts at icon_count, so an icon's title is never matched. A missing name
    // marks the test as failed but lets it run on with slot 0.
    static int16_t slot(const char* name) {
        for (int i = entries.icon_count; i < entries.entry_count; ++i)
            if (std::strcmp(entries.name[i], name) == 0) return static_cast<int16_t>(i);
        ADD_FAILURE() << name << " is not listed";
        return 0;
    }
    // The dispatch of one code, as the loop does it after Input.
    static Level dispatch(int16_t& code) { return dispatch_code(code); }

    // The drive lives as long as the test, not the row. prepare() resets the state in memory but
    // does not write the files again, so a row that deletes one must restore it for the rows that
    // follow.
    test_support::TempDrive drive_;
    fs::path root_;
};

// One dispatch with its expected result. The same code may stand in several rows when its outcome
// depends on the cursor, a modifier key or the event source; code 13 has seven. An empty setup
// leaves the state as prepare() made it.
struct TableRow {
    int16_t code;
    const char* what;
    bool held;                    // a row of the table holds the code
    Level level;                  // where it continues
    int16_t handed_on;            // the code it hands on at Dispatch, 0 for none
    std::function<void()> setup;  // the state the row needs beyond the cursor on a.txt
    std::vector<Event> answers;   // keys for the dialogs and boxes it opens
};

const Event ESC = key(HostKey::ESCAPE);
const Event ENTER = key(HostKey::ENTER);

// Moves the cursor to a listed entry by name, leaving icons out. Unlike Actions::slot() it reports
// nothing when the name is missing: the cursor then stays where it was.
void on(const char* name) {
    for (int i = entries.icon_count; i < entries.entry_count; ++i)
        if (std::strcmp(entries.name[i], name) == 0)
            entries.current_entry = static_cast<int16_t>(i);
}
// Takes the icon's slot: 1 is Copy, 2 Edit and 3 Reader, as prepare() adds them.
void on_icon(int i) {
    entries.current_entry = static_cast<int16_t>(i);
}

// A row passes through prepare(), its own setup, a warming dispatch and then the dispatch under
// test. Rows with held set check the level and that there was no beep; the others check the beep
// and that the snapshot did not change.
TEST_F(Actions, EveryCodeOfTheTableReachesItsLevelOrBeepsOnce) {
    // Ctrl-M and plain Enter share code 13, so only this flag tells them apart: with it a dialog
    // opens and Esc leads to LEVEL_REDRAW, without it Enter on a.txt hands on KEY_ALT_R.
    const auto ctrl = [] { key_state.key_ctrl = true; };
    const TableRow rows[] = {
        {0, "nothing", true, LEVEL_INPUT, 0, nullptr, {}},
        {1, "Ctrl-A", true, LEVEL_REBUILD, 0, nullptr, {}},
        {6, "Ctrl-F", true, LEVEL_REBUILD, 0, nullptr, {}},
        {9, "Tab", true, LEVEL_RELAYOUT, 0, nullptr, {}},
        {13, "Enter on the drive", true, LEVEL_DISPATCH, 'C', [] { on("C:"); }, {}},
        {13, "Enter on a directory", true, LEVEL_RESCAN, 0, [] { on("alpha"); }, {}},
        {13, "Enter on ..", true, LEVEL_RESCAN, 0, [] { on(".."); }, {}},
        {13, "Enter on a text file", true, LEVEL_DISPATCH, KEY_ALT_R, nullptr, {}},
        {13, "Enter on an icon", true, LEVEL_DISPATCH, CODE_READ, [] { on_icon(3); },
         typed("A.TXT", {ENTER})},
        {13,
         "Enter from a menu icon",
         true,
         LEVEL_DISPATCH,
         CODE_EXIT,
         [] {
             // The event source makes Enter act on the menu icon instead of the entry under the
             // cursor. Icon 18 is Exit, so CODE_EXIT is handed on, where the cursor on a.txt alone
             // would give KEY_ALT_R.
             shell_state.event_source = EVENT_MENU_ICON;
             shell_state.menu_icon_index = 18;
         },
         {}},
        {13, "Ctrl-M, cancelled", true, LEVEL_REDRAW, 0, ctrl, {ESC}},
        {10, "Ctrl-Enter", false, LEVEL_INPUT, 0, nullptr, {}},
        {17, "Ctrl-Q", true, LEVEL_LEAVE, 0, nullptr, {}},
        {24, "Ctrl-X", true, LEVEL_BUTTONS, 0, ctrl, {}},
        {27, "Esc", true, LEVEL_INPUT, 0, nullptr, {}},
        {32, "Space", true, LEVEL_RELAYOUT, 0, nullptr, {}},
        {43, "+", true, LEVEL_RELAYOUT, 0, nullptr, {}},
        {47, "/", true, LEVEL_INPUT, 0, nullptr, {}},
        {60, "<", true, LEVEL_RESCAN, 0, nullptr, {}},
        {61, "=, cancelled", true, LEVEL_RELAYOUT, 0, nullptr, {ESC}},
        {62, ">, cancelled", true, LEVEL_INPUT, 0, nullptr, {ESC}},
        {63, "? on a file", true, LEVEL_INPUT, 0, nullptr, {ESC}},
        {63, "? on an icon", true, LEVEL_DISPATCH, CODE_EDIT_ICON, [] { on_icon(2); }, {}},
        {65, "A", true, LEVEL_RESCAN, 0, nullptr, {}},
        {66, "B", true, LEVEL_RESCAN, 0, nullptr, {}},
        {67, "C", true, LEVEL_RESCAN, 0, nullptr, {}},
        {68, "D", true, LEVEL_RESCAN, 0, nullptr, {}},
        {69, "E", true, LEVEL_RESCAN, 0, nullptr, {}},
        {70, "F", true, LEVEL_RESCAN, 0, nullptr, {}},
        {71, "G", true, LEVEL_RESCAN, 0, nullptr, {}},
        {72, "H", true, LEVEL_RESCAN, 0, nullptr, {}},
        {81, "Q", false, LEVEL_INPUT, 0, nullptr, {}},
        {83, "S, closed", true, LEVEL_INPUT, 0, nullptr, {ESC}},
        {83, "S, About chosen", true, LEVEL_DISPATCH, 'h', nullptr, {text('h')}},
        {85, "U on a text file", true, LEVEL_INPUT, 0, nullptr, {}},
        {88, "Shift-X", true, LEVEL_BUTTONS, 0, [] { key_state.key_shift = true; }, {}},
        {90, "Z", true, LEVEL_RESCAN, 0, nullptr, {}},
        {97, "a", true, LEVEL_RESCAN, 0, nullptr, {}},
        {98, "b", true, LEVEL_RESCAN, 0, nullptr, {}},
        {99, "c", true, LEVEL_RESCAN, 0, nullptr, {}},
        {100, "d", true, LEVEL_RESCAN, 0, nullptr, {}},
        {101, "e", true, LEVEL_RESCAN, 0, nullptr, {}},
        {102, "f, cancelled", true, LEVEL_RELAYOUT, 0, nullptr, {ESC}},
        {104, "h", true, LEVEL_REDRAW, 0, nullptr, {ENTER}},
        {105, "i", true, LEVEL_RESCAN, 0, nullptr, {}},
        {107, "k, cancelled", true, LEVEL_INPUT, 0, nullptr, {ESC}},
        {108, "l", true, LEVEL_REBUILD, 0, nullptr, {}},
        {109, "m", true, LEVEL_RESCAN, 0, nullptr, typed("arj", {ENTER})},
        {110, "n, cancelled", true, LEVEL_INPUT, 0, nullptr, {ESC}},
        {111, "o, cancelled", true, LEVEL_REPAINT, 0, nullptr, {ESC}},
        {113, "q", true, LEVEL_LEAVE, 0, nullptr, {}},
        {114, "r", true, LEVEL_RESCAN, 0, nullptr, {}},
        {115, "s, cancelled", true, LEVEL_RELAYOUT, 0, nullptr, {ESC}},
        {116, "t", true, LEVEL_RESCAN, 0, nullptr, {ESC}},
        {117,
         "u on a locked file",
         true,
         LEVEL_REBUILD,
         0,
         [] { pc::dos_set_attributes("A.TXT", pc::ATTR_READ_ONLY); },
         {}},
        {118, "v on a file", true, LEVEL_INPUT, 0, nullptr, {ESC}},
        {118, "v on an icon", true, LEVEL_DISPATCH, CODE_EDIT_ICON, [] { on_icon(1); }, {}},
        {119, "w", true, LEVEL_INPUT, 0, nullptr, {ENTER, ENTER}},
        {120, "x", true, LEVEL_DISPATCH, KEY_RIGHT, nullptr, {}},
        {121, "y, cancelled", true, LEVEL_INPUT, 0, nullptr, {ESC}},
        {122, "z, cancelled", true, LEVEL_RELAYOUT, 0, nullptr, {ESC}},
        {1017, "Alt-W", true, LEVEL_RESTART, 0, nullptr, {}},
        {1019, "Alt-R", true, LEVEL_RELAYOUT, 0, nullptr, {ESC}},
        {1022,
         "Alt-U on a ZIP archive, cancelled",
         true,
         LEVEL_INPUT,
         0,
         [] { entries.kind[entries.current_entry] = KIND_ZIP; },
         {ESC}},
        {1044, "Alt-Z, cancelled", true, LEVEL_RELAYOUT, 0, nullptr, {ESC}},
        {1045, "Alt-X", true, LEVEL_LEAVE, 0, nullptr, {}},
        {1059, "F1 without a help file", true, LEVEL_REDRAW, 0, nullptr, {ENTER}},
        {1060, "F2", true, LEVEL_INPUT, 0, nullptr, {}},
        {1062, "F4", true, LEVEL_RESTART, 0, nullptr, {}},
        {1071, "Home", true, LEVEL_INPUT, 0, nullptr, {}},
        {1073, "PgUp", true, LEVEL_INPUT, 0, nullptr, {}},
        {1079, "End", true, LEVEL_PANEL, 0, nullptr, {}},
        {1081, "PgDn", true, LEVEL_INPUT, 0, nullptr, {}},
        {1082,
         "an icon dropped on an icon",
         true,
         LEVEL_RELAYOUT,
         0,
         [] {
             // Copy, slot 1, is dropped on Reader, slot 3. The next row sends the same code 1082
             // with the cursor on the same icon but without this event source and drag source, and
             // there it stays at LEVEL_INPUT.
             shell_state.event_source = EVENT_PANEL_ICON;
             shell_state.drag_source = 1;
             on_icon(3);
         },
         {}},
        {1082, "Ins from the keyboard", true, LEVEL_INPUT, 0, [] { on_icon(3); }, {}},
        {1083, "Del on an icon", true, LEVEL_RESCAN, 0, [] { on_icon(2); }, {}},
        {1083, "Del on the drive", true, LEVEL_INPUT, 0, [] { on("C:"); }, {}},
        {1083,
         "Del on a file, refused",
         true,
         LEVEL_INPUT,
         0,
         [] { settings.prompt_delete = 1; },
         {text('n')}},
        {1107, "Alt-F4", true, LEVEL_LEAVE, 0, nullptr, {}},
        {5000,
         "a file dropped on another",
         true,
         LEVEL_INPUT,
         0,
         [] { shell_state.drag_source = static_cast<int16_t>(entries.current_entry + 1); },
         {ENTER}},
        {5001,
         "a file dropped on the Exit icon",
         true,
         LEVEL_DISPATCH,
         CODE_EXIT,
         [] { shell_state.drop_target = 18; },
         {ENTER}},
        {5002,
         "a file dropped on the Reader icon",
         true,
         LEVEL_DISPATCH,
         CODE_READ,
         [] {
             // The source must be noted before on_icon() moves the cursor; the other way round the
             // icon itself would be taken as the dropped file.
             shell_state.drag_source = entries.current_entry;
             on_icon(3);
             shell_state.drop_target = 3;
         },
         {}},
        {5003,
         "a file dropped on a directory, refused",
         true,
         LEVEL_INPUT,
         0,
         [] {
             // Turns the question on so that there is something to refuse with n. As above, the
             // drag source is read while the cursor is still on a.txt, before on() moves it to
             // alpha.
             settings.prompt_copy = 1;
             shell_state.drag_source = entries.current_entry;
             on("alpha");
         },
         {text('n')}},
        {6000, "a new icon, cancelled", true, LEVEL_RESCAN, 0, nullptr, {ESC}},
        {6001, "an icon edited, cancelled", true, LEVEL_RELAYOUT, 0, [] { on_icon(2); }, {ESC}},
        {6002,
         "the DOS window",
         true,
         LEVEL_REDRAW,
         0,
         [] { copy_setting(command_state.dos_command, COMMAND_LINE_SIZE, "ECHO HI"); },
         {ENTER}},
        {6003, "READ", true, LEVEL_RELAYOUT, 0, nullptr, {ESC}},
    };
    // Only rows without an action run twice: code 10 with sound on must add one beep, with sound
    // off none. Rows with held set are skipped in the second round.
    for (const bool sound : {true, false}) {
        for (const TableRow& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (sound ? ", sound on" : ", sound off"));
            if (row.held && !sound) continue;
            prepare();
            settings.sound_on = sound ? 1 : 0;
            if (row.setup) row.setup();
            // The dispatch refreshes the selected name from the cursor even for a code that does
            // nothing. Done once here, that change is already in the snapshot and is not mistaken
            // for an effect of the row's code.
            int16_t warm = CODE_NOTHING;
            ASSERT_EQ(dispatch(warm), LEVEL_INPUT);  // the selected name taken as for the row
            Snapshot before;
            take(before);
            // The counter runs on through the rows, so only its increase is compared.
            const int beeps = speaker.beeps;
            // Set after the warming dispatch, so that the keys are there for the row's own dialogs
            // alone.
            fe.set(row.answers);
            int16_t code = row.code;
            const Level level = dispatch(code);
            // Catches the opposite of a missing answer: a key still unread means that a dialog or
            // box the row expects did not appear.
            EXPECT_TRUE(fe.finished()) << "a dialog was not opened";
            if (row.held) {
                EXPECT_EQ(level, row.level);
                EXPECT_EQ(speaker.beeps, beeps);
                // The code is compared only where the loop would dispatch it again; at the other
                // levels its value is not checked.
                if (row.level == LEVEL_DISPATCH) {
                    EXPECT_EQ(code, row.handed_on);
                }
            } else {
                EXPECT_EQ(level, LEVEL_INPUT);
                EXPECT_EQ(speaker.beeps, beeps + (sound ? 1 : 0));
                Snapshot after;
                take(after);
                EXPECT_TRUE(after == before) << "the state changed";
            }
        }
    }
}

// Many codes share a level, LEVEL_RESCAN above all, so a row wired to the wrong action could still
// pass the table test. Here the effect itself is checked: a filter, the icon bar and the current
// directory.
TEST_F(Actions, BuiltRowsCarryOutTheirAction) {
    // A few rows whose level alone would not show that they acted.
    int16_t code = 'e';
    dispatch(code);
    EXPECT_EQ(directory_model.filters.exe, 0);

    prepare();
    code = CODE_INSTALL;
    ASSERT_EQ(dispatch(code), LEVEL_RESCAN);
    // Four icons become five and the new one goes to the end, slot 4. Its program is the file
    // under the cursor, written in upper case although the panel lists it as a.txt.
    EXPECT_EQ(icon_bar.count, 5);
    EXPECT_STREQ(icon_bar.slot[4].program, "A.TXT");

    prepare();
    on_icon(2);
    code = KEY_DEL;
    ASSERT_EQ(dispatch(code), LEVEL_RESCAN);
    // Edit leaves slot 2 and Reader moves down from 3 into the gap, so the bar stays without
    // holes.
    EXPECT_EQ(icon_bar.count, 3);
    EXPECT_STREQ(icon_bar.slot[2].title, "Reader");

    prepare();
    on("alpha");
    code = KEY_ENTER;
    ASSERT_EQ(dispatch(code), LEVEL_RESCAN);
    // Reads the directory back from DOS, so the comparison shows that Enter really changed it and
    // not just the listing.
    read_current_path();
    EXPECT_STREQ(shell_state.current_path, "C:\\WORK\\ALPHA");
}

// Del with a typed or dropped name means the file, and a Del from an icon's own command never
// removes that icon.
TEST_F(Actions, DelRemovesAnIconOnlyFromTheKeyboard) {
    for (const bool typed_name : {true, false}) {
        SCOPED_TRACE(typed_name ? "a typed name" : "an icon's own command");
        prepare();
        // The first pass deletes B.TXT, so the second needs it back. It is written after prepare()
        // has scanned and may be missing from the listing, which does no harm because the name is
        // given through selected_name.
        drive_.write("c/WORK/B.TXT", "b");
        settings.prompt_delete = 0;
        // The cursor rests on Edit in both passes, the very place where a plain Del would remove
        // the icon. Only the two flags below prevent that.
        on_icon(2);
        shell_state.typed_argument = typed_name;
        copy_setting(shell_state.selected_name, SETTING_TEXT_SIZE, "B.TXT");
        // Exactly one of the two flags is set in a pass. With a typed name the file goes and the
        // directory is rescanned; from an icon's own command neither the file nor the icon is
        // touched.
        command_state.from_started_icon = !typed_name;
        int16_t code = KEY_DEL;
        EXPECT_EQ(dispatch(code), typed_name ? LEVEL_RESCAN : LEVEL_INPUT);
        EXPECT_EQ(icon_bar.count, 4);
        EXPECT_EQ(fs::exists(root_ / "c" / "WORK" / "B.TXT"), !typed_name);
    }
}

TEST_F(Actions, EscEndsADragThenLeavesAToolThenTheArchiveView) {
    shell_state.pointer_tool = TOOL_DRAG;
    // Both the drag and its tool are set, so the test can see that a single Esc clears the two
    // together, with LEVEL_REPAINT as the result. The later steps each begin from the normal state
    // the previous Esc left.
    shell_state.drag_active = DRAG_MOVED;
    int16_t code = KEY_ESC;
    EXPECT_EQ(dispatch(code), LEVEL_REPAINT);
    EXPECT_EQ(shell_state.drag_active, DRAG_NONE) << "one Esc ends the drag";
    EXPECT_EQ(shell_state.pointer_tool, TOOL_NORMAL) << "and the drag tool with it";
    shell_state.pointer_tool = TOOL_TAG;
    code = KEY_ESC;
    EXPECT_EQ(dispatch(code), LEVEL_INPUT);
    EXPECT_EQ(shell_state.pointer_tool, TOOL_NORMAL) << "Esc passes the tag tool's filter";
    // With no drag and no tool left, Esc falls through to the archive view. The rescan replaces
    // the archive's listing, and cursor_back is raised for it.
    entries.archive_view = true;
    code = KEY_ESC;
    EXPECT_EQ(dispatch(code), LEVEL_RESCAN);
    EXPECT_TRUE(archive_view_state.cursor_back);
}

// "/" names the copy a drag would make; an icon is moved, not copied.
TEST_F(Actions, TheCopySourceInTheStatusLine) {
    // The status line gives the full path in upper case; for the drive it is the root, C:\, not
    // the current directory C:\WORK.
    const std::pair<const char*, const char*> rows[] = {
        {"a.txt", "xcopy C:\\WORK\\A.TXT"},
        {"alpha", "xcopy C:\\WORK\\ALPHA"},
        {"C:", "xcopy C:\\"},
    };
    for (const auto& [name, status] : rows) {
        prepare();
        on(name);
        int16_t code = CODE_DRAG_STARTED;
        EXPECT_EQ(dispatch(code), LEVEL_INPUT);
        EXPECT_EQ(shell_state.drag_source, entries.current_entry);
        EXPECT_STREQ(panel_view.status_line, status);
    }
    prepare();
    // A marker text: if it is still there after the dispatch, the icon drag wrote nothing to the
    // status line, though its slot was recorded as the drag source.
    show_status("kept");
    on_icon(1);
    int16_t code = CODE_DRAG_STARTED;
    dispatch(code);
    EXPECT_EQ(shell_state.drag_source, 1);
    EXPECT_STREQ(panel_view.status_line, "kept");
}

TEST_F(Actions, AFileDroppedOnItselfSaysNothing) {
    // Source and target are both a.txt, so no box may open; no key is scripted to close one. With
    // b.txt as the source the message appears and Enter answers it.
    shell_state.drag_source = entries.current_entry;
    int16_t code = CODE_DROP_ON_FILE;
    EXPECT_EQ(dispatch(code), LEVEL_INPUT);
    EXPECT_STREQ(shown_texts.last_message, "");
    shell_state.drag_source = slot("b.txt");
    fe.set({ENTER});
    code = CODE_DROP_ON_FILE;
    EXPECT_EQ(dispatch(code), LEVEL_INPUT);
    EXPECT_STREQ(shown_texts.last_message, "Select a directory to copy into...");
}

// Tagging, by the shift state of the key that gave the code.
struct TagRow {
    const char* what;
    int16_t code;
    const char* on;  // the entry under the cursor
    bool ctrl, shift;
    EventSource source;
    PointerTool tool;
    bool text_view;
    std::vector<std::string> tagged_before, tagged_after;
    Level level;
    int16_t handed_on;
};

// Looks through every slot of the table, not just those in use, so a tag set on an icon or past
// the last entry would show up as a surplus name.
std::vector<std::string> tagged_names() {
    std::vector<std::string> names;
    for (int i = 0; i < ENTRY_SLOTS; ++i)
        if (entries.tag[i] != TAG_NONE) names.emplace_back(entries.name[i]);
    return names;
}

TEST_F(Actions, TaggingTable) {
    using V = std::vector<std::string>;
    // The last two rows leave a modifier set while the event is a click with the tag tool. The
    // click must toggle its one file all the same, not tag everything as Shift-X does or clear
    // everything as Ctrl-X does.
    const TagRow rows[] = {
        {"x toggles and moves on (icon view)", 'x', "a.txt", false, false, EVENT_KEYBOARD,
         TOOL_NORMAL, false, V{}, V{"a.txt"}, LEVEL_DISPATCH, KEY_RIGHT},
        {"x again untags", 'x', "a.txt", false, false, EVENT_KEYBOARD, TOOL_NORMAL, false,
         V{"a.txt", "b.txt"}, V{"b.txt"}, LEVEL_DISPATCH, KEY_RIGHT},
        {"x moves down in the text view", 'x', "b.txt", false, false, EVENT_KEYBOARD, TOOL_NORMAL,
         true, V{}, V{"b.txt"}, LEVEL_DISPATCH, KEY_DOWN},
        {"X without Shift toggles", 'X', "c.txt", false, false, EVENT_KEYBOARD, TOOL_NORMAL, false,
         V{}, V{"c.txt"}, LEVEL_DISPATCH, KEY_RIGHT},
        {"x on a directory does nothing", 'x', "alpha", false, false, EVENT_KEYBOARD, TOOL_NORMAL,
         false, V{}, V{}, LEVEL_INPUT, 0},
        {"x on the drive does nothing", 'x', "C:", false, false, EVENT_KEYBOARD, TOOL_NORMAL, false,
         V{}, V{}, LEVEL_INPUT, 0},
        {"Shift-X tags the files only", 'X', "alpha", false, true, EVENT_KEYBOARD, TOOL_NORMAL,
         false, V{"b.txt"}, V{"a.txt", "b.txt", "c.txt", "game.exe"}, LEVEL_BUTTONS, 0},
        {"Ctrl-X clears every tag", 24, "a.txt", true, false, EVENT_KEYBOARD, TOOL_NORMAL, false,
         V{"a.txt", "game.exe"}, V{}, LEVEL_BUTTONS, 0},
        {"a tag-tool click toggles and stays", 'x', "b.txt", false, false, EVENT_PANEL_ENTRY,
         TOOL_TAG, false, V{}, V{"b.txt"}, LEVEL_INPUT, 0},
        {"a tag-tool click after a Shift key toggles one file", 'x', "b.txt", false, true,
         EVENT_PANEL_ENTRY, TOOL_TAG, false, V{"c.txt"}, V{"b.txt", "c.txt"}, LEVEL_INPUT, 0},
        {"a tag-tool click after a Ctrl key toggles one file", 'x', "c.txt", true, false,
         EVENT_PANEL_ENTRY, TOOL_TAG, false, V{"c.txt"}, V{}, LEVEL_INPUT, 0},
    };
    for (const TagRow& row : rows) {
        SCOPED_TRACE(row.what);
        prepare();
        directory_model.indicators.text_view = row.text_view ? 1 : 0;
        // The tags are put straight into the table and tagged_bytes stays 0, so a dispatch that
        // changes tags has to count the total afresh. Untagging a.txt from a.txt and b.txt must
        // give 20; subtracting 10 from the stale 0 would not.
        for (const std::string& name : row.tagged_before)
            entries.tag[slot(name.c_str())] = TAG_TAGGED;
        on(row.on);
        // Both modifiers are written for each row, so none is carried over from the row before.
        key_state.key_ctrl = row.ctrl;
        key_state.key_shift = row.shift;
        shell_state.event_source = row.source;
        shell_state.pointer_tool = row.tool;
        int16_t code = row.code;
        EXPECT_EQ(dispatch(code), row.level);
        if (row.level == LEVEL_DISPATCH) {
            EXPECT_EQ(code, row.handed_on);
        }
        EXPECT_EQ(tagged_names(), row.tagged_after);
        // The expected total is built from the listed sizes: after Shift-X it is 10 + 20 + 30 + 2
        // = 62 bytes, and alpha adds nothing because directories are not tagged.
        uint32_t bytes = 0;
        for (const std::string& name : row.tagged_after)
            bytes += entries.size[slot(name.c_str())];
        EXPECT_EQ(entries.tagged_bytes, bytes);
    }
}

// Ctrl-X also clears the tags of files scrolled out of view, and the count goes to 0 at the
// next Repaint.
TEST_F(Actions, CtrlXClearsTagsOffThePage) {
    // N000.TXT to N059.TXT sort behind the four files of the fixture and push the end of the
    // listing off the first page.
    for (int i = 0; i < 60; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "c/WORK/N%03d.TXT", i);
        drive_.write(name, "n");
    }
    // The listing made in SetUp is older than these files, so it is built again.
    prepare();
    entries.tag[entries.entry_count - 1] = TAG_TAGGED;  // not on the first page
    entries.tag[slot("a.txt")] = TAG_TAGGED;
    // Guards the premise of the test: if the page ever held all the entries, clearing the visible
    // tags alone would pass unnoticed.
    ASSERT_GT(entries.entry_count - 1, entries.last_shown);
    key_state.key_ctrl = true;
    int16_t code = KEY_CTRL_X;
    EXPECT_EQ(dispatch(code), LEVEL_BUTTONS);
    EXPECT_TRUE(tagged_names().empty());
    // Counted anew by the call. entries.tagged_bytes is not used because it is brought up to date
    // only at the next Repaint.
    EXPECT_EQ(tagged_byte_total(), 0u);
}

// A toggle in the text view rewrites the footer with the new total.
TEST_F(Actions, ATagRewritesTheFooter) {
    directory_model.indicators.text_view = 1;
    int16_t code = 'x';
    dispatch(code);
    // Four files are counted, a.txt, b.txt, c.txt and game.exe, without the directory, and the 10
    // bytes are those of a.txt under the cursor.
    EXPECT_STREQ(panel_view.footer, "  4 files      Tagged 10 bytes   ");
}

// The query tool: nothing is carried out, a note is shown instead.
struct NoteRow {
    const char* what;
    int16_t code;
    std::function<void()> setup;
    const char* note;  // "" for none
    bool clicked;      // the code came from a click: its note goes with the button
};

// Each row is dispatched with the query tool on. The level must be LEVEL_INPUT even for codes such
// as q, which would otherwise leave the shell, and the snapshot must come out the same.
TEST_F(Actions, QueryNotes) {
    const NoteRow rows[] = {
        {"an icon", CODE_DESCRIBE_ENTRY, [] { on_icon(2); }, "Edit", true},
        {"the drive", CODE_DESCRIBE_ENTRY, [] { on("C:"); }, "C drive", true},
        {"the parent of C:\\WORK", CODE_DESCRIBE_ENTRY, [] { on(".."); }, "The root", true},
        {"a directory", CODE_DESCRIBE_ENTRY, [] { on("alpha"); }, "The ALPHA directory", true},
        {"a file", CODE_DESCRIBE_ENTRY, [] { on("game.exe"); }, "The GAME.EXE file", true},
        {"a menu icon", CODE_NAME_MENU_ICON, [] { shell_state.menu_icon_index = 13; }, "Unarchive",
         true},
        {"the last menu icon", CODE_NAME_MENU_ICON, [] { shell_state.menu_icon_index = 18; },
         "Exit", true},
        {"F1", KEY_F1, nullptr, "Display help file", false},
        {"h, whose first row is About", 'h', nullptr, "About", false},
        {"q, which saves nothing", 'q', nullptr, "Quit", false},
        {"Enter", KEY_ENTER, nullptr, "Launch program", false},
        {"a code without a row", 'Q', nullptr, "", false},
        {"a filter cell clicked", 'e', [] { mouse_state.mouse_input = true; }, "Display EXE files",
         true},
    };
    for (const NoteRow& row : rows) {
        SCOPED_TRACE(row.what);
        prepare();
        // Emptied first, so that a code without a note is seen to leave the balloon blank and not
        // to keep the text of the row before.
        copy_setting(shown_texts.balloon, SHOWN_TEXT_SIZE, "");
        shell_state.pointer_tool = TOOL_QUERY;
        // Must come before the row's setup, because the filter cell row turns it on again to pass
        // for a click.
        mouse_state.mouse_input = false;  // a key was read last
        if (row.setup) row.setup();
        Snapshot before;
        int16_t warm = CODE_NOTHING;
        dispatch(warm);
        take(before);
        // The sleep counter is a running total, so the time of this one dispatch is a difference:
        // 1000 ms for F1, and 0 for the clicked EXE cell and for Q, which has no note to hold.
        const uint64_t started = fe.slept_ms();
        int16_t code = row.code;
        EXPECT_EQ(dispatch(code), LEVEL_INPUT);
        EXPECT_STREQ(shown_texts.balloon, row.note);
        Snapshot after;
        take(after);
        EXPECT_TRUE(after == before) << "nothing carried out";
        // A key's note stays a second; a click's goes with the button.
        EXPECT_EQ(fe.slept_ms() - started, !row.clicked && row.note[0] != '\0' ? 1000u : 0u);
    }
    // F1 opened no reader: no help file was looked for.
    EXPECT_STREQ(shown_texts.last_message, "");
}

// The parent of a deeper directory is named; Esc leaves the query tool.
TEST_F(Actions, TheParentOfADeeperDirectoryAndEsc) {
    fs::create_directories(root_ / "c" / "WORK" / "ALPHA" / "DEEP");
    ASSERT_EQ(pc::dos_set_current_directory("C:\\WORK\\ALPHA"), pc::DOS_OK);
    // prepare() listed C:\WORK, so the new directory must be scanned before the cursor can go to
    // its own "..". The parent of C:\WORK\ALPHA has a name, WORK, whereas that of C:\WORK is given
    // as the root.
    scan_directory();
    apply_page_bounds();
    on("..");
    shell_state.pointer_tool = TOOL_QUERY;
    int16_t code = CODE_DESCRIBE_ENTRY;
    dispatch(code);
    EXPECT_STREQ(shown_texts.balloon, "The WORK directory");
    // Esc is carried out even under the query tool, which otherwise only describes codes; without
    // this exception the tool could not be left by that key.
    code = KEY_ESC;
    EXPECT_EQ(dispatch(code), LEVEL_INPUT);
    EXPECT_EQ(shell_state.pointer_tool, TOOL_NORMAL);
}

// The order is part of the contract because query_text() returns the first row that matches. A
// code without a row gives a null pointer, not an empty text, so a caller has to test for it
// before using the result.
TEST(QueryTable, FortyOneRowsInTheirOrder) {
    EXPECT_EQ(QUERY_TABLE[0].code, 83);
    EXPECT_STREQ(QUERY_TABLE[2].text, "Help");
    EXPECT_STREQ(query_text(104), "About");
    EXPECT_STREQ(query_text(KEY_ALT_F4), "Exit");
    EXPECT_STREQ(query_text(65), "A floppy");
    EXPECT_STREQ(query_text(72), "H drive");
    EXPECT_EQ(query_text(0), nullptr);
    EXPECT_EQ(QUERY_TABLE[QUERY_TABLE_ROWS - 1].code, KEY_ALT_F4);
}

}  // namespace
