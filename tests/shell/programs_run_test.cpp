// Running programs end to end through the headless runner, on a temporary C: (and D:) with
// shell-script programs named *.EXE that record what they got: the reload cycle through the
// launcher, then one table of run cases (the reload batch's bytes, the recorded arguments or
// the run box), and the bad names that must run nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shell_support.h"

namespace {

using namespace shell_test;

struct Icon {
    std::string title;
    std::string path;
    std::string program;
    int return_flag;
    int pause_flag;
};

std::string app_file(const std::vector<Icon>& icons) {
    std::string text =
        " \r\n[Applications]\r\nEntries = " + std::to_string(icons.size() + 1) + "\r\n";
    for (const Icon& i : icons) {
        text += i.title + "\r\nImages & codes = 7 1 " + std::to_string(i.return_flag) + " " +
                std::to_string(i.pause_flag) + "\r\nPath = " + i.path +
                "\r\nProgram = " + i.program + "\r\n";
    }
    return text;
}

// A text as the dump writes it: in quotes, backslashes doubled.
std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

// A program that records its name, its directory and its arguments, one a line.
std::string recorder(const fs::path& out) {
    return "#!/bin/sh\n{ basename \"$0\"; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
           "> '" +
           out.string() + "'\n";
}

class Programs : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(
            std::string("run_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(c() / "WORK");
        fs::create_directories(d() / "PROJ");
    }
    fs::path c() const { return dir_->drive(); }
    fs::path d() const { return dir_->root() / "d"; }
    fs::path record() const { return dir_->root() / "argv.out"; }
    fs::path batch() const { return dir_->program() / "OV_TMP.BAT"; }
    void program(const fs::path& path, const std::string& text, bool executable = true) const {
        fs::create_directories(path.parent_path());
        dir_->write(path, text);
        if (executable) chmod(path.c_str(), 0755);
    }
    void self_reloading(bool on) const {
        dir_->set_ini_line("Setup", on ? "Setup = 1 18 1 0 1 1" : "Setup = 0 18 1 0 1 1");
    }
    // ov from the host directory start (C:\ when empty), with D: mapped and the arguments.
    int run(const std::string& script, const fs::path& start = {},
            const std::string& arguments = "") const {
        return dir_->run_as(
            (start.empty() ? c() : start).string(),
            (dir_->program() / "ov").string() + " --drive D:=" + d().string() + " " + arguments,
            script);
    }
    std::string errors() const { return dir_->read(dir_->root() / "stderr.txt"); }
    std::unique_ptr<ShellDirectory> dir_;
};

// Self-reloading on and the launcher beside ov: Ctrl-M starts HELLO.EXE through the reload
// batch; its output and its question are on the text screen, and once answered the shell
// starts again in reload mode with the desktop.
TEST_F(Programs, CtrlMRunsAProgramThroughTheReloadBatchAndTheShellComesBack) {
    fs::copy_file(fs::path(OV_BINARY_DIR) / "OV.BAT", dir_->program() / "OV.BAT");
    self_reloading(true);
    const fs::path copy = dir_->root() / "batch_copy";
    program(c() / "WORK" / "HELLO.EXE",
            "#!/bin/sh\ncp '" + batch().string() + "' '" + copy.string() +
                "'\necho \"Hello, $1 $2\"\nprintf 'Your name? '\nread name\n"
                "echo \"$name\" > ANSWER.TXT\n");
    ASSERT_EQ(run("state before.json\nkey Ctrl-M\ntype hello.exe World Wide\nkey Enter\n"
                  "text run.txt\ntype Ada\nkey Enter\nstate after.json\nshot after.png\n"
                  "key Alt-X\n",
                  c() / "WORK"),
              0)
        << errors();
    EXPECT_EQ(json_member(dir_->state("before.json"), "shell_starts"), "1");
    const std::string text = dir_->read(dir_->root() / "run.txt");
    EXPECT_EQ(text.substr(0, text.find("\n\n")), "Hello, World Wide\nYour name?") << text;
    EXPECT_EQ(dir_->read(c() / "WORK" / "ANSWER.TXT"), "Ada\n");
    EXPECT_EQ(dir_->read(copy),
              "@echo off\r\nC:\r\ncd C:\\WORK\r\nhello.exe World Wide\r\nC:\r\ncd C:\\WORK\r\n"
              "OV.BAT C:\\OV\\OV.INI C:\\OV\\OV.DAT");

    const std::string after = dir_->state("after.json");
    EXPECT_EQ(json_member(after, "reload_mode"), "true") << after;
    EXPECT_EQ(json_member(after, "shell_starts"), "2");
    EXPECT_EQ(json_member(after, "last_program"), "\"C:\\\\WORK\\\\HELLO.EXE\"");
    EXPECT_EQ(json_member(after, "current_path"), "\"C:\\\\WORK\"");
    Shot shot;
    ASSERT_TRUE(dir_->shot("after.png", shot));
    EXPECT_EQ(shot.height, 480) << "the desktop in graphics mode";
    EXPECT_FALSE(fs::exists(batch())) << "the shell deletes the batch when it quits";
}

struct RunCase {
    const char* title;
    std::vector<Icon> icons;
    const char* start;  // "C:\..." or "D:\...", the directory ov starts in
    bool self_reloading;
    const char* arguments;              // the shell's own
    const char* script;                 // up to the run; the box, if any, is then dumped
    const char* batch;                  // OV_TMP.BAT's bytes, or nullptr when none is left
    std::vector<std::string> recorded;  // name, directory under C: or D:, arguments
    const char* box;                    // the run box waiting, or ""
};

TEST_F(Programs, RunCasesGiveTheBatchTheArgumentsOrTheBox) {
    const fs::path out = record();
    program(c() / "TOOLS" / "ED.EXE", recorder(out));
    for (const char* name : {"ZIPPER.EXE", "MY-TOOL.EXE", "MY.EXE", "REC.EXE"})
        program(c() / "WORK" / name, recorder(out));
    program(c() / "WORK" / "SETUP.BAT", "@echo off\r\nREC.EXE setup %1 %2\r\n", false);
    program(c() / "GAMES" / "GAME.BAT", "@echo off\r\nC:\\WORK\\REC.EXE from-batch\r\n", false);
    program(c() / "PLAY" / "GAME.EXE", recorder(out));
    const Icon editor{"Editor", "C:\\WORK", "C:\\TOOLS\\ED.EXE /N File.Txt", 0, 0};
    const std::string no_box;

    const RunCase cases[] = {
        {"a program path with a drive, its switch and file",
         {editor},
         "D:\\PROJ",
         false,
         "",
         "key Enter\n",
         nullptr,
         {"ED.EXE", "C:\\WORK", "/N", "File.Txt"},
         ""},
        {"the same icon returning, with its pause: the batch, the command as typed",
         {{"Editor", "C:\\WORK", "C:\\TOOLS\\ED.EXE /N File.Txt", 1, 1}},
         "D:\\PROJ",
         false,
         "",
         "key Enter\n",
         "@echo off\r\nC:\r\ncd C:\\WORK\r\nC:\\TOOLS\\ED.EXE /N File.Txt\r\nPause\r\nD:\r\n"
         "cd D:\\PROJ\r\nOV.BAT C:\\OV\\OV.INI C:\\OV\\OV.DAT",
         {},
         ""},
        {"a working drive D: without a pause",
         {{"Zip", "D:\\PROJ", "C:\\WORK\\ZIPPER.EXE -a X.ZIP %PATH%", 1, 0}},
         "C:\\",
         false,
         "",
         "key Enter\n",
         "@echo off\r\nD:\r\ncd D:\\PROJ\r\nC:\\WORK\\ZIPPER.EXE -a X.ZIP %%PATH%%\r\nC:\r\n"
         "cd C:\\\r\nOV.BAT C:\\OV\\OV.INI C:\\OV\\OV.DAT",
         {},
         ""},
        {"a dash cut from a name that is no file",
         {{"Zip", "C:\\WORK", "ZIPPER-A X.ZIP", 0, 0}},
         "C:\\",
         false,
         "",
         "key Enter\n",
         nullptr,
         {"ZIPPER.EXE", "C:\\WORK", "A", "X.ZIP"},
         ""},
        {"a name with a dash that is a file runs whole",
         {{"Tool", "C:\\WORK", "MY-TOOL.EXE -v /q x", 0, 0}},
         "C:\\",
         false,
         "",
         "key Enter\n",
         nullptr,
         {"MY-TOOL.EXE", "C:\\WORK", "-v", "/q", "x"},
         ""},
        {"nine words, every one whole",
         {{"Many", "C:\\WORK", "REC.EXE one two three four five six seven eight nine", 0, 0}},
         "C:\\",
         false,
         "",
         "key Enter\n",
         nullptr,
         {"REC.EXE", "C:\\WORK", "one", "two", "three", "four", "five", "six", "seven", "eight",
          "nine"},
         ""},
        {"a batch file through the interpreter, its switch glued",
         {{"Setup", "C:\\WORK", "SETUP.BAT /X y", 1, 1}},
         "C:\\",
         false,
         "",
         "key Enter\n",
         nullptr,
         {"REC.EXE", "C:\\WORK", "setup", "/X", "y"},
         ""},
        {"Enter on a batch file with self-reloading on in reload mode: the interpreter",
         {},
         "C:\\GAMES",
         true,
         "/RELOAD",
         "key End\nkey Enter\n",
         nullptr,
         {"REC.EXE", "C:\\GAMES", "from-batch"},
         ""},
        {"Enter on an EXE with self-reloading on but no reload mode: in the shell's place",
         {},
         "C:\\PLAY",
         true,
         "",
         "key End\nkey Enter\n",
         nullptr,
         {"GAME.EXE", "C:\\PLAY"},
         ""},
        {"Ctrl-M in reload mode: the command as typed",
         {},
         "C:\\WORK",
         true,
         "/reload",
         "key Ctrl-M\ntype rec.exe Mixed Case\nkey Enter\n",
         "@echo off\r\nC:\r\ncd C:\\WORK\r\nrec.exe Mixed Case\r\nC:\r\ncd C:\\WORK\r\n"
         "OV.BAT C:\\OV\\OV.INI C:\\OV\\OV.DAT",
         {},
         ""},
        {"a missing program typed at Ctrl-M",
         {},
         "C:\\WORK",
         false,
         "",
         "key Ctrl-M\ntype nope.exe x\nkey Enter\n",
         nullptr,
         {},
         "Error:NOPE.EXE"},
        {"a missing program of an icon",
         {{"Gone", "C:\\WORK", "NOPE.EXE one two", 0, 0}},
         "C:\\",
         false,
         "",
         "key Enter\n",
         nullptr,
         {},
         "Error:NOPE.EXE one two"},
        {"a missing program of a returning icon: no batch",
         {{"Gone", "C:\\WORK", "NOPE.EXE one", 1, 1}},
         "C:\\",
         false,
         "",
         "key Enter\n",
         nullptr,
         {},
         "Error:NOPE.EXE"},
        {"a missing batch file of an icon",
         {{"Gone", "C:\\WORK", "GONE.BAT /X", 0, 0}},
         "C:\\",
         false,
         "",
         "key Enter\n",
         nullptr,
         {},
         "Error:GONE.BAT /X"},
    };
    for (const RunCase& t : cases) {
        SCOPED_TRACE(t.title);
        fs::remove(out);
        fs::remove(batch());
        self_reloading(t.self_reloading);
        dir_->write(dir_->program() / "OV.APP", app_file(t.icons));
        const std::string start = t.start;
        const fs::path host = (start[0] == 'D' ? d() : c()) / start.substr(3);
        ASSERT_EQ(run(std::string(t.script) + "state s.json\ntext s.txt\nkey Enter\nkey Alt-X\n",
                      host, t.arguments),
                  0)
            << errors();
        if (t.batch == nullptr)
            EXPECT_FALSE(fs::exists(batch()));
        else
            EXPECT_EQ(dir_->read(batch()), t.batch);
        std::string expected;
        for (size_t i = 0; i < t.recorded.size(); ++i) {
            std::string line = t.recorded[i];
            if (i == 1) {
                const fs::path base = line[0] == 'D' ? d() : c();
                std::string rest = line.substr(3);
                for (char& ch : rest)
                    if (ch == '\\') ch = '/';
                line = fs::canonical(base / rest).string();
            }
            expected += line + "\n";
        }
        EXPECT_EQ(fs::exists(out) ? dir_->read(out) : std::string(), expected);
        const std::string json = dir_->state("s.json");
        if (t.box[0] != '\0') {
            EXPECT_EQ(json_member(json, "message"), json_text(t.box)) << json;
            EXPECT_EQ(json_member(json, "message_colour"), "4");
        } else if (!t.recorded.empty() || t.batch != nullptr) {
            EXPECT_EQ(json_member(json, "message"), "") << "no shell runs: " << json;
        }
        // After a program in the shell's place, the prompt of the directory it ran in.
        if (!t.recorded.empty()) {
            const std::string text = dir_->read(dir_->root() / "s.txt");
            EXPECT_NE(("\n" + text).find("\n" + t.recorded[1] + ">"), std::string::npos) << text;
        }
    }
}

// A reload batch that cannot be written: the file box with the system's text and the path,
// and the shell stays, now in its start directory.
TEST_F(Programs, AReloadBatchThatCannotBeWrittenLeavesTheShellInItsStartDirectory) {
    program(c() / "WORK" / "REC.EXE", recorder(record()));
    fs::create_directories(batch());  // a directory where the batch would go
    dir_->write(dir_->program() / "OV.APP",
                app_file({{"Rec", "D:\\PROJ", "C:\\WORK\\REC.EXE", 1, 0}}));
    ASSERT_EQ(
        run("key Enter\nstate box.json\nkey Enter\nstate after.json\nkey Alt-X\n", c() / "WORK"), 0)
        << errors();
    const std::string box = dir_->state("box.json");
    EXPECT_EQ(json_member(box, "message"), json_text("Permission denied, C:\\OV\\OV_TMP.BAT"))
        << box;
    EXPECT_EQ(json_member(box, "message_colour"), "4");
    EXPECT_EQ(json_member(dir_->state("after.json"), "current_path"), "\"C:\\\\WORK\"");
    EXPECT_FALSE(fs::exists(record())) << "nothing ran";
}

// Names that cannot run: a directory, a file without execute permission, a DOS program without
// dosbox, shell metacharacters. Each gives the box on the desktop as it was, and no host
// shell ever reads a name.
TEST_F(Programs, BadNamesGiveTheBoxAndRunNothing) {
    const fs::path out = record();
    program(c() / "WORK" / "REC.EXE", recorder(out));
    program(c() / "WORK" / "NOEXEC.EXE", "#!/bin/sh\ntouch RAN\n", false);
    program(c() / "WORK" / "DOSGAME.EXE", std::string("MZ\x90\0\3\0", 6), false);
    const bool dosbox = std::system("command -v dosbox > /dev/null 2>&1") == 0;
    struct Bad {
        const char* typed;
        const char* box;
    };
    const Bad cases[] = {
        {"C:\\WORK", "Error:C:\\WORK"},
        {"noexec.exe", "Error:NOEXEC.EXE, Permission denied"},
        {"dosgame.exe", dosbox ? "" : "Error:DOSGAME.EXE, dosbox is not installed"},
        {"rec.exe;touch PWNED", "Error:REC.EXE;TOUCH"},
        {"$(touch PWNED).EXE", "Error:$(TOUCH"},
    };
    std::string script;
    for (const Bad& b : cases) {
        if (b.box[0] == '\0') continue;
        script += std::string("key Ctrl-M\ntype ") + b.typed + "\nkey Enter\nstate s" +
                  std::to_string(&b - cases) + ".json\nkey Enter\n";
    }
    // Metacharacters in the arguments of a program that exists arrive as words.
    script += "key Ctrl-M\ntype rec.exe ;touch PWNED $(touch P2)\nkey Enter\n";
    ASSERT_EQ(run(script, c() / "WORK"), 0) << errors();
    for (const Bad& b : cases) {
        if (b.box[0] == '\0') continue;
        SCOPED_TRACE(b.typed);
        const std::string json = dir_->state("s" + std::to_string(&b - cases) + ".json");
        EXPECT_EQ(json_member(json, "message"), json_text(b.box)) << json;
        EXPECT_EQ(json_member(json, "current_path"), "\"C:\\\\WORK\"");
        EXPECT_NE(json_member(json, "entries"), "[]") << "the desktop as it was";
    }
    EXPECT_EQ(dir_->read(out), "REC.EXE\n" + fs::canonical(c() / "WORK").string() +
                                   "\n;touch\nPWNED\n$(touch\nP2)\n");
    for (const fs::path& planted :
         {c() / "WORK" / "PWNED", c() / "WORK" / "P2", c() / "PWNED", c() / "WORK" / "RAN"})
        EXPECT_FALSE(fs::exists(planted)) << planted;
}

// The DOS window's colours: Colors = ... with the DOS window colour 9, its text 14 and the
// title line's colour as given (the 18th, 19th and 20th numbers).
std::string colours_line(int title) {
    return "Colors = 2 0 4 15 0 7 3 2 0 42 0 6 2 0 3 4 7 9 14 " + std::to_string(title) +
           " 2 0 2 0 7 0";
}

// o, "dir /w": the title line, the command on row 3, the listing below it and the Press-a-key
// line; registers 0 and 7 show the DOS window's colours (9 is 57, 14 is 62) and the title
// line is white on its own colour.
TEST_F(Programs, TheDosWindowShowsTitleCommandOutputInItsColours) {
    dir_->set_ini_line("Colors", colours_line(1));
    dir_->write(c() / "WORK" / "A.TXT", "a");
    ASSERT_EQ(run("key o\ntype dir /w\nkey Enter\ntext dos.txt\nshot dos.png\nstate dos.json\n"
                  "key x\nstate after.json\nkey Alt-X\n",
                  c() / "WORK"),
              0)
        << errors();
    const std::vector<std::string> lines = lines_of(dir_->read(dir_->root() / "dos.txt"));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], " DOS COMMAND");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "dir /w");
    EXPECT_EQ(lines[3], " Volume in drive C has no label");
    EXPECT_EQ(lines[4], " Directory of C:\\WORK");
    EXPECT_NE(lines[6].find("A.TXT"), std::string::npos) << lines[6];
    EXPECT_EQ(lines[9], "Press a key to continue...");
    EXPECT_EQ(json_member(dir_->state("dos.json"), "last_status"), "0");

    Shot shot;
    ASSERT_TRUE(dir_->shot("dos.png", shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 400);
    const Rgb blue = shown(0, 0, 42), white = shown(63, 63, 63);
    const Rgb background = shown(21, 21, 63), text = shown(63, 63, 21);  // EGA 57 and 62
    EXPECT_EQ(shot.at(4, 8), blue) << "the title line in the title colour";
    EXPECT_EQ(shot.at(639, 15), blue) << "across the whole row";
    int title_white = 0, command_text = 0, command_background = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 8 + 11 * 8; ++x)
            title_white += shot.at(x, y) == white;
    for (int y = 32; y < 48; ++y) {
        for (int x = 0; x < 6 * 8; ++x) {
            command_text += shot.at(x, y) == text;
            command_background += shot.at(x, y) == background;
        }
    }
    EXPECT_GT(title_white, 100) << "\"DOS COMMAND\" in white from column 2";
    EXPECT_GT(command_text, 50) << "register 7 holds 62";
    EXPECT_EQ(command_text + command_background, 6 * 8 * 16) << "nothing else in \"dir /w\"";
    EXPECT_EQ(shot.at(600, 300), background) << "register 0 holds 57";

    const std::string after = dir_->state("after.json");
    EXPECT_EQ(json_member(after, "message"), "\"\"") << "back on the desktop: " << after;
}

// The title line's colour goes through the reprogrammed registers: 0 shows the DOS window
// colour, as the adapter would.
TEST_F(Programs, ATitleColourOfZeroShowsTheDosWindowColour) {
    dir_->set_ini_line("Colors", colours_line(0));
    ASSERT_EQ(run("key o\ntype echo\nkey Enter\nshot dos.png\nkey x\nkey Alt-X\n"), 0) << errors();
    Shot shot;
    ASSERT_TRUE(dir_->shot("dos.png", shot));
    EXPECT_EQ(shot.at(4, 8), shown(21, 21, 63));
}

// Output longer than the screen scrolls below the title line.
TEST_F(Programs, AFortyLineTypeKeepsTheTitleRow) {
    std::string forty;
    for (int i = 1; i <= 40; ++i)
        forty += "line " + std::to_string(i) + "\r\n";
    dir_->write(c() / "FORTY.TXT", forty);
    ASSERT_EQ(run("key o\ntype type forty.txt\nkey Enter\ntext dos.txt\nkey x\nkey Alt-X\n"), 0)
        << errors();
    const std::vector<std::string> lines = lines_of(dir_->read(dir_->root() / "dos.txt"));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], " DOS COMMAND");
    EXPECT_EQ(lines[1], "line 18");
    EXPECT_EQ(lines[23], "line 40");
    EXPECT_EQ(lines[24], "Press a key to continue...");
}

// The prompt offers the last command again; Esc leaves the desktop; an empty command gives
// the interpreter's prompt until exit; the DOS keyword's own command runs without a prompt.
TEST_F(Programs, DosCommandsFromThePromptAndTheKeyword) {
    dir_->write(dir_->program() / "OV.APP",
                app_file({{"Echo", "C:\\WORK", "DOS   echo From the icon", 0, 0}}));
    ASSERT_EQ(run("key o\ntype echo once\nkey Enter\nkey Enter\n"
                  "key o\nkey Enter\ntext again.txt\nkey Enter\n"
                  "key o\nkey Esc\nstate esc.json\nshot esc.png\n"
                  "key o\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
                  "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
                  "key Enter\ntext empty.txt\ntype exit\nkey Enter\nstate back.json\n"
                  "key Enter\ntext icon.txt\nkey Enter\nkey Alt-X\n",
                  c() / "WORK"),
              0)
        << errors();
    const std::vector<std::string> again = lines_of(dir_->read(dir_->root() / "again.txt"));
    EXPECT_EQ(std::vector<std::string>(again.begin() + 2, again.begin() + 5),
              (std::vector<std::string>{"echo once", "once", "Press a key to continue..."}));
    const std::string esc = dir_->state("esc.json");
    EXPECT_EQ(json_member(esc, "prompt"), "\"\"") << esc;
    Shot shot;
    ASSERT_TRUE(dir_->shot("esc.png", shot));
    EXPECT_EQ(shot.height, 480) << "Esc stays on the desktop";

    const std::vector<std::string> empty = lines_of(dir_->read(dir_->root() / "empty.txt"));
    EXPECT_EQ(empty[0], " DOS COMMAND");
    EXPECT_EQ(empty[2], "Type 'exit' to return.");
    EXPECT_EQ(empty[3], "C:\\WORK>");
    EXPECT_EQ(json_member(dir_->state("back.json"), "current_path"), "\"C:\\\\WORK\"");

    const std::vector<std::string> icon = lines_of(dir_->read(dir_->root() / "icon.txt"));
    EXPECT_EQ(std::vector<std::string>(icon.begin() + 2, icon.begin() + 5),
              (std::vector<std::string>{"echo From the icon", "From the icon",
                                        "Press a key to continue..."}));
}

}  // namespace
