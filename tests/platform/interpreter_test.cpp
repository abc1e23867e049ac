// The command interpreter on a temporary drive: batch files and built-ins, read back from the
// text screen and the files they leave.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/interpreter.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "session_support.h"

namespace {

using namespace session_test;

// Types its keys one at a time as the interpreter looks for input. Run out, it fails the
// test and types EXIT so that nothing hangs.
class KeyFeeder : public pc::FrontEnd {
  public:
    explicit KeyFeeder(std::string keys) : keys_(std::move(keys)) {}
    // Hands over at most one key per call, and none while the keyboard buffer still holds
    // something. Code that empties the buffer before asking therefore does not lose keys meant for
    // a later question.
    void poll_input() override {
        const pc::Keyboard& k = pc::keyboard();
        if (k.head != k.tail) return;
        if (next_ >= keys_.size()) {
            // Reported once, though more polls may follow before the interpreter leaves.
            if (!ran_out_) ADD_FAILURE() << "the interpreter waited for more keys";
            ran_out_ = true;
            // The first Enter finishes whatever line or question is open, so that EXIT is read as
            // a command by itself.
            keys_ += "\rexit\r";
        }
        char c = keys_[next_++];
        if (c == '\r') {
            pc::host_key_event(pc::HostKey::ENTER, true);
            pc::host_key_event(pc::HostKey::ENTER, false);
        } else if (c == '\x03') {
            // Ctrl is pressed before C and released after it, so that C arrives as Ctrl-C and the
            // keys after it are not changed by a held Ctrl.
            pc::host_key_event(pc::HostKey::LEFT_CTRL, true);
            pc::host_key_event(pc::HostKey::C, true);
            pc::host_key_event(pc::HostKey::C, false);
            pc::host_key_event(pc::HostKey::LEFT_CTRL, false);
        } else {
            // Going through uint8_t keeps a char above 0x7F from becoming a negative value.
            pc::host_text_input(static_cast<uint8_t>(c));
        }
    }
    // Time stands still and sleeping returns at once, so the tests do not depend on the speed of
    // the host.
    uint64_t now_ms() override { return 0; }
    void sleep_ms(uint32_t) override {}
    void beep(int, int) override {}

  private:
    std::string keys_;
    size_t next_ = 0;
    bool ran_out_ = false;
};

struct Planted {
    const char* path;
    std::string content;
    mode_t mode = 0;  // 0: as written (a "#!" script executable)
};

struct Expected {
    const char* path;
    std::string content;  // "" with gone: the file must not exist
    bool gone = false;
};

// One command line with the files it starts from, the keys it is fed and the results to expect.
// The files, the screen and the directory listing are checked independently, and an empty list
// checks nothing.
struct BatchCase {
    const char* title;
    std::vector<Planted> files;
    // Passed to run_tail as it is: "/C command" runs one command, and an empty tail starts the
    // interactive prompt.
    const char* tail;
    const char* keys;
    std::vector<const char*> shown;  // lines on the screen, in this order
    std::vector<const char*> not_shown;
    std::vector<Expected> left;
    // Every name in this directory of C:, hidden ones too, when set: nothing else is left.
    const char* listed = nullptr;
    std::vector<std::string> listing = {};
};

// Sorted because directory iteration has no defined order. The order is by byte value, so
// upper-case names come before lower-case ones, as in "A.TXT", "b.txt", "keep".
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the interpreter on the temporary C: drive with scripted keys. The screen, keyboard, current
// directory and front end are global, so run sets each of them afresh and a case does not see what
// the one before it left.
class InterpreterTest : public SessionDrive {
  protected:
    void SetUp() override {
        SessionDrive::SetUp();
        pc::keyboard_reset();
    }
    // Takes back the global pointer even if a test ended early, as a front end on a test's stack
    // does not outlive it.
    void TearDown() override { pc::set_front_end(nullptr); }
    void run(const BatchCase& t) {
        fs::remove_all(c());
        fs::create_directories(c());
        // Set after the directory has been made anew, since an earlier case may have changed it
        // with CD.
        pc::dos_set_current_directory("C:\\");
        pc::video_set_mode(pc::MODE_TEXT);
        pc::keyboard_reset();
        for (const Planted& p : t.files) {
            // Host scripts stand in for DOS programs: content starting with "#!" is made
            // executable so that the interpreter can start it.
            bool executable = p.content.rfind("#!", 0) == 0;
            write_file(c() / p.path, p.content, executable);
            if (p.mode != 0) chmod((c() / p.path).c_str(), p.mode);
        }
        KeyFeeder feeder(t.keys);
        pc::set_front_end(&feeder);
        pc::Interpreter interpreter;
        interpreter.run_tail(t.tail);
        // The feeder is a local object, so it is unregistered before it goes out of scope.
        pc::set_front_end(nullptr);
        std::string screen = screen_text();
        size_t at = 0;
        for (const char* line : t.shown) {
            // The search goes on from one character after the last match, so a text listed twice,
            // such as "File not found", must appear twice. After a miss the position stays, and
            // the remaining texts are still looked for.
            size_t found = screen.find(line, at);
            EXPECT_NE(found, std::string::npos) << "'" << line << "' in order in\n" << screen;
            if (found != std::string::npos) at = found + 1;
        }
        for (const char* line : t.not_shown)
            EXPECT_EQ(screen.find(line), std::string::npos) << "'" << line << "' in\n" << screen;
        for (const Expected& e : t.left) {
            if (e.gone)
                EXPECT_FALSE(fs::exists(c() / e.path)) << e.path;
            else
                EXPECT_EQ(read_file(c() / e.path), e.content) << e.path;
        }
        // An empty string differs from nullptr here: it lists C: itself.
        if (t.listed != nullptr) {
            EXPECT_EQ(names_in(c() / t.listed), t.listing) << t.listed;
        }
    }
};

TEST_F(InterpreterTest, BatchFilesChainCallJumpAndTest) {
    // Some results rest on small details. "echo two >>OUT.TXT" writes "two " because the blank
    // before >> belongs to the text, while "echo one> OUT.TXT" has none to keep. %0 is the name as
    // typed, B.BAT. After CALL, %1 is the caller's argument again. A GOTO to a missing label ends
    // the batch, so "after" is not shown. REM does not carry out the redirection in its line.
    // Output of a host program keeps its bare LF, unlike that of ECHO.
    const BatchCase cases[] = {
        {"echo into a file", {}, "/C echo ABC>X", "", {}, {"ABC"}, {{"X", "ABC\r\n"}}},
        {"append and NUL",
         {{"A.BAT",
           "@echo off\r\necho one> OUT.TXT\r\necho two >>OUT.TXT\r\necho hidden > nul\r\n"}},
         "/C A.BAT",
         "",
         {},
         {"hidden", "one", "two"},
         {{"OUT.TXT", "one\r\ntwo \r\n"}}},
        {"a batch named without CALL replaces the running one",
         {{"A.BAT", "@echo off\r\necho one\r\nB.BAT x\r\necho never\r\n"},
          {"B.BAT", "echo two %1 %0\r\n"}},
         "/C A",
         "",
         {"one", "two x B.BAT"},
         {"never"},
         {}},
        {"CALL comes back",
         {{"A.BAT", "@echo off\r\ncall b x\r\necho back %1\r\n"}, {"B.BAT", "echo in %1\r\n"}},
         "/C A.BAT first",
         "",
         {"in x", "back first"},
         {},
         {}},
        {"GOTO and labels",
         {{"A.BAT",
           "@echo off\r\ngoto Skip\r\necho jumped over\r\n:skip\r\necho yes\r\ngoto "
           "nowhere\r\necho after\r\n"}},
         "/C A",
         "",
         {"yes", "Label not found"},
         {"jumped over", "after"},
         {}},
        {"a last line without line end runs; LF alone ends lines too",
         {{"A.BAT", "@echo off\necho lf\r\necho last"}},
         "/C A",
         "",
         {"lf", "last"},
         {},
         {}},
        {"IF EXIST and IF NOT EXIST",
         {{"A.BAT",
           "@echo off\r\nif exist X.TXT echo have\r\nif not exist Y.TXT echo nope\r\n"
           "if exist Y.TXT echo wrong\r\nif not exist X.TXT echo wrong too\r\n"},
          {"X.TXT", "x"}},
         "/C A",
         "",
         {"have", "nope"},
         {"wrong"},
         {}},
        {"echo on shows each line with the prompt; @ hides one",
         {{"A.BAT", "echo shown\r\n@echo quiet\r\nrem nothing > R.TXT\r\n"}},
         "/C A",
         "",
         {"C:\\>echo shown", "shown", "quiet"},
         {"C:\\>echo quiet"},
         {{"R.TXT", "", true}}},
        {"environment variables and %%",
         {{"A.BAT", "@echo off\r\necho [%COMSPEC%] [%NOSUCH%] 100%%\r\n"}},
         "/C A",
         "",
         {"[COMMAND.COM] [] 100%"},
         {},
         {}},
        {"a program's standard output goes to the file",
         {{"HELLO.EXE", "#!/bin/sh\necho hi\necho err >&2\n"}},
         "/C hello > OUT.TXT",
         "",
         {"err"},
         {"hi"},
         {{"OUT.TXT", "hi\n"}}},
    };
    for (const BatchCase& t : cases) {
        SCOPED_TRACE(t.title);
        run(t);
    }
}

TEST_F(InterpreterTest, BuiltInCommandsWithTheirDosTexts) {
    // TYPE stops at the byte 0x1A, the DOS end-of-file mark, so "hidden" stays off the screen. DEL
    // treats a directory name like that directory's *.* and asks the same question. The answer is
    // echoed in upper case, which is why the keys are "n" and "y" but the expected texts end in N
    // and Y. In the batch with MD and RD, RD fails because NEW still holds G.TXT, and the deep MD
    // fails because its parent is missing.
    const BatchCase cases[] = {
        {"unknown command", {}, "/C nosuch", "", {"Bad command or file name"}, {}, {}},
        {"unmapped drive", {}, "/C Q:", "", {"Invalid drive specification"}, {}, {}},
        {"TYPE and DEL of nothing",
         {{"A.BAT", "@echo off\r\ntype NO.TXT\r\ndel NO.TXT\r\n"}},
         "/C A",
         "",
         {"File not found", "File not found"},
         {},
         {}},
        {"TYPE",
         {{"T.TXT", "line 1\nline 2\r\n\x1ahidden"}},
         "/C type t.txt",
         "",
         {"line 1", "line 2"},
         {"hidden"},
         {}},
        {"DEL *.* asks and keeps on N",
         {{"D/A.TXT", "a"}, {"D/B.TXT", "b"}},
         "/C del d\\*.*",
         "n",
         {"Are you sure (Y/N)?N"},
         {},
         {{"D/A.TXT", "a"}, {"D/B.TXT", "b"}}},
        {"DEL *.* on Y",
         {{"D/A.TXT", "a"}, {"D/B.TXT", "b"}},
         "/C del D",
         "y",
         {"Are you sure (Y/N)?Y"},
         {},
         {{"D/A.TXT", "", true}, {"D/B.TXT", "", true}}},
        {"DEL of one file",
         {{"A.TXT", "a"}, {"B.TXT", "b"}},
         "/C del a.txt",
         "",
         {},
         {},
         {{"A.TXT", "", true}, {"B.TXT", "b"}}},
        {"MD, CD, REN, RD",
         {{"A.BAT",
           "@echo off\r\nmd NEW\r\ncd new\r\ncd\r\necho x>F.TXT\r\nren F.TXT G.TXT\r\n"
           "cd..\r\nrd NEW\r\ncd \\nope\r\nmd NEW\\DEEP\\ER\r\n"}},
         "/C A",
         "",
         {"C:\\NEW", "Invalid path, not directory,", "or directory not empty", "Invalid directory",
          "Unable to create directory"},
         {},
         {{"NEW/G.TXT", "x\r\n"}, {"NEW/F.TXT", "", true}}},
        {"DIR and DIR /W",
         {{"D/ALPHA.TXT", "12345"}, {"D/SUB/X", ""}},
         "/C dir d",
         "",
         {" Directory of C:\\D", "1 file(s)"},
         {},
         {}},
        {"DIR /W",
         {{"D/ALPHA.TXT", "12345"}, {"D/SUB/X", ""}},
         "/C dir/w d",
         "",
         {"[.]             [..]            ALPHA.TXT       [SUB]"},
         {},
         {}},
        {"PAUSE",
         {{"A.BAT", "@echo off\r\npause\r\necho on we go\r\n"}},
         "/C A",
         "x",
         {"Press any key to continue . . .", "on we go"},
         {},
         {}},
        {"Ctrl-C at PAUSE ends the batch on Y",
         {{"A.BAT", "@echo off\r\npause\r\necho not reached\r\n"}},
         "/C A",
         "\x03y",
         {"Terminate batch job (Y/N)?Y"},
         {"not reached"},
         {}},
        {"Ctrl-C at PAUSE goes on with N",
         {{"A.BAT", "@echo off\r\npause\r\necho reached\r\n"}},
         "/C A",
         "\x03n",
         {"Terminate batch job (Y/N)?N", "reached"},
         {},
         {}},
        {"CLS",
         {{"A.BAT", "@echo off\r\necho gone\r\ncls\r\necho kept\r\n"}},
         "/C A",
         "",
         {"kept"},
         {"gone"},
         {}},
        {"the interactive prompt: a blank line before every prompt but the first",
         {},
         "",
         "echo hi\recho  two\rexit\r",
         {"C:\\>echo hi", "hi", "C:\\>echo  two", " two", "C:\\>exit"},
         {},
         {}},
    };
    // The row checks after the loop read the screen the last case left, so the interactive case
    // has to stay at the end of the list.
    for (const BatchCase& t : cases) {
        SCOPED_TRACE(t.title);
        run(t);
    }
    // The blank lines of the interactive case.
    EXPECT_EQ(screen_row(0), "C:\\>echo hi");
    EXPECT_EQ(screen_row(1), "hi");
    // The blank row separates the first command's output from the second prompt; row 0 shows that
    // the first prompt has none before it.
    EXPECT_EQ(screen_row(2), "");
    EXPECT_EQ(screen_row(3), "C:\\>echo  two");
}

TEST_F(InterpreterTest, CopyNeverReplacesSilentlyNorCopiesOntoItself) {
    const std::string old_content = "old";
    // Questions and messages use DOS names, but a copy takes the host name: LONGFI~1.TXT arrives
    // in D as LongFileName.txt. After the answer A, the second existing target is replaced without
    // a question. Yes does not override a read-only target, which is denied and counted as 0
    // copied. Copying S to D\S is not a copy onto itself, although the last names agree, and the
    // file in S\SUB is left out, so the count is 2.
    const BatchCase cases[] = {
        {"a new file under the name as given",
         {{"A.TXT", "alpha"}},
         "/C copy a.txt b.txt",
         "",
         {"        1 file(s) copied"},
         {},
         {{"b.txt", "alpha"}, {"A.TXT", "alpha"}}},
        {"into a directory under the source's host name",
         {{"LongFileName.txt", "long"}, {"D/keep", ""}},
         "/C copy LONGFI~1.TXT D",
         "",
         {"        1 file(s) copied"},
         {},
         {{"D/LongFileName.txt", "long"}}},
        {"an existing target kept on No",
         {{"A.TXT", "alpha"}, {"B.TXT", old_content}},
         "/C copy a.txt b.txt",
         "n",
         {"Overwrite B.TXT (Yes/No/All)?N", "        0 file(s) copied"},
         {},
         {{"B.TXT", old_content}}},
        {"an existing target replaced on Yes",
         {{"A.TXT", "alpha"}, {"B.TXT", old_content}},
         "/C copy a.txt b.txt",
         "y",
         {"Overwrite B.TXT (Yes/No/All)?Y", "        1 file(s) copied"},
         {},
         {{"B.TXT", "alpha"}}},
        {"All answers for the rest",
         {{"S/A.TXT", "1"}, {"S/B.TXT", "2"}, {"D/A.TXT", "x"}, {"D/B.TXT", "y"}},
         "/C copy s\\*.txt d",
         "a",
         {"Overwrite D\\A.TXT (Yes/No/All)?A", "        2 file(s) copied"},
         {"Overwrite D\\B.TXT"},
         {{"D/A.TXT", "1"}, {"D/B.TXT", "2"}}},
        {"onto itself",
         {{"A.TXT", "alpha"}},
         "/C copy a.txt .",
         "",
         {"File cannot be copied onto itself", "        0 file(s) copied"},
         {},
         {{"A.TXT", "alpha"}}},
        {"nothing to copy",
         {},
         "/C copy no.txt b.txt",
         "",
         {"File not found"},
         {},
         {{"B.TXT", "", true}}},
        {"a read-only target is not replaced, even on Yes",
         {{"A.TXT", "alpha"}, {"D/A.TXT", old_content, 0444}},
         "/C copy a.txt d",
         "y",
         {"Overwrite D\\A.TXT (Yes/No/All)?Y", "Access denied", "        0 file(s) copied"},
         {},
         {{"D/A.TXT", old_content}},
         "D",
         {"A.TXT"}},
        {"into a directory that is not there",
         {{"A.TXT", "alpha"}},
         "/C copy a.txt nodir\\",
         "",
         {"Invalid directory", "        0 file(s) copied"},
         {},
         {{"NODIR", "", true}}},
        {"to NUL: read, nothing kept",
         {{"A.TXT", "alpha"}},
         "/C copy a.txt nul",
         "",
         {"        1 file(s) copied"},
         {},
         {},
         "",
         {"A.TXT"}},
        {"a directory's files, with verify, into a directory of the same name elsewhere",
         {{"S/A.TXT", "1"}, {"S/b.txt", "2"}, {"S/SUB/C.TXT", "3"}, {"D/S/keep", ""}},
         "/C copy s d\\s /v",
         "",
         {"        2 file(s) copied"},
         {},
         {{"D/S/A.TXT", "1"}, {"D/S/b.txt", "2"}},
         "D/S",
         {"A.TXT", "b.txt", "keep"}},
    };
    for (const BatchCase& t : cases) {
        SCOPED_TRACE(t.title);
        run(t);
    }
    // Modification time and permission bits travel with the copy; no work file is left.
    fs::remove_all(c());
    write_file(c() / "A.TXT", "alpha");
    // With the usual umask a new file would get 0644, so 0640 on the copy shows that the bits were
    // carried over.
    chmod((c() / "A.TXT").c_str(), 0640);
    // The first entry is the access time, the second the modification time that is checked below.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, (c() / "A.TXT").c_str(), times, 0);
    // No front end is set here; B.TXT does not exist yet, so COPY has nothing to ask and needs no
    // keys.
    pc::Interpreter interpreter;
    interpreter.run_tail("/C copy A.TXT B.TXT");
    struct stat st;
    ASSERT_EQ(stat((c() / "B.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(c())) {
        (void)e;
        ++entries;
    }
    // A.TXT and B.TXT; a leftover work file would make it three.
    EXPECT_EQ(entries, 2);
}

TEST_F(InterpreterTest, XcopyCopiesAFileOrTheFilesOfADirectoryThroughTheEngine) {
    const std::string old_content = "old";
    // XCOPY differs from COPY in several ways checked here. It creates a missing target directory
    // together with its parents when the name ends in a backslash, where COPY reports an invalid
    // directory. Without the backslash, a new name for a single file raises the file-or-directory
    // question. Names are listed as they are copied, and the count is spelled "File(s)". With "ny"
    // the first target is kept and the second replaced, which gives a count of 1. A missing source
    // or an unknown switch leaves the target directory uncreated.
    const BatchCase cases[] = {
        {"the shell's own line: a file into a directory under its host name, verified",
         {{"LongFileName.txt", "long"}, {"D/keep", ""}},
         "/C xcopy C:\\LONGFI~1.TXT C:\\D\\ /V",
         "",
         {"Reading source file(s)...", "C:\\LONGFI~1.TXT", "        1 File(s) copied"},
         {},
         {{"D/LongFileName.txt", "long"}, {"LongFileName.txt", "long"}},
         "D",
         {"LongFileName.txt", "keep"}},
        {"a directory: the files directly in it, into a new directory with its parents",
         {{"S/A.TXT", "1"}, {"S/b.txt", "2"}, {"S/SUB/C.TXT", "3"}},
         "/C xcopy s new\\deep\\",
         "",
         {"S\\A.TXT", "S\\B.TXT", "        2 File(s) copied"},
         {"C.TXT"},
         {{"new/deep/A.TXT", "1"}, {"new/deep/b.txt", "2"}},
         "new/deep",
         {"A.TXT", "b.txt"}},
        {"wildcards, each existing target asked about: No keeps, Yes replaces",
         {{"S/A.TXT", "1"}, {"S/B.TXT", "2"}, {"D/A.TXT", "x"}, {"D/B.TXT", "y"}},
         "/C xcopy s\\*.txt d",
         "ny",
         {"Overwrite D\\A.TXT (Yes/No/All)?N", "Overwrite D\\B.TXT (Yes/No/All)?Y",
          "        1 File(s) copied"},
         {},
         {{"D/A.TXT", "x"}, {"D/B.TXT", "2"}},
         "D",
         {"A.TXT", "B.TXT"}},
        {"All replaces the rest without asking",
         {{"S/A.TXT", "1"}, {"S/B.TXT", "2"}, {"D/A.TXT", "x"}, {"D/B.TXT", "y"}},
         "/C xcopy s d",
         "a",
         {"Overwrite D\\A.TXT (Yes/No/All)?A", "        2 File(s) copied"},
         {"Overwrite D\\B.TXT"},
         {{"D/A.TXT", "1"}, {"D/B.TXT", "2"}}},
        {"a read-only target stays",
         {{"A.TXT", "alpha"}, {"D/A.TXT", old_content, 0444}},
         "/C xcopy a.txt d\\",
         "y",
         {"Overwrite D\\A.TXT (Yes/No/All)?Y", "Access denied", "        0 File(s) copied"},
         {},
         {{"D/A.TXT", old_content}},
         "D",
         {"A.TXT"}},
        {"onto itself",
         {{"A.TXT", "alpha"}},
         "/C xcopy a.txt c:\\",
         "",
         {"File cannot be copied onto itself", "        0 File(s) copied"},
         {},
         {{"A.TXT", "alpha"}},
         "",
         {"A.TXT"}},
        {"a missing source",
         {},
         "/C xcopy no.txt d\\",
         "",
         {"File not found - NO.TXT", "        0 File(s) copied"},
         {"Reading source file(s)..."},
         {{"D", "", true}}},
        {"a new name answered as a file",
         {{"A.TXT", "alpha"}},
         "/C xcopy a.txt b.txt",
         "f",
         {"Does B.TXT specify a file name", "or directory name on the target",
          "(F = file, D = directory)?F", "        1 File(s) copied"},
         {},
         {{"b.txt", "alpha"}}},
        {"a new name answered as a directory",
         {{"A.TXT", "alpha"}},
         "/C xcopy a.txt out",
         "d",
         {"(F = file, D = directory)?D", "        1 File(s) copied"},
         {},
         {{"out/A.TXT", "alpha"}}},
        {"an unknown switch copies nothing",
         {{"S/A.TXT", "1"}},
         "/C xcopy s d\\ /s",
         "",
         {"Invalid switch - /S"},
         {"File(s) copied"},
         {{"D", "", true}}},
        {"no source named", {}, "/C xcopy", "", {"Invalid number of parameters"}, {}, {}},
    };
    for (const BatchCase& t : cases) {
        SCOPED_TRACE(t.title);
        run(t);
    }
}

// COPY and XCOPY to another drive: the copy keeps the source's modification time and
// permission bits, and nothing else is left in the target directory.
TEST_F(InterpreterTest, CopiesToAnotherDriveKeepTimesAndPermissions) {
    ASSERT_TRUE(drive_.map('D', "d"));
    for (const char* command : {"/C copy A.TXT D:\\", "/C xcopy A.TXT D:\\ /v"}) {
        SCOPED_TRACE(command);
        // Both directories are emptied for each command; a copy left by COPY would make XCOPY ask
        // about overwriting, and no keys are supplied here.
        fs::remove_all(c());
        fs::remove_all(root() / "d");
        fs::create_directories(root() / "d");
        write_file(c() / "A.TXT", "alpha");
        chmod((c() / "A.TXT").c_str(), 0640);
        // The nanoseconds are set as well, so a copy that kept only whole seconds would fail the
        // check below.
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 123456789}};
        utimensat(AT_FDCWD, (c() / "A.TXT").c_str(), times, 0);
        pc::dos_set_current_directory("C:\\");
        pc::Interpreter interpreter;
        interpreter.run_tail(command);
        struct stat st;
        ASSERT_EQ(stat((root() / "d" / "A.TXT").c_str(), &st), 0) << screen_text();
        EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
        EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(read_file(root() / "d" / "A.TXT"), "alpha");
        // Comparing the full listing also catches a work file left beside the copy.
        EXPECT_EQ(names_in(root() / "d"), std::vector<std::string>{"A.TXT"});
    }
}

// A full disk (here the host's limit on a file's size) stops the copy at the file that met it,
// with nothing of that file left behind.
TEST_F(InterpreterTest, AFullDiskStopsTheCopy) {
    for (const char* command : {"/C copy s d", "/C xcopy s d\\"}) {
        SCOPED_TRACE(command);
        fs::remove_all(c());
        // 2 MB against a limit of 1 MB lets the copy begin and fail partway, so there is a partial
        // file to clean up.
        write_file(c() / "S" / "A.BIN", std::string(2 << 20, 'a'));
        write_file(c() / "S" / "B.TXT", "b");
        fs::create_directories(c() / "D");
        pc::video_set_mode(pc::MODE_TEXT);
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default this signal ends the process when a write passes the limit; ignored, the
        // write fails with an error the interpreter can report.
        sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved;
        // Only the soft limit is lowered: an unprivileged process could not raise the hard limit
        // again.
        limit.rlim_cur = 1 << 20;
        setrlimit(RLIMIT_FSIZE, &limit);
        pc::Interpreter interpreter;
        interpreter.run_tail(command);
        // Put back before anything is checked, because limit and signal handling apply to the
        // whole test process, including its own output files and later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, old_handler);
        std::string screen = screen_text();
        // The text ends after the count "0 " so that it fits both COPY's "file(s)" and XCOPY's
        // "File(s)".
        EXPECT_NE(screen.find("Insufficient disk space\n        0 "), std::string::npos) << screen;
        // B.TXT is small enough to fit, so its absence shows that the command stopped instead of
        // going on to the next file.
        EXPECT_EQ(screen.find("B.TXT"), std::string::npos) << screen;
        EXPECT_TRUE(names_in(c() / "D").empty());
    }
}

// A pipe or a device named as a batch file or TYPE'd is turned away at once: read, it would
// hold the session for good. A watchdog ends the test if it ever hangs.
TEST_F(InterpreterTest, PipesAndDevicesAreNeitherTypedNorRunAsBatchFiles) {
    // Nothing opens these pipes for writing, so opening one to read would block.
    ASSERT_EQ(mkfifo((c() / "PIPE.BAT").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((c() / "PIPE.TXT").c_str(), 0644), 0);
    // Drives are numbered from A: as 0, so 3 is D:, and d:\zero names /dev/zero.
    ASSERT_TRUE(pc::drive_map_set(3, "/dev"));
    fs::create_directories(c() / "DIR");
    // SIGALRM ends the process by default, which also breaks a blocked open or read.
    alarm(30);
    struct Case {
        const char* title;
        const char* tail;
        const char* shown;
    };
    const Case cases[] = {
        {"TYPE of a pipe", "/C type pipe.txt", "Access denied"},
        {"TYPE of a device", "/C type d:\\zero", "Access denied"},
        {"TYPE of a directory", "/C type dir", "Access denied"},
        {"a pipe is no program to find", "/C pipe.bat", "Bad command or file name"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.title);
        pc::video_set_mode(pc::MODE_TEXT);
        pc::Interpreter interpreter;
        interpreter.run_tail(t.tail);
        // The whole screen is compared, so the message must be the only output.
        EXPECT_EQ(screen_text(), std::string(t.shown) + "\n");
    }
    // The launcher and reload batches are run by their path, without a search.
    pc::video_set_mode(pc::MODE_TEXT);
    pc::Interpreter interpreter;
    interpreter.run_batch("C:\\PIPE.BAT", {});
    EXPECT_EQ(screen_text(), "Access denied\n");
    // Cancels the watchdog; left running, it would end a later test.
    alarm(0);
}

TEST_F(InterpreterTest, ABatchFileTooLargeToHoldIsNotRunInPart) {
    std::string batch = "@echo off\r\necho first\r\n";
    // Each line adds 4 + 1000 + 2 = 1006 bytes, so the loop stops just past 1 MB, at 1049281
    // bytes.
    while (batch.size() <= (1u << 20))
        batch += "rem " + std::string(1000, 'x') + "\r\n";
    write_file(c() / "BIG.BAT", batch);
    pc::Interpreter interpreter;
    interpreter.run_tail("/C big");
    // With "echo first" near the top, running even the beginning of the file would leave more on
    // the screen than this message.
    EXPECT_EQ(screen_text(), "Batch file too large\n");
}

TEST_F(InterpreterTest, DeletingAReadOnlyFileIsDenied) {
    write_file(c() / "LOCKED.TXT", "x");
    chmod((c() / "LOCKED.TXT").c_str(), 0444);
    pc::Interpreter interpreter;
    // On a POSIX host, removing a file depends on the permissions of its directory, not on its own
    // mode. The refusal therefore has to come from the interpreter checking the file.
    interpreter.run_tail("/C del locked.txt");
    EXPECT_NE(screen_text().find("Access denied"), std::string::npos) << screen_text();
    EXPECT_TRUE(fs::exists(c() / "LOCKED.TXT"));
    chmod((c() / "LOCKED.TXT").c_str(), 0644);
}

TEST_F(InterpreterTest, OutputStaysBelowThePageStartAndScrollsThere) {
    pc::video_set_mode(pc::MODE_TEXT);
    const char* title = "TITLE ROW";
    // A cell holds the character in its low byte and the colours in its high byte. The title is
    // written directly into row 0, after the mode has been set.
    for (int i = 0; title[i]; ++i)
        pc::video().text.cells[i] = static_cast<uint16_t>(0x4F00 | title[i]);
    // One row in bytes: the page now starts at row 1, which leaves 24 rows for output.
    pc::video_set_text_page_start(pc::TEXT_ROW_BYTES);
    std::string batch = "@echo off\r\n";
    for (int i = 1; i <= 40; ++i)
        batch += "echo line " + std::to_string(i) + "\r\n";
    write_file(c() / "MANY.BAT", batch);
    pc::Interpreter interpreter;
    interpreter.run_tail("/C many");
    EXPECT_EQ(screen_row(0), "TITLE ROW");
    EXPECT_EQ(pc::video().text.cells[0] >> 8, 0x4F);
    // After the last line the cursor rests on the empty row 24, so rows 1 to 23 show the last 23
    // of the 40 lines, 18 to 40. The title in row 0 keeps both its text and its colours.
    EXPECT_EQ(screen_row(23), "line 40");
    EXPECT_EQ(screen_row(1), "line 18");
}

}  // namespace
