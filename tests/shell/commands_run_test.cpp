// The icon bar and the commands end to end through the headless runner, on a temporary C:
// with real files: installing entries and the bytes of OV.APP, a full bar, Del, starting
// icons, DESKTOP, BOOT, SCREEN_SAVER, JUV, the user extension, a failing save, the default
// OV.APP, and the menu icons and animations in pixels and virtual time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shell_support.h"

namespace {

using namespace shell_test;

// One icon as OV.APP stores it. Tests fill it by position, so the order of the fields matters; the
// flags default to 1, the values an installed icon gets.
struct Icon {
    std::string title;
    int picture;
    int cycles;
    std::string path;
    std::string program;
    int return_flag = 1;
    int pause_flag = 1;
};

// Serves both as the input of a run and as the expected bytes after it, so spacing and CRLF must
// match what the shell writes. Entries is one more than the number of icons: two icons give
// "Entries = 3".
std::string app_file(const std::vector<Icon>& icons) {
    std::string text =
        " \r\n[Applications]\r\nEntries = " + std::to_string(icons.size() + 1) + "\r\n";
    for (const Icon& i : icons) {
        text += i.title + "\r\nImages & codes = " + std::to_string(i.picture) + " " +
                std::to_string(i.cycles) + " " + std::to_string(i.return_flag) + " " +
                std::to_string(i.pause_flag) + "\r\nPath = " + i.path +
                "\r\nProgram = " + i.program + "\r\n";
    }
    return text;
}

// The "name" values of the entries in the dump, in slot order.
std::vector<std::string> entry_names(const std::string& json) {
    std::vector<std::string> names;
    const std::string list = json_member(json, "entries");
    // The tail given to json_member starts one character before the key, so the first "name" in it
    // is this entry's. The values keep their JSON quotes, which is why the tests compare with
    // "\"Readme\"" and not with the bare name.
    for (size_t at = list.find("\"name\":"); at != std::string::npos;
         at = list.find("\"name\":", at + 1))
        names.push_back(json_member(list.substr(at - 1), "name"));
    return names;
}

class Commands : public testing::Test {
  protected:
    void SetUp() override {
        // Each test gets a directory named after itself, so tests of this fixture share no files.
        // It is built here because it takes the name of the running test.
        dir_ = std::make_unique<ShellDirectory>(
            std::string("cmd_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    ShellDirectory& dir() { return *dir_; }
    // Replaces OV.APP as a whole and has to be called before run, since the shell reads the file
    // as it starts. Slot 1 gets the first icon of the list.
    void icons(const std::vector<Icon>& list) const {
        dir_->write(dir_->program() / "OV.APP", app_file(list));
    }
    // A bad exit status is reported together with the shell's stderr but does not stop the test,
    // so the checks that follow still run and may fail as a consequence.
    int run(const std::string& script) {
        const int status = dir_->run(script);
        EXPECT_EQ(status, 0) << dir_->read(dir_->root() / "stderr.txt");
        return status;
    }
    std::string state(const std::string& name) const { return dir_->state(name); }
    std::unique_ptr<ShellDirectory> dir_;
};

TEST_F(Commands, InstallingADirectoryAndAFileWritesTheirIcons) {
    fs::create_directories(dir().drive() / "UTILS");
    dir().write(dir().drive() / "README.TXT", "read me\n");
    dir().set_ini_line("Mask", "Mask = 1 1 1 1 1 1");
    dir().set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    // C:, OV, UTILS, README.TXT; then the new icon first: Readme, C:, OV, UTILS, README.TXT.
    run("key End\nkey i\nstate one.json\nkey End\nkey Left\nkey i\nstate two.json\nkey Alt-X\n");
    // One icon gives a count of 2: icon_count, like Entries in the file, is one higher than the
    // number of icons.
    EXPECT_EQ(json_member(state("one.json"), "icon_count"), "2");
    const std::string json = state("two.json");
    // A file becomes picture 6 with its directory as path and its name as program. A directory
    // becomes picture 4 with its full path and an empty program. Both titles are the base name
    // with a capital first letter, and the second icon is appended after the first.
    EXPECT_EQ(dir().read(dir().program() / "OV.APP"),
              " \r\n[Applications]\r\nEntries = 3\r\n"
              "Readme\r\nImages & codes = 6 1 1 1\r\nPath = C:\\\r\nProgram = README.TXT\r\n"
              "Utils\r\nImages & codes = 4 1 1 1\r\nPath = C:\\UTILS\r\nProgram = \r\n");
    EXPECT_EQ(json_member(json, "icon_count"), "3");
    EXPECT_EQ(json_member(json, "current_entry"), "1") << "the panel was scanned again";
    const std::vector<std::string> names = entry_names(json);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[1], "\"Readme\"");
    EXPECT_EQ(names[2], "\"Utils\"");
    // The doubled escapes stand for one doubled backslash in the dump, since JSON escapes the
    // backslash of C:\UTILS itself.
    EXPECT_NE(json_member(json, "icons")
                  .find("{\"slot\":2,\"title\":\"Utils\",\"picture\":4,"
                        "\"cycles\":1,\"return_flag\":1,\"pause_flag\":1,"
                        "\"path\":\"C:\\\\UTILS\",\"program\":\"\"}"),
              std::string::npos)
        << json_member(json, "icons");
}

// With 35 icons the count starts at 36. The first i makes it 37, which is the 36th icon; the
// second i meets the full bar and must leave both the count and the file at 37.
TEST_F(Commands, TheThirtySixthIconGoesInAndTheThirtySeventhIsRefused) {
    std::vector<Icon> list;
    for (int i = 1; i <= 35; ++i)
        list.push_back({"Icon" + std::to_string(i), 5, 1, "", "X" + std::to_string(i) + ".EXE"});
    icons(list);
    run("key End\nkey i\nstate in.json\nkey End\nkey i\nstate box.json\nkey Enter\n"
        "state after.json\nkey Alt-X\n");
    EXPECT_EQ(json_member(state("in.json"), "icon_count"), "37");
    const std::string box = state("box.json");
    EXPECT_EQ(json_member(box, "message"), "\"Icon bar is full!\"");
    EXPECT_EQ(json_member(box, "message_colour"), "7");
    const std::string after = state("after.json");
    EXPECT_EQ(json_member(after, "message"), "\"\"");
    // Closing the box empties message, while last_message keeps the text, so the two fields are
    // checked apart.
    EXPECT_EQ(json_member(after, "last_message"), "\"Icon bar is full!\"");
    EXPECT_EQ(json_member(after, "icon_count"), "37");
    const std::string file = dir().read(dir().program() / "OV.APP");
    EXPECT_NE(file.find("Entries = 37\r\n"), std::string::npos);
    // The icon that still fitted is the directory OV, the last entry of the panel, stored under
    // the title Ov.
    EXPECT_NE(file.find("Ov\r\nImages & codes = 4 1 1 1\r\nPath = C:\\OV\r\n"), std::string::npos);
}

TEST_F(Commands, DelRemovesTheIconUnderTheCursorAndWritesTheFile) {
    icons({{"One", 5, 1, "", "ONE.EXE"}, {"Two", 6, 2, "", "TWO.EXE"}, {"Three", 7, 3, "", "X"}});
    // The cursor starts on slot 1, so one Right puts it on Two.
    run("key Right\nkey Del\nstate s.json\nkey Alt-X\n");
    EXPECT_EQ(dir().read(dir().program() / "OV.APP"),
              app_file({{"One", 5, 1, "", "ONE.EXE"}, {"Three", 7, 3, "", "X"}}));
    const std::string json = state("s.json");
    EXPECT_EQ(json_member(json, "icon_count"), "3");
    // Three has moved down from slot 3 into the gap at slot 2, so the count falls from 4 to 3
    // without leaving an empty slot.
    EXPECT_EQ(entry_names(json)[2], "\"Three\"");
}

// A Del that a started icon's command gives, or one after a typed name, never removes the
// icon under the cursor.
TEST_F(Commands, DelFromAnIconsCommandOrAfterATypedNameKeepsTheIcon) {
    const std::vector<Icon> list = {{"Trash", 17, 1, "", "TRASH"},
                                    {"Ask", 17, 1, "", "TRASH (\"File to delete:\")"}};
    icons(list);
    // The first Enter starts Trash, whose command names no file; the second starts Ask, whose
    // prompt is answered with X.TXT. While both run the cursor is on an icon, which is what a
    // wrongly aimed Del would remove.
    run("key Enter\nkey Right\nkey Enter\ntype X.TXT\nkey Enter\nstate s.json\nkey Alt-X\n");
    EXPECT_EQ(json_member(state("s.json"), "icon_count"), "3");
    EXPECT_EQ(dir().read(dir().program() / "OV.APP"), app_file(list));
}

TEST_F(Commands, AnIconWithoutAProgramChangesToItsPath) {
    fs::create_directories(dir().drive() / "WORK" / "SUB");
    // The path is in lower case on purpose: the directory is found all the same, and current_path
    // reports it as C:\WORK.
    icons({{"Work", 4, 1, "c:\\work", ""}});
    run("key Enter\nstate s.json\nkey Alt-X\n");
    const std::string json = state("s.json");
    EXPECT_EQ(json_member(json, "current_path"), "\"C:\\\\WORK\"");
    const std::vector<std::string> names = entry_names(json);
    EXPECT_NE(std::find(names.begin(), names.end(), "\"sub\""), names.end())
        << "the panel lists the new directory";
}

// JUV leaves the panel listing another directory: the loop scans the one now current.
TEST_F(Commands, JuvChangesDirectoryAndThePanelFollows) {
    fs::create_directories(dir().drive() / "GAMES" / "CHESS");
    icons({{"Games", 29, 1, "", "JUV C:\\GAMES"}, {"Nowhere", 29, 1, "", "JUV Q:\\GAMES"}});
    // The first JUV has to succeed before the second is tried: C:\GAMES in t.json then shows that
    // the failed change to Q: left the directory alone, which the starting directory could not
    // show as clearly.
    run("key Enter\nstate s.json\nkey Home\nkey Right\nkey Enter\nstate t.json\nkey Alt-X\n");
    const std::string json = state("s.json");
    EXPECT_EQ(json_member(json, "current_path"), "\"C:\\\\GAMES\"");
    const std::vector<std::string> names = entry_names(json);
    EXPECT_NE(std::find(names.begin(), names.end(), "\"chess\""), names.end());
    EXPECT_EQ(json_member(state("t.json"), "current_path"), "\"C:\\\\GAMES\"")
        << "a drive that does not exist changes nothing";
}

// The code a command hands on works on the argument typed for it, not on the entry under the
// cursor.
TEST_F(Commands, ATypedArgumentIsTheNameTheActionGets) {
    dir().write(dir().drive() / "A.TXT", "a");
    dir().set_ini_line("Mask", "Mask = 1 1 1 1 1 1");
    // End puts the cursor on A.TXT, so a NOTES.TXT in the dump can come from nowhere but the
    // prompt. It is typed in lower case and arrives in capitals, both as the selected name and in
    // the command line.
    run("key End\nwait 1\nclick 150 60\nstate prompt.json\ntype notes.txt\nkey Enter\n"
        "state s.json\nkey Alt-X\n");
    EXPECT_EQ(json_member(state("prompt.json"), "prompt"), "\"Text file to read:\"");
    const std::string json = state("s.json");
    EXPECT_EQ(json_member(json, "selected_name"), "\"NOTES.TXT\"");
    EXPECT_EQ(json_member(json, "command_line"), "\"READ NOTES.TXT\"");
    EXPECT_EQ(json_member(json, "event_source"), "0");
}

TEST_F(Commands, TheScreenSaverIsBlackUntilAKeyThenTheDesktopComesBack) {
    icons({{"Saver", 50, 1, "", "SCREEN_SAVER"}});
    run("wait 1\nshot before.png\nkey Enter\nshot black.png\nkey a\nshot at_once.png\nwait 1\n"
        "shot after.png\nkey Alt-X\n");
    Shot before, black, at_once, after;
    // A shot that could not be loaded ends the test here, since comparing pixels that were never
    // read would say nothing about the screen.
    ASSERT_TRUE(dir().shot("before.png", before));
    ASSERT_TRUE(dir().shot("black.png", black));
    ASSERT_TRUE(dir().shot("at_once.png", at_once));
    ASSERT_TRUE(dir().shot("after.png", after));
    EXPECT_EQ(black.count(shown(0, 0, 0)), 640 * 480) << "the whole screen, no pointer";
    // The wait for the button's release after the key looks for no input, so the next shot
    // shows the desktop drawn again.
    EXPECT_EQ(at_once.pixels, before.pixels) << "the desktop is drawn again";
    EXPECT_EQ(after.pixels, before.pixels);
    // A click ends it the same way.
    run("key Enter\nclick 100 100\nshot clicked.png\nkey Alt-X\n");
    Shot clicked;
    ASSERT_TRUE(dir().shot("clicked.png", clicked));
    // This shot is not compared with before.png, because the click was made at 100,100 and the
    // pointer may stand elsewhere. Fewer than 153600 black pixels out of 307200 is enough to tell
    // the desktop from the saver.
    EXPECT_LT(clicked.count(shown(0, 0, 0)), 640 * 480 / 2) << "the desktop again";
}

TEST_F(Commands, DesktopSwitchesToOtherFilesOrRefusesWithTheBox) {
    fs::create_directories(dir().drive() / "CFG");
    dir().write(dir().drive() / "CFG" / "B.INI",
                read_file(fs::path(OV_SOURCE_DIR) / "tests/fixtures/shell/custom.ini"));
    const std::vector<Icon> list = {{"Other", 42, 1, "", "DESKTOP C:\\CFG\\B.INI"},
                                    {"Missing", 42, 1, "", "DESKTOP C:\\CFG\\NONE.INI"}};
    icons(list);
    // The value mine marks the file in force: it must survive the refused switch, and give way to
    // the fixture's "zip -r" after the good one.
    dir().set_ini_line("Archiver", "Archiver = mine");
    // The refused switch goes first, while OV.INI is still in force, so kept.json can show that
    // nothing was lost. Home then returns to the first icon for the switch that works.
    run("key Right\nkey Enter\nstate box.json\nkey Enter\nstate kept.json\nkey Home\nkey Enter\n"
        "state switched.json\nkey Alt-X\n");
    const std::string box = state("box.json");
    EXPECT_EQ(json_member(box, "message"), "\"No such file or directory, C:\\\\CFG\\\\NONE.INI\"");
    EXPECT_EQ(json_member(box, "message_colour"), "4");
    const std::string kept = state("kept.json");
    EXPECT_EQ(json_member(kept, "ini"), "\"C:\\\\OV\\\\OV.INI\"");
    EXPECT_EQ(json_member(kept, "archiver"), "\"mine\"");
    const std::string switched = state("switched.json");
    EXPECT_EQ(json_member(switched, "ini"), "\"C:\\\\CFG\\\\B.INI\"");
    // DESKTOP was given an .INI file alone, so the applications file stays the one the shell
    // started with.
    EXPECT_EQ(json_member(switched, "applications"), "\"C:\\\\OV\\\\OV.APP\"");
    EXPECT_EQ(json_member(switched, "archiver"), "\"zip -r\"") << "the new file was read";
    EXPECT_EQ(json_member(switched, "ini_loaded"), "true");
}

// F4 after a command that is no DESKTOP line reads the same files again (and does not take
// the command's word for a configuration file).
TEST_F(Commands, F4AfterAnotherCommandReloadsTheSameFiles) {
    icons({{"Read", 11, 1, "", "READ X.TXT"}});
    dir().set_ini_line("Archiver", "Archiver = zip");
    run("key Enter\nkey F4\nstate s.json\nkey Alt-X\n");
    const std::string json = state("s.json");
    EXPECT_EQ(json_member(json, "ini"), "\"C:\\\\OV\\\\OV.INI\"");
    EXPECT_EQ(json_member(json, "archiver"), "\"zip\"");
    EXPECT_EQ(json_member(json, "error_box"), "\"\"");
}

TEST_F(Commands, BootStartsTheShellAgainAsAtPowerOnAndWritesNothing) {
    fs::create_directories(dir().drive() / "WORK");
    icons({{"Boot", 46, 1, "C:\\OV", "BOOT"}});
    // Both files are read before the run and compared byte for byte after it, since the changes
    // made before BOOT exist in memory and a save on the way would put them on disk.
    const std::string ini = dir().read(dir().program() / "OV.INI");
    const std::string app = dir().read(dir().program() / "OV.APP");
    // Alt-W and the extension prompt change two settings that BOOT must discard: bar_design goes
    // from 0 to 1 and custom_extension from Zip to arc. The run starts in WORK while the icon's
    // path is C:\OV, so the directory found afterwards tells which of the two was used.
    ASSERT_EQ(dir().run_as((dir().drive() / "WORK").string(), dir().program().string() + "/ov",
                           "key Alt-W\nkey m\nkey Ctrl-L\ntype arc\nkey Enter\nstate before.json\n"
                           "key Enter\nstate after.json\nkey Alt-X\n"),
              0)
        << dir().read(dir().root() / "stderr.txt");
    const std::string before = state("before.json");
    EXPECT_EQ(json_member(before, "bar_design"), "1");
    EXPECT_EQ(json_member(before, "custom_extension"), "\"arc\"");
    const std::string after = state("after.json");
    EXPECT_EQ(json_member(after, "bar_design"), "0") << "the run started afresh";
    EXPECT_EQ(json_member(after, "custom_extension"), "\"Zip\"") << "OV.INI was read again";
    EXPECT_EQ(json_member(after, "start_directory"), "\"C:\\\\WORK\"");
    EXPECT_EQ(json_member(after, "current_path"), "\"C:\\\\WORK\"")
        << "the directory the machine started in, not the icon's";
    EXPECT_EQ(json_member(after, "reload_mode"), "false");
    EXPECT_EQ(json_member(after, "icon_count"), "2");
    EXPECT_EQ(dir().read(dir().program() / "OV.INI"), ini);
    EXPECT_EQ(dir().read(dir().program() / "OV.APP"), app);
}

TEST_F(Commands, TheUserExtensionPromptReKindsTheFiles) {
    dir().write(dir().drive() / "A.ARC", "a");
    dir().write(dir().drive() / "B.ZIP", "b");
    dir().set_ini_line("Mask", "Mask = 1 1 1 1 1 1");
    // Esc must leave both the extension and the kinds as they were, which kept.json shows, before
    // the prompt is opened again and answered. Ctrl-L ahead of the typing keeps the old Zip out of
    // the new value.
    run("key m\nstate prompt.json\nkey Esc\nstate kept.json\nkey m\nkey Ctrl-L\ntype arc\n"
        "key Enter\nstate s.json\nkey Alt-X\n");
    EXPECT_EQ(json_member(state("prompt.json"), "prompt"), "\"Extension:\"");
    const std::string kept = state("kept.json");
    EXPECT_EQ(json_member(kept, "custom_extension"), "\"Zip\"");
    EXPECT_NE(kept.find("\"name\":\"b.zip\",\"kind\":4"), std::string::npos);
    const std::string json = state("s.json");
    EXPECT_EQ(json_member(json, "custom_extension"), "\"arc\"");
    EXPECT_EQ(json_member(json, "prompt"), "\"\"");
    // Kind 4 passes from b.zip to a.arc, and b.zip falls back to 0. The extension typed as arc
    // matches A.ARC, so case does not count.
    EXPECT_NE(json.find("\"name\":\"a.arc\",\"kind\":4"), std::string::npos) << json;
    EXPECT_NE(json.find("\"name\":\"b.zip\",\"kind\":0"), std::string::npos) << json;
}

// A save that cannot be made (a locked OV.APP) shows the red box; the old file stays, the
// change stays in memory, the shell goes on.
TEST_F(Commands, AnUnwritableApplicationsFileShowsTheBoxAndKeepsItsBytes) {
    icons({{"One", 5, 1, "", "ONE.EXE"}, {"Two", 6, 1, "", "TWO.EXE"}});
    const std::string old = dir().read(dir().program() / "OV.APP");
    // The write bits of owner, group and others all go, while the read bits stay, so the shell can
    // still load the bar and fails on saving it.
    fs::permissions(dir().program() / "OV.APP",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    run("key Del\nstate box.json\nkey Enter\nstate after.json\nkey Alt-X\n");
    // Write permission comes back straight after the run and before the checks, so that a failing
    // check does not leave a file the owner cannot write.
    fs::permissions(dir().program() / "OV.APP", fs::perms::owner_write, fs::perm_options::add);
    const std::string box = state("box.json");
    EXPECT_EQ(json_member(box, "message"), "\"Permission denied, C:\\\\OV\\\\OV.APP\"");
    EXPECT_EQ(json_member(box, "message_colour"), "4");
    EXPECT_EQ(dir().read(dir().program() / "OV.APP"), old);
    const std::string after = state("after.json");
    // The count was 3 for two icons and is 2 with One gone, although the file still lists both.
    EXPECT_EQ(json_member(after, "icon_count"), "2") << "the removal stays in memory";
    EXPECT_EQ(json_member(after, "message"), "\"\"");
}

TEST_F(Commands, F2WritesTheIconBarInItsCanonicalForm) {
    // Each departure from the written form is deliberate: bare LF line ends, no blank first line,
    // no spaces round the equals signs, blanks after the title, and a return flag of 3. Saving
    // turns that flag into 1, trims the title and keeps the pause flag of 0.
    dir().write(dir().program() / "OV.APP",
                "[Applications]\nEntries=2\nEdit   \nImages & codes = 26 1 3 0\nPath=C:\\\n"
                "Program=EDIT.COM\n");
    run("key F2\nkey Alt-X\n");
    EXPECT_EQ(dir().read(dir().program() / "OV.APP"),
              app_file({{"Edit", 26, 1, "C:\\", "EDIT.COM", 1, 0}}));
}

TEST(DefaultApplications, TheShippedIconBarHasTheToolsAndTheCalendar) {
    const fs::path shipped = fs::path(OV_BINARY_DIR) / "OV.APP";
    // The file made by the build must match to the byte. Its seven icons have a pause flag of 0,
    // unlike the 1 that an installed icon gets.
    EXPECT_EQ(read_file(shipped), app_file({{"Help", 10, 1, "", "HELP", 1, 0},
                                            {"Date & Time", 36, 1, "", "CLOCK", 1, 0},
                                            {"Tree", 14, 1, "", "TREE", 1, 0},
                                            {"Find", 25, 1, "", "WHERE_IS", 1, 0},
                                            {"Setup", 24, 1, "", "SETUP", 1, 0},
                                            {"DOS prompt", 31, 1, "", "DOS", 1, 0},
                                            {"Calendar", 44, 1, "", "DOS moiscope", 1, 0}}));
    // A first start shows them.
    ShellDirectory dir("default_app");
    // copy_file fails if the target exists, so this relies on a new ShellDirectory having no
    // OV.APP. The seven icons then give a count of 8.
    fs::copy_file(shipped, dir.program() / "OV.APP");
    ASSERT_EQ(dir.run("key Q\nstate s.json\nkey Alt-X\n"), 0);
    EXPECT_EQ(json_member(dir.state("s.json"), "icon_count"), "8");
}

// The Calendar icon of a first start runs the calendar that ships beside the real ov: the
// whole current year in the DOS window, not the calendar's usage text.
TEST(DefaultApplications, TheCalendarIconShowsTheYear) {
    ShellDirectory dir("default_app_calendar");
    // The directory's own ov has to go first, since create_symlink fails on a path that exists.
    // The link leads to the built program, so the calendar beside that one can be found.
    fs::remove(dir.program() / "ov");
    fs::create_symlink(fs::path(OV_BINARY_DIR) / "ov", dir.program() / "ov");
    fs::copy_file(fs::path(OV_BINARY_DIR) / "OV.APP", dir.program() / "OV.APP");
    std::string script = "key Home\n";
    // Six steps right from slot 1 end on slot 7, the Calendar icon. A new default icon ahead of it
    // would need another step here and another number in the check of current_entry.
    for (int i = 1; i < 7; ++i)
        script += "key Right\n";
    // The text of the DOS window is taken while the calendar waits for its key; the Enter after it
    // answers that wait, and Alt-X then leaves the shell.
    ASSERT_EQ(dir.run(script + "state s.json\nkey Enter\ntext t.txt\nkey Enter\nkey Alt-X\n"), 0)
        << dir.read(dir.root() / "stderr.txt");
    EXPECT_EQ(json_member(dir.state("s.json"), "current_entry"), "7");
    const std::string text = dir.read(dir.root() / "t.txt");
    EXPECT_EQ(text.find("Attention"), std::string::npos) << text;
    // The year's last three months are looked for, which shows that the output runs to the end of
    // the year. Just the month names and weekday headings are compared, as the days below them
    // shift from year to year.
    EXPECT_NE(text.find("  Octobre                    Novembre                    D\u00e9cembre\n"
                        "  Di Lu Ma Me Je Ve Sa   Di Lu Ma Me Je Ve Sa   Di Lu Ma Me Je Ve Sa\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Press a key to continue..."), std::string::npos) << text;
}

TEST(DefaultApplications, TheBuildNeverReplacesAnOVAppThatIsThere) {
    ShellDirectory dir("default_app_kept");
    const std::string mine = app_file({{"Mine", 5, 1, "", "MINE.EXE"}});
    dir.write(dir.program() / "OV.APP", mine);
    const std::string command = std::string(MAKE_DEFAULT_APP) + " " + dir.program().string();
    // std::system returns a wait status and not the exit code, so it is taken apart with WIFEXITED
    // and WEXITSTATUS. Finding an OV.APP already there counts as success: the exit code must be 0.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(dir.read(dir.program() / "OV.APP"), mine);
    fs::remove(dir.program() / "OV.APP");
    // The same command now finds no file and must write the default one. Without this half, a
    // command that did nothing at all would pass the test.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.read(dir.program() / "OV.APP"), read_file(fs::path(OV_BINARY_DIR) / "OV.APP"));
}

}  // namespace
