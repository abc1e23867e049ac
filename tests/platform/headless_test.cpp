// The headless runner driven through real programs: the probe (which echoes its input) and ov.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/png_read.h"

namespace fs = std::filesystem;

namespace {

// The status is the exit code, or -1 when the shell did not exit normally; err holds what the
// program wrote to stderr.
struct Outcome {
    int status;
    std::string err;
};

// Gives each test its own scratch directory, where scripts are written, programs leave their
// output and stderr is collected. A test writes a script, calls run and then reads back the files
// the script named.
class Headless : public testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("ov_headless_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier run that was cut short may
        // still be here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the absolute path, because run changes to / before it starts the program.
    std::string write_script(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    // Runs a program from another working directory, so relative names must resolve
    // against the script's directory.
    Outcome run(const std::string& program, const std::string& args) {
        // The arguments pass through the shell unquoted, so it splits them at spaces. Only stderr
        // is redirected, and the redirection applies to the program, not to cd.
        std::string cmd = "cd / && " + program + " " + args + " 2> " + (dir_ / "stderr").string();
        int raw = std::system(cmd.c_str());
        // The members of a braced list are evaluated in order, and the program has ended by now,
        // so its stderr is complete when read.
        Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(dir_ / "stderr")};
        return r;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

TEST_F(Headless, KeysClicksWaitShotAndStateReachTheProgram) {
    std::string script = write_script("s.txt",
                                      "# keys the shell acts on\n"
                                      "KEY f1\n"
                                      "key Ctrl-M\n"
                                      "key Alt-Up\n"
                                      "key Shift-x\n"
                                      "key Alt-Space\n"
                                      "key space\n"
                                      "type h\xC3\xA9+\n"
                                      "click 100 50\n"
                                      "click 300 200 right\n"
                                      "down left\n"
                                      "up left\n"
                                      "move 400 300\n"
                                      "wait 250\n"
                                      "shot out/g.png\n"
                                      "state s.json\n"
                                      "text t.txt\n");
    fs::create_directories(dir_ / "out");
    Outcome r = run(PROBE_PATH, "--headless --script " + script + " graphics");
    ASSERT_EQ(r.status, 0) << r.err;
    // Extended keys are reported as 1000 plus their scan code: F1 is 59 and gives 1059, Alt-Up is
    // 152 and gives 1152. The \xC3\xA9 typed as UTF-8 arrives as 130, its code page 437 value. In
    // "shift" 2 is Shift, 4 Ctrl and 8 Alt; the typed '+' carries 2 because it needs Shift. The
    // third press has no position of its own in the script and is reported at 300,200, where the
    // click before it left the pointer.
    EXPECT_EQ(read(dir_ / "s.json"),
              "{\"keys\":[1059,13,1152,88,32,32,104,130,43],"
              "\"shift\":[0,4,8,2,8,0,0,0,2],\"shift2\":[0,1,2,0,2,0,0,0,0],"
              "\"clicks\":[100,50,1,300,200,2,300,200,1],\"releases\":3,\"time\":250}\n");
    EXPECT_EQ(read(dir_ / "t.txt"), "") << "graphics mode has no text screen";

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(read_png(dir_ / "out/g.png", px, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const uint32_t yellow = 0xFFFF55;
    // The probe marks a click with a yellow box starting at the clicked point. For the click at
    // 300,200 pixel (309, 209) is still inside and (310, 210) is outside; for the one at 100,50
    // the row above, 49, is black.
    EXPECT_EQ(px[55 * 640 + 105], yellow);
    EXPECT_EQ(px[209 * 640 + 309], yellow);
    EXPECT_EQ(px[210 * 640 + 310], 0u);
    EXPECT_EQ(px[49 * 640 + 100], 0u);
    // The pointer is in the picture at its last position, tip at the hot spot.
    EXPECT_EQ(px[302 * 640 + 401], 0xFFFFFFu);
    EXPECT_EQ(px[300 * 640 + 399], 0u);
    // Nothing else in this picture is white, so the count bounds the size of the pointer: it must
    // be there, and drawn as a small shape.
    int white = 0;
    for (uint32_t p : px)
        white += p == 0xFFFFFF;
    EXPECT_GT(white, 10);
    EXPECT_LT(white, 100);
}

TEST_F(Headless, TextScreenDumpAndTextModeShot) {
    std::string script = write_script("s.txt",
                                      "type H\xC3\xA9llo, w\xC3\xB6rld!\n"
                                      "key Enter\n"
                                      "type \xE2\x94\x80\xC2\xA3 ok\n"
                                      "text dump.txt\n"
                                      "shot text.png\n");
    Outcome r = run(PROBE_PATH, "--script " + script + " text");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = "H\xC3\xA9llo, w\xC3\xB6rld!\n\xE2\x94\x80\xC2\xA3 ok\n";
    // The dump has a line for each of the 25 screen rows with trailing blanks removed; two rows
    // hold text, so 23 empty lines follow.
    for (int i = 2; i < 25; ++i)
        expected += "\n";
    EXPECT_EQ(read(dir_ / "dump.txt"), expected);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(read_png(dir_ / "text.png", px, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    // The echoed cells are white on blue.
    int blue = 0, white = 0;
    // The first line has 13 characters, each in a cell of 8 x 16 pixels. All 16 * 8 * 13 = 1664
    // pixels must be white or blue, which also shows that the two accented letters took one cell
    // each.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8 * 13; ++x) {
            blue += px[y * 640 + x] == 0x0000AA;
            white += px[y * 640 + x] == 0xFFFFFF;
        }
    EXPECT_GT(white, 100);
    EXPECT_EQ(blue + white, 16 * 8 * 13);
}

TEST_F(Headless, KeysAreHandedOverOneAtATimeSoNoneIsFlushedOrDropped) {
    // Twenty keys are more than the BIOS buffer holds; the probe empties the buffer each time
    // before it looks for input.
    std::string script = write_script("s.txt", "type abcdefghijklmnopqrst\nstate s.json\n");
    // In this mode a key delivered before the probe asks for input would be thrown away. The full
    // run from 97 ('a') to 116 ('t') therefore shows that each key was held back until it was
    // wanted.
    Outcome r = run(PROBE_PATH, "--headless --script " + script + " flush");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string json = read(dir_ / "s.json");
    EXPECT_NE(json.find("\"keys\":[97,98,99,100,101,102,103,104,105,106,107,108,109,110,111,"
                        "112,113,114,115,116]"),
              std::string::npos)
        << json;
}

// Each dump must reflect the script lines before it and none after it. So a.json has no key,
// b.json has the key but no click, c.json has the click at time 0, and d.json has the full wait of
// 1000.
TEST_F(Headless, OutputsWaitUntilEarlierInputIsTaken) {
    std::string script = write_script("s.txt",
                                      "state a.json\n"
                                      "key a\n"
                                      "state b.json\n"
                                      "click 5 5\n"
                                      "state c.json\n"
                                      "wait 1000\n"
                                      "state d.json\n");
    Outcome r = run(PROBE_PATH, "--script " + script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(read(dir_ / "a.json").find("\"keys\":[],"), std::string::npos);
    EXPECT_NE(
        read(dir_ / "b.json").find("\"keys\":[97],\"shift\":[0],\"shift2\":[0],\"clicks\":[]"),
        std::string::npos);
    EXPECT_NE(read(dir_ / "c.json").find("\"clicks\":[5,5,1],\"releases\":1,\"time\":0}"),
              std::string::npos);
    EXPECT_NE(read(dir_ / "d.json").find("\"time\":1000}"), std::string::npos);
}

struct Combination {
    const char* key;
    const char* code;  // what the probe receives for it
};

// A modifier still held after the combination would turn the following letters into Ctrl or Alt
// keys. Each case therefore sends the combination, text, the combination again and more text.
// Extended codes are again 1000 plus the scan code: Alt-z is 44 and gives 1044.
TEST_F(Headless, TextAfterACtrlOrAltKeyIsKept) {
    // Alt-X leaves the probe, so Alt-Z stands for the Alt- letters.
    const Combination cases[] = {
        {"Ctrl-x", "24"}, {"Alt-z", "1044"}, {"Ctrl-Alt-q", "1016"}, {"Alt-F4", "1107"}};
    for (const Combination& c : cases) {
        SCOPED_TRACE(c.key);
        std::string key = std::string("key ") + c.key + "\n";
        // The literal is split after \xA9 because a hex escape takes every hex digit that follows,
        // and 'b' is one.
        std::string script = write_script("s.txt", key + "type ab\n" + key +
                                                       "type \xC3\xA9"
                                                       "b\nstate s.json\n");
        Outcome r = run(PROBE_PATH, "--script " + script);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string json = read(dir_ / "s.json");
        std::string keys = std::string("\"keys\":[") + c.code + ",97,98," + c.code + ",130,98]";
        EXPECT_NE(json.find(keys), std::string::npos) << json;
    }
}

struct ReleaseCase {
    const char* script;
    const char* state;  // what the probe received, from "clicks" on
};

TEST_F(Headless, WaitForReleaseTakesOnlyWhatCompletesTheRelease) {
    // The probe waits for the left and then the right button after every press; the next
    // press or key must wait until it looks for input again, or the press is read past.
    const ReleaseCase cases[] = {
        {"click 100 50\nclick 200 60\nclick 300 70 right\nclick 10 20\n",
         "\"clicks\":[100,50,1,200,60,1,300,70,2,10,20,1],\"releases\":4,\"time\":0}"},
        {"click 100 50\nkey a\nclick 200 60\n",
         "\"clicks\":[100,50,1,200,60,1],\"releases\":2,\"time\":0}"},
        {"down left\nwait 30\nmove 40 50\nup left\nclick 1 2\n",
         "\"clicks\":[320,240,1,1,2,1],\"releases\":2,\"time\":30}"},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.script);
        std::string script = write_script("s.txt", std::string(c.script) + "state s.json\n");
        Outcome r = run(PROBE_PATH, "--script " + script + " release");
        ASSERT_EQ(r.status, 0) << r.err;
        std::string json = read(dir_ / "s.json");
        EXPECT_NE(json.find(c.state), std::string::npos) << json;
    }
}

TEST_F(Headless, ButtonHeldForeverStopsTheRun) {
    std::string script = write_script("s.txt", "down left\nkey a\nup left\n");
    Outcome r = run(PROBE_PATH, "--script " + script + " release");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("s.txt:2: the program waits for a mouse button to be released"),
              std::string::npos)
        << r.err;
}

TEST_F(Headless, BeepTakesItsTimeInVirtualTime) {
    std::string script = write_script("s.txt", "key !\nkey !\nwait 5\nstate s.json\n");
    Outcome r = run(PROBE_PATH, "--script " + script);
    ASSERT_EQ(r.status, 0) << r.err;
    // The probe beeps for each '!'. Two beeps of 40 ms and the wait of 5 make 85, so beeps advance
    // the same clock as wait does.
    EXPECT_NE(read(dir_ / "s.json").find("\"time\":85}"), std::string::npos)
        << read(dir_ / "s.json");
}

// The probe exits with the number it is given. Platform options stand before, between and after
// its own arguments here, and must be taken out without disturbing those.
TEST_F(Headless, ProgramArgumentsSurviveAndItsStatusIsTheProcessStatus) {
    std::string script = write_script("s.txt", "key a\n");
    EXPECT_EQ(run(PROBE_PATH, "graphics --script " + script + " 7 --headless").status, 7);
    EXPECT_EQ(run(PROBE_PATH, "--headless graphics 9").status, 9);
}

TEST_F(Headless, AltXLeavesBeforeTheScriptEnds) {
    std::string script = write_script("s.txt", "key Alt-X\nkey a\n");
    Outcome r = run(PROBE_PATH, "--script " + script);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("s.txt:2:"), std::string::npos) << r.err;
}

// With "nodump" the probe offers no state of its own; the state command must still write valid
// JSON, and the commands after it must still work.
TEST_F(Headless, StateWithoutADumperIsAnEmptyObject) {
    std::string script = write_script("s.txt", "state s.json\nshot s.png\nkey Alt-X\n");
    Outcome r = run(PROBE_PATH, "--headless --script " + script + " nodump");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(dir_ / "s.json"), "{}\n");
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(read_png(dir_ / "s.png", px, w, h));
    EXPECT_EQ(h, 480);
}

// The end of the script has to act as a request to leave: the second script has no Alt-X, yet ov
// must end with status 0.
TEST_F(Headless, OvLeavesOnAltXAndWhenTheScriptEnds) {
    std::string with_key = write_script("a.txt", "wait 100\nkey Alt-X\n");
    EXPECT_EQ(run(OV_PATH, "--headless --script " + with_key).status, 0);
    std::string no_key = write_script("b.txt", "key Tab\nkey Tab\n");
    Outcome r = run(OV_PATH, "--headless --script " + no_key);
    EXPECT_EQ(r.status, 0) << r.err;
}

// Unlike ov above, the probe in this mode keeps asking for input after the script is used up. The
// runner has to end it with an error, or the test would not return.
TEST_F(Headless, ProgramThatIgnoresTheEndOfTheScriptIsStopped) {
    std::string script = write_script("s.txt", "key a\n");
    Outcome r = run(PROBE_PATH, "--script " + script + " stubborn");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("still waiting for input"), std::string::npos) << r.err;
}

struct BadLine {
    const char* line;
    const char* message;
};

TEST_F(Headless, BadLineStopsTheRunWithItsNumber) {
    // The cases cover missing arguments, values out of range, unknown names and bad text. Columns
    // run from 0 to 639, so 640 is the first one refused. The bytes C1 81 are an overlong form of
    // 'A', which UTF-8 forbids.
    const BadLine cases[] = {
        {"key Foo", "unknown key"},
        {"key", "key needs"},
        {"key Ctrl-\xC3\xA9", "Ctrl or Alt"},
        {"type", "type needs text"},
        {"type ab\xFF", "text is not UTF-8"},
        {"type \xC1\x81", "text is not UTF-8"},
        {"move 640 10", "position"},
        {"move 10", "move needs"},
        {"click 1 2 middle", "click takes"},
        {"click", "click needs"},
        {"down middle", "down needs left or right"},
        {"up", "up needs"},
        {"wait -5", "milliseconds"},
        {"wait soon", "milliseconds"},
        {"shot", "needs a file name"},
        {"frobnicate 3", "unknown command 'frobnicate'"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line comes third, after a key and a comment, so the reported number 3 shows that
        // comment lines are counted too.
        std::string script =
            write_script("bad.txt", std::string("key a\n# fine\n") + c.line + "\nkey b\n");
        Outcome r = run(PROBE_PATH, "--script " + script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(script + ":3: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(Headless, MissingScriptAndBadOptionsGiveStatusTwo) {
    Outcome missing = run(OV_PATH, "--script " + (dir_ / "none.txt").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos);
    // Each entry breaks one rule: a drive that is no letter, a drive without '=', a scale of zero
    // or not a number, a missing file name, an unknown option and an unknown renderer.
    const char* bad[] = {"--drive 1:=/tmp", "--drive C:/tmp", "--scale 0",        "--scale x",
                         "--script",        "--nonsense",     "--renderer=opengl"};
    for (const char* args : bad) {
        Outcome r = run(OV_PATH, std::string("--headless ") + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

// A script is a regular file of at most a few megabytes; anything else stops the run at once
// with the reason, before the program starts (a directory made ov abort, /dev/zero was read
// without end, a pipe with no writer waited for good).
TEST_F(Headless, AScriptThatIsNoFileOrTooLargeIsRefused) {
    fs::create_directory(dir_ / "folder");
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Filled with '#', the file would be one long comment if it were read, so its size is the only
    // reason to refuse it.
    const std::string large = write_script("large.txt", std::string(5 * 1024 * 1024, '#'));
    const std::pair<std::string, std::string> cases[] = {
        {(dir_ / "folder").string(), "Is a directory"},
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {large, "larger than 4 MB"},
    };
    for (const auto& [script, reason] : cases) {
        // Opening a pipe that has no writer blocks, and /dev/zero has no end. If the program hangs
        // on either, timeout ends it with a status other than 2, and the test fails instead of
        // waiting.
        Outcome r = run("timeout 20 " + std::string(OV_PATH), "--headless --script " + script);
        EXPECT_EQ(r.status, 2) << script;
        EXPECT_EQ(r.err, script + ": cannot read the script: " + reason + "\n");
    }
    // Just under the limit is a script like any other.
    const std::string fits = write_script("fits.txt", std::string(4 * 1024 * 1024 - 1, '#'));
    // At 4194303 bytes the script is accepted; being a single comment it sends no input, and ov
    // leaves when it ends.
    EXPECT_EQ(run(OV_PATH, "--headless --script " + fits).status, 0);
}

TEST_F(Headless, DriveMapBesideTheProgramThatCannotBeUsedStopsTheStart) {
    // The map is read from the directory of the executable, so the probe runs from a copy.
    fs::create_directories(dir_ / "bin");
    fs::copy_file(PROBE_PATH, dir_ / "bin/probe");
    const std::string map = (dir_ / "bin/drives.map").string();
    // A directory in the place of the map exists but cannot be read, which must not be treated
    // like having no map.
    fs::create_directory(map);
    Outcome r = run((dir_ / "bin/probe").string(), "--headless");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, map + ": cannot read: Is a directory\n");

    // The empty directory has to go before a file can take its name.
    fs::remove(map);
    std::ofstream(map) << "# fine\nD: " << dir_.string() << "\nnonsense\n";
    r = run((dir_ / "bin/probe").string(), "--headless");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, map + ":3: not a drive mapping (X: DIR)\n");

    // A NUL byte in a line would end the directory's name early: refused at its line.
    std::ofstream(map, std::ios::binary)
        << "D: " << dir_.string() << std::string("\0junk", 5) << "\n";
    // The NUL reached the file because its string was built with an explicit length of 5; built
    // from the literal alone, it would have ended before its first character.
    r = run((dir_ / "bin/probe").string(), "--headless");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, map + ":1: not a drive mapping (X: DIR)\n");

    // Opening the map for writing empties it, so this valid line replaces the refused one, and the
    // same copy of the probe now starts.
    std::ofstream(map) << "D: " << dir_.string() << "\n";
    r = run((dir_ / "bin/probe").string(), "--headless");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Headless, TheDriveMapIsReadBesideThePathTheProgramWasStartedBy) {
    // Through a link in another directory, as the program's own files are found (a drive map
    // beside the real executable is not the one beside the program the user started).
    fs::create_directories(dir_ / "bin");
    // The map lies beside the link and is broken on purpose: the error naming this path proves
    // which directory was searched.
    fs::create_symlink(PROBE_PATH, dir_ / "bin/probe");
    const std::string map = (dir_ / "bin/drives.map").string();
    std::ofstream(map) << "nonsense\n";
    Outcome r = run((dir_ / "bin/probe").string(), "--headless");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, map + ":1: not a drive mapping (X: DIR)\n");
}

TEST_F(Headless, HelpListsThePlatformOptions) {
    std::string out = (dir_ / "help.txt").string();
    // The help text goes to stdout, which run does not capture, so the command is built here.
    int raw = std::system((std::string(OV_PATH) + " --help > " + out).c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::string text = read(out);
    for (const char* o :
         {"--headless", "--script", "--drive", "--scale", "--fullscreen", "--renderer", "--help"})
        EXPECT_NE(text.find(o), std::string::npos) << o;
}

}  // namespace
