// The Diskcopy and Format dialogs in the real ov, headless: opened by = and f, their pixels in
// screenshots, every key and click of both tables with the choices read back from the state
// dump, the command lines on the DOS window's text screen, and a real copy and format of
// image drives through the companions, checked with mtools.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/fat12_support.h"
#include "tests/shell/shell_support.h"

namespace {

using namespace shell_test;

// The shipped palette: the Diskcopy title in the "Window title" colour 3, Format's in 4, the
// squares in 9 and 12.
const Rgb CYAN = shown(0, 42, 42), RED = shown(42, 0, 0), LIGHT_BLUE = shown(21, 21, 63),
          LIGHT_RED = shown(63, 21, 21);

// Where the clicks go (both windows at cell (18, 10)).
constexpr const char* CLOSE_BOX = "152 170";
constexpr const char* MENU_CLOSE = "180 204";  // the close-only menu's one item
constexpr const char* NOWHERE = "330 172";     // the title bar
constexpr const char* OUTSIDE = "40 420";
constexpr const char* SOURCE = "200 262";
constexpr const char* TARGET = "310 262";
constexpr const char* COPY_MODE = "358 294";
constexpr const char* COPY_GO = "420 285";
constexpr const char* COPY_STOP = "420 238";
constexpr const char* DISK = "190 278";
constexpr const char* OPTION = "300 278";
constexpr const char* CAPACITY = "342 214";
constexpr const char* FORMAT_GO = "435 270";
constexpr const char* FORMAT_STOP = "435 222";
// The capacity list's items at y 234, 250 and 266.
const char* const LIST_ITEM[] = {"300 238", "300 254", "300 270"};

// While a companion runs on the DOS window's terminal the script goes on whenever its output
// pauses, and a key would reach the companion instead of the window's wait after it. This lets
// it end first: virtual time passes by ten milliseconds a look for input, at the terminal's
// pace while the companion runs and at once in the window's wait.
constexpr const char* UNTIL_IT_ENDS = "wait 5000\n";

std::string disk_member(int drive, int target, int mode, int size) {
    return "{\"floppy_drive\":" + std::to_string(drive) +
           ",\"copy_target\":" + std::to_string(target) + ",\"copy_mode\":" + std::to_string(mode) +
           ",\"format_size\":" + std::to_string(size) + "}";
}

// One step of a session with a dialog: script lines, then what the shell shows when it next
// waits: the dialog open with these choices, the desktop (the dialog left), or the DOS window
// with its title and the command.
struct Step {
    enum Outcome { OPEN, LEFT, RAN } outcome;
    std::string script;
    std::string disk;     // OPEN: the dump's disk member
    std::string command;  // RAN
};

Step open(const std::string& script, int drive, int target, int mode, int size) {
    return {Step::OPEN, script, disk_member(drive, target, mode, size), ""};
}
Step left(const std::string& script) {
    return {Step::LEFT, script, "", ""};
}
Step ran(const std::string& script, const std::string& command) {
    return {Step::RAN, script, "", command};
}
std::string click(const char* at) {
    return std::string("click ") + at + "\n";
}

class DiskRun : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(
            std::string("disk_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // The companions lie beside the real executable, as the build puts them beside ov.
        for (const char* companion : {"format", "Diskcopy"})
            fs::copy_file(fs::path(OV_BINARY_DIR) / companion, dir_->program() / companion);
        fs::create_directories(floppies());
    }
    fs::path floppies() const { return dir_->root() / "floppies"; }
    int run(const std::string& script, const std::string& arguments = "") const {
        return dir_->run(script + "key Alt-X\n", arguments);
    }
    std::string errors() const { return dir_->read(dir_->root() / "stderr.txt"); }

    // Runs the steps in one session; after each the dump (and on the DOS window the text
    // screen) is checked, then the DOS window is left with a key.
    void session(const std::string& title, const std::vector<Step>& steps) {
        std::string script;
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string n = std::to_string(i);
            script += steps[i].script;
            if (steps[i].outcome == Step::RAN) script += UNTIL_IT_ENDS;
            script += "state s" + n + ".json\ntext s" + n + ".txt\n";
            if (steps[i].outcome == Step::RAN) script += "key x\n";
        }
        ASSERT_EQ(run(script), 0) << errors();
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + ": " + s.script);
            const std::string json = dir_->state("s" + std::to_string(i) + ".json");
            const std::vector<std::string> text =
                lines_of(dir_->read(dir_->root() / ("s" + std::to_string(i) + ".txt")));
            const std::string dialog = json_member(json_member(json, "ui"), "dialog");
            switch (s.outcome) {
                case Step::OPEN:
                    EXPECT_EQ(json_member(json, "disk"), s.disk);
                    EXPECT_EQ(dialog, "\"" + title + "\"");
                    break;
                case Step::LEFT:
                    EXPECT_EQ(json_member(json, "disk"), "");
                    EXPECT_EQ(dialog, "\"\"");
                    EXPECT_TRUE(text.empty()) << "the desktop in graphics mode";
                    break;
                case Step::RAN:
                    ASSERT_GE(text.size(), 3u);
                    EXPECT_EQ(text[0], " " + upper(title));
                    EXPECT_EQ(text[2], s.command);
                    break;
            }
        }
    }
    static std::string upper(std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s == "DISKCOPY" ? "DISK COPY" : s;
    }

    std::unique_ptr<ShellDirectory> dir_;
};

TEST_F(DiskRun, TitleBarsSquaresAndTheDumpOfBothDialogs) {
    ASSERT_EQ(run("key =\nshot copy.png\nstate copy.json\nkey Esc\nkey f\nshot format.png\n"
                  "state format.json\nkey Esc\nstate desktop.json\n"),
              0)
        << errors();
    Shot copy, format;
    ASSERT_TRUE(dir_->shot("copy.png", copy));
    ASSERT_TRUE(dir_->shot("format.png", format));
    EXPECT_EQ(copy.at(171, 172), CYAN);
    EXPECT_EQ(copy.at(203, 210), LIGHT_BLUE);
    EXPECT_EQ(copy.at(315, 210), LIGHT_RED);
    EXPECT_EQ(format.at(171, 172), RED);
    EXPECT_EQ(format.at(194, 226), LIGHT_RED);
    const std::string copy_json = dir_->state("copy.json");
    EXPECT_EQ(json_member(copy_json, "disk"), disk_member(0, 0, 0, 1));
    EXPECT_EQ(json_member(json_member(copy_json, "ui"), "dialog"), "\"Diskcopy\"");
    EXPECT_EQ(json_member(dir_->state("format.json"), "disk"), disk_member(0, 0, 0, 1));
    EXPECT_EQ(json_member(dir_->state("desktop.json"), "disk"), "");
}

TEST_F(DiskRun, DiskcopyKeysClicksAndCommands) {
    session("Diskcopy",
            {
                open("key =\n", 0, 0, 0, 1),
                ran("key Enter\n", "Diskcopy A: A:"),
                ran("key =\nkey t\nkey o\n", "Diskcopy A: B:"),
                open("key =\nkey d\n", 0, 1, 2, 1),
                ran("key Enter\n", "Diskcopy A: D:"),
                open("key =\nkey i\nkey s\n", 1, 0, 2, 1),
                ran(click(COPY_GO), "Diskcopy B: C:"),
                left("key =\nkey Esc\n"),
                left("key =\nkey c\n"),
                left("key =\nkey q\n"),
                left("key =\nkey Alt-C\n"),
                left("key =\nkey Alt-F4\n"),
                left("key =\nkey F1\nkey c\n"),
                open("key =\nkey F1\nkey Esc\n", 1, 0, 2, 1),
                left(click(OUTSIDE)),
                left("key =\n" + click(CLOSE_BOX) + click(MENU_CLOSE)),
                open("key =\n" + click(SOURCE) + click(TARGET) + click(COPY_MODE), 0, 1, 0, 1),
                open(click(NOWHERE) + "key x\nkey S\n", 0, 1, 0, 1),
                left(click(COPY_STOP)),
                left("key =\nkey Alt-Space\nkey c\n"),
                ran("key =\n" + click(TARGET) + "key d\n" + click(TARGET) + click(COPY_GO),
                    "Diskcopy A: D:"),
            });
}

TEST_F(DiskRun, FormatKeysClicksAndCommands) {
    session(
        "Format",
        {
            open("key f\n", 0, 0, 0, 1),
            ran("key Enter\n", "format A:/q /f:1.44"),
            ran("key f\nkey u\nkey p\nkey t\nkey Enter\nkey Enter\n", "format B: /f:720"),
            // The drive and the capacity kept, the kind Quick again.
            open("key f\n", 1, 0, 0, 0),
            ran("key o\n", "format B:/q /f:720"),
            ran("key f\nkey d\nkey p\nkey p\nkey t\nkey Down\nkey Down\nkey Enter\nkey o\n",
                "format A:/u /f:2.88"),
            ran("key f\nkey p\nkey p\nkey p\nkey Enter\n", "format A:/q /f:2.88"),
            open("key f\nkey t\nkey Up\nkey Esc\n", 0, 0, 0, 2),
            open("key t\n" + click(OUTSIDE), 0, 0, 0, 2),
            left("key Esc\n"),
            left("key f\nkey q\n"),
            left("key f\nkey Alt-F4\n"),
            left("key f\nkey F1\nkey c\n"),
            left("key f\nkey Alt-Space\nkey Enter\n"),
            left("key f\n" + click(OUTSIDE)),
            left("key f\n" + click(CLOSE_BOX) + click(MENU_CLOSE)),
            open("key f\n" + click(DISK) + click(OPTION) + click(CAPACITY) + click(LIST_ITEM[1]), 1,
                 0, 0, 1),
            open(click(NOWHERE) + "key c\nkey x\n", 1, 0, 0, 1),
            ran(click(FORMAT_GO), "format B: /f:1.44"),
            left("key f\n" + click(FORMAT_STOP)),
            ran("key f\n" + click(CAPACITY) + click(LIST_ITEM[0]) + click(FORMAT_GO),
                "format B:/q /f:720"),
        });
}

// The drive chosen in one dialog is the one the other shows next.
TEST_F(DiskRun, EachDialogMovesTheOthersDrive) {
    session("Format", {open("key =\nkey s\nkey Esc\nkey f\n", 1, 0, 0, 1)});
    session("Diskcopy", {open("key f\nkey u\nkey Esc\nkey =\n", 1, 0, 0, 1)});
}

// The keywords of icons open the dialogs as the keys do.
TEST_F(DiskRun, TheKeywordsOpenTheDialogs) {
    dir_->write(dir_->program() / "OV.APP",
                " \r\n[Applications]\r\nEntries = 3\r\nCopy\r\nImages & codes = 15 1 0 0\r\n"
                "Path = \r\nProgram = DISK_COPY\r\nFormat\r\nImages & codes = 16 1 0 0\r\n"
                "Path = \r\nProgram = DISK_FORMAT\r\n");
    dir_->set_ini_line("Setup", "Setup = 0 18 0 0 1 1");
    session("Diskcopy", {open("key Enter\n", 0, 0, 0, 1), left("key Esc\n")});
    session("Format", {open("key Right\nkey Enter\n", 0, 0, 0, 1), left("key Esc\n")});
}

// The copier and format run with the keyboard hook out: Ctrl-C reaches their window and, as
// any key, ends its wait.
TEST_F(DiskRun, TheCommandsRunWithTheKeyboardHookOut) {
    session("Diskcopy", {left(std::string("key =\nkey Enter\n") + UNTIL_IT_ENDS + "key Ctrl-C\n")});
    session("Format", {left(std::string("key f\nkey Enter\n") + UNTIL_IT_ENDS + "key Ctrl-C\n")});
}

// Once GO is chosen the dialog is closed: the DOS window running its command is no dialog.
TEST_F(DiskRun, TheDialogIsClosedWhileItsCommandRuns) {
    for (const char* key : {"key =\n", "key f\n"}) {
        SCOPED_TRACE(key);
        ASSERT_EQ(
            run(std::string(key) + "key Enter\n" + UNTIL_IT_ENDS + "state run.json\nkey Enter\n"),
            0)
            << errors();
        const std::string json = dir_->state("run.json");
        EXPECT_EQ(json_member(json_member(json, "ui"), "dialog"), "\"\"") << json;
        EXPECT_EQ(json_member(json, "disk"), "");
    }
}

// A real copy of the disk in A: onto the blank one in B:, then a quick format of A:; the
// images are read back with mtools; the panel of B: lists the copied files.
TEST_F(DiskRun, CopyAndQuickFormatOfImageDrivesThroughTheCompanions) {
    using fat12_test::mcopy;
    using fat12_test::mdir;
    using fat12_test::mformat;
    using fat12_test::minfo_value;
    using fat12_test::pattern_bytes;
    using fat12_test::write_file;
    const std::string a = (floppies() / "a.img").string(), b = (floppies() / "b.img").string();
    mformat(a, 1440);
    mformat(b, 1440);
    write_file((floppies() / "one.txt").string(), "one");
    write_file((floppies() / "big.bin").string(), pattern_bytes(30000, 5));
    mcopy(a, (floppies() / "one.txt").string(), "/ONE.TXT");
    mcopy(a, (floppies() / "big.bin").string(), "/BIG.BIN");
    const std::string source = read_file(a);

    ASSERT_EQ(run(std::string("key =\nkey t\nkey Enter\n") + UNTIL_IT_ENDS +
                      "text copy.txt\nkey x\nkey B\nstate b.json\nkey f\nkey Enter\n" +
                      UNTIL_IT_ENDS + "text format.txt\nkey x\nkey A\nstate a.json\n",
                  "--image A:=" + a + " --image B:=" + b),
              0)
        << errors();
    const std::vector<std::string> copy = lines_of(dir_->read(dir_->root() / "copy.txt"));
    ASSERT_GE(copy.size(), 3u);
    EXPECT_EQ(copy[0], " DISK COPY");
    EXPECT_EQ(copy[2], "Diskcopy A: B:");
    EXPECT_TRUE(read_file(b) == source) << "B: is not the copy of A:\n"
                                        << dir_->read(dir_->root() / "copy.txt");

    EXPECT_EQ(json_member(dir_->state("b.json"), "current_path"), "\"B:\\\\\"");
    const std::string panel_b = json_member(dir_->state("b.json"), "cells");
    EXPECT_NE(panel_b.find("one.txt"), std::string::npos) << panel_b;
    EXPECT_NE(panel_b.find("big.bin"), std::string::npos) << panel_b;

    const std::vector<std::string> format = lines_of(dir_->read(dir_->root() / "format.txt"));
    ASSERT_GE(format.size(), 3u);
    EXPECT_EQ(format[0], " FORMAT");
    EXPECT_EQ(format[2], "format A:/q /f:1.44");
    EXPECT_NE(std::find(format.begin(), format.end(), "1,457,664 bytes total disk space"),
              format.end());
    // A fresh 1.44 MB system area: no files listed, the whole disk free, nothing to mend.
    const std::string listing = mdir(a, "/", false);
    EXPECT_EQ(listing.find("ONE"), std::string::npos) << listing;
    EXPECT_NE(listing.find("1 457 664 bytes free"), std::string::npos) << listing;
    EXPECT_EQ(minfo_value(a, "max available root directory slots"), "224");
    EXPECT_TRUE(fat12_test::fsck_clean(a));
    EXPECT_EQ(json_member(dir_->state("a.json"), "current_path"), "\"A:\\\\\"");
    const std::string panel_a = json_member(dir_->state("a.json"), "cells");
    EXPECT_EQ(panel_a.find("one.txt"), std::string::npos) << panel_a;
    // B: keeps the copy.
    EXPECT_EQ(mdir(b, "/", true), "::/ONE.TXT\n::/BIG.BIN\n");
}

// The archiver beside ov packs a file tagged in the panel of the disk in A: onto the disk in
// B:, through its private copies of the disks; B:'s panel lists the archive, which mtools
// reads back.
TEST_F(DiskRun, ATaggedFileOfOneDiskPackedOntoTheOther) {
    if (std::system("command -v zip > /dev/null && command -v unzip > /dev/null") != 0)
        GTEST_SKIP() << "zip and unzip are not installed";
    fs::copy_file(fs::path(OV_BINARY_DIR) / "ovzip", dir_->program() / "ovzip");
    const std::string a = (floppies() / "a.img").string(), b = (floppies() / "b.img").string();
    fat12_test::mformat(a, 1440);
    fat12_test::mformat(b, 720);
    fat12_test::write_file((floppies() / "one.txt").string(), "one");
    fat12_test::mcopy(a, (floppies() / "one.txt").string(), "/ONE.TXT");
    fat12_test::mcopy(a, (floppies() / "one.txt").string(), "/TWO.TXT");
    // The panel of A: shows A:, B:, C:, one.txt, two.txt.
    ASSERT_EQ(run(std::string("key A\nkey Right\nkey Right\nkey Right\nkey x\nkey z\n"
                              "type B:\\OUT.ZIP\nkey Enter\n") +
                      UNTIL_IT_ENDS + "text zip.txt\nkey x\nkey B\nstate b.json\n",
                  "--image A:=" + a + " --image B:=" + b),
              0)
        << errors();
    const std::string text = dir_->read(dir_->root() / "zip.txt");
    EXPECT_NE(text.find("  adding: ONE.TXT"), std::string::npos) << text;
    EXPECT_NE(json_member(dir_->state("b.json"), "cells").find("out.zip"), std::string::npos);
    EXPECT_TRUE(fat12_test::fsck_clean(b));
    const fs::path copy = floppies() / "copy.zip";
    fat12_test::mtools_do("mcopy", b, {"::/OUT.ZIP", copy.string()});
    const tools_test::RunResult listed =
        tools_test::run_program({"/usr/bin/env", "unzip", "-Z1", copy.string()}, {"LC_ALL=C"});
    EXPECT_EQ(listed.out, "ONE.TXT\n");
}

// A disk's own names in code page 437: byte 90h is É in the panel's dump, the selected name and
// the information box's title line, and on the screen the main font's É, its accent above the
// capital rows, in the fourth cell of "cafÉ.txt" (icon view, cell 2, label row 9).
TEST_F(DiskRun, ACodePage437NameOnADiskShowsAndDumpsItsCharacter) {
    const std::string a = (floppies() / "a.img").string();
    fat12_test::mformat(a, 1440);
    fat12_test::write_file((floppies() / "cafe.txt").string(), "hot");
    fat12_test::mcopy(a, (floppies() / "cafe.txt").string(), "/CAFX.TXT");
    std::string image = read_file(a);
    const size_t at = image.find("CAFX    TXT");
    ASSERT_NE(at, std::string::npos);
    image[at + 3] = '\x90';
    fat12_test::write_file(a, image);

    ASSERT_EQ(run("key Left\nkey Enter\nshot panel.png\nstate panel.json\nkey Right\nkey Right\n"
                  "key v\nstate info.json\nkey Esc\n",
                  "--image A:=" + a),
              0)
        << errors();
    EXPECT_NE(json_member(dir_->state("panel.json"), "cells").find("\"caf\\u00c9.txt\""),
              std::string::npos)
        << dir_->state("panel.json");
    const std::string info = dir_->state("info.json");
    EXPECT_EQ(json_member(info, "selected_name"), "\"CAF\\u00c9.TXT\"") << info;
    EXPECT_EQ(json_member(info, "dialog"), "\"Icon info\"") << info;

    Shot shot;
    ASSERT_TRUE(dir_->shot("panel.png", shot));
    const Rgb ink = shot.at(256 + 1, 128 + 3), desktop = shot.at(300, 300);
    ASSERT_NE(ink, desktop);
    // The accent on rows 0 and 1 of the É cell at x 256; the plain letters beside it have none.
    EXPECT_GT(count_in(shot, 256, 128, 263, 129, ink), 0);
    EXPECT_EQ(count_in(shot, 248, 128, 255, 129, ink), 0);
    EXPECT_EQ(count_in(shot, 264, 128, 271, 129, ink), 0);
}

}  // namespace
