// The file operations end to end through the headless runner, on a temporary C: whose C:\WORK
// is listed sorted by name and a D: beside it: the destination prompt, the single copy's
// command and its DOS window, rename and move (across drives with the time kept), delete with
// its question and "File locked", make directory, lock and unlock from the keys and the menu
// icons, and the copy source of "/" on the status line by pixels.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <memory>
#include <string>
#include <vector>

#include "shell_support.h"

namespace {

using namespace shell_test;

constexpr time_t OLD_TIME = 1500000000;

// A text as the dump writes it: in quotes, backslashes doubled.
std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

// The member of the listed entry named name.
std::string entry_member(const std::string& json, const std::string& name,
                         const std::string& member) {
    const size_t at = json.find("\"name\":" + json_text(name));
    if (at == std::string::npos) return "(not listed)";
    return json_member(json.substr(at), member);
}

bool listed(const std::string& json, const std::string& name) {
    return json.find("\"name\":" + json_text(name)) != std::string::npos;
}

// The middle of the icon view's page position p, and a drag with the drag tool (chosen by
// hovering over its cell of the tool selector) from one position to another.
std::string cell(int p) {
    return std::to_string(58 + 104 * (p % 6)) + " " + std::to_string(109 + 64 * (p / 6));
}
std::string drag(int from, int to) {
    return "move 529 30\nmove " + cell(from) + "\ndown left\nmove " + cell(to) + "\nup left\n";
}

// Menu icon k answers a click at its middle.
std::string click_menu_icon(int k) {
    return "click " + std::to_string(8 + 32 * k + 16) + " 60\n";
}

// C:\WORK holds the directory SUB and the files A.TXT, B.TXT, LOCKED.TXT (read-only) and
// "Long Name.txt", all dated OLD_TIME; sorted, the panel lists C:, D:, "..", sub, a.txt, b.txt,
// locked.txt, longna~1.txt from slot 1 (Home), one Right apart.
class FileOps : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(
            std::string("ops_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(work() / "SUB");
        fs::create_directories(d() / "DATA");
        file(work() / "A.TXT", "alpha\r\n");
        file(work() / "B.TXT", "bravo");
        file(work() / "LOCKED.TXT", "locked");
        file(work() / "Long Name.txt", "a long name");
        chmod((work() / "LOCKED.TXT").c_str(), 0444);
        dir_->set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
    }
    void TearDown() override { chmod((work() / "LOCKED.TXT").c_str(), 0644); }

    fs::path work() const { return dir_->drive() / "WORK"; }
    fs::path d() const { return dir_->root() / "d"; }
    void file(const fs::path& path, const std::string& bytes) const {
        dir_->write(path, bytes);
        struct utimbuf times {
            OLD_TIME, OLD_TIME
        };
        utime(path.c_str(), &times);
    }
    static time_t mtime(const fs::path& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mtime;
    }
    void prompts(bool copy, bool del) const {
        dir_->set_ini_line(
            "Setup", std::string("Setup = 0 18 1 0 ") + (copy ? "1 " : "0 ") + (del ? "1" : "0"));
    }
    // ov in C:\WORK with D: mapped; the script ends by leaving the shell.
    void run(const std::string& script) const {
        ASSERT_EQ(dir_->run_as(work().string(),
                               (dir_->program() / "ov").string() + " --drive D:=" + d().string(),
                               script + "key Alt-X\n"),
                  0)
            << dir_->read(dir_->root() / "stderr.txt");
    }
    std::string state(const std::string& name) const { return dir_->state(name); }
    // The cursor on the entry k steps right of the first.
    static std::string on(int k) {
        std::string keys = "key Home\n";
        for (int i = 0; i < k; ++i)
            keys += "key Right\n";
        return keys;
    }

    std::unique_ptr<ShellDirectory> dir_;
};

constexpr int DRIVE_D = 1, SUB = 3, A = 4, B = 5, LOCKED = 6, LONG = 7;

TEST_F(FileOps, TheDestinationStartsFromTheEntryUnderTheCursor) {
    struct DestinationCase {
        int entry;
        std::string keys;
        const char* destination;
    };
    const DestinationCase cases[] = {
        {A, "key Enter\n", "C:\\WORK"},
        {SUB, "key Enter\n", "C:\\WORK\\SUB"},
        {DRIVE_D, "key Enter\n", "D:"},
        {A, "key Ctrl-L\ntype d:\\data\nkey Enter\n", "d:\\data"},
        {A, "key Ctrl-L\ntype X\nkey Esc\n", ""},
    };
    for (const DestinationCase& c : cases) {
        SCOPED_TRACE(c.destination);
        run(on(c.entry) + "key >\nstate asked.json\n" + c.keys + "state after.json\n");
        EXPECT_EQ(json_member(state("asked.json"), "prompt"), json_text("Destination:"));
        const std::string after = state("after.json");
        EXPECT_EQ(json_member(after, "prompt"), "\"\"");
        EXPECT_EQ(json_member(after, "destination_path"), json_text(c.destination));
    }
    // The menu icon Destination asks the same.
    run(on(SUB) + click_menu_icon(15) + "state asked.json\nkey Enter\nstate after.json\n");
    EXPECT_EQ(json_member(state("asked.json"), "prompt"), json_text("Destination:"));
    EXPECT_EQ(json_member(state("after.json"), "destination_path"), json_text("C:\\WORK\\SUB"));
}

// With Prompt for COPY on the xcopy line is shown and needs a yes; it then runs in the DOS
// window titled COPY FILE/DIR. An empty destination is the root of the current drive.
TEST_F(FileOps, TheSingleCopyShowsItsCommandAndRunsInTheDosWindow) {
    prompts(true, true);
    run(on(A) + "key y\nstate asked.json\nkey Enter\nstate root.json\nkey n\n" + "key y\n" +
        "key Ctrl-L\ntype D:\\DATA\nkey Enter\nstate shown.json\nkey y\ntext window.txt\n" +
        "key Enter\nstate back.json\n");
    EXPECT_EQ(json_member(state("asked.json"), "prompt"), json_text("Copy A.TXT to:"));
    const std::string root = state("root.json");
    EXPECT_EQ(json_member(root, "message"), json_text("xcopy C:\\WORK\\A.TXT \\ /V"));
    EXPECT_EQ(json_member(root, "message_colour"), "4");
    const std::string shown = state("shown.json");
    EXPECT_EQ(json_member(shown, "message"), json_text("xcopy C:\\WORK\\A.TXT D:\\DATA\\ /V"));
    EXPECT_EQ(json_member(shown, "destination_path"), json_text("D:\\DATA\\"));
    const std::string window = dir_->read(dir_->root() / "window.txt");
    EXPECT_NE(window.find("COPY FILE/DIR"), std::string::npos) << window;
    EXPECT_NE(window.find("xcopy C:\\WORK\\A.TXT D:\\DATA\\ /V"), std::string::npos) << window;
    EXPECT_NE(window.find("Press a key to continue..."), std::string::npos) << window;
    const std::string back = state("back.json");
    EXPECT_EQ(json_member(back, "message"), "\"\"");
    EXPECT_EQ(json_member(back, "current_path"), json_text("C:\\WORK"));
    EXPECT_EQ(dir_->read(d() / "DATA" / "A.TXT"), "alpha\r\n");
    EXPECT_EQ(mtime(d() / "DATA" / "A.TXT"), OLD_TIME);
    EXPECT_EQ(dir_->read(work() / "A.TXT"), "alpha\r\n");

    // Without the prompt the command runs at once; Esc at the copy prompt copies nothing.
    prompts(false, true);
    run(on(B) + "key y\nkey Esc\nstate cancelled.json\nkey y\nkey Enter\ntext window.txt\n" +
        "key Enter\n");
    EXPECT_EQ(json_member(state("cancelled.json"), "destination_path"), json_text("\\"));
    EXPECT_NE(dir_->read(dir_->root() / "window.txt").find("xcopy C:\\WORK\\B.TXT \\ /V"),
              std::string::npos);
    EXPECT_EQ(dir_->read(dir_->drive() / "B.TXT"), "bravo") << "in the root of C:";
}

// y with tagged files to a missing D:\NEW: the question, the directory made and filled. Again
// into it (with a trailing backslash): each file there is asked for, no keeps it, yes
// replaces it.
TEST_F(FileOps, TheTaggedCopyMakesAMissingDirectoryAndAsksBeforeItReplaces) {
    run(on(A) + "key x\nkey x\nkey y\nstate asked.json\nkey Ctrl-L\ntype D:\\NEW\n" +
        "key Enter\nstate question.json\nkey y\nstate after.json\n");
    EXPECT_EQ(json_member(state("asked.json"), "prompt"), json_text("Copy [TAGGED LIST] to "));
    const std::string question = state("question.json");
    EXPECT_EQ(json_member(question, "message"), json_text("D:\\NEW no found, create (y/n)?"));
    EXPECT_EQ(json_member(question, "message_colour"), "12");
    EXPECT_EQ(dir_->read(d() / "NEW" / "A.TXT"), "alpha\r\n");
    EXPECT_EQ(dir_->read(d() / "NEW" / "B.TXT"), "bravo");
    EXPECT_EQ(mtime(d() / "NEW" / "B.TXT"), OLD_TIME);
    EXPECT_EQ(json_member(state("after.json"), "destination_path"), json_text("D:\\NEW"));

    file(work() / "A.TXT", "changed a");
    file(work() / "B.TXT", "changed b");
    run(on(A) + "key x\nkey x\nkey y\nkey Ctrl-L\ntype D:\\NEW\\\nkey Enter\nstate first.json\n" +
        "key n\n" + "state second.json\nkey y\nstate done.json\n");
    const std::string first = state("first.json");
    EXPECT_EQ(json_member(first, "message"), json_text("A.TXT exists, overwrite (y/n)?"));
    EXPECT_EQ(json_member(first, "message_colour"), "12");
    EXPECT_EQ(json_member(state("second.json"), "message"),
              json_text("B.TXT exists, overwrite (y/n)?"));
    EXPECT_EQ(json_member(state("done.json"), "message"), "\"\"");
    EXPECT_EQ(dir_->read(d() / "NEW" / "A.TXT"), "alpha\r\n");
    EXPECT_EQ(dir_->read(d() / "NEW" / "B.TXT"), "changed b");
}

// A bare drive is used as it is; a name without a drive is a directory here, asked for.
TEST_F(FileOps, TheTaggedCopyChecksEveryDestinationButABareDrive) {
    run(on(B) + "key x\nkey y\nkey Ctrl-L\ntype D:\nkey Enter\nstate bare.json\n" + on(B) +
        "key x\nkey y\nkey Ctrl-L\ntype backup\nkey Enter\nstate backup.json\n" +
        "key n\nstate refused.json\n");
    EXPECT_EQ(json_member(state("bare.json"), "last_message"), "\"\"") << "nothing asked";
    EXPECT_EQ(dir_->read(d() / "B.TXT"), "bravo");
    EXPECT_EQ(json_member(state("backup.json"), "message"),
              json_text("backup no found, create (y/n)?"));
    EXPECT_FALSE(fs::exists(work() / "backup"));
    EXPECT_EQ(json_member(state("refused.json"), "message"), "\"\"");
}

// Drops with the drag tool (page position k is the entry k steps right of the first): a file
// on a directory goes there by xcopy; the tagged files by COPY in their window; a file on
// another file is told to choose a directory; a file on a drive is copied where the tree
// window of that drive chooses.
TEST_F(FileOps, DropsCopyIntoDirectoriesAndDrives) {
    run(drag(A, SUB) + "state asked.json\nkey y\ntext window.txt\nkey Enter\n" + drag(A, B) +
        "state on_file.json\nkey Enter\n" + drag(A, DRIVE_D) + "state tree.json\nkey Down\n" +
        "key y\nstate to_drive.json\nkey y\nkey Enter\nstate after.json\n");
    // The destination is the directory's name, relative to the current directory.
    const std::string asked = state("asked.json");
    EXPECT_EQ(json_member(asked, "message"), json_text("xcopy C:\\WORK\\A.TXT SUB\\ /V"));
    EXPECT_EQ(json_member(asked, "destination_path"), json_text("SUB\\"));
    EXPECT_NE(dir_->read(dir_->root() / "window.txt").find("COPY FILE/DIR"), std::string::npos);
    EXPECT_EQ(dir_->read(work() / "SUB" / "A.TXT"), "alpha\r\n");
    const std::string on_file = state("on_file.json");
    EXPECT_EQ(json_member(on_file, "message"), json_text("Select a directory to copy into..."));
    EXPECT_EQ(json_member(on_file, "message_colour"), "4");
    EXPECT_FALSE(json_member(state("tree.json"), "tree").empty()) << "the tree window is open";
    EXPECT_EQ(json_member(state("to_drive.json"), "message"),
              json_text("xcopy C:\\WORK\\A.TXT D:\\data\\ /V"));
    EXPECT_EQ(dir_->read(d() / "DATA" / "A.TXT"), "alpha\r\n");
    const std::string after = state("after.json");
    EXPECT_EQ(json_member(after, "current_path"), json_text("C:\\WORK")) << "C: is current again";

    fs::remove(work() / "SUB" / "A.TXT");
    run(on(A) + "key x\nkey x\n" + drag(B, SUB) + "state asked.json\nkey y\n" +
        "text window.txt\nkey Enter\n");
    EXPECT_EQ(json_member(state("asked.json"), "message"), json_text("copy [TAGGED LIST] to SUB"));
    const std::string window = dir_->read(dir_->root() / "window.txt");
    EXPECT_NE(window.find("COPY TAGGED LIST"), std::string::npos) << window;
    EXPECT_NE(window.find("copy A.TXT SUB\n"), std::string::npos) << window;
    EXPECT_NE(window.find("copy B.TXT SUB\n"), std::string::npos) << window;
    EXPECT_EQ(dir_->read(work() / "SUB" / "B.TXT"), "bravo");

    // On ".." the destination is the parent, by its name.
    run(drag(A, 2) + "state asked.json\nkey y\nkey Enter\n");
    EXPECT_EQ(json_member(state("asked.json"), "message"),
              json_text("xcopy C:\\WORK\\A.TXT ..\\ /V"));
    EXPECT_EQ(dir_->read(dir_->drive() / "A.TXT"), "alpha\r\n");
}

// n: a name renames, an existing directory takes the entry under its host name, another drive
// takes a file with its time, and the source is gone; the cursor stays where it was.
TEST_F(FileOps, RenameAndMoveFromTheKeys) {
    // Once A.TXT has gone, the entries after it are one step nearer.
    run(on(A) + "key n\nstate asked.json\ntype D:\\DATA\nkey Enter\nstate moved.json\n" +
        on(LOCKED - 1) + "key n\ntype SUB\nkey Enter\nstate locked.json\n" + on(B - 1) +
        "key n\ntype BETA.TXT\nkey Enter\nstate renamed.json\n");
    EXPECT_EQ(json_member(state("asked.json"), "prompt"),
              json_text("Rename/Move to another dir A.TXT to:"));
    EXPECT_EQ(dir_->read(d() / "DATA" / "A.TXT"), "alpha\r\n");
    EXPECT_EQ(mtime(d() / "DATA" / "A.TXT"), OLD_TIME);
    EXPECT_FALSE(fs::exists(work() / "A.TXT"));
    const std::string moved = state("moved.json");
    EXPECT_FALSE(listed(moved, "a.txt"));
    EXPECT_EQ(json_member(moved, "current_entry"), std::to_string(1 + A)) << "the cursor stays";
    EXPECT_EQ(json_member(moved, "message"), "\"\"") << "nothing to report";
    // A read-only file is not moved, and nothing says so.
    EXPECT_TRUE(fs::exists(work() / "LOCKED.TXT"));
    EXPECT_EQ(json_member(state("locked.json"), "last_message"), "\"\"");
    EXPECT_EQ(dir_->read(work() / "BETA.TXT"), "bravo");
    EXPECT_TRUE(listed(state("renamed.json"), "beta.txt"));

    run(on(LONG - 1) + "key n\ntype sub\\\nkey Enter\nstate into.json\n");
    EXPECT_EQ(dir_->read(work() / "SUB" / "Long Name.txt"), "a long name");
    EXPECT_FALSE(fs::exists(work() / "Long Name.txt"));
}

// A name in a prompt's label is shown as it stands: the underscore of OV_TMP.BAT is a
// character of the name, not the mark of a hot key.
TEST_F(FileOps, ThePromptLabelShowsTheUnderscoreOfAName) {
    file(work() / "OV_TMP.BAT", "rem");
    run("key End\nkey n\nstate asked.json\nshot asked.png\nkey Esc\n");
    const std::string label = "Rename/Move to another dir OV_TMP.BAT to:";
    EXPECT_EQ(json_member(state("asked.json"), "prompt"), json_text(label));
    Shot shot;
    ASSERT_TRUE(dir_->shot("asked.png", shot));
    // The label's first glyph at x 177, y 238 (the prompt at column 20, row 12, 45 wide).
    const Rgb face = shot.at(176, 238), ink = Rgb{0, 0, 0};
    ASSERT_NE(face, ink);
    const auto cell_ink = [&](int i, int top, int bottom) {
        const int x = 177 + 8 * static_cast<int>(i);
        return count_in(shot, x, 238 + top, x + 7, 238 + bottom, ink);
    };
    const size_t under = label.find('_');
    EXPECT_EQ(cell_ink(under, 0, 11), 0) << "the underscore's cell is empty above its line";
    EXPECT_GT(cell_ink(under, 12, 15), 3) << "and holds the line";
    EXPECT_GT(cell_ink(under + 1, 0, 11), 8) << "T follows it";
    EXPECT_GT(cell_ink(label.size() - 1, 0, 15), 1) << "the colon in the label's last cell";
}

TEST_F(FileOps, DeleteAsksAndSaysWhenAFileIsLocked) {
    fs::create_directories(work() / "SUB" / "INNER");
    prompts(false, true);
    run(on(B) + "key Del\nstate asked.json\nkey n\nstate kept.json\nkey Del\nkey y\n" +
        "state deleted.json\n" + on(LOCKED - 1) + "key Del\nkey y\nstate locked.json\n" +
        "key Enter\n" + on(SUB) + "key Del\nkey y\nstate full.json\n" + on(2) +
        "key Del\nkey y\nstate parent.json\n" + on(DRIVE_D) + "key Del\nstate drive.json\n");
    const std::string asked = state("asked.json");
    EXPECT_EQ(json_member(asked, "message"), json_text("Delete B.TXT"));
    EXPECT_EQ(json_member(asked, "message_colour"), "4");
    EXPECT_TRUE(listed(state("kept.json"), "b.txt"));
    EXPECT_FALSE(fs::exists(work() / "B.TXT"));
    EXPECT_FALSE(listed(state("deleted.json"), "b.txt"));
    const std::string locked = state("locked.json");
    EXPECT_EQ(json_member(locked, "message"), json_text("File locked"));
    EXPECT_EQ(json_member(locked, "message_colour"), "4");
    EXPECT_TRUE(fs::exists(work() / "LOCKED.TXT"));
    EXPECT_TRUE(fs::exists(work() / "SUB" / "INNER")) << "a full directory is not removed";
    EXPECT_EQ(json_member(state("full.json"), "message"), "\"\"");
    EXPECT_EQ(json_member(state("parent.json"), "message"), "\"\"") << ".. is refused quietly";
    EXPECT_TRUE(fs::exists(dir_->drive() / "WORK"));
    EXPECT_EQ(json_member(state("drive.json"), "message"), "\"\"") << "a drive asks nothing";

    // An empty directory goes; without Prompt for DELETE nothing is asked.
    fs::remove(work() / "SUB" / "INNER");
    prompts(false, false);
    run(on(SUB) + "key Del\nstate gone.json\n");
    EXPECT_FALSE(fs::exists(work() / "SUB"));
    EXPECT_FALSE(listed(state("gone.json"), "sub"));
}

// The Trash icon deletes the file typed, whatever the cursor is on.
TEST_F(FileOps, TheTrashIconDeletesTheTypedFile) {
    prompts(false, true);
    run(on(SUB) + click_menu_icon(17) + "state asked.json\ntype b.txt\nkey Enter\n" +
        "state question.json\nkey y\nstate after.json\n");
    EXPECT_EQ(json_member(state("asked.json"), "prompt"), json_text("File to delete:"));
    EXPECT_EQ(json_member(state("question.json"), "message"), json_text("Delete B.TXT"));
    EXPECT_FALSE(fs::exists(work() / "B.TXT"));
    EXPECT_TRUE(fs::exists(work() / "SUB"));
}

// With a typed name Del deletes the file even while the cursor is on an icon, which stays.
TEST_F(FileOps, TheTypedFileIsDeletedNotTheIconUnderTheCursor) {
    const std::string app =
        " \r\n[Applications]\r\nEntries = 2\r\nEditor\r\n"
        "Images & codes = 7 1 0 0\r\nPath = C:\\WORK\r\n"
        "Program = EDIT.COM\r\n";
    dir_->write(dir_->program() / "OV.APP", app);
    prompts(false, false);
    run("key Home\nstate before.json\n" + click_menu_icon(17) +
        "type b.txt\nkey Enter\nstate after.json\n");
    const std::string before = state("before.json");
    EXPECT_EQ(json_member(before, "current_entry"), "1");
    EXPECT_EQ(json_member(before, "icon_count"), "2") << "the cursor is on the icon";
    EXPECT_FALSE(fs::exists(work() / "B.TXT"));
    const std::string after = state("after.json");
    EXPECT_NE(json_member(after, "icons").find(json_text("Editor")), std::string::npos) << after;
    EXPECT_EQ(dir_->read(dir_->program() / "OV.APP"), app);
}

TEST_F(FileOps, MakeDirectoryFromTheKeyAndTheMenuIcon) {
    run("key k\nstate asked.json\ntype NEWDIR\nkey Enter\nstate made.json\n" + click_menu_icon(9) +
        "type OTHER\nkey Enter\nkey k\nkey Esc\nstate after.json\n");
    EXPECT_EQ(json_member(state("asked.json"), "prompt"), json_text("Make dir:"));
    EXPECT_TRUE(fs::is_directory(work() / "NEWDIR"));
    EXPECT_TRUE(listed(state("made.json"), "newdir"));
    EXPECT_TRUE(fs::is_directory(work() / "OTHER"));
    EXPECT_TRUE(listed(state("after.json"), "other"));
}

TEST_F(FileOps, LockAndUnlockFromTheKeysAndTheMenuIcons) {
    run(on(A) + "key l\nstate locked.json\nkey u\nstate unlocked.json\n" + on(SUB) +
        click_menu_icon(6) + "state asked.json\ntype b.txt\nkey Enter\nstate typed.json\n" +
        click_menu_icon(7) + "type locked.txt\nkey Enter\nstate opened.json\n");
    const std::string locked = state("locked.json");
    EXPECT_EQ(entry_member(locked, "a.txt", "read_only"), "true");
    EXPECT_EQ(json_member(locked, "current_entry"), std::to_string(1 + A)) << "the cursor stays";
    EXPECT_EQ(entry_member(state("unlocked.json"), "a.txt", "read_only"), "false");
    EXPECT_EQ(json_member(state("asked.json"), "prompt"), json_text("Lock filename:"));
    EXPECT_EQ(entry_member(state("typed.json"), "b.txt", "read_only"), "true");
    EXPECT_EQ(entry_member(state("opened.json"), "locked.txt", "read_only"), "false");
    struct stat st {};
    stat((work() / "B.TXT").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0222, 0u) << "locking takes the write bits away";

    // With files tagged, the menu icon locks the tagged files, whatever name was typed, and
    // the panel is read again.
    chmod((work() / "B.TXT").c_str(), 0644);
    run(on(A) + "key x\n" + click_menu_icon(6) + "type b.txt\nkey Enter\nstate tagged.json\n");
    const std::string tagged = state("tagged.json");
    EXPECT_EQ(entry_member(tagged, "a.txt", "read_only"), "true");
    EXPECT_EQ(entry_member(tagged, "a.txt", "tag"), "0") << "the scan cleared the tag";
    stat((work() / "B.TXT").c_str(), &st);
    EXPECT_NE(st.st_mode & 0200, 0u) << "B.TXT was typed, not tagged";

    // A system file (a pipe) keeps its bits.
    ASSERT_EQ(mkfifo((work() / "PIPE").c_str(), 0644), 0);
    run(click_menu_icon(6) + "type pipe\nkey Enter\n");
    stat((work() / "PIPE").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Locking a tagged file that is locked already changes nothing, so the panel is not read
// again and the tag stays; unlocking it reads the panel again, which clears the tag.
TEST_F(FileOps, LockReadsThePanelAgainOnlyWhenAFileChanged) {
    run(on(LOCKED) + "key x\nkey l\nstate same.json\nkey u\nstate changed.json\n");
    const std::string same = state("same.json");
    EXPECT_EQ(entry_member(same, "locked.txt", "tag"), "3");
    EXPECT_EQ(entry_member(same, "locked.txt", "read_only"), "true");
    const std::string changed = state("changed.json");
    EXPECT_EQ(entry_member(changed, "locked.txt", "tag"), "0");
    EXPECT_EQ(entry_member(changed, "locked.txt", "read_only"), "false");
    EXPECT_EQ(json_member(changed, "current_entry"), std::to_string(2 + LOCKED)) << "kept";
}

// "/" shows "xcopy " and the entry's full path on the status line, drawn from x 8 where the
// path was: the old text's glyphs move 48 pixels right, behind "xcopy ".
TEST_F(FileOps, TheCopySourceShowsOnTheStatusLine) {
    run(on(A) + "shot before.png\nkey /\nshot after.png\nstate after.json\n" + on(DRIVE_D) +
        "key /\nstate drive.json\n");
    const std::string after = state("after.json");
    EXPECT_EQ(json_member(after, "status_line"), json_text("xcopy C:\\WORK\\A.TXT"));
    EXPECT_EQ(json_member(after, "drag_source"), std::to_string(1 + A));
    EXPECT_EQ(json_member(state("drive.json"), "status_line"), json_text("xcopy D:\\"));
    Shot before, shot;
    ASSERT_TRUE(dir_->shot("before.png", before));
    ASSERT_TRUE(dir_->shot("after.png", shot));
    const Rgb bar = before.at(300, 470);
    int path_ink = 0, xcopy_ink = 0, name_ink = 0;
    for (int y = 465; y <= 479; ++y) {
        for (int x = 8; x < 8 + 7 * 8; ++x) {
            EXPECT_EQ(shot.at(x + 48, y), before.at(x, y)) << x << "," << y;
            path_ink += before.at(x, y) != bar;
        }
        for (int x = 8; x < 8 + 6 * 8; ++x)
            xcopy_ink += shot.at(x, y) != bar;
        for (int x = 8 + 13 * 8; x < 8 + 19 * 8; ++x)
            name_ink += shot.at(x, y) != bar;
        for (int x = 8 + 19 * 8; x < 640; ++x)
            EXPECT_EQ(shot.at(x, y), bar) << x << "," << y;
    }
    EXPECT_GT(path_ink, 40) << "C:\\WORK was drawn before";
    EXPECT_GT(xcopy_ink, 40) << "xcopy leads the line";
    EXPECT_GT(name_ink, 40) << "\\A.TXT ends it";
}

}  // namespace
