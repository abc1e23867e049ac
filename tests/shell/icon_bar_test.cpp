// The icon bar's operations on their own: moving, removing and inserting records, installing
// panel entries, starting icons and menu icons, and the drops on icons and menu icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/applications.h"
#include "platform/machine.h"
#include "shell/commands.h"
#include "shell/icon_bar.h"
#include "tests/shell/command_fixture.h"
#include "ui/keys.h"
#include "ui/shown.h"

namespace {

using namespace command_test;
using pc::HostKey;

class IconBarRecords : public testing::Test {
  protected:
    void SetUp() override {
        std::memset(&entries, 0, sizeof entries);
        reset_icon_bar();
        for (int i = 1; i <= 5; ++i) {
            IconRecord& icon = icon_bar.slot[i];
            icon.title[0] = static_cast<char>('0' + i);
            icon.picture = static_cast<int16_t>(10 + i);
            icon.pause_flag = static_cast<uint8_t>(i % 2);
        }
        icon_bar.count = 6;
        restore_icon_bar();
    }
    static std::string order() {
        std::string titles;
        for (int i = 1; i < icon_bar.count; ++i)
            titles += icon_bar.slot[i].title;
        return titles;
    }
    static std::string names() {
        std::string titles;
        for (int i = 1; i < entries.icon_count; ++i)
            titles += entries.name[i];
        return titles;
    }
};

TEST_F(IconBarRecords, MovingAnIconShiftsTheOnesBetween) {
    const struct {
        int from, to;
        const char* order;
    } rows[] = {
        {1, 4, "23415"}, {4, 1, "41235"}, {2, 2, "12345"}, {5, 1, "51234"},
        {1, 5, "23451"}, {0, 3, "12345"}, {3, 6, "12345"},
    };
    for (const auto& r : rows) {
        SetUp();
        move_icon(r.from, r.to);
        EXPECT_EQ(order(), r.order) << r.from << " to " << r.to;
        EXPECT_EQ(names(), r.order) << "the entry table follows";
        EXPECT_EQ(icon_bar.count, 6);
        // Each record moves whole: its picture and its own pause flag go with it.
        for (int i = 1; i < icon_bar.count; ++i) {
            const int original = icon_bar.slot[i].title[0] - '0';
            EXPECT_EQ(icon_bar.slot[i].picture, 10 + original);
            EXPECT_EQ(icon_bar.slot[i].pause_flag, original % 2);
        }
    }
}

TEST_F(IconBarRecords, RemovingClosesTheGapAndInsertingOpensOne) {
    remove_icon(2);
    EXPECT_EQ(order(), "1345");
    EXPECT_EQ(entries.icon_count, 5);
    EXPECT_STREQ(icon_bar.slot[5].title, "") << "the freed slot holds nothing";
    remove_icon(0);
    remove_icon(5);
    EXPECT_EQ(order(), "1345") << "slots outside the icons are left alone";
    icon_bar.slot[0] = IconRecord{"N", 7, 1, 1, 1, "", ""};
    EXPECT_TRUE(insert_icon(1));
    EXPECT_EQ(order(), "N1345");
    EXPECT_TRUE(insert_icon(icon_bar.count));
    EXPECT_EQ(order(), "N1345N") << "at the end";
    icon_bar.count = ICON_SLOTS;
    EXPECT_FALSE(insert_icon(3)) << "a full bar takes no more";
}

TEST(EntryPicture, EachKindHasItsSlot) {
    const std::pair<uint8_t, int> rows[] = {
        {KIND_BAT, 5},    {KIND_COM, 5},   {KIND_EXE, 5},       {KIND_ZIP, 7},    {KIND_LZH, 8},
        {KIND_FLOPPY, 0}, {KIND_DRIVE, 1}, {KIND_DIRECTORY, 4}, {KIND_PARENT, 3}, {KIND_OTHER, 6},
    };
    for (const auto& [kind, slot] : rows)
        EXPECT_EQ(entry_picture_slot(kind), slot) << int{kind};
}

class Install : public Commands {
  protected:
    void SetUp() override {
        Commands::SetUp();
        panel();
    }
    // The three icons, then the drive, a directory, two files and the entries to install.
    void panel() {
        icon_bar.count = 4;
        restore_icon_bar();
        const char* names[] = {"C:",         "work",     "a.txt",        "b.txt", "utils",
                               "readme.txt", "edit.com", "longname.txt", "..",    "abcdefghi.tx"};
        const uint8_t kinds[] = {KIND_DRIVE,     KIND_DIRECTORY, KIND_OTHER, KIND_OTHER,
                                 KIND_DIRECTORY, KIND_OTHER,     KIND_COM,   KIND_OTHER,
                                 KIND_PARENT,    KIND_OTHER};
        for (int i = 0; i < 10; ++i) {
            std::strcpy(entries.name[4 + i], names[i]);
            entries.kind[4 + i] = kinds[i];
        }
        entries.entry_count = 14;
    }
};

TEST_F(Install, APanelEntryBecomesAnIcon) {
    struct Row {
        int entry;
        IconRecord icon;
    };
    const Row rows[] = {
        {8, {"Utils", 4, 1, 1, 1, "C:\\WORK\\UTILS", ""}},
        {9, {"Readme", 6, 1, 1, 1, "C:\\WORK", "README.TXT"}},
        {10, {"Edit", 5, 1, 1, 1, "C:\\WORK", "EDIT.COM"}},
        {11, {"Longname", 6, 1, 1, 1, "C:\\WORK", "LONGNAME.TXT"}},
        // The title ends at the first "." when it comes among the first 9 characters: the
        // parent directory's title is empty, and a later "." is kept.
        {12, {"", 3, 1, 1, 1, "C:\\WORK\\..", ""}},
        {13, {"Abcdefghi.tx", 6, 1, 1, 1, "C:\\WORK", "ABCDEFGHI.TX"}},
        {4, {"C:", 1, 1, 1, 1, "C:\\WORK", "C:"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        entries.current_entry = static_cast<int16_t>(r.entry);
        const int slot = icon_bar.count;
        int16_t code = 0;
        EXPECT_EQ(install_entry(code), LEVEL_RESCAN);
        ASSERT_EQ(icon_bar.count, slot + 1);
        EXPECT_EQ(entries.icon_count, slot + 1);
        const IconRecord& got = icon_bar.slot[slot];
        EXPECT_STREQ(got.title, r.icon.title);
        EXPECT_STREQ(entries.name[slot], r.icon.title);
        EXPECT_EQ(got.picture, r.icon.picture);
        EXPECT_EQ(got.cycles, 1);
        EXPECT_EQ(got.return_flag, 1);
        EXPECT_EQ(got.pause_flag, 1);
        EXPECT_STREQ(got.path, r.icon.path);
        EXPECT_STREQ(got.program, r.icon.program);
        panel();
    }
}

TEST_F(Install, OnAnIconItAddsAnEmptyOneAndAFullBarRefuses) {
    entries.current_entry = 2;
    int16_t code = 0;
    EXPECT_EQ(install_entry(code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_ADD_ICON);
    icon_bar.count = ICON_SLOTS;
    entries.current_entry = 9;
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(install_entry(code), LEVEL_INPUT);
    EXPECT_STREQ(shown_texts.last_message, "Icon bar is full!");
    EXPECT_EQ(icon_bar.count, ICON_SLOTS);
}

TEST_F(Commands, StartingAnIconRunsItsCommandInItsPath) {
    IconRecord& icon = icon_bar.slot[1];
    int16_t code = 0;
    // An empty program only changes the directory.
    copy_setting(icon.path, ICON_PATH_SIZE, "c:\\games");
    icon.program[0] = '\0';
    EXPECT_EQ(start_icon(1, code), LEVEL_REDRAW);
    read_current_path();
    EXPECT_STREQ(shell_state.current_path, "C:\\GAMES");
    // A keyword's action code is handed on, marked as the icon's own.
    copy_setting(icon.program, ICON_PROGRAM_SIZE, "TRASH");
    EXPECT_EQ(start_icon(1, code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_DELETE);
    EXPECT_TRUE(command_state.from_started_icon);
    // A program goes to the program start, with its text as typed.
    copy_setting(icon.program, ICON_PROGRAM_SIZE, "Tool.exe -V");
    shell_state.drop_count = 1;
    EXPECT_EQ(start_icon(1, code), LEVEL_REDRAW);
    EXPECT_STREQ(command_state.command_text, "Tool.exe -V");
    EXPECT_EQ(shell_state.drop_count, 0) << "a result other than 0 ends the drops";
    // A cancelled prompt redraws; an empty answer runs the text before the placeholder.
    copy_setting(icon.program, ICON_PROGRAM_SIZE, "JUV ()");
    fe.set({key(HostKey::ESCAPE)});
    EXPECT_EQ(start_icon(1, code), LEVEL_REDRAW);
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(start_icon(1, code), LEVEL_INPUT);
    EXPECT_STREQ(shell_state.command_line, "JUV ");
    EXPECT_FALSE(fe.starved());
    // Slots that are no icons start nothing.
    EXPECT_EQ(start_icon(0, code), LEVEL_INPUT);
    EXPECT_EQ(start_icon(4, code), LEVEL_INPUT);
}

TEST_F(Commands, AMenuIconRunsItsCommand) {
    int16_t code = 0;
    shell_state.event_source = EVENT_MENU_ICON;
    EXPECT_EQ(run_menu_icon(18, code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_EXIT);
    EXPECT_EQ(shell_state.event_source, EVENT_KEYBOARD);
    fe.set(typed("NOTES.TXT", {key(HostKey::ENTER)}));
    EXPECT_EQ(run_menu_icon(4, code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_READ);
    EXPECT_STREQ(shell_state.selected_name, "NOTES.TXT");
    EXPECT_STREQ(shown_texts.prompt, "");
    // Cancelled or answered with nothing, the desktop is drawn again.
    fe.set({key(HostKey::ESCAPE)});
    EXPECT_EQ(run_menu_icon(5, code), LEVEL_REDRAW);
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(run_menu_icon(17, code), LEVEL_REDRAW);
    // "ZIP ()" does not ask: its string is the command line as it stands.
    EXPECT_EQ(run_menu_icon(12, code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_ZIP);
    EXPECT_STREQ(shell_state.command_line, "ZIP ()");
    EXPECT_FALSE(fe.starved());
    EXPECT_EQ(run_menu_icon(19, code), LEVEL_INPUT);
}

TEST_F(Commands, TheMenuTableHasItsNamesCommandsAndPictures) {
    EXPECT_STREQ(MENU_COMMANDS[0].name, "Help");
    EXPECT_STREQ(MENU_COMMANDS[4].command, "READ (\"Text file to read:\")");
    EXPECT_STREQ(MENU_COMMANDS[15].name, "Destination");
    EXPECT_EQ(MENU_COMMANDS[15].picture, 56);
    EXPECT_STREQ(MENU_COMMANDS[18].command, "EXIT");
    std::vector<int> asking;
    for (int k = 0; k < MENU_ICON_COUNT; ++k)
        if (MENU_COMMANDS[k].asks) asking.push_back(k);
    EXPECT_EQ(asking, (std::vector<int>{4, 5, 6, 7, 13, 17}));
}

TEST_F(Commands, DropsOnAnIconFillItsPlaceholdersOneAtATime) {
    int16_t code = 0;
    entries.current_entry = 1;  // COPY () ()
    drop(6);
    EXPECT_EQ(drop_on_icon(code), LEVEL_INPUT);
    EXPECT_STREQ(shell_state.command_line, "COPY C:\\WORK\\A.TXT ()") << "shown filled so far";
    EXPECT_EQ(shell_state.drop_count, 1);
    drop(7);
    EXPECT_EQ(drop_on_icon(code), LEVEL_REDRAW) << "complete: the icon starts, a program";
    EXPECT_STREQ(command_state.command_text, "COPY C:\\WORK\\A.TXT C:\\WORK\\B.TXT");
    EXPECT_EQ(shell_state.drop_count, 0);
    // A drop on another icon begins a new list.
    drop(6);
    drop_on_icon(code);
    entries.current_entry = 3;  // READ ("Text file to read:")
    drop(7);
    EXPECT_EQ(drop_on_icon(code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_READ);
    EXPECT_STREQ(shell_state.selected_name, "C:\\WORK\\B.TXT");
    EXPECT_TRUE(shell_state.typed_argument);
}

TEST_F(Commands, ADropWhereNoFileIsWantedSaysSoAndStartsTheIcon) {
    // The box waiting when the first key is handed over, with its frame colour.
    struct Seen {
        std::string box;
        int colour = -1;
        static void hook(size_t index, void* data) {
            auto* seen = static_cast<Seen*>(data);
            if (index != 0) return;
            seen->box = shown_texts.message;
            seen->colour = shown_texts.message_colour;
        }
    } seen;
    fe.on_hand_over(Seen::hook, &seen);
    int16_t code = 0;
    entries.current_entry = 2;  // EDIT.COM
    drop(6);
    fe.set({key(HostKey::ENTER), key(HostKey::ENTER)});
    EXPECT_EQ(drop_on_icon(code), LEVEL_REDRAW);
    EXPECT_EQ(seen.box, "No file required");
    EXPECT_EQ(seen.colour, 7) << "an information box";
    // Then the icon starts: there is no EDIT.COM, so the run box.
    EXPECT_STREQ(shown_texts.last_message, "Error:EDIT.COM");
    EXPECT_STREQ(command_state.command_text, "EDIT.COM");
    EXPECT_EQ(shell_state.drop_target, -1);
    EXPECT_EQ(shell_state.drop_count, 0);
}

TEST_F(Commands, DropsThatFindNothingAreIgnored) {
    int16_t code = 0;
    entries.current_entry = 1;
    shell_state.drag_source = 6;
    shell_state.drop_target = -1;
    EXPECT_EQ(drop_on_icon(code), LEVEL_INPUT) << "no drop target";
    EXPECT_EQ(shell_state.drop_count, 0);
    // A full list takes no more.
    icon_bar.slot[1].program[0] = '\0';
    copy_setting(icon_bar.slot[1].program, ICON_PROGRAM_SIZE, "X () () () () () () () () () () ()");
    for (int i = 0; i < DROP_LIST_SIZE + 2; ++i) {
        drop(6);
        EXPECT_EQ(drop_on_icon(code), LEVEL_INPUT);
    }
    EXPECT_EQ(shell_state.drop_count, DROP_LIST_SIZE);
    // A menu drop beyond the 19 icons.
    entries.current_entry = 6;
    shell_state.drop_target = 19;
    EXPECT_EQ(drop_on_menu_icon(code), LEVEL_INPUT);
}

TEST_F(Commands, ADropOnAMenuIconRunsItsCommandOnTheEntry) {
    int16_t code = 0;
    entries.current_entry = 6;    // A.TXT
    shell_state.drop_target = 4;  // Read text file
    EXPECT_EQ(drop_on_menu_icon(code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_READ);
    EXPECT_STREQ(shell_state.command_line, "READ C:\\WORK\\A.TXT");
    EXPECT_STREQ(shell_state.selected_name, "C:\\WORK\\A.TXT");
    EXPECT_EQ(shell_state.menu_icon_index, 4);
    EXPECT_EQ(shell_state.drop_count, 0);
    // An icon dropped on Trash names the icon: the Del that follows removes it.
    entries.current_entry = 2;
    shell_state.drop_target = 17;
    shell_state.typed_argument = false;
    EXPECT_EQ(drop_on_menu_icon(code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_DELETE);
    EXPECT_FALSE(shell_state.typed_argument);
    // Help wants no file: the box, then the command.
    entries.current_entry = 6;
    shell_state.drop_target = 0;
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(drop_on_menu_icon(code), LEVEL_DISPATCH);
    EXPECT_EQ(code, CODE_HELP);
    EXPECT_STREQ(shown_texts.last_message, "No file required");
    EXPECT_FALSE(fe.starved());
}

}  // namespace
