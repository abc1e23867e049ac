// The tree window end to end through the headless runner: t opens it over the panel with its
// three buttons and the inverse selection in pixels; d sets the destination, g goes to the
// directory, a makes a subdirectory; a move shows it again at once with the same tree; Enter
// reads it again; its colours are saved with F2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell_support.h"

namespace {

using namespace shell_test;

const Rgb BLACK = shown(0, 0, 0);
const Rgb GREY = shown(42, 42, 42);
const Rgb WHITE = shown(63, 63, 63);
const Rgb GREEN = shown(0, 42, 0);

// The shadow edges of the buttons, in colour 8 as the palette shows it.
bool shadow(const Rgb& c) {
    return c != BLACK && c != GREY && c != WHITE && c.r == c.g && c.g == c.b;
}

std::string ini_line(const std::string& ini, const std::string& key) {
    const size_t at = ini.find("\r\n" + key);
    if (at == std::string::npos) return "";
    const size_t end = ini.find("\r\n", at + 2);
    return ini.substr(at + 2, end - at - 2);
}

// C:\ holds OV (the shell's own directory) and WORK with DOC and SRC: the lines are 1 C:,
// 2 C:\, 3 ov, 4 work, 5 doc, 6 src.
class TreeRun : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::make_unique<ShellDirectory>(
            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_->drive() / "work" / "src");
        fs::create_directories(dir_->drive() / "work" / "doc");
    }
    void run(const std::string& script) {
        ASSERT_EQ(dir_->run(script), 0) << dir_->read(dir_->root() / "stderr.txt");
    }
    std::string state(const std::string& name) { return dir_->state(name); }
    std::string tree(const std::string& name) { return json_member(state(name), "tree"); }
    std::string member(const std::string& name, const std::string& key) {
        return json_member(json_member(state(name), "state"), key);
    }
    Shot shot(const std::string& name) {
        Shot s;
        EXPECT_TRUE(dir_->shot(name, s)) << name;
        return s;
    }
    std::unique_ptr<ShellDirectory> dir_;
};

TEST_F(TreeRun, TOpensTheTreeAndDSetsTheDestination) {
    run("wait 1\nkey t\nstate open.json\nkey Down\nkey Down\nshot work.png\nstate work.json\n"
        "key d\nstate chosen.json\nkey Alt-X\n");
    const std::string open = tree("open.json");
    EXPECT_EQ(json_member(open, "role"), "\"destination\"");
    EXPECT_EQ(json_member(open, "total"), "6");
    EXPECT_EQ(json_member(open, "selected"), "2");
    EXPECT_EQ(json_member(open, "first_shown"), "1");
    EXPECT_EQ(json_member(open, "selected_path"), "\"C:\\\\\"");
    EXPECT_EQ(json_member(json_member(state("open.json"), "ui"), "dialog"),
              "\"                  Destination\"");
    // Down on ov goes to its next sibling, work.
    const std::string work = tree("work.json");
    EXPECT_EQ(json_member(work, "selected"), "4");
    EXPECT_EQ(json_member(work, "selected_path"), "\"C:\\\\work\"");
    EXPECT_EQ(json_member(json_member(state("work.json"), "panel"), "status_line"),
              "\"C:\\\\work\"");

    // The window at cells 20-59, rows 5-24: the three buttons in its title bar from x 184,
    // 48 pixels apart, at y 84; white labels with black shadows on grey faces.
    const Shot s = shot("work.png");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int x = 184 + 48 * i;
        EXPECT_EQ(s.at(x, 92), WHITE) << "the highlight edge";
        EXPECT_TRUE(shadow(s.at(x + 1, 84 + 17))) << "the shadow edge";
        EXPECT_EQ(s.at(x + 1, 83), BLACK) << "the outline";
        EXPECT_GT(count_in(s, x + 4, 86, x + 44, 99, WHITE), 20) << "the label";
        EXPECT_GT(count_in(s, x + 4, 86, x + 44, 99, GREY), 200) << "the face";
    }
    EXPECT_EQ(s.at(184 - 1, 92), BLACK);
    EXPECT_TRUE(shadow(s.at(184 + 96 + 48, 92)));
    EXPECT_EQ(s.at(440, 90), GREEN) << "the title bar";
    // Line 4 on row 10: "work" a level in (x 192-223) grey on black, the rest grey.
    EXPECT_GT(count_in(s, 192, 160, 223, 175, BLACK), 300);
    EXPECT_EQ(count_in(s, 192, 160, 223, 175, BLACK) + count_in(s, 192, 160, 223, 175, GREY),
              32 * 16);
    EXPECT_EQ(count_in(s, 224, 160, 400, 175, GREY), 177 * 16) << "only the name is inverse";
    EXPECT_GT(count_in(s, 192, 144, 223, 159, GREEN), 20) << "ov above in the text colour";
    EXPECT_EQ(count_in(s, 192, 144, 223, 159, BLACK), 0);

    const std::string chosen = state("chosen.json");
    EXPECT_EQ(json_member(chosen, "tree"), "") << "closed";
    EXPECT_EQ(json_member(json_member(chosen, "state"), "destination_path"), "\"C:\\\\work\"");
    EXPECT_EQ(json_member(json_member(chosen, "state"), "current_path"), "\"C:\\\\\"");
    EXPECT_EQ(json_member(json_member(chosen, "ui"), "dialog"), "\"\"");
}

TEST_F(TreeRun, GGoesToTheDirectoryAndTheTreeCommandOpensIt) {
    run("wait 1\nkey t\nkey End\nkey g\nstate gone.json\nkey Alt-X\n");
    const std::string gone = state("gone.json");
    EXPECT_EQ(json_member(gone, "tree"), "");
    EXPECT_EQ(member("gone.json", "current_path"), "\"C:\\\\WORK\\\\SRC\"");
    EXPECT_EQ(json_member(json_member(gone, "panel"), "status_line"), "\"C:\\\\WORK\\\\SRC\"");
}

TEST_F(TreeRun, AMakesASubdirectoryAndTheTreeShowsIt) {
    run("wait 1\nkey t\nkey Down\nkey Down\nkey a\nstate prompt.json\nkey End\ntype \\new\n"
        "key Enter\nstate made.json\nkey Esc\nstate closed.json\nkey Alt-X\n");
    EXPECT_EQ(json_member(json_member(state("prompt.json"), "ui"), "prompt"),
              "\"New sub-directory:\"");
    EXPECT_TRUE(fs::is_directory(dir_->drive() / "work" / "new"));
    const std::string made = tree("made.json");
    EXPECT_EQ(json_member(made, "total"), "7");
    EXPECT_EQ(json_member(made, "selected"), "2") << "the tree was read again";
    EXPECT_EQ(tree("closed.json"), "");
    EXPECT_EQ(member("closed.json", "current_path"), "\"C:\\\\\"");
}

TEST_F(TreeRun, AMoveShowsTheWindowAgainWithTheSameTree) {
    run("wait 1\nkey t\nkey End\nkey m\nkey Right\nkey Down\nkey Enter\nstate moved.json\n"
        "shot moved.png\nkey Esc\nstate closed.json\nkey Alt-X\n");
    const std::string moved = state("moved.json");
    const std::string t = json_member(moved, "tree");
    EXPECT_EQ(json_member(t, "selected"), "6") << "the same tree and selection";
    EXPECT_EQ(json_member(t, "selected_path"), "\"C:\\\\work\\\\src\"");
    EXPECT_EQ(json_member(json_member(moved, "settings"), "tree_window"), "[21,6,40,20,2,7]");
    EXPECT_EQ(json_member(json_member(moved, "state"), "tree_kept"), "false");
    // The buttons moved with the window: one cell right, one row down.
    const Shot s = shot("moved.png");
    EXPECT_EQ(s.at(192, 108), WHITE);
    EXPECT_TRUE(shadow(s.at(192 + 1, 100 + 17)));
    EXPECT_EQ(tree("closed.json"), "");
}

TEST_F(TreeRun, EnterReadsTheTreeAgainAndColoursAreSavedWithF2) {
    fs::create_directories(dir_->drive() / "later");
    run("wait 1\nkey t\nkey Down\nkey Enter\nstate again.json\nkey b\nkey h\nkey Esc\n"
        "state closed.json\nkey F2\nkey Alt-X\n");
    const std::string again = tree("again.json");
    EXPECT_EQ(json_member(again, "selected"), "2") << "read again from its first line";
    EXPECT_EQ(json_member(again, "total"), "7");
    EXPECT_EQ(json_member(json_member(state("closed.json"), "settings"), "tree_window"),
              "[20,5,40,20,3,8]");
    EXPECT_EQ(ini_line(dir_->read(dir_->program() / "OV.INI"), "Arborescence"),
              "Arborescence = 20 5 40 20 3 8");
}

}  // namespace
