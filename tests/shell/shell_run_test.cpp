// The shell end to end through the headless runner: its files found beside the executable,
// the configuration in the state dump and written back by F2, the error boxes of missing
// files, the command line, the ways of leaving, and the desktop's fixed parts in pixels.
#include <gtest/gtest.h>

#include <string>

#include "shell_support.h"

namespace {

using namespace shell_test;

// The fixtures are read from the source tree that OV_SOURCE_DIR names, not from a copy beside the
// test program.
const fs::path FIXTURES = fs::path(OV_SOURCE_DIR) / "tests" / "fixtures" / "shell";

std::string fixture(const std::string& name) {
    return read_file(FIXTURES / name);
}

// Puts a carriage return before each line feed, so a\nb\n becomes a\r\nb\r\n. The input must hold
// bare line feeds: a pair that is already there would come out with two carriage returns. The
// tests pass the expected configuration through this because F2 ends its lines with the pair.
std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(ShellRun, SettingsOfTheConfigurationAppearInTheStateDump) {
    ShellDirectory dir("dump");
    dir.write(dir.program() / "OV.INI", fixture("custom.ini"));
    // Upper-case Q does not leave the shell, while lower-case q does, so the dump is taken with
    // the loop still running and Alt-X then ends the run.
    ASSERT_EQ(dir.run("key Q\nstate s.json\nkey Alt-X\n"), 0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string json = dir.state("s.json");
    // Each value is the raw JSON text of its member. Strings keep their quotes, and a backslash is
    // doubled once by JSON and once more by the C++ literal. The settings must agree with
    // custom.ini, so a change to that fixture has to be repeated here.
    const std::pair<const char*, const char*> members[] = {
        {"archiver", "\"zip -r\""},
        {"unarchiver", "\"unzip -o\""},
        {"disk_copier", "\"dcopy\""},
        {"disk_options", "\"/v\""},
        {"custom_extension", "\"arc\""},
        {"colours", "[9,3,14,5,15,1,15,4,14,6,15,14,1,3,4,6,1,14]"},
        {"desktop_rgb", "[10,20,30]"},
        {"list_title_colour", "5"},
        {"clock_colour", "6"},
        {"kept_colours", "[8,9]"},
        {"dos_title_colour", "2"},
        {"anim_delay", "3"},
        {"font_choice", "1"},
        {"self_reloading", "1"},
        {"graphics_mode", "18"},
        {"animated_icons", "0"},
        {"sound_on", "1"},
        {"prompt_copy", "0"},
        {"prompt_delete", "0"},
        {"mask", "[1,0,1,0,1,1]"},
        {"indicators", "[0,1,0,0,1]"},
        {"tree_window", "[1,2,30,10,5,6]"},
        {"icon_window", "[3,4,40,19,1,2]"},
        {"type_descriptions", "[\"TXT Plain text\",\"ARC Arc archive\"]"},
        {"program_directory", "\"C:\\\\OV\""},
        {"ini", "\"C:\\\\OV\\\\OV.INI\""},
        {"library", "\"C:\\\\OV\\\\OV.DAT\""},
        {"batch", "\"C:\\\\OV\\\\OV_TMP.BAT\""},
        {"start_directory", "\"C:\\\\\""},
        {"reload_mode", "false"},
        {"ini_loaded", "true"},
        {"library_loaded", "true"},
        // The panel: the one drive, then the program directory; the icon bar is empty.
        {"icon_count", "1"},
        {"first_shown", "1"},
        {"first_dir", "2"},
        {"first_file", "3"},
        {"entry_count", "3"},
        {"current_entry", "1"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every member that differs.
    for (const auto& [name, value] : members)
        EXPECT_EQ(json_member(json, name), value) << name << " in " << json;
    // The panel lists the directory in lower case, although it is OV on the disk. The picture
    // count is only compared with zero, so the test does not depend on how many pictures the
    // library holds.
    EXPECT_NE(json.find("{\"slot\":2,\"name\":\"ov\",\"kind\":128"), std::string::npos) << json;
    EXPECT_NE(json_member(json, "picture_count"), "0");
}

// Started by a relative path or found on the PATH, the shell finds its files beside the
// executable all the same.
TEST(ShellRun, TheProgramDirectoryIsWhereTheExecutableIs) {
    ShellDirectory dir("program_directory");
    fs::create_directories(dir.drive() / "WORK");
    // Each pair is the directory to start in and the command typed there. The last one starts
    // outside the drive and sets PATH for that single command, so the name ov alone carries no
    // directory from which the files could be found.
    const std::pair<std::string, std::string> starts[] = {
        {dir.drive().string(), "OV/ov"},
        {(dir.drive() / "WORK").string(), "../OV/ov"},
        {"/", "PATH=" + dir.program().string() + ":$PATH ov"},
    };
    for (const auto& [start, command] : starts) {
        ASSERT_EQ(dir.run_as(start, command, "key Q\nstate s.json\nkey Alt-X\n"), 0) << command;
        const std::string json = dir.state("s.json");
        EXPECT_EQ(json_member(json, "program_directory"), "\"C:\\\\OV\"") << command;
        EXPECT_EQ(json_member(json, "error_box"), "\"\"") << command;
        EXPECT_NE(json_member(json, "picture_count"), "0") << command;
    }
    // The start directory is the one the shell was started in.
    ASSERT_EQ(dir.run_as((dir.drive() / "WORK").string(), "../OV/ov", "key Q\nstate s.json\n"), 0);
    EXPECT_EQ(json_member(dir.state("s.json"), "start_directory"), "\"C:\\\\WORK\"");
}

TEST(ShellRun, F2WritesTheConfigurationInItsLayout) {
    ShellDirectory dir("f2");
    dir.write(dir.program() / "OV.INI", fixture("custom.ini"));
    ASSERT_EQ(dir.run("key F2\nkey Alt-X\n"), 0) << dir.read(dir.root() / "stderr.txt");
    const std::string written = dir.read(dir.program() / "OV.INI");
    // The whole file is compared byte for byte, so order, spacing and line ends all count.
    EXPECT_EQ(written, with_crlf(fixture("custom_written.ini")));
    // Counts the line ends, stepping two characters past each pair found. The fixed 85 stands
    // apart from the fixture: a line lost from both the fixture and the shell's output would pass
    // the comparison above but fail here.
    size_t lines = 0;
    for (size_t at = written.find("\r\n"); at != std::string::npos;
         at = written.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 85u);
}

// A save that cannot be written shows the red box, keeps the old file and goes on.
TEST(ShellRun, AFailedF2ShowsTheBoxAndGoesOn) {
    ShellDirectory dir("f2_fails");
    dir.write(dir.program() / "OV.INI", fixture("custom.ini"));
    // The save is made to fail through the permission bits, so the test needs a user who is bound
    // by them; root could write the file all the same.
    fs::permissions(dir.program() / "OV.INI", fs::perms::owner_write, fs::perm_options::remove);
    // The first shot and dump are taken while the box waits for a key. Enter closes it, and
    // after.json can only be written if the loop then goes on to take the next input.
    ASSERT_EQ(dir.run("key F2\nshot box.png\nstate box.json\nkey Enter\nkey Q\nstate after.json\n"
                      "key Alt-X\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    EXPECT_EQ(json_member(dir.state("box.json"), "error_box"),
              "\"Permission denied, C:\\\\OV\\\\OV.INI\"");
    Shot shot;
    ASSERT_TRUE(dir.shot("box.png", shot));
    // A box of 40 x 6 cells of 8 x 16 pixels covers 320 x 96, or 30720 pixels. The lower bound
    // leaves room for the text and the frame, which are not red.
    EXPECT_GT(shot.count(shown(42, 0, 0)), 20000) << "the red box over the desktop";
    EXPECT_FALSE(dir.state("after.json").empty()) << "the shell went on after the box";
    // The fixture has bare line feeds, so even a save with the same settings would change the
    // bytes.
    EXPECT_EQ(dir.read(dir.program() / "OV.INI"), fixture("custom.ini"));
}

// Moved by the keys, the box stops at y 48 (the limit a start sets): the title bar and the top
// row of the menu band stay in sight. The box of 40 x 6 cells is centred, from row 12.
TEST(ShellRun, ABoxMovedUpByTheKeysLeavesTheTitleBarAndTheBandsTopInSight) {
    ShellDirectory dir("box_moved_up");
    // The unwritable file makes F2 fail, which is a simple way to get a box on the screen.
    fs::permissions(dir.program() / "OV.INI", fs::perms::owner_write, fs::perm_options::remove);
    // Twelve presses are more than the box can follow: from row 12 to the limit at y 48, which is
    // row 3 at 16 pixels a row, there are only nine rows. Without the limit the box could go on to
    // the top edge.
    std::string ups;
    for (int i = 0; i < 12; ++i)
        ups += "key Up\n";
    // The desktop is shot before F2 to have a picture to compare with. Alt-M starts the move, the
    // first Enter ends it with the box still open for the second shot, and the second Enter closes
    // the box.
    ASSERT_EQ(dir.run("wait 1\nshot desktop.png\nkey F2\nkey Alt-M\n" + ups +
                      "key Enter\nshot moved.png\nkey Enter\nkey Alt-X\n"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    Shot desktop, moved;
    ASSERT_TRUE(dir.shot("desktop.png", desktop));
    ASSERT_TRUE(dir.shot("moved.png", moved));
    // The differing pixels are summed up first, so a failure gives one number instead of up to
    // 30720 messages.
    int changed_above = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 640; ++x)
            changed_above += moved.at(x, y) == desktop.at(x, y) ? 0 : 1;
    EXPECT_EQ(changed_above, 0) << "pixels above y 48 that the box covers";
    const Rgb red = shown(42, 0, 0);
    // With 40 cells centred on a 640-pixel screen the box spans x 160 to 479, and rows 3 to 8 span
    // y 48 to 143. The two red points lie near opposite corners, and y 150 is just below. The
    // point at y 200 was inside the box at its first place, rows 12 to 17, y 192 to 287.
    EXPECT_EQ(moved.at(170, 60), red) << "the box at rows 3 to 8";
    EXPECT_EQ(moved.at(470, 130), red);
    EXPECT_NE(moved.at(170, 150), red) << "nothing of it below row 8";
    EXPECT_EQ(moved.at(170, 200), desktop.at(170, 200)) << "where it was is the desktop again";
}

TEST(ShellRun, WithoutF2TheConfigurationIsLeftAlone) {
    ShellDirectory dir("no_f2");
    dir.write(dir.program() / "OV.INI", fixture("custom.ini"));
    // The key a neither saves nor leaves. Any save would show, since F2 writes carriage returns
    // that the fixture lacks.
    ASSERT_EQ(dir.run("key a\nkey Alt-X\n"), 0);
    EXPECT_EQ(dir.read(dir.program() / "OV.INI"), fixture("custom.ini"));
}

// The cursor keys reach the loop, and the entry under the cursor becomes the selected name,
// upper-cased. The panel holds the drive C: (slot 1) and the directories ov and work.
TEST(ShellRun, CursorKeysMoveTheSelection) {
    // One run: the keys to press, the five flags for the Indicators line, and the slot and name
    // expected under the cursor. The names carry their JSON quotes.
    struct Walk {
        const char* keys;
        const char* indicators;
        const char* current;
        const char* selected;
    };
    // The cursor starts at slot 1 and stops at both ends: four presses of Right go 1, 2, 3, 3, 3,
    // and Left and Up stay at 1. The last rows show the flags at work: with the first at 0, Down
    // goes to 2 and PgDn to 3, and with the third at 1 as well, Right goes from 1 straight to 3.
    const Walk walks[] = {
        {"", "1 1 0 1 1", "1", "\"C:\""},
        {"key Right\n", "1 1 0 1 1", "2", "\"OV\""},
        {"key End\n", "1 1 0 1 1", "3", "\"WORK\""},
        {"key End\nkey Home\n", "1 1 0 1 1", "1", "\"C:\""},
        {"key Right\nkey Right\nkey Right\nkey Right\n", "1 1 0 1 1", "3", "\"WORK\""},
        {"key Left\nkey Up\n", "1 1 0 1 1", "1", "\"C:\""},
        {"key Down\n", "0 1 0 1 1", "2", "\"OV\""},
        {"key PgDn\n", "0 1 0 1 1", "3", "\"WORK\""},
        {"key Right\n", "0 1 1 1 1", "3", "\"WORK\""},
    };
    ShellDirectory dir("cursor");
    fs::create_directories(dir.drive() / "WORK");
    for (const Walk& w : walks) {
        // The directory serves all the runs, so each row sets the whole line anew and takes over
        // nothing from the row before. It must be written before the run, as the shell reads it at
        // the start.
        dir.set_ini_line("Indicators", std::string("Indicators = ") + w.indicators);
        ASSERT_EQ(dir.run(std::string(w.keys) + "key Q\nstate s.json\nkey Alt-X\n"), 0) << w.keys;
        const std::string json = dir.state("s.json");
        EXPECT_EQ(json_member(json, "current_entry"), w.current) << w.keys << w.indicators;
        EXPECT_EQ(json_member(json, "selected_name"), w.selected) << w.keys << w.indicators;
    }
}

// The name goes into both the test's name and its directory, so it must stay plain letters. The
// message is written as it stands in the JSON dump, with each backslash doubled.
struct MissingCase {
    const char* name;
    const char* file;
    const char* message;
};

class MissingFile : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingFile, ShowsTheRedBoxInGraphicsModeAndQuits) {
    const MissingCase& c = GetParam();
    ShellDirectory dir(std::string("missing_") + c.name);
    fs::remove(dir.program() / c.file);
    // The batch is there to be deleted: its absence after the run is the sign that the shell left
    // by its normal way out.
    dir.write(dir.program() / "OV_TMP.BAT", "@echo off\r\n");
    // The box waits; the end of the script closes it as closing the window would.
    ASSERT_EQ(dir.run("shot box.png\nstate box.json\n"), 0) << dir.read(dir.root() / "stderr.txt");
    EXPECT_EQ(json_member(dir.state("box.json"), "error_box"),
              std::string("\"") + c.message + "\"");
    Shot shot;
    ASSERT_TRUE(dir.shot("box.png", shot));
    ASSERT_EQ(shot.height, 480) << "the box is shown in graphics mode";
    const Rgb red = shown(42, 0, 0);
    // 40 x 5 cells of 8 x 16 pixels are 25600 pixels, of which the text takes a part.
    EXPECT_GT(shot.count(red), 20000) << "a red box of some 40 x 5 cells";
    EXPECT_EQ(shot.at(100, 10), shown(0, 0, 0)) << "no desktop behind the box";
    EXPECT_EQ(shot.at(300, 300), shown(0, 0, 0));
    EXPECT_FALSE(fs::exists(dir.program() / "OV_TMP.BAT")) << "the shell quit through quit_shell";
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingFile,
    testing::Values(MissingCase{"ini", "OV.INI", "No such file or directory, C:\\\\OV\\\\OV.INI"},
                    MissingCase{"dat", "OV.DAT", "No such file or directory, C:\\\\OV\\\\OV.DAT"}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// A library that opens but holds no picture (count 0, also in a file cut inside its header)
// ends the shell at once: no box, nothing drawn, nothing waited for.
TEST(ShellRun, ALibraryWithoutPicturesQuitsWithoutAMessage) {
    // The strings are built from a count and a character because a literal would end at its first
    // NUL. The first has room for a whole header and reads as count 0; the second breaks off after
    // three bytes.
    for (const std::string& library : {std::string(4120, '\0'), std::string(3, '\0')}) {
        ShellDirectory dir("no_pictures");
        dir.write(dir.program() / "OV.DAT", library);
        dir.write(dir.program() / "OV_TMP.BAT", "@echo off\r\n");
        // The script's commands are carried out only when the shell asks for input, so the two
        // files stay unwritten if it never does. The exit status is 0 even so.
        ASSERT_EQ(dir.run("shot box.png\nstate box.json\n"), 0)
            << dir.read(dir.root() / "stderr.txt");
        EXPECT_FALSE(fs::exists(dir.root() / "box.png")) << "the shell waited for input";
        EXPECT_FALSE(fs::exists(dir.root() / "box.json"));
        EXPECT_FALSE(fs::exists(dir.program() / "OV_TMP.BAT")) << "quit through quit_shell";
    }
}

TEST(ShellRun, ReloadInAnyCaseSetsReloadMode) {
    // The whole argument has to match, with only the case ignored. /RELOADS and /RELOA catch a
    // comparison that stops at the end of the shorter text, and RELOAD catches one that ignores
    // the slash.
    const std::pair<const char*, const char*> cases[] = {
        {"/RELOAD", "true"}, {"/reload", "true"}, {"/ReLoAd", "true"}, {"/RELOADS", "false"},
        {"RELOAD", "false"}, {"/RELOA", "false"}, {"", "false"},
    };
    ShellDirectory dir("reload");
    for (const auto& [argument, want] : cases) {
        ASSERT_EQ(dir.run("key Q\nstate s.json\nkey Alt-X\n", argument), 0) << argument;
        EXPECT_EQ(json_member(dir.state("s.json"), "reload_mode"), want) << argument;
    }
}

TEST(ShellRun, TheSecondAndThirdArgumentsNameTheConfigurationAndTheLibrary) {
    ShellDirectory dir("arguments");
    fs::create_directories(dir.drive() / "CONF");
    dir.write(dir.drive() / "CONF" / "MY.INI", fixture("custom.ini"));
    // The default library is moved and the default configuration removed, so falling back on
    // either would bring up the error box of a missing file instead of passing unnoticed.
    fs::rename(dir.program() / "OV.DAT", dir.drive() / "CONF" / "MY.DAT");
    fs::remove(dir.program() / "OV.INI");
    // A command shell splits this text, so the backslashes need guarding: single quotes keep them
    // in the first path, and in the second each is doubled and comes out single. The second path
    // is also in lower case while the file is MY.DAT, so the lookup must ignore case.
    ASSERT_EQ(dir.run("key Q\nstate s.json\nkey F2\nkey Alt-X\n",
                      "/RELOAD 'C:\\CONF\\MY.INI' c:\\\\conf\\\\my.dat"),
              0)
        << dir.read(dir.root() / "stderr.txt");
    const std::string json = dir.state("s.json");
    EXPECT_EQ(json_member(json, "ini"), "\"C:\\\\CONF\\\\MY.INI\"");
    // The path is kept as it was typed, not changed to the case on the disk.
    EXPECT_EQ(json_member(json, "library"), "\"c:\\\\conf\\\\my.dat\"");
    EXPECT_EQ(json_member(json, "archiver"), "\"zip -r\"");
    EXPECT_EQ(json_member(json, "reload_mode"), "true");
    EXPECT_NE(json_member(json, "picture_count"), "0");
    // F2 saves to the file named on the command line and does not create one at the default place.
    EXPECT_EQ(dir.read(dir.drive() / "CONF" / "MY.INI"), with_crlf(fixture("custom_written.ini")));
    EXPECT_FALSE(fs::exists(dir.program() / "OV.INI"));
}

struct LeaveCase {
    const char* name;
    const char* script;
    bool rest_unread;  // a line after the leaving input is never handed over
};

class Leaving : public testing::TestWithParam<LeaveCase> {};

// Runs one script and checks the same end for all: status 0 and the batch gone, also where the
// script merely runs out. The runner's notice on stderr then tells whether the shell left by
// itself or took every line of the script.
TEST_P(Leaving, EndsWithStatusZeroAndDeletesTheReloadBatch) {
    const LeaveCase& c = GetParam();
    ShellDirectory dir(std::string("leave_") + c.name);
    dir.write(dir.program() / "OV_TMP.BAT", "@echo off\r\nOV.BAT /RELOAD\r\n");
    EXPECT_EQ(dir.run(c.script), 0);
    EXPECT_FALSE(fs::exists(dir.program() / "OV_TMP.BAT"));
    const std::string err = dir.read(dir.root() / "stderr.txt");
    EXPECT_EQ(err.find("the program ended before this line was reached") != std::string::npos,
              c.rest_unread)
        << err;
}

// Where the shell should leave, the script needs a further line, or there would be nothing left
// unread to report. Where it should stay, the later keys must all be taken. The clicks press and
// release at the right end of the title bar for the close box and at its left end for the system
// menu.
INSTANTIATE_TEST_SUITE_P(
    Keys, Leaving,
    testing::Values(LeaveCase{"CtrlQ", "key Ctrl-Q\nkey a\n", true},
                    LeaveCase{"AltX", "key Alt-X\nkey a\n", true},
                    LeaveCase{"AltF4", "key Alt-F4\nkey a\n", true},
                    LeaveCase{"QuitHere", "key q\nkey a\n", true},
                    LeaveCase{"CloseBox", "wait 1\nmove 630 8\ndown left\nup left\nkey a\nkey b\n",
                              true},
                    LeaveCase{"OtherKeysStay", "key a\nkey Q\nkey x\n", false},
                    LeaveCase{"SystemMenuQuit", "key S\nkey q\nkey a\nkey b\n", true},
                    LeaveCase{"SystemBoxMenuQuit",
                              "wait 1\nmove 8 8\ndown left\nup left\nkey q\nkey a\nkey b\n", true},
                    LeaveCase{"SystemMenuCancelled", "key S\nkey Esc\nkey a\n", false},
                    LeaveCase{"SystemMenuOtherAnswer", "key S\nkey Enter\nkey a\n", false},
                    LeaveCase{"ScriptEnds", "wait 10\n", false}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// The system menu opens under the system-menu box in the title bar's colour.
TEST(ShellRun, TheSystemMenuOpensUnderItsBox) {
    ShellDirectory dir("system_menu");
    ASSERT_EQ(
        dir.run("wait 1\nshot before.png\nkey S\nshot menu.png\nkey Esc\nwait 1\nshot after.png\n"),
        0);
    Shot before, menu, after;
    ASSERT_TRUE(dir.shot("before.png", before));
    ASSERT_TRUE(dir.shot("menu.png", menu));
    ASSERT_TRUE(dir.shot("after.png", after));
    const Rgb title = shown(42, 0, 0), panel = shown(42, 42, 42), desktop = shown(0, 42, 0);
    // The band below the menu icons (y 44 to 75).
    EXPECT_EQ(before.at(100, 76), panel);
    EXPECT_EQ(before.at(100, 100), desktop);
    // Four items between an empty first and last line: 122 x 96 pixels from (3, 22).
    EXPECT_EQ(menu.at(3, 22), shown(0, 0, 0)) << "the menu's outline";
    EXPECT_EQ(menu.at(124, 117), shown(0, 0, 0));
    EXPECT_EQ(menu.at(120, 26), title);
    EXPECT_EQ(menu.at(120, 112), title);
    EXPECT_EQ(menu.at(130, 76), panel) << "right of the menu";
    EXPECT_EQ(menu.at(60, 125), desktop) << "below the menu";
    EXPECT_EQ(after.at(100, 76), panel) << "what lay beneath is back";
    // An icon has no single colour to expect, so this pixel is compared with the first shot.
    EXPECT_EQ(after.at(100, 50), before.at(100, 50)) << "the menu icon beneath is back";
    EXPECT_EQ(after.at(100, 100), desktop);
}

TEST(ShellRun, LeavingWithoutABatchIsNoError) {
    ShellDirectory dir("no_batch");
    EXPECT_EQ(dir.run("key q\n"), 0);
    // An empty stderr also means that no line of the script was left over, so q has to be its last
    // line.
    EXPECT_EQ(dir.read(dir.root() / "stderr.txt"), "");
}

}  // namespace
