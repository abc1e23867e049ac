// The DOS session end to end: the probe program started as C:\OV\ov (beside the launcher
// where a test wants it), run headless on a temporary drive C:.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

// Each test lays out files in its own temporary directory, has the fixture's run() start the
// program with a script of keys, and then judges what is left behind: state dumps, screen texts,
// files written by the started programs, the exit status and the elapsed time. Everything a test
// needs on the drive, the launcher included, must therefore be in place before run() is called.
// State dumps are compared as raw JSON text, mostly cut out with member(), so expected values keep
// their quotes and doubled backslashes.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a missing output shows up as a
    // failed comparison rather than an error of its own.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& content, bool executable = false) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the content is
    // complete and no writer holds the file when a script is started later.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    if (executable) fs::permissions(path, fs::perms(0755));
}

// The text of a JSON member as dumped: "name":value up to the next , or } at depth 0.
std::string member(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    // The first match at any depth counts, which is how shell_starts is found inside the nested
    // session object. The quotes and colon in the key keep a longer member name from matching.
    size_t at = json.find(key);
    // A missing member gives an empty string, while a member holding an empty JSON string gives
    // its two quotes, so tests can tell them apart.
    if (at == std::string::npos) return std::string();
    // In "last_status":3} the value starts at the 3 and stops at the brace, giving 3; in
    // "dos_window":[0] the brackets raise and lower the depth, so they stay in the result.
    size_t i = at + key.size(), start = i;
    int depth = 0;
    bool in_string = false;
    for (; i < json.size(); ++i) {
        char c = json[i];
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string, and the second half of a doubled backslash does not escape the quote behind
            // it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // The test uses the depth before the decrement: a closer met at depth 0 belongs to the
            // enclosing object and ends the value, any other closes a bracket opened within it.
            if (depth-- == 0) break;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return json.substr(start, i - start);
}

// Gone, or a zombie whose parent was killed, waiting to be reaped by whoever adopts it.
bool process_gone(const std::string& pid_text) {
    int pid = std::atoi(pid_text.c_str());
    // An empty or missing PID file gives 0 here. It must not reach kill, where 0 and negative
    // numbers address groups of processes, and it counts as not gone so that the test fails.
    if (pid <= 0) return false;
    // Signal 0 delivers nothing and only asks whether the process exists.
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The program name in parentheses may itself contain a parenthesis, so the last one is sought.
    // In "12 (sleep) Z 1" it is at index 9 and the state letter at 11.
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// Scripts, dumps and error output go to root_, outside the folder that serves as C:, so they do
// not mix with the files the tested programs see.
class Session : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(drive() / "OV");
        fs::copy_file(PROBE_PATH, drive() / "OV" / "ov");
    }

    fs::path drive() const { return root_ / "drive"; }
    void with_launcher() const {
        fs::copy_file(fs::path(OV_BINARY_DIR) / "OV.BAT", drive() / "OV" / "OV.BAT");
    }
    // Names given to state and text in a script are looked up beside script.txt in root_, although
    // the program's current directory is the drive folder.
    std::string state(const std::string& name) const { return read_file(root_ / name); }

    // Runs C:\OV\ov from C:\ with the script; the exit status and the real time it took.
    int run(const std::string& script, const std::string& arguments = "",
            const std::string& environment = "", const std::string& program = "./OV/ov") {
        write_file(root_ / "script.txt", script);
        // The environment text stands directly before the program, so its assignments hold for
        // that one command. Paths are wrapped in single quotes and must not contain one; the
        // program path is relative to the drive folder.
        std::string line = "cd '" + drive().string() + "' && " + environment + " " + program + " " +
                           arguments + " --script '" + (root_ / "script.txt").string() +
                           "' --drive C:='" + drive().string() + "' 2> '" +
                           (root_ / "stderr.txt").string() + "'";
        auto start = std::chrono::steady_clock::now();
        int raw = std::system(line.c_str());
        elapsed_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
        // std::system returns a wait status, not an exit code. A shell ended by a signal gives -1,
        // which no test expects.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string errors() const { return read_file(root_ / "stderr.txt"); }

    test_support::TempDrive temp_;
    // Initialised from temp_, so it must stay declared after it.
    const fs::path root_ = temp_.root();
    long long elapsed_ms_ = 0;
};

TEST_F(Session, BootRunsTheLauncherWhichPassesReload) {
    with_launcher();
    ASSERT_EQ(run("state s.json\nkey Alt-X\n"), 0) << errors();
    std::string json = state("s.json");
    EXPECT_EQ(member(json, "args"), "[\"/RELOAD\"]") << json;
    EXPECT_EQ(member(json, "shell_starts"), "1") << json;
}

TEST_F(Session, ShellArgumentsBypassTheLauncher) {
    with_launcher();
    ASSERT_EQ(run("state s.json\nkey Alt-X\n", "/reload 'C:\\CFG\\MY.INI'"), 0) << errors();
    // The lower-case word arrives as typed and no /RELOAD is added, which shows the launcher had
    // no part. Each backslash of the path is doubled once for JSON and once more for C++.
    EXPECT_EQ(member(state("s.json"), "args"), "[\"/reload\",\"C:\\\\CFG\\\\MY.INI\"]");
}

TEST_F(Session, AReloadBatchRunsTheProgramAndStartsTheShellAgainThroughTheLauncher) {
    with_launcher();
    // The script appends, so RAN.TXT counts the runs: a second run would leave two lines.
    write_file(drive() / "RUN", "#!/bin/sh\necho ran >> RAN.TXT\n", true);
    ASSERT_EQ(run("state a.json\nkey Alt-R\nstate b.json\nkey Alt-X\n"), 0) << errors();
    std::string b = state("b.json");
    EXPECT_EQ(member(b, "args"), "[\"/RELOAD\",\"C:\\\\OV\\\\OV.INI\",\"C:\\\\OV\\\\OV.DAT\"]")
        << b;
    // One start at boot and one after the batch.
    EXPECT_EQ(member(b, "shell_starts"), "2");
    EXPECT_EQ(member(b, "last_program"), "\"C:\\\\RUN\"");
    EXPECT_EQ(member(b, "last_status"), "0");
    EXPECT_EQ(read_file(drive() / "RAN.TXT"), "ran\n");
    EXPECT_FALSE(fs::exists(drive() / "OV" / "OV_TMP.BAT"));
}

TEST_F(Session, AProgramInTheShellsPlaceRunsThenThePromptUntilExit) {
    // The exit status 3 is meant to turn up as last_status in the dump, while the run itself still
    // ends with 0.
    write_file(drive() / "WORK" / "HELLO.EXE",
               "#!/bin/sh\necho \"hello $1 $2 in $(basename \"$(pwd)\")\"\nexit 3\n", true);
    write_file(drive() / "WORK" / "LongFileName.txt", "x");
    ASSERT_EQ(run("text a.txt\nstate a.json\n"
                  "type cd work\nkey Enter\ntype exit\nkey Enter\n",
                  "inplace 'C:\\WORK\\HELLO.EXE' 'C:\\WORK\\LONGFI~1.TXT' two", ""),
              0)
        << errors();
    std::string text = read_file(root_ / "a.txt");
    // Cuts the screen at the first prompt. Without a prompt the whole text is kept, and the check
    // further down reports its absence.
    std::string output = text.substr(0, text.find("\nC:\\>\n"));
    output.erase(std::remove(output.begin(), output.end(), '\n'), output.end());  // wrapped at 80
    // The short name reaches the host program as the full host path with its long name, while the
    // plain word "two" is passed unchanged. The program was started in C:\, whose host folder is
    // called drive.
    EXPECT_EQ(output, "hello " + (drive() / "WORK" / "LongFileName.txt").string() + " two in drive")
        << text;
    EXPECT_NE(text.find("\nC:\\>\n"), std::string::npos) << "the prompt follows: " << text;
    std::string json = state("a.json");
    // The dump is compared whole, so an additional member for a shell would fail the test.
    EXPECT_EQ(json,
              "{\"session\":{\"shell_starts\":1,\"last_program\":\"C:\\\\WORK\\\\HELLO.EXE\","
              "\"last_status\":3}}\n")
        << "alone while no shell runs";
}

TEST_F(Session, TheLastDirectoryGoesToTheCwdFile) {
    fs::create_directories(drive() / "WORK" / "Deep Dir");
    // A batch that does nothing takes the shell's place, so the run comes straight to the prompt.
    write_file(drive() / "NOTHING.BAT", "@echo off\r\n");
    ASSERT_EQ(run("type cd work\\deepdi~1\nkey Enter\ntype exit\nkey Enter\n",
                  "--cwd-file '" + (root_ / "cwd").string() + "' inplace 'C:\\NOTHING.BAT'"),
              0)
        << errors();
    // The path is recorded in host form with the directory's real name, not the short name that
    // was typed. Canonical form removes any links in the temporary path.
    EXPECT_EQ(read_file(root_ / "cwd"), fs::canonical(drive() / "WORK" / "Deep Dir").string());
}

TEST_F(Session, ClosingTheWindowHangsUpTheProgram) {
    write_file(drive() / "NOTHING.BAT", "@echo off\r\n");
    // exec keeps the process number, so PID.TXT names the sleep itself and not a shell that has
    // already gone.
    write_file(drive() / "SLEEPER.EXE", "#!/bin/sh\necho $$ > PID.TXT\nexec sleep 100\n", true);
    // The script ends while sleep runs: the run ends as closing the window does.
    ASSERT_EQ(run("type sleeper\nkey Enter\nwait 300\n", "inplace 'C:\\NOTHING.BAT'"), 0)
        << errors();
    // The sleep lasts 100 seconds, so a run this short cannot have waited for it to finish.
    EXPECT_LT(elapsed_ms_, 3000);
    EXPECT_TRUE(process_gone(read_file(drive() / "PID.TXT")));
}

TEST_F(Session, KeysReachAHostProgramWhenItWaitsForThemAndItsReplyIsShownAfter) {
    // The program asks, reads, then works for a while without a word before it replies and
    // asks again: what the screen shows after the answer is the reply, however long the work.
    struct Case {
        const char* name;
        const char* read;  // sets answer
        // The script lines that answer the program; the last case sends no Enter, since one byte
        // is enough for it.
        const char* keys;
        // The text expected on the screen. An Enter that is not echoed leaves the reply on the
        // line of the question, as in the last two cases.
        const char* shown;
    };
    const Case cases[] = {
        {"a line, echoed", "read answer", "type bob\nkey Enter\n", "Ask? bob\nReply bob\nAgain?"},
        {"a line, not echoed", "stty -echo; read answer; stty echo", "type bob\nkey Enter\n",
         "Ask? Reply bob\nAgain?"},
        {"one key, no line editing", "stty -icanon min 1; answer=$(dd bs=1 count=1 2>/dev/null)",
         "key k\n", "Ask? kReply k\nAgain?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The awk loop is the silent work between answer and reply. The final read keeps the
        // program waiting, so the screen is captured while it is still running.
        write_file(drive() / "ASK.EXE",
                   std::string("#!/bin/sh\nprintf 'Ask? '\n") + c.read +
                       "\nawk 'BEGIN { for (i = 0; i < 3000000; i++) s += i }'\n"
                       "echo \"Reply $answer\"\nprintf 'Again? '\nread again\n",
                   true);
        ASSERT_EQ(run(std::string(c.keys) + "text t.txt\n", "inplace 'C:\\ASK.EXE'"), 0)
            << errors();
        EXPECT_NE(read_file(root_ / "t.txt").find(c.shown), std::string::npos)
            << read_file(root_ / "t.txt");
    }
}

TEST_F(Session, AProgramThatIgnoresTheHangUpIsKilledTwoSecondsLater) {
    // An ignored signal stays ignored in child processes, so the background sleep survives the
    // hang-up as its parent does. Both numbers are recorded because ending the script alone would
    // leave the sleep behind.
    write_file(
        drive() / "STUBBORN.EXE",
        "#!/bin/sh\ntrap '' HUP\nsleep 100 &\necho $! > CHILD.TXT\necho $$ > PID.TXT\nwait\n",
        true);
    ASSERT_EQ(run("wait 300\n", "inplace 'C:\\STUBBORN.EXE'"), 0) << errors();
    // The lower bound shows that the program was given its two seconds; the upper one that nothing
    // waited for the sleep of 100 seconds.
    EXPECT_GE(elapsed_ms_, 2000);
    EXPECT_LT(elapsed_ms_, 3000);
    EXPECT_TRUE(process_gone(read_file(drive() / "PID.TXT")));
    EXPECT_TRUE(process_gone(read_file(drive() / "CHILD.TXT")));
}

TEST_F(Session, WarmBootStartsTheSessionAgainAndTouchesNoFile) {
    with_launcher();
    write_file(drive() / "RUN", "#!/bin/sh\necho ran >> RAN.TXT\n", true);
    write_file(drive() / "KEEP.TXT", "kept");
    ASSERT_EQ(run("key Alt-R\nstate a.json\nkey Alt-B\nstate b.json\nkey Alt-X\n"), 0) << errors();
    EXPECT_EQ(member(state("a.json"), "shell_starts"), "2");
    std::string b = state("b.json");
    // The count was 2 after the reload batch and is 1 again, so the session's record began anew
    // instead of continuing.
    EXPECT_EQ(member(b, "shell_starts"), "1") << b;
    EXPECT_EQ(member(b, "args"), "[\"/RELOAD\"]");
    EXPECT_EQ(member(b, "last_program"), "\"\"");
    EXPECT_EQ(read_file(drive() / "RAN.TXT"), "ran\n") << "the reload batch did not run again";
    EXPECT_EQ(read_file(drive() / "KEEP.TXT"), "kept");
}

TEST_F(Session, TheShellIsNotStartedTwiceFromItsDosWindow) {
    with_launcher();
    ASSERT_EQ(run("key Alt-D\ntype ov\nkey Enter\ntext t.txt\ntype exit\nkey Enter\nstate s.json\n"
                  "key Alt-X\n"),
              0)
        << errors();
    std::string text = read_file(root_ / "t.txt");
    // Keeps the screen up to the first two blank rows in succession; the single blank rows inside
    // the expected text do not cut it.
    EXPECT_EQ(text.substr(0, text.find("\n\n\n")),
              "\nC:\\>ov\nOV is already running. Type EXIT to return.\n\nC:\\>")
        << text;
    std::string json = state("s.json");
    // Leaving the window brought back the same shell: the window's result is listed and the shell
    // was still started only once.
    EXPECT_EQ(member(json, "dos_window"), "[0]") << json;
    EXPECT_EQ(member(json, "shell_starts"), "1");
}

// A shell script that records its argument 0 and its arguments, each followed by a NUL byte,
// in the host file OUT.
std::string argv_recorder(const fs::path& out) {
    // A NUL cannot occur inside an argument, so the boundaries survive even for words with spaces.
    // Argument 0 is recorded to show which of several equally named files was started.
    return "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\000' \"$a\"; done > '" +
           out.string() + "'\n";
}

// Builds the same form that argv_recorder writes, with a NUL after the last word too, so both can
// be compared as whole strings.
std::string nul_joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words)
        out += w + '\0';
    return out;
}

// Our companions lie beside the real ov (here reached through a link in another directory)
// or in ../lib/orvane from it, and are found there before a program of the same name in the
// current directory, on the DOS PATH or on the host's PATH. Each that reads DOS words gets the
// session's drive map, the drives' current directories and the current drive, then its own
// words as typed; the calendar beside them gets its own words alone.
TEST_F(Session, CompanionsBesideTheRealOvComeFirstAndGetTheDriveMap) {
    const fs::path other = root_ / "other";
    fs::create_directories(other / "SUB");
    fs::create_directories(drive() / "LINK");
    // The program is started through this link, and LINK holds no companions, so they can be found
    // only by following it to the real file.
    fs::create_symlink(drive() / "OV" / "ov", drive() / "LINK" / "ov");
    write_file(drive() / "OV" / "ovzip", argv_recorder(root_ / "ovzip.args"), true);
    // The name on disk is in mixed case and is typed in capitals, so the search has to disregard
    // case; argument 0 then carries the spelling on disk.
    write_file(drive() / "lib" / "orvane" / "Diskcopy", argv_recorder(root_ / "diskcopy.args"),
               true);
    write_file(drive() / "lib" / "orvane" / "moiscope", argv_recorder(root_ / "moiscope.args"),
               true);
    // Same names where a user's own programs would be found.
    const std::string decoy = argv_recorder(root_ / "decoy.args");
    // A decoy even in the companions' second directory, so the test also shows that a file beside
    // the real program wins over one in lib/orvane.
    write_file(drive() / "lib" / "orvane" / "ovzip", decoy, true);
    write_file(drive() / "USERBIN" / "ovzip", decoy, true);
    write_file(drive() / "USERBIN" / "diskcopy", decoy, true);
    write_file(drive() / "OVZIP.BAT", "@echo off\r\necho decoy > DECOY.TXT\r\n");
    write_file(drive() / "LongFileName.txt", "x");
    write_file(drive() / "NOTHING.BAT", "@echo off\r\n");
    // Changing to d:\sub sets D:'s own directory but leaves C: the current drive, which is why the
    // map expects D:\SUB together with --current=C:.
    ASSERT_EQ(run("type cd d:\\sub\nkey Enter\n"
                  "type ovzip -a C:\\OUT.ZIP @C:\\OV\\LIST$.TMP LONGFI~1.TXT \"a b\"\nkey Enter\n"
                  "type DISKCOPY A: B:\nkey Enter\n"
                  "type format a:\nkey Enter\n"
                  "type moiscope mars 97\nkey Enter\n"
                  "text t.txt\ntype exit\nkey Enter\n",
                  "--drive D:='" + other.string() + "' inplace 'C:\\NOTHING.BAT'",
                  "PATH='" + (drive() / "USERBIN").string() + "':\"$PATH\"", "./LINK/ov"),
              0)
        << errors();
    const std::vector<std::string> map{"--clear-drives",
                                       "--drive=C:=" + drive().string(),
                                       "--drive=D:=" + other.string(),
                                       "--cd=C:\\",
                                       "--cd=D:\\SUB",
                                       "--current=C:"};
    std::vector<std::string> zip{(drive() / "OV" / "ovzip").string()};
    zip.insert(zip.end(), map.begin(), map.end());
    // Own words are neither expanded nor turned into host paths, so the short name stays short.
    // The quotes around "a b" are gone, but it is still one word.
    zip.insert(zip.end(), {"-a", "C:\\OUT.ZIP", "@C:\\OV\\LIST$.TMP", "LONGFI~1.TXT", "a b"});
    EXPECT_EQ(read_file(root_ / "ovzip.args"), nul_joined(zip));
    std::vector<std::string> disk{(drive() / "lib" / "orvane" / "Diskcopy").string()};
    disk.insert(disk.end(), map.begin(), map.end());
    disk.insert(disk.end(), {"A:", "B:"});
    EXPECT_EQ(read_file(root_ / "diskcopy.args"), nul_joined(disk));
    EXPECT_EQ(read_file(root_ / "moiscope.args"),
              nul_joined({(drive() / "lib" / "orvane" / "moiscope").string(), "mars", "97"}));
    // The host decoys share one output file, so its absence rules out all of them at once;
    // DECOY.TXT does the same for the batch file.
    EXPECT_FALSE(fs::exists(root_ / "decoy.args"));
    EXPECT_FALSE(fs::exists(drive() / "DECOY.TXT"));
    std::string text = read_file(root_ / "t.txt");
    EXPECT_NE(text.find("C:\\>format a:\nBad command or file name\n"), std::string::npos) << text;
}

// The shell's own program start (an icon, the archiver in the shell's place) finds them too.
TEST_F(Session, AProgramInTheShellsPlaceIsFoundAmongTheCompanions) {
    write_file(drive() / "OV" / "ovunzip", argv_recorder(root_ / "ovunzip.args"), true);
    // A decoy in C:\, the current directory of the run.
    write_file(drive() / "ovunzip", argv_recorder(root_ / "decoy.args"), true);
    ASSERT_EQ(run("type exit\nkey Enter\n", "inplace ovunzip -d 'C:\\IN.ZIP' 'C:\\OUT'"), 0)
        << errors();
    // No second drive is given here, so the map holds C: alone.
    EXPECT_EQ(read_file(root_ / "ovunzip.args"),
              nul_joined({(drive() / "OV" / "ovunzip").string(), "--clear-drives",
                          "--drive=C:=" + drive().string(), "--cd=C:\\", "--current=C:", "-d",
                          "C:\\IN.ZIP", "C:\\OUT"}));
    EXPECT_FALSE(fs::exists(root_ / "decoy.args"));
}

// The shell's single copy line, typed in the DOS window: XCOPY is the interpreter's own and
// asks before it replaces the long-named file on the other drive.
TEST_F(Session, XcopyInTheDosWindowAsksBeforeItReplaces) {
    with_launcher();
    const fs::path other = root_ / "other";
    write_file(drive() / "Long File Name.txt", "new");
    write_file(other / "Long File Name.txt", "old");
    ASSERT_EQ(run("key Alt-D\ntype xcopy C:\\LONGFI~1.TXT D:\\ /V\nkey Enter\nkey y\n"
                  "text t.txt\ntype exit\nkey Enter\nkey Alt-X\n",
                  "--drive D:='" + other.string() + "'"),
              0)
        << errors();
    std::string text = read_file(root_ / "t.txt");
    EXPECT_NE(text.find("C:\\>xcopy C:\\LONGFI~1.TXT D:\\ /V\nReading source file(s)...\n"
                        "C:\\LONGFI~1.TXT\nOverwrite D:\\LONGFI~1.TXT (Yes/No/All)?Y\n"
                        "        1 File(s) copied\n"),
              std::string::npos)
        << text;
    // The new content shows that the answer y was acted on, not merely echoed.
    EXPECT_EQ(read_file(other / "Long File Name.txt"), "new");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(other))
        names.push_back(e.path().filename().string());
    // A single entry shows that the existing file was replaced under its long name and that no
    // second file called LONGFI~1.TXT appeared beside it.
    EXPECT_EQ(names, std::vector<std::string>{"Long File Name.txt"});
}

TEST_F(Session, OutputThatNeverPausesStopsTheRun) {
    write_file(drive() / "LOUD.EXE", "#!/bin/sh\nwhile :; do echo noise; done\n", true);
    // The program loops without end, so the status 3 is the run's own. The message is checked as
    // well, since the number alone would not tell why it stopped.
    EXPECT_EQ(run("wait 10\n", "inplace 'C:\\LOUD.EXE'"), 3);
    EXPECT_NE(errors().find("the program's output never paused for input"), std::string::npos)
        << errors();
}

// HOME points into the temporary directory so that dosbox does not use the user's own settings,
// and the dummy drivers let it run without a display or sound device.
TEST_F(Session, AnInstalledDosboxRunsADosProgram) {
    if (std::system("command -v dosbox > /dev/null") != 0)
        GTEST_SKIP() << "dosbox is not installed";
    // A .COM program that creates OUT.TXT and writes HELLO and CR LF into it.
    const unsigned char code[] = {0xB4, 0x3C, 0x31, 0xC9, 0xBA, 0x1E, 0x01, 0xCD, 0x21, 0x89,
                                  0xC3, 0xB4, 0x40, 0xB9, 0x07, 0x00, 0xBA, 0x26, 0x01, 0xCD,
                                  0x21, 0xB4, 0x3E, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21};
    // The length is passed explicitly because the code contains zero bytes, at which a plain C
    // string would end.
    std::string program(reinterpret_cast<const char*>(code), sizeof code);
    // The length 8 keeps the NUL after the file name; without it the string would stop at seven
    // characters and the text behind it would move.
    program += std::string("OUT.TXT\0", 8) + "HELLO\r\n";
    write_file(drive() / "GAMES" / "MAKEOUT.COM", program);
    // The wait outlasts dosbox, which the end of the script would hang up.
    ASSERT_EQ(run("wait 5000\n", "inplace 'C:\\GAMES\\MAKEOUT.COM'",
                  "HOME='" + root_.string() + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"),
              0)
        << errors();
    EXPECT_EQ(read_file(drive() / "OUT.TXT"), "HELLO\r\n");
}

}  // namespace
