// Program start on a temporary drive: the two search orders, argument translation, argument
// vectors that no host shell ever reads, descriptors, dosbox's command line, the environment.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos_fat12.h"
#include "platform/interpreter.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "session_support.h"

namespace {

using namespace session_test;

// Follows a program name through search, classification, argument translation and start. The
// search yields a FoundProgram with its kind, which decides whether the host runs it, the
// interpreter reads it or dosbox gets it; dos_exec does all this in one call, while
// dos_exec_in_place only records the program for take_program_in_place. The programs planted are
// small scripts that write what they received into files, which the tests then read. The DOS PATH,
// set with dos_setenv, is separate from the host's PATH, and tests that change the latter put it
// back.
const std::string SCRIPT = "#!/bin/sh\nexit 0\n";

// A path ending in "/" stands for a directory to be made instead of a file.
struct File {
    const char* path;  // under C:
    bool executable;
};

struct SearchCase {
    const char* title;
    std::vector<File> files;
    const char* path;  // the DOS PATH
    const char* name;
    const char* found;  // DOS path, or "" when not found
};

class DosExec : public SessionDrive {
  protected:
    // Every planted file has the same script as its content, so within a search only the names and
    // the execute permission make a difference.
    void plant(const std::vector<File>& files) {
        for (const File& f : files) {
            std::string text = f.path;
            bool directory = !text.empty() && text.back() == '/';
            if (directory)
                fs::create_directories(c() / text);
            else
                write_file(c() / text, SCRIPT, f.executable);
        }
    }
    // The case's files on a fresh C: and its PATH set: what the search then finds.
    int search(const SearchCase& t,
               int (*find)(const std::string&, pc::FoundProgram&, std::string&),
               pc::FoundProgram& found, std::string& reason) {
        // C: is emptied first, so that a file left by the previous case cannot be found in this
        // one.
        fs::remove_all(c());
        fs::create_directories(c());
        plant(t.files);
        pc::dos_setenv("PATH", t.path);
        return find(t.name, found, reason);
    }
};

TEST_F(DosExec, TypedCommandsSearchComExeBareBatInEachDirectoryThenThePath) {
    // The first four rows drop the winner of the row before, so each shows the next choice in the
    // order. "a" and "A" find the same files, and the result is given in capitals even where the
    // host file is called "a". Between directories the order of the path wins over the order of
    // extensions: B.EXE in P1 comes before B.COM in P2.
    const SearchCase cases[] = {
        {"COM first",
         {{"BIN/A.COM", true}, {"BIN/A.EXE", true}, {"BIN/a", true}, {"BIN/A.BAT", false}},
         "C:\\BIN",
         "a",
         "C:\\BIN\\A.COM"},
        {"then EXE",
         {{"BIN/A.EXE", true}, {"BIN/a", true}, {"BIN/A.BAT", false}},
         "C:\\BIN",
         "A",
         "C:\\BIN\\A.EXE"},
        {"then the bare name",
         {{"BIN/a", true}, {"BIN/A.BAT", false}},
         "C:\\BIN",
         "A",
         "C:\\BIN\\A"},
        {"a bare name that cannot run is passed by",
         {{"BIN/a", false}, {"BIN/A.BAT", false}},
         "C:\\BIN",
         "A",
         "C:\\BIN\\A.BAT"},
        {"the current directory before the path",
         {{"A.BAT", false}, {"BIN/A.COM", true}},
         "C:\\BIN",
         "A",
         "C:\\A.BAT"},
        {"path directories in order",
         {{"P1/B.EXE", true}, {"P2/B.COM", true}},
         "C:\\P1;C:\\P2",
         "B",
         "C:\\P1\\B.EXE"},
        {"an extension only as given",
         {{"BIN/A.COM", true}, {"BIN/A.BAT", false}},
         "C:\\BIN",
         "A.BAT",
         "C:\\BIN\\A.BAT"},
        {"a directory part searches there only",
         {{"A.COM", true}, {"BIN/A.EXE", true}},
         "",
         "BIN\\A",
         "C:\\BIN\\A.EXE"},
        {"a directory of the name is no program",
         {{"OV/", false}, {"PROG/ov", true}},
         "C:\\PROG",
         "OV",
         "C:\\PROG\\OV"},
        {"missing", {{"BIN/A.COM", true}}, "C:\\BIN", "B", ""},
    };
    for (const SearchCase& t : cases) {
        SCOPED_TRACE(t.title);
        pc::FoundProgram found;
        std::string reason;
        int result = search(t, pc::find_command_program, found, reason);
        // An empty expected path marks a row where the search must fail.
        if (t.found[0] == '\0') {
            EXPECT_EQ(result, pc::DOS_FILE_NOT_FOUND);
        } else {
            ASSERT_EQ(result, pc::DOS_OK) << reason;
            EXPECT_EQ(found.dos_path, t.found);
        }
    }
}

TEST_F(DosExec, ProgramStartTriesTheNameThenComAndExeAndNeverABatch) {
    // The order differs from that of a typed command: here the bare name comes before .COM and
    // .EXE, and .BAT is not tried at all.
    const SearchCase cases[] = {
        {"the name unchanged first",
         {{"BIN/a", true}, {"BIN/A.COM", true}},
         "C:\\BIN",
         "A",
         "C:\\BIN\\A"},
        {"then .COM", {{"BIN/A.COM", true}, {"BIN/A.EXE", true}}, "C:\\BIN", "A", "C:\\BIN\\A.COM"},
        {"then .EXE", {{"BIN/A.EXE", true}}, "C:\\BIN", "A", "C:\\BIN\\A.EXE"},
        {"no .BAT added", {{"BIN/A.BAT", false}}, "C:\\BIN", "A", ""},
        {"current directory first",
         {{"A.EXE", true}, {"BIN/A.COM", true}},
         "C:\\BIN",
         "A",
         "C:\\A.EXE"},
    };
    for (const SearchCase& t : cases) {
        SCOPED_TRACE(t.title);
        pc::FoundProgram found;
        std::string reason;
        int result = search(t, pc::find_exec_program, found, reason);
        if (t.found[0] == '\0') {
            EXPECT_EQ(result, pc::DOS_FILE_NOT_FOUND);
            // dos_find_program has to agree with find_exec_program in every row, failures
            // included.
            EXPECT_EQ(pc::dos_find_program(t.name), pc::DOS_FILE_NOT_FOUND);
        } else {
            ASSERT_EQ(result, pc::DOS_OK) << reason;
            EXPECT_EQ(found.dos_path, t.found);
            EXPECT_EQ(pc::dos_find_program(t.name), pc::DOS_OK);
        }
    }
}

TEST_F(DosExec, ABareCommandNameFallsBackToTheHostPath) {
    fs::path outside = root() / "hostbin";
    write_file(outside / "ovtesttool", SCRIPT, true);
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The new directory goes in front of the old value, so the usual host tools stay reachable
    // during the test.
    setenv("PATH", (outside.string() + ":" + saved).c_str(), 1);
    pc::FoundProgram found;
    std::string reason;
    EXPECT_EQ(pc::find_command_program("ovtesttool", found, reason), pc::DOS_OK);
    EXPECT_EQ(found.host_path, (outside / "ovtesttool").string());
    // The file lies on no DOS path, so it is identified by its host path and runs directly on the
    // host.
    EXPECT_EQ(found.kind, pc::ProgramKind::HOST);
    EXPECT_EQ(pc::find_command_program("OVTESTTOOL", found, reason), pc::DOS_OK)
        << "typed in capitals";
    EXPECT_EQ(pc::find_exec_program("ovtesttool", found, reason), pc::DOS_FILE_NOT_FOUND)
        << "a program start searches the DOS path only";
    setenv("PATH", saved.c_str(), 1);
}

TEST_F(DosExec, WhatAFoundFileIsDecidesHowItRuns) {
    // The literal is split because a hex escape takes every hex digit that follows: "\x7fELF"
    // would read the E as part of the number.
    write_file(c() / "ELF.EXE",
               "\x7f"
               "ELF rest",
               true);
    write_file(c() / "SCRIPT.EXE", SCRIPT, true);
    // The content is that of a runnable script, so the missing execute permission is the only
    // cause of its refusal.
    write_file(c() / "NOEXEC.EXE", SCRIPT, false);
    write_file(c() / "GAME.EXE", "MZ\x90\x00", false);
    write_file(c() / "TINY.COM", "\xb4\x4c\xcd\x21", false);
    write_file(c() / "DATA.EXE", "plain text", true);
    write_file(c() / "RUN.BAT", "@echo off\r\n");
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Replacing the whole PATH hides a dosbox that may be installed on the host, which makes the
    // expected reason the same everywhere.
    setenv("PATH", root().c_str(), 1);  // no dosbox there
    struct Case {
        const char* name;
        int result;
        pc::ProgramKind kind;
        const char* reason;
    };
    // Content counts, not the extension: an ELF file or a script named .EXE runs on the host, an
    // MZ file needs dosbox though it has no execute permission, and plain text is no program at
    // all. COMMAND.COM is found with or without a directory although no such file was planted.
    const Case cases[] = {
        {"ELF.EXE", pc::DOS_OK, pc::ProgramKind::HOST, ""},
        {"SCRIPT.EXE", pc::DOS_OK, pc::ProgramKind::HOST, ""},
        {"NOEXEC.EXE", pc::DOS_ACCESS_DENIED, pc::ProgramKind::INTERPRETER, "Permission denied"},
        {"GAME.EXE", pc::DOS_BAD_FORMAT, pc::ProgramKind::INTERPRETER, "dosbox is not installed"},
        {"TINY.COM", pc::DOS_BAD_FORMAT, pc::ProgramKind::INTERPRETER, "dosbox is not installed"},
        {"DATA.EXE", pc::DOS_BAD_FORMAT, pc::ProgramKind::INTERPRETER, "Exec format error"},
        {"RUN.BAT", pc::DOS_OK, pc::ProgramKind::BATCH, ""},
        {"COMMAND.COM", pc::DOS_OK, pc::ProgramKind::INTERPRETER, ""},
        {"C:\\OV\\COMMAND.COM", pc::DOS_OK, pc::ProgramKind::INTERPRETER, ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        pc::FoundProgram found;
        std::string reason;
        EXPECT_EQ(pc::find_exec_program(t.name, found, reason), t.result);
        EXPECT_EQ(reason, t.reason);
        // The kind is compared only after success, so the one written in a failing row has no
        // meaning.
        if (t.result == pc::DOS_OK) {
            EXPECT_EQ(found.kind, t.kind);
        }
        EXPECT_EQ(pc::dos_find_program(t.name), t.result);
        // The reason belongs to the latest call: a success sets it back to an empty string, so an
        // earlier refusal does not linger.
        EXPECT_STREQ(pc::dos_exec_reason(), t.reason);
    }
    EXPECT_EQ(pc::dos_find_program("NODIR\\X.EXE"), pc::DOS_PATH_NOT_FOUND);
    // GAME.EXE is refused before anything is recorded, so the take below has nothing to hand over.
    EXPECT_EQ(pc::dos_exec_in_place("GAME.EXE", ""), pc::DOS_BAD_FORMAT);
    pc::FoundProgram waiting;
    std::vector<std::string> words;
    EXPECT_FALSE(pc::take_program_in_place(waiting, words)) << "a refused start records nothing";
    setenv("PATH", saved.c_str(), 1);
}

TEST_F(DosExec, ArgumentsBecomeHostNamesWhereTheyNameDosFiles) {
    write_file(c() / "WORK" / "LongFileName.txt", "x");
    write_file(c() / "WORK" / "readme", "x");
    // The bare names in the table are looked up in this directory.
    ASSERT_EQ(pc::dos_set_current_directory("C:\\WORK"), pc::DOS_OK);
    std::string work = (c() / "WORK").string();
    struct Case {
        const char* word;
        std::string host;
    };
    // A word with a drive or directory part becomes a full host path if its directory exists, even
    // when the file does not: NEW.TXT is translated, C:\NOPE\X.TXT stays as typed. A bare name
    // that matches a file takes that file's host spelling, so LONGFI~1.TXT becomes
    // LongFileName.txt. Options and other words pass through unchanged.
    const Case cases[] = {
        {"-x", "-x"},
        {"/x", "/x"},
        {"C:\\WORK\\LONGFI~1.TXT", work + "/LongFileName.txt"},
        {"c:\\work\\readme", work + "/readme"},
        {"..\\WORK\\README", work + "/readme"},
        {"C:\\NOPE\\X.TXT", "C:\\NOPE\\X.TXT"},
        {"C:\\WORK\\NEW.TXT", work + "/NEW.TXT"},
        {"LONGFI~1.TXT", "LongFileName.txt"},
        {"README", "readme"},
        {"readme", "readme"},
        {"newfile", "newfile"},
        {"a;touch x", "a;touch x"},
        {"$(touch y)", "$(touch y)"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.word);
        EXPECT_EQ(pc::host_arguments({t.word}), std::vector<std::string>{t.host});
    }
}

TEST_F(DosExec, CommandTailsSplitAtBlanksWithQuotedWordsWhole) {
    // Runs of blanks, and blanks at either end, produce no empty words.
    EXPECT_EQ(pc::split_tail("  /c  dir /w "), (std::vector<std::string>{"/c", "dir", "/w"}));
    EXPECT_EQ(pc::split_tail("\"a;touch x\" \"$(touch y)\" z"),
              (std::vector<std::string>{"a;touch x", "$(touch y)", "z"}));
    // A pair of quotes with nothing inside is still an argument, and a tab separates words as a
    // blank does.
    EXPECT_EQ(pc::split_tail("\"\" a\tb"), (std::vector<std::string>{"", "a", "b"}));
}

// Nothing a host shell would read specially does anything: each argument arrives whole.
TEST_F(DosExec, ShellMetacharactersArriveAsSingleArgvWordsAndRunNothing) {
    write_file(c() / "ARGV.EXE", argv_recorder("ARGS.OUT"), true);
    // The recorder ends each argument with a NUL, so the blank inside "a;touch x" cannot be
    // confused with a boundary between two words.
    const std::string expected = std::string("a;touch x") + '\0' + "$(touch y)" + '\0';

    int status = -1;
    ASSERT_EQ(pc::dos_exec("ARGV.EXE", "\"a;touch x\" \"$(touch y)\"", status), pc::DOS_OK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(c() / "ARGS.OUT"), expected);

    // The first run's output is removed, or the second check could pass without the interpreter
    // having started anything.
    fs::remove(c() / "ARGS.OUT");
    pc::Interpreter interpreter;
    interpreter.run_tail("/C ARGV \"a;touch x\" \"$(touch y)\"");
    EXPECT_EQ(read_file(c() / "ARGS.OUT"), expected);

    // These are the names that stray pieces of the command could leave behind as files. They are
    // looked for both on C: and in the host's root.
    for (const char* planted : {"x", "y", "a", "touch"}) {
        EXPECT_FALSE(fs::exists(c() / planted)) << planted;
        EXPECT_FALSE(fs::exists(fs::path("/") / planted)) << planted;
    }
}

// The interpreter reads its tail as written: quoted words keep their quotes and blanks, for
// the commands it runs and for a program it starts in the shell's place.
TEST_F(DosExec, TheInterpreterGetsItsCommandTailAsWritten) {
    write_file(c() / "ARGV.EXE", argv_recorder("ARGS.OUT"), true);
    int status = -1;
    ASSERT_EQ(pc::dos_exec("COMMAND.COM", "/c echo \"a  b\"  c", status), pc::DOS_OK);
    // The quotes and both double blanks survive. Splitting the tail into words and joining them
    // again would have lost them.
    EXPECT_EQ(screen_text(), "\"a  b\"  c\n");

    // The command may follow /c without a blank. The call only records ARGV.EXE and its words;
    // nothing runs until run_found_program below.
    ASSERT_EQ(pc::dos_exec_in_place("COMMAND.COM", "/cARGV.EXE \"one word\" two"), pc::DOS_OK);
    pc::FoundProgram program;
    std::vector<std::string> words;
    ASSERT_TRUE(pc::take_program_in_place(program, words));
    std::string reason;
    ASSERT_EQ(pc::run_found_program(program, words, pc::OutputSink{}, status, reason), pc::DOS_OK);
    // For the program itself the quotes are gone, and "one word" is a single argument.
    EXPECT_EQ(read_file(c() / "ARGS.OUT"), std::string("one word") + '\0' + "two" + '\0');
}

TEST_F(DosExec, ProgramsInheritNoDescriptorsAndGetTheTerminalSize) {
    write_file(c() / "FDS.EXE",
               "#!/bin/sh\nls /proc/self/fd > FDS.TXT\necho \"$TERM $COLUMNS $LINES\" > ENV.TXT\n"
               "stty size > SIZE.TXT\n",
               true);
    int leaked = open("/dev/null", O_RDONLY);  // open in the parent, not close-on-exec
    // 0, 1 and 2 are the standard streams, so only a number from 3 up is a descriptor the child
    // should not have.
    ASSERT_GE(leaked, 3);
    // Starting the text page one row further down takes a line from the program's screen, which is
    // why 24 lines are expected below.
    pc::video_set_text_page_start(pc::TEXT_ROW_BYTES);
    int status = -1;
    ASSERT_EQ(pc::dos_exec("FDS.EXE", "", status), pc::DOS_OK);
    close(leaked);
    // ls itself holds the directory it lists open as descriptor 3.
    EXPECT_EQ(read_file(c() / "FDS.TXT"), "0\n1\n2\n3\n");
    EXPECT_EQ(read_file(c() / "ENV.TXT"), "xterm 80 24\n");
    // stty prints rows before columns, the reverse of the order used in ENV.TXT.
    EXPECT_EQ(read_file(c() / "SIZE.TXT"), "24 80\n");
}

TEST_F(DosExec, AProgramRunsInTheCurrentDosDirectoryAndReturnsItsStatus) {
    write_file(c() / "SUB" / "PWD.EXE", "#!/bin/sh\npwd > WHERE.TXT\nexit 7\n", true);
    ASSERT_EQ(pc::dos_set_current_directory("C:\\SUB"), pc::DOS_OK);
    chdir("/");  // the host's directory is not what the program gets
    int status = 0;
    ASSERT_EQ(pc::dos_exec("PWD", "", status), pc::DOS_OK);
    EXPECT_EQ(status, 7);
    // The expected path is resolved through any links, so that it matches what pwd reports.
    EXPECT_EQ(read_file(c() / "SUB" / "WHERE.TXT"), fs::canonical(c() / "SUB").string() + "\n");
}

TEST_F(DosExec, DosboxGetsEveryReadyDriveTheDirectoryAndTheProgram) {
    fs::path fake = root() / "fakebin";
    write_file(
        fake / "dosbox",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\000' \"$a\"; done > \"$OV_DOSBOX_ARGV\"\n",
        true);
    fs::path floppy = root() / "floppy";
    fs::create_directories(floppy);
    // The mount command puts its path in double quotes, so a directory with a quote in its name
    // cannot be passed on. D: is expected to be left out.
    fs::path quoted = root() / "say\"hi";
    fs::create_directories(quoted);
    pc::drive_map_set(0, floppy.string());
    // B: a disk image, which dosbox mounts as the disk it holds.
    fs::path image = root() / "b.img";
    std::string disk;
    // The system area makes the string a formatted 720 disk, which becomes the image file for B:.
    pc::write_system_area(*pc::floppy_layout_named("720"), 1, disk);
    write_file(image, disk);
    ASSERT_TRUE(pc::drive_map_set_kind(1, pc::DriveKind::IMAGE, image.string()));
    pc::drive_map_set(3, quoted.string());
    // E: is mapped on a directory that does not exist, so it is not ready and gets no mount
    // either.
    pc::drive_map_set(4, (root() / "missing").string());
    write_file(c() / "GAMES" / "GAME.EXE", "MZ\x90\x00");
    write_file(c() / "OV" / "dosbox.conf", "[sdl]\n");
    // The variable names the directory where dosbox.conf is looked for, so it has to be set before
    // the start.
    pc::dos_setenv("ORVANE", "C:\\OV");
    ASSERT_EQ(pc::dos_set_current_directory("C:\\GAMES"), pc::DOS_OK);
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (fake.string() + ":" + saved).c_str(), 1);
    setenv("OV_DOSBOX_ARGV", (root() / "argv.bin").c_str(), 1);

    int status = -1;
    ASSERT_EQ(pc::dos_exec("GAME", "/X FILE.DAT", status), pc::DOS_OK);
    setenv("PATH", saved.c_str(), 1);
    unsetenv("OV_DOSBOX_ARGV");
    std::string expected;
    // The order matters: the configuration first, then the mounts by letter, then the current
    // drive and its directory, and only then the program with its tail. The final exit closes
    // dosbox when the program ends.
    for (const std::string& a : std::vector<std::string>{
             "-conf", (c() / "OV" / "dosbox.conf").string(), std::string("-noautoexec"),
             std::string("-c"), "mount A \"" + floppy.string() + "\" -t floppy", std::string("-c"),
             "imgmount B \"" + image.string() + "\" -t floppy", std::string("-c"),
             "mount C \"" + c().string() + "\"", std::string("-c"), std::string("C:"),
             std::string("-c"), std::string("cd \\GAMES"), std::string("-c"),
             std::string("C:\\GAMES\\GAME.EXE /X FILE.DAT"), std::string("-c"),
             std::string("exit")})
        expected += a + '\0';
    EXPECT_EQ(read_file(root() / "argv.bin"), expected);
    // GAME was typed without drive, directory or extension. The record holds the full path that
    // was found.
    EXPECT_EQ(pc::session_figures().last_program, "C:\\GAMES\\GAME.EXE");
}

// The session member alone in the dump writes its texts as the shell's dump does: a byte above
// 127 as the code page 437 character the screen shows for it.
TEST_F(DosExec, TheSessionMemberWritesTextsAsTheScreenShowsThem) {
    // session_figures returns a reference to shared figures, so they are copied here and put back
    // before the check.
    pc::SessionFigures saved = pc::session_figures();
    pc::session_figures() = pc::SessionFigures{2, "C:\\CAF\x82\\\xB3\"\t.EXE", 9};
    std::string json = "{";
    pc::append_session_member(json);
    pc::session_figures() = saved;
    // No comma is written after an opening brace, and the outer object is left open for its caller
    // to close.
    EXPECT_EQ(json,
              "{\"session\":{\"shell_starts\":2,\"last_program\":"
              "\"C:\\\\CAF\\u00e9\\\\\\u2502\\\"\\u0009.EXE\",\"last_status\":9}");
}

TEST_F(DosExec, TheEnvironmentNamesTheInterpreterAndTheProgramDirectory) {
    char value[8192];
    EXPECT_TRUE(pc::dos_getenv("COMSPEC", value, sizeof value));
    EXPECT_STREQ(value, "COMMAND.COM") << "the test program's directory lies on no drive";
    // With D: on the host's root, every host directory has a DOS path, the test program's
    // included.
    pc::drive_map_set(3, "/");
    // The variables are worked out at the reset, so it must follow the mapping to see D:.
    pc::dos_environment_reset(nullptr);
    std::string exe_dir = fs::canonical("/proc/self/exe").parent_path().string();
    std::string dos_dir;
    ASSERT_EQ(pc::dos_path_from_host(exe_dir, dos_dir), pc::DOS_OK);
    // Names of variables are found in any letter case.
    EXPECT_TRUE(pc::dos_getenv("orvane", value, sizeof value));
    EXPECT_EQ(value, dos_dir);
    EXPECT_TRUE(pc::dos_getenv("COMSPEC", value, sizeof value));
    EXPECT_EQ(value, dos_dir + "\\COMMAND.COM");
    EXPECT_TRUE(pc::dos_getenv("PATH", value, sizeof value));
    std::string path = value;
    // The program's own directory leads the path, ahead of the directories translated from the
    // host's PATH, such as /usr/bin as D:\USR\BIN.
    EXPECT_EQ(path.rfind(dos_dir + ";", 0), 0u) << path;
    EXPECT_NE(path.find("D:\\USR\\BIN"), std::string::npos) << path;
    // Four bytes cannot hold the path. The call fails and leaves an empty string, not a shortened
    // value.
    EXPECT_FALSE(pc::dos_getenv("PATH", value, 4)) << "a value that does not fit";
    EXPECT_STREQ(value, "");
    EXPECT_FALSE(pc::dos_getenv("NOSUCH", value, sizeof value));
}

}  // namespace

// A disk image in A: holds a program of this computer, a DOS program, a batch file and a text.
class DosExecImage : public DosExec {
  protected:
    void SetUp() override {
        DosExec::SetUp();
        std::string disk;
        // The image has to be formatted before files can be put on it through DOS, so this comes
        // ahead of the mapping and the put calls.
        pc::write_system_area(*pc::floppy_layout_named("1.44"), 1, disk);
        write_file(root() / "a.img", disk);
        ASSERT_TRUE(pc::drive_map_set_kind(0, pc::DriveKind::IMAGE, (root() / "a.img").string()));
        put("A:\\RUN", SCRIPT);
        put("A:\\ONE.TXT", "one");
        put("A:\\GO.BAT", "@echo off\r\necho from the disk> C:\\GO.TXT\r\n");
        // The recorder writes to an absolute host path, so its output lands in one place whatever
        // drive or directory is current.
        write_file(c() / "BIN" / "REC.EXE", argv_recorder((c() / "REC.OUT").string()), true);
        pc::dos_setenv("PATH", "C:\\BIN");
    }
    // The function returns nothing because ASSERT_EQ needs that. A failed put ends only this
    // function, not the test that called it.
    static void put(const char* path, const std::string& bytes) {
        ASSERT_EQ(pc::dos_replace_file(path, bytes.data(), static_cast<uint32_t>(bytes.size())),
                  pc::DOS_OK)
            << path;
    }
};

// Such a program cannot be started from the image, while the image is the current drive, or
// with a path on it, and each refusal says why; the recorder never runs. A batch file on the
// disk runs, as the interpreter reads it through DOS.
TEST_F(DosExecImage, ProgramsOfThisComputerAreRefusedOnADiskImageWithTheReason) {
    struct Case {
        const char* title;
        int current_drive;
        const char* program;
        const char* args;
        const char* reason;  // "" when it runs
    };
    const Case cases[] = {
        {"on the image", 2, "A:\\RUN", "",
         "A: is a disk image; a program of this computer "
         "cannot run from it"},
        {"found in the image's current directory", 0, "RUN", "",
         "A: is a disk image; a program of this computer cannot run from it"},
        {"with the image current", 0, "REC", "",
         "the current drive A: is a disk image; a program of this computer cannot run there"},
        {"given a path on the image", 2, "REC", "/X a:\\ONE.TXT",
         "a:\\ONE.TXT is on a disk image, which a program of this computer cannot reach"},
        {"a path elsewhere", 2, "REC", "C:\\BIN", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.title);
        // Without this, output from an earlier row could pass for a run in a row that must be
        // refused.
        fs::remove(c() / "REC.OUT");
        pc::dos_select_disk(t.current_drive);
        const int expected = t.reason[0] == '\0' ? pc::DOS_OK : pc::DOS_ACCESS_DENIED;
        // dos_find_program does not see the arguments, so a row whose only fault is a path in them
        // is still found. Its refusal appears when the program is started.
        EXPECT_EQ(pc::dos_find_program(t.program), t.args[0] == '\0' ? expected : pc::DOS_OK);
        if (t.args[0] == '\0') {
            EXPECT_STREQ(pc::dos_exec_reason(), t.reason);
        }
        EXPECT_EQ(pc::dos_exec_in_place(t.program, t.args), expected);
        EXPECT_STREQ(pc::dos_exec_reason(), t.reason);
        pc::FoundProgram taken;
        std::vector<std::string> words;
        // A program is waiting to be taken only if the call in place accepted it.
        EXPECT_EQ(pc::take_program_in_place(taken, words), expected == pc::DOS_OK);
        int status = -1;
        EXPECT_EQ(pc::dos_exec(t.program, t.args, status), expected);
        EXPECT_STREQ(pc::dos_exec_reason(), t.reason);
        EXPECT_EQ(fs::exists(c() / "REC.OUT"), expected == pc::DOS_OK);
    }
    // C: is made current again, so that the batch file is reached by its drive letter alone.
    pc::dos_select_disk(2);
    int status = -1;
    ASSERT_EQ(pc::dos_exec("A:\\GO.BAT", "", status), pc::DOS_OK) << pc::dos_exec_reason();
    EXPECT_EQ(read_file(c() / "GO.TXT"), "from the disk\r\n");
}

// A DOS program on the disk runs in dosbox, which mounts the image as its disk.
TEST_F(DosExecImage, ADosProgramOnTheDiskRunsInDosbox) {
    const fs::path fake = root() / "fakebin";
    write_file(
        fake / "dosbox",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\000' \"$a\"; done > \"$OV_DOSBOX_ARGV\"\n",
        true);
    // The length 4 keeps the NUL that ends the header. A plain literal would be cut off before it.
    put("A:\\GAME.EXE", std::string("MZ\x90\x00", 4));
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (fake.string() + ":" + saved).c_str(), 1);
    setenv("OV_DOSBOX_ARGV", (root() / "argv.bin").c_str(), 1);
    int status = -1;
    EXPECT_EQ(pc::dos_exec("A:\\GAME", "/X", status), pc::DOS_OK) << pc::dos_exec_reason();
    setenv("PATH", saved.c_str(), 1);
    unsetenv("OV_DOSBOX_ARGV");
    const std::string argv = read_file(root() / "argv.bin");
    EXPECT_NE(argv.find(std::string("imgmount A \"") + (root() / "a.img").string() + "\""),
              std::string::npos)
        << argv;
    // The text is 14 characters plus the NUL that ends the argument, 15 in all. The NUL proves
    // that nothing follows /X.
    EXPECT_NE(argv.find(std::string("A:\\GAME.EXE /X\0", 15)), std::string::npos) << argv;
}

// The interpreter says the reason on the screen, and DIR lists the disk; a bare name that is
// no program gives way to the batch file of that name, as a file without execute permission
// does on a directory drive.
TEST_F(DosExecImage, TheInterpreterSaysWhyAndListsTheDisk) {
    // GO now stands beside GO.BAT. The bare name is tried first, so the batch file runs only if
    // the search passes this one by.
    put("A:\\GO", "not a program");
    pc::Interpreter interpreter;
    interpreter.run_line("A:\\RUN");
    interpreter.run_line("A:");
    interpreter.run_line("GO");
    // The batch file's output proves that GO led to it and not to the text file.
    EXPECT_EQ(read_file(c() / "GO.TXT"), "from the disk\r\n");
    interpreter.run_line("dir");
    const std::string screen = screen_text();
    // The message is longer than the 80 columns of the screen: the "i" of the last word fills
    // column 80 and the "t" starts the next row.
    EXPECT_NE(screen.find("Cannot run RUN: A: is a disk image; a program of this computer cannot "
                          "run from i\nt\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find(" Directory of A:\\\n"), std::string::npos) << screen;
    // The directory shows the name padded to eight places and the size 3, the length of "one".
    EXPECT_NE(screen.find("ONE      TXT         3"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Cannot run GO"), std::string::npos) << screen;
}
