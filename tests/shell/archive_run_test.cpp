// Making and unpacking ZIP archives end to end: the real ov headless, C: a temporary directory
// with the program directory C:\OV beside the real ovzip and ovunzip, as the shipped OV.INI
// names them, and the working directory C:\WORK. The archive dialog on the screen and in the state
// dump, the list file it hands over, the text screen of the archiver, the archive read back with
// unzip, and the unpacking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "shell_support.h"

namespace {

using namespace shell_test;

const Rgb BLACK = shown(0, 0, 0), WHITE = shown(63, 63, 63), GREEN = shown(0, 42, 0);

// The dialog's first place, cells (10, 10) 50 x 12; check box i centred at (327, 263 + 16i).
constexpr int TITLE_X = 107, TITLE_Y = 172;
constexpr int BOX_CENTRE_X = 327, BOX_CENTRE_Y = 263;
constexpr int CLEAR_X = 455, CLEAR_Y = 231;

bool have_zip() {
    return std::system("command -v zip > /dev/null && command -v unzip > /dev/null") == 0;
}

// A text as the dump writes it: in quotes, backslashes doubled.
std::string dumped(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

// The output of a host command, or "" when it failed.
std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    return pclose(pipe) == 0 ? out : std::string();
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Keys typed while a program runs in the DOS window go to it: the script lets the archiver's
// quiet moments pass (virtual time passes only while nothing is printed) before it reads the
// text screen and answers "Press a key to continue...".
class Archives : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(
            std::string("zip_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* tool : {"ovzip", "ovunzip"})
            fs::copy_file(fs::path(OV_BINARY_DIR) / tool, dir_->program() / tool);
        // The text view, sorted, without icons: in C:\WORK, B:, C:, "..", then the files in
        // name order.
        dir_->set_ini_line("Indicators", "Indicators = 0 1 0 0 1");
        fs::create_directories(work());
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            dir_->write(work() / name, std::string("text of ") + name + "\n");
        fs::create_directories(b() / "ARC");
    }
    fs::path c() const { return dir_->drive(); }
    fs::path work() const { return c() / "WORK"; }
    fs::path b() const { return dir_->root() / "b"; }
    fs::path list() const { return dir_->program() / "ov-list$.tmp"; }
    int run(const std::string& script) {
        const int status = dir_->run_as(
            work().string(), (dir_->program() / "ov").string() + " --drive B:=" + b().string(),
            script + "key Alt-X\n");
        EXPECT_EQ(status, 0) << dir_->read(dir_->root() / "stderr.txt");
        return status;
    }
    std::string state(const std::string& name) const { return dir_->state(name); }
    std::string member(const std::string& file, const std::string& name) const {
        return json_member(state(file), name);
    }
    Shot shot(const std::string& name) const {
        Shot s;
        EXPECT_TRUE(dir_->shot(name, s)) << name;
        return s;
    }
    std::unique_ptr<ShellDirectory> dir_;
};

TEST_F(Archives, TheDialogOnTheScreenAndInTheDump) {
    std::string script = "key Alt-Z\nshot open.png\nstate open.json\n";
    script += "key F2\nkey F3\nkey F4\nkey F5\nkey F6\nshot ticked.png\nstate ticked.json\n";
    for (int i = 0; i < 5; ++i)
        script += "click " + std::to_string(BOX_CENTRE_X) + " " +
                  std::to_string(BOX_CENTRE_Y + 16 * i) + "\n";
    script += "move 600 450\nshot cleared.png\n";
    script += "type " + std::string(50, 'N') + "\nkey F3\nstate long.json\nkey F3\n";
    script += "click " + std::to_string(CLEAR_X) + " " + std::to_string(CLEAR_Y) + "\n";
    script += "key F1\nkey c\nstate closed.json\n";
    script += "key z\nkey Alt-M\n" + std::string("key Right\n") + "key Right\nkey Right\n" +
              "key Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Enter\n" +
              "state moved_away.json\nkey z\nmove 600 450\nshot moved.png\nstate "
              "moved.json\nkey Esc\n";
    ASSERT_EQ(run(script), 0);

    const Shot open = shot("open.png");
    EXPECT_EQ(open.at(TITLE_X, TITLE_Y), GREEN);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(open.at(BOX_CENTRE_X, BOX_CENTRE_Y + 16 * i), WHITE) << i;
    EXPECT_EQ(member("open.json", "dialog"), "\"ZIP Archiving all files\"");
    EXPECT_EQ(member("open.json", "archive"),
              "{\"archive_mode\":2,\"options\":[0,0,0,0,0],\"dialog\":[10,10,50,12]}");

    const Shot ticked = shot("ticked.png");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ticked.at(BOX_CENTRE_X, BOX_CENTRE_Y + 16 * i), BLACK) << i;
    EXPECT_EQ(json_member(member("ticked.json", "archive"), "options"), "[1,1,1,1,1]");
    const Shot cleared = shot("cleared.png");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cleared.at(BOX_CENTRE_X, BOX_CENTRE_Y + 16 * i), WHITE) << i;

    // The field holds 43 characters; F3 ended the edit and switched Recurse.
    EXPECT_EQ(member("long.json", "destination_path"), dumped(std::string(43, 'N')));
    EXPECT_EQ(json_member(member("long.json", "archive"), "options"), "[0,1,0,0,0]");

    // F1 and c: the menu's Close; the dialog has gone and nothing was made.
    const std::string closed = state("closed.json");
    EXPECT_EQ(json_member(closed, "archive"), "");
    EXPECT_EQ(json_member(closed, "dialog"), "\"\"");
    EXPECT_EQ(json_member(closed, "destination_path"), "\"\"") << "the clear button emptied it";
    EXPECT_EQ(json_member(closed, "last_program"), "\"\"");

    // Moved eight columns by the keys: the dialog closes and opens there the next time.
    EXPECT_EQ(member("moved_away.json", "archive"), "");
    EXPECT_EQ(json_member(member("moved.json", "archive"), "dialog"), "[18,10,50,12]");
    const Shot moved = shot("moved.png");
    EXPECT_EQ(moved.at(TITLE_X + 64, TITLE_Y), GREEN);
    EXPECT_EQ(open.at(80, 300), BLACK);
    EXPECT_NE(moved.at(80, 300), BLACK) << "the panel was drawn again where the dialog was";
    EXPECT_EQ(moved.at(BOX_CENTRE_X + 64, BOX_CENTRE_Y), WHITE);
    EXPECT_FALSE(fs::exists(b() / "ARC" / "OUT.ZIP"));
}

TEST_F(Archives, TheTaggedFilesPackedOntoAnotherDrive) {
    if (!have_zip()) GTEST_SKIP() << "zip and unzip are not installed";
    // b.txt and d.txt tagged; the first z is left, which keeps its list.
    ASSERT_EQ(run("key End\nkey x\nkey Up\nkey Up\nkey x\nstate tagged.json\n"
                  "key z\nstate open.json\nkey Esc\n"),
              0);
    const std::string tagged = member("tagged.json", "entries");
    EXPECT_NE(tagged.find("\"name\":\"b.txt\",\"kind\":0,\"size\":14,\"tag\":3"), std::string::npos)
        << tagged;
    EXPECT_NE(tagged.find("\"name\":\"d.txt\",\"kind\":0,\"size\":14,\"tag\":3"), std::string::npos)
        << tagged;
    EXPECT_EQ(member("open.json", "dialog"), "\"ZIP Archiving tagged list\"");
    EXPECT_EQ(json_member(member("open.json", "archive"), "archive_mode"), "1");
    EXPECT_EQ(dir_->read(list()), "b.txt\r\nd.txt\r\n");

    ASSERT_EQ(run("key End\nkey x\nkey Up\nkey Up\nkey x\n"
                  "key z\ntype B:\\ARC\\OUT.ZIP\nkey Enter\nwait 5000\ntext making.txt\nkey x\n"
                  "state after.json\n"),
              0);
    const std::string text = dir_->read(dir_->root() / "making.txt");
    EXPECT_EQ(text.substr(0, 15), " MAKING ARCHIVE") << text;
    EXPECT_NE(text.find("\n\novzip -a B:\\ARC\\OUT.ZIP @C:\\OV\\ov-list$.tmp\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Press a key to continue..."), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(list())) << "deleted after the archiver";
    EXPECT_EQ(member("after.json", "destination_path"), dumped("B:\\ARC\\"));

    const fs::path archive = b() / "ARC" / "OUT.ZIP";
    EXPECT_EQ(output_of("unzip -Z1 " + quoted(archive)), "b.txt\nd.txt\n");
    EXPECT_NE(output_of("unzip -l " + quoted(archive)).find("2 files"), std::string::npos);
    EXPECT_EQ(output_of("unzip -p " + quoted(archive) + " b.txt"), "text of b.txt\n");
    EXPECT_EQ(output_of("unzip -p " + quoted(archive) + " d.txt"), "text of d.txt\n");
}

TEST_F(Archives, NothingTaggedPacksEveryFileWithTheOptionsChosen) {
    if (!have_zip()) GTEST_SKIP() << "zip and unzip are not installed";
    fs::create_directories(work() / "SUB");
    dir_->write(work() / "SUB" / "e.txt", "text of e.txt\n");
    ASSERT_EQ(run("key z\nkey Esc\n"), 0);
    EXPECT_EQ(dir_->read(list()), "") << "an empty list: every file";
    ASSERT_TRUE(fs::exists(list()));
    // Recurse and pathnames: the files below the current directory with their paths.
    ASSERT_EQ(run("key z\nkey F3\nkey F4\ntype B:\\ARC\\ALL\nkey Enter\nwait 5000\ntext "
                  "making.txt\nkey x\n"
                  "key z\nstate again.json\nkey Esc\n"),
              0);
    const std::string text = dir_->read(dir_->root() / "making.txt");
    EXPECT_NE(text.find("ovzip -a -p -r B:\\ARC\\ALL @C:\\OV\\ov-list$.tmp"), std::string::npos)
        << text;
    EXPECT_EQ(output_of("unzip -Z1 " + quoted(b() / "ARC" / "ALL.ZIP") + " | LC_ALL=C sort"),
              "SUB/\nSUB/e.txt\na.txt\nb.txt\nc.txt\nd.txt\n");
    EXPECT_EQ(output_of("unzip -p " + quoted(b() / "ARC" / "ALL.ZIP") + " SUB/e.txt"),
              "text of e.txt\n");
    // The options stay for the run; the name is now the archive's directory.
    EXPECT_EQ(json_member(member("again.json", "archive"), "options"), "[0,1,1,0,0]");
    EXPECT_EQ(member("again.json", "destination_path"), dumped("B:\\ARC\\"));
    EXPECT_EQ(member("again.json", "last_program"), dumped("C:\\OV\\OVZIP"));
}

TEST_F(Archives, WipeOffTheFloppiesAndAListThatCannotBeMadeRunNothing) {
    ASSERT_EQ(run("key z\nkey F6\ntype C:\\X.ZIP\nkey Enter\nstate wipe.json\nkey Enter\n"
                  "state after.json\n"),
              0);
    EXPECT_EQ(member("wipe.json", "message"), "\"For WIPE option, set A or B floppy!\"");
    EXPECT_EQ(member("wipe.json", "message_colour"), "4");
    EXPECT_EQ(member("after.json", "last_program"), "\"\"") << "nothing ran";
    EXPECT_EQ(member("after.json", "destination_path"), dumped("C:\\X.ZIP"));
    EXPECT_TRUE(fs::exists(list())) << "kept until the next archive";

    // An old list that can go neither way: the box, the dialog all the same, nothing run.
    fs::remove(list());
    fs::create_directory(list());
    ASSERT_EQ(run("key z\nstate box.json\nkey Enter\nstate dialog.json\nkey Enter\n"
                  "state after.json\n"),
              0);
    EXPECT_EQ(member("box.json", "message"), "\"Enable to make C:\\\\OV\\\\ov-list$.tmp\"");
    EXPECT_EQ(member("box.json", "message_colour"), "7");
    EXPECT_EQ(member("dialog.json", "dialog"), "\"ZIP Archiving all files\"");
    EXPECT_EQ(member("after.json", "dialog"), "\"\"");
    EXPECT_EQ(member("after.json", "last_program"), "\"\"") << "nothing ran";
}

// DOCS.ZIP for the unpacking: docs/readme.txt and top.txt, with bytes a text conversion would
// change, under a long name a command shell would act on, "My Docs;$(touch P).zip", which the
// panel lists as mydocs~1.zip.
const std::string README = std::string("readme\r\nline two\n\0\xff\x1a end", 23);
const std::string TOP = "top\r\n";

class Unpacking : public Archives {
  protected:
    void SetUp() override {
        Archives::SetUp();
        if (!have_zip()) GTEST_SKIP() << "zip and unzip are not installed";
        const fs::path source = dir_->root() / "source";
        fs::create_directories(source / "docs");
        dir_->write(source / "docs" / "readme.txt", README);
        dir_->write(source / "top.txt", TOP);
        ASSERT_EQ(
            std::system(("cd " + quoted(source) + " && zip -q -X " +
                         quoted(work() / "My Docs;$(touch P).zip") + " docs/readme.txt top.txt")
                            .c_str()),
            0);
    }
    // The panel's last entry is the archive, the one before it d.txt.
    static std::string on_archive() { return "key End\n"; }
    static std::string on_text_file() { return "key End\nkey Up\n"; }
    void expect_unpacked(const fs::path& into) const {
        EXPECT_EQ(dir_->read(into / "docs" / "readme.txt"), README);
        EXPECT_EQ(dir_->read(into / "top.txt"), TOP);
        for (const fs::path& where : {work(), into, c(), dir_->root()})
            EXPECT_FALSE(fs::exists(where / "P")) << "a name ran as a command in " << where;
    }
};

TEST_F(Unpacking, ATextFileIsNoArchive) {
    ASSERT_EQ(run(on_text_file() + "key U\nstate u.json\nkey Enter\nkey Alt-U\nstate alt.json\n"
                                   "key Enter\nstate after.json\n"),
              0);
    for (const char* file : {"u.json", "alt.json"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(member(file, "message"), "\"Not a ZIP archive name\"");
        EXPECT_EQ(member(file, "message_colour"), "7");
        EXPECT_EQ(member(file, "prompt"), "\"\"");
    }
    EXPECT_EQ(member("after.json", "last_message"), "\"Not a ZIP archive name\"");
    EXPECT_EQ(member("after.json", "last_program"), "\"\"");
}

TEST_F(Unpacking, IntoADriveLetterDestinationTheUnarchiverMakes) {
    ASSERT_EQ(run(on_archive() + "key U\nstate prompt.json\ntype C:\\OUT\\\nkey Enter\nwait 5000\n"
                                 "text unzip.txt\nkey x\nstate after.json\n"),
              0);
    EXPECT_EQ(member("prompt.json", "prompt"), "\"Destination:\"");
    const std::string text = dir_->read(dir_->root() / "unzip.txt");
    EXPECT_EQ(text.substr(0, 14), " UNZIP ARCHIVE") << text;
    // The long name reaches the command line as its 8.3 name; the real file is unpacked.
    EXPECT_NE(text.find("\n\novunzip -d MYDOCS~1.ZIP C:\\OUT\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Press a key to continue..."), std::string::npos) << text;
    expect_unpacked(c() / "OUT");
    EXPECT_EQ(member("after.json", "destination_path"), dumped("C:\\OUT"));
    EXPECT_EQ(member("after.json", "last_program"), dumped("C:\\OV\\OVUNZIP"));
    EXPECT_EQ(member("after.json", "dialog"), "\"\"");
}

TEST_F(Unpacking, AnEmptyAnswerRunsNothing) {
    ASSERT_EQ(run(on_archive() + "key Alt-U\nkey Enter\nstate after.json\n"), 0);
    EXPECT_EQ(member("after.json", "prompt"), "\"\"");
    EXPECT_EQ(member("after.json", "message"), "\"\"");
    EXPECT_EQ(member("after.json", "last_program"), "\"\"");
    EXPECT_FALSE(fs::exists(work() / "docs"));
    EXPECT_FALSE(fs::exists(work() / "top.txt"));
}

TEST_F(Unpacking, AMissingRelativeDestinationIsAskedForAndMade) {
    // No: nothing made, nothing run; yes: made and filled.
    ASSERT_EQ(run(on_archive() +
                  "key U\ntype NEW\nkey Enter\nstate ask.json\nkey n\n"
                  "state refused.json\n" +
                  on_archive() + "key U\nkey Enter\nkey y\nwait 5000\nkey x\nstate after.json\n"),
              0);
    EXPECT_EQ(member("ask.json", "message"), "\"NEW no found, create (y/n)?\"");
    EXPECT_EQ(member("refused.json", "last_program"), "\"\"");
    EXPECT_EQ(member("refused.json", "destination_path"), "\"NEW\"");
    expect_unpacked(work() / "NEW");
    EXPECT_EQ(member("after.json", "last_program"), dumped("C:\\OV\\OVUNZIP"));
}

// The "Unarchive" menu icon asks for the file: a typed name's kind is the extension of its last
// part.
TEST_F(Unpacking, ATypedName) {
    const std::string unarchive = "click 440 60\n";
    ASSERT_EQ(run(unarchive +
                  "state asked.json\ntype D.TXT\nkey Enter\nstate text.json\n"
                  "key Enter\n" +
                  unarchive +
                  "type ..\\WORK\\mydocs~1.zip\nkey Enter\ntype B:\\UN/\nkey Enter\n"
                  "wait 5000\ntext unzip.txt\nkey x\n"),
              0);
    EXPECT_EQ(member("asked.json", "prompt"), "\"File to unarchive:\"");
    EXPECT_EQ(member("text.json", "message"), "\"Not a ZIP archive name\"");
    const std::string text = dir_->read(dir_->root() / "unzip.txt");
    EXPECT_NE(text.find("\n\novunzip -d ..\\WORK\\MYDOCS~1.ZIP B:\\UN\n"), std::string::npos)
        << text;
    expect_unpacked(b() / "UN");
}

}  // namespace
