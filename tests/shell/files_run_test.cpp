// Icon info, find and the About box end to end through the headless runner, with C:\WORK and a
// second drive D: in temporary directories: the information box locks a file and the listing
// follows with the cursor kept, or leaves the screen as it was; w searches without asking on a
// file and asks on a drive, Esc in the first hit and Esc during the search, the drive and
// directory current again; the Search file menu icon; h and the system menu's About with the
// picture of slot 9.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "panel_support.h"

namespace {

using namespace panel_test;

// C:\ holds README.TXT beside OV and WORK; C:\WORK holds ALPHA, BETA, NOTE.TXT and README.TXT;
// D: a tree of its own. Icon view, sorted: C:, D:, "..", alpha, beta, note.txt, readme.txt.
class FilesDirectory : public PanelDirectory {
  public:
    explicit FilesDirectory(const std::string& name) : PanelDirectory(name, 0) {
        set_ini_line("Indicators", "Indicators = 1 1 0 1 1");
        write(drive() / "README.TXT", "top");
        write(work() / "NOTE.TXT", "note");
        write(work() / "README.TXT", "hello world");
        fs::create_directories(other() / "DOCS" / "OLD");
        write(other() / "DOCS" / "NOTES.TXT", "n");
        write(other() / "DOCS" / "OLD" / "README.TXT", "r");
        write(other() / "README.DOC", "r");
    }
    fs::path other() const { return root() / "other"; }
    int run_files(const std::string& script) const {
        const int status = run_in_work(script, "--drive D:=" + other().string());
        EXPECT_EQ(status, 0) << read(root() / "stderr.txt");
        return status;
    }
    std::string ui(const std::string& state) const { return json_member(this->state(state), "ui"); }
};

std::string text(const std::string& member, const std::string& json) {
    return json_member(json, member);
}

TEST(FilesRun, InfoLocksTheFileAndTheListingFollowsWithTheCursorKept) {
    FilesDirectory dir("info_lock");
    dir.run_files(
        "wait 1\nkey End\nstate before.json\nkey v\nstate open.json\nkey +\nkey Esc\n"
        "state after.json\n");
    const std::string before = dir.state("before.json");
    EXPECT_NE(before.find("{\"slot\":7,\"name\":\"readme.txt\",\"kind\":0,\"size\":11,\"tag\":0,"
                          "\"read_only\":false}"),
              std::string::npos);
    EXPECT_EQ(text("dialog", dir.ui("open.json")), "\"Icon info\"");
    const std::string after = dir.state("after.json");
    EXPECT_NE(after.find("{\"slot\":7,\"name\":\"readme.txt\",\"kind\":0,\"size\":11,\"tag\":0,"
                         "\"read_only\":true}"),
              std::string::npos)
        << "the directory was read again";
    EXPECT_EQ(text("current_entry", after), "7");
    EXPECT_EQ(text("dialog", dir.ui("after.json")), "\"\"");
    struct stat st {};
    ASSERT_EQ(stat((dir.work() / "README.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u) << "locked on the host";
}

TEST(FilesRun, InfoOnADirectoryHasNoLockAndClosedLeavesTheScreenAsItWas) {
    const struct {
        const char* label;
        const char* keys;  // from C:, the first entry, to the entry
        int entry;
        bool lock_buttons;
    } cases[] = {
        {"the parent", "key Right\nkey Right\n", 3, false},
        {"a directory", "key Right\nkey Right\nkey Right\n", 4, false},
        {"a file", "key End\n", 7, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FilesDirectory dir("info_" + std::to_string(n++));
        // "+" on a directory does nothing; on the file a key other than those of the box only
        // shows it again.
        dir.run_files(std::string("wait 1\n") + c.keys +
                      "shot before.png\nkey ?\nstate open.json\nshot open.png\n" +
                      (c.lock_buttons ? "key x\n" : "key +\n") +
                      "key q\nshot closed.png\nstate closed.json\n");
        EXPECT_EQ(text("dialog", dir.ui("open.json")), "\"Icon info\"");
        Shot before, open, closed;
        ASSERT_TRUE(dir.shot("before.png", before));
        ASSERT_TRUE(dir.shot("open.png", open));
        ASSERT_TRUE(dir.shot("closed.png", closed));
        // The window (18,10)-(62,19) in the Info window colour, its title bar in Window title.
        EXPECT_EQ(open.at(8 * 18 + 10, 16 * 10 + 40), palette_colour(2));
        EXPECT_EQ(open.at(8 * 18 + 300, 16 * 10 + 8), palette_colour(3));
        // Lock at text cell (20, 18) and Unlock at (32, 18), below the line of "Directory".
        for (int x : {159, 255}) {
            const int grey = count_in(open, x, 290, x + 79, 305, palette_colour(7));
            if (c.lock_buttons)
                EXPECT_GT(grey, 600) << x;
            else
                EXPECT_TRUE(only(open, x, 290, x + 79, 305, {palette_colour(2)})) << x;
        }
        EXPECT_FALSE(before.pixels == open.pixels);
        EXPECT_TRUE(before.pixels == closed.pixels) << "the panel under the box is back";
        const std::string closed_state = dir.state("closed.json");
        EXPECT_EQ(text("current_entry", closed_state), std::to_string(c.entry));
        EXPECT_NE(closed_state.find("\"name\":\"readme.txt\",\"kind\":0,\"size\":11,\"tag\":0,"
                                    "\"read_only\":false"),
                  std::string::npos);
    }
}

TEST(FilesRun, FindOnAFileSearchesTheCurrentDriveAndEscInTheFirstHitEndsIt) {
    FilesDirectory dir("find_file");
    dir.run_files(
        "wait 1\nkey End\nkey w\nstate hit.json\nkey Esc\nstate found.json\nkey Enter\n"
        "state after.json\n");
    const std::string hit = dir.ui("hit.json");
    EXPECT_EQ(text("message", hit), "\"C:\\\\ (README.TXT)\"");
    EXPECT_EQ(text("message_colour", hit), "7");
    EXPECT_EQ(text("prompt", hit), "\"\"") << "no question asked";
    const std::string found = dir.ui("found.json");
    EXPECT_EQ(text("message", found), "\"Found: 1\"");
    EXPECT_EQ(text("message_colour", found), "7") << "ended by Esc: not green";
    const std::string after = dir.state("after.json");
    EXPECT_EQ(text("current_path", after), "\"C:\\\\WORK\"");
    EXPECT_EQ(text("message", dir.ui("after.json")), "\"\"");
    EXPECT_EQ(text("current_entry", after), "7");
}

TEST(FilesRun, FindOnADriveAsksAndSearchesTheDriveTyped) {
    FilesDirectory dir("find_drive");
    // D:\README.DOC is the first hit, D:\DOCS\OLD\README.TXT the second.
    dir.run_files(
        "wait 1\nkey Home\nkey w\nstate asked.json\ntype d:readme\nkey Enter\n"
        "state first.json\nkey Enter\nkey Enter\nkey Enter\nstate after.json\n");
    EXPECT_EQ(text("prompt", dir.ui("asked.json")), "\"Find filename:\"");
    EXPECT_EQ(text("message", dir.ui("first.json")), "\"D:\\\\ (README.DOC)\"");
    const std::string after = dir.state("after.json");
    EXPECT_EQ(text("last_message", dir.ui("after.json")), "\"Found: 2\"");
    EXPECT_EQ(text("current_path", after), "\"C:\\\\WORK\"") << "back on C:";
}

TEST(FilesRun, EscDuringTheSearchEndsItBetweenTwoDirectories) {
    FilesDirectory dir("find_esc");
    // D:\ itself holds no NOTES: the Esc is taken once the root has been read.
    dir.run_files(
        "wait 1\nkey Home\nkey w\ntype d:notes\nkey Enter\nkey Esc\nstate found.json\n"
        "key Enter\nstate after.json\n");
    const std::string found = dir.ui("found.json");
    EXPECT_EQ(text("message", found), "\"Found: 0\"");
    EXPECT_EQ(text("message_colour", found), "7");
    EXPECT_EQ(text("current_path", dir.state("after.json")), "\"C:\\\\WORK\"");
}

TEST(FilesRun, TheSearchFileMenuIconAsksItsOwnQuestion) {
    FilesDirectory dir("find_menu");
    dir.run_files(
        "wait 1\nclick 184 60\nstate asked.json\ntype readme.txt\nkey Enter\nstate hit.json\n"
        "key Enter\nkey Enter\nkey Enter\nstate after.json\n");
    EXPECT_EQ(text("prompt", dir.ui("asked.json")), "\"Locate which file:\"");
    EXPECT_EQ(text("message", dir.ui("hit.json")), "\"C:\\\\ (README.TXT)\"");
    EXPECT_EQ(text("last_message", dir.ui("after.json")), "\"Found: 2\"");
    EXPECT_EQ(text("current_path", dir.state("after.json")), "\"C:\\\\WORK\"");
}

TEST(FilesRun, TheAboutBoxShowsTheNameAndThePictureOfSlotNine) {
    const struct {
        const char* label;
        const char* open;
        const char* close;
    } cases[] = {
        {"h, Esc", "key h\n", "key Esc\n"},
        {"h, c", "key h\n", "key c\n"},
        {"h, C", "key h\n", "key C\n"},
        {"h, Alt-F4", "key h\n", "key Alt-F4\n"},
        {"h, Continue", "key h\n", "click 210 376\n"},
        {"the system menu's About", "key S\nkey h\n", "key Esc\n"},
    };
    int width = 0, height = 0;
    const std::vector<int> picture = library_picture(9, 2, width, height);
    ASSERT_EQ(width, 32);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FilesDirectory dir("about_" + std::to_string(n++));
        dir.run_files(std::string("wait 1\nshot before.png\n") + c.open +
                      "state open.json\nshot open.png\n" + c.close +
                      "state closed.json\nshot closed.png\n");
        EXPECT_EQ(text("dialog", dir.ui("open.json")), "\"About the program...\"");
        EXPECT_EQ(text("dialog", dir.ui("closed.json")), "\"\"");
        Shot before, open, closed;
        ASSERT_TRUE(dir.shot("before.png", before));
        ASSERT_TRUE(dir.shot("open.png", open));
        ASSERT_TRUE(dir.shot("closed.png", closed));
        // The picture with its bottom row at (400, 156), on the Info window colour.
        EXPECT_TRUE(shows_picture(open, DEFAULT_SCHEME, 400, 157 - height, picture, width, height));
        // "Orvane 3.2" at text cell (24, 9): ten cells of black ink on green.
        const int ink = count_in(open, 192, 144, 271, 159, palette_colour(0));
        EXPECT_GT(ink, 60);
        EXPECT_TRUE(only(open, 192, 144, 271, 159, {palette_colour(0), palette_colour(2)}));
        // The Continue button's grey face at text cell (25, 23).
        EXPECT_EQ(open.at(199 + 75, 366 + 10), palette_colour(7));
        EXPECT_TRUE(closed.pixels == before.pixels) << "the desktop drawn again";
    }
}

}  // namespace
