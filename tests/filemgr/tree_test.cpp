// The directory tree read from temporary drives: the drive lines and the root line, names in
// lower case, a directory listed whole before its subdirectories, the node array filling at
// 1024, links, pseudo file systems and paths past 80 characters as leaves, and the status box
// shown meanwhile; then the cursor keys on a fixed tree and the path of each line.
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "filemgr/tree.h"
#include "gfx/draw.h"
#include "platform/dos_host.h"
#include "platform/video.h"
#include "tests/support/temp_drive.h"
#include "tests/ui/ui_support.h"
#include "ui/keys.h"
#include "ui/message_box.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempDrive;

// Each line as its depth in blanks (two a level below the top) and its name.
std::vector<std::string> tree_lines() {
    // Lines count from 1. tree_line_to_node() also leaves the line's depth in
    // tree_view.path_depth, so it must run before the indent is built: depth 1 gives no blanks,
    // depth 3 gives four.
    std::vector<std::string> lines;
    for (int line = 1; line <= tree_view.total; ++line) {
        const int node = tree_line_to_node(line);
        EXPECT_NE(node, 0) << line;
        // EXPECT_NE lets the test go on, and without the break the name of node 0, "root", would
        // be added as if it were a line.
        if (node == 0) break;
        lines.push_back(std::string(2 * (tree_view.path_depth - 1), ' ') +
                        dir_tree.nodes[node].name);
    }
    return lines;
}

// The node of the line that reads text in tree_lines(), 0 when none.
int node_named(const std::string& text) {
    // The text must carry its indent, and the first match wins. Index i is line i + 1. The node is
    // looked up again at the end, so the depth left in tree_view belongs to the line found and not
    // to the last one listed.
    const std::vector<std::string> lines = tree_lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return tree_line_to_node(static_cast<int>(i) + 1);
    return 0;
}

std::string path_of(int node) {
    char path[TREE_PATH_SIZE];
    // The result of the call is dropped, so a path that does not fit comes back here without a
    // sign of it. Tests about fitting call tree_node_path() themselves.
    tree_node_path(node, path, sizeof path);
    return path;
}

// Gives each test a temporary drive D: backed by the host directory "d", with D: current and the
// tree reset. Directories are made first and read() is called after them, since the tree shows the
// drive as it was at the reading.
class TreeTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        reset_tree();
        ASSERT_TRUE(drive.map('D', "d"));
        // Disks count from 0 for A:, so 3 is D:.
        dos_select_disk(3);
    }
    void TearDown() override {
        // The tree is freed before the base class takes down what lies under it.
        free_disk_tree();
        UiTest::TearDown();
    }
    void make(const std::string& relative) const { fs::create_directories(drive.host(relative)); }
    // The target is stored as given, and a relative one is resolved from the directory holding the
    // link: ".." in d/a/loop means d.
    void link(const std::string& target, const std::string& relative) const {
        ASSERT_EQ(symlink(target.c_str(), drive.host(relative).c_str()), 0) << relative;
    }
    void read() {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_EQ(read_disk_tree(7), 1);
        ASSERT_TRUE(tree_loaded());
    }
    TempDrive drive;
};

TEST_F(TreeTest, ADriveWithoutSubdirectoriesShowsTheDriveLinesAndItsRoot) {
    // Drives mapped for one case stay mapped for the next, so the case with D: alone has to come
    // first. H: is mapped in the second case and still gets no line.
    struct Case {
        const char* name;
        std::vector<char> more_drives;  // mapped besides D:
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"D: alone", {}, {"D:", "D:\\"}},
        {"A:, C:, F: and H: too", {'A', 'C', 'F', 'H'}, {"A:", "C:", "D:", "F:", "D:\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (char letter : c.more_drives)
            ASSERT_TRUE(drive.map(letter, std::string(1, letter)));
        drive.write("d/file.txt", "a file is no line");
        read();
        EXPECT_EQ(tree_lines(), c.lines);
        EXPECT_EQ(tree_view.total, static_cast<int>(c.lines.size()));
        // Without subdirectories the root line is also the last one, so its number equals the
        // total: 2 in the first case, 5 in the second.
        EXPECT_EQ(tree_view.selected, tree_view.total) << "the root line comes first selected";
        EXPECT_EQ(tree_view.first_shown, 1);
        // Node 0 has a name but no line of its own, which lets index 0 mean "none" in the child
        // and next links and in line lookups.
        EXPECT_EQ(std::string(dir_tree.nodes[0].name), "root");
        EXPECT_FALSE(dir_tree.full);
        // The reading must leave the current disk as it found it.
        EXPECT_EQ(dos_current_disk(), 3);
        free_disk_tree();
        EXPECT_FALSE(tree_loaded());
    }
}

TEST_F(TreeTest, NamesInLowerCaseEachDirectoryListedWholeFirst) {
    // The lines show DOS names: "gamma dir" is too long and has a blank, so it appears as its
    // short alias "gammad~1", and ".hidden" does not appear at all, nor does what is in it.
    make("d/Beta/inner");
    make("d/alpha/x");
    make("d/alpha/y");
    make("d/gamma dir");
    make("d/.hidden/inside");
    drive.write("d/alpha/NOTE.TXT", "files are left out");
    read();
    EXPECT_EQ(tree_lines(), (std::vector<std::string>{"D:", "D:\\", "  alpha", "    x", "    y",
                                                      "  beta", "    inner", "  gammad~1"}));
    // Nodes are numbered as they are made: the root's directories before any of theirs.
    std::vector<std::string> made;
    for (int n = 0; n < dir_tree.node_count; ++n)
        made.push_back(dir_tree.nodes[n].name);
    EXPECT_EQ(made, (std::vector<std::string>{"root", "D:", "D:\\", "alpha", "beta", "gammad~1",
                                              "x", "y", "inner"}));
    // The pool holds the names in the same order, one after the other.
    for (int n = 1; n < dir_tree.node_count; ++n)
        EXPECT_EQ(dir_tree.nodes[n].name,
                  dir_tree.nodes[n - 1].name + std::strlen(dir_tree.nodes[n - 1].name) + 1);
    // The root's name already ends in a backslash, so none is added between it and "alpha".
    EXPECT_EQ(path_of(node_named("    y")), "D:\\alpha\\y");
    EXPECT_EQ(path_of(node_named("D:")), "D:");
    EXPECT_EQ(path_of(node_named("D:\\")), "D:\\");
}

TEST_F(TreeTest, TheNodeArrayFillsAt1024AndNothingMoreIsListed) {
    for (int i = 0; i < 1100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "d/big/d%04d", i);
        make(name);
    }
    // A directory below the first child shows that the full array also stops the next level from
    // being read.
    make("d/big/d0000/below");
    make("d/zzz");
    read();
    EXPECT_TRUE(dir_tree.full);
    // The count includes node 0, which has no line, hence one line fewer than nodes.
    EXPECT_EQ(dir_tree.node_count, TREE_NODES);
    EXPECT_EQ(tree_view.total, TREE_NODES - 1);
    // root, D:, D:\, big and zzz, then 1,019 of big's 1,100; nothing below them.
    EXPECT_NE(node_named("  zzz"), 0);
    const int big = node_named("  big");
    int children = 0;
    for (int c = dir_tree.nodes[big].child; c != 0; c = dir_tree.nodes[c].next) {
        ++children;
        EXPECT_EQ(dir_tree.nodes[c].child, 0) << dir_tree.nodes[c].name;
    }
    EXPECT_EQ(children, TREE_NODES - 5);
    const std::vector<std::string> lines = tree_lines();
    // The children are numbered from 0, so the last of the 1,019 is d1018. zzz got its node before
    // them but its line after them, since big's subtree is listed first.
    EXPECT_EQ(lines[lines.size() - 2], "    d1018");
    EXPECT_EQ(lines.back(), "  zzz");
}

TEST_F(TreeTest, LinksPseudoFileSystemsAndLongPathsAreLeaves) {
    make("d/a/real");
    // Followed, this link would lead back to the root of D: and around without end. The next one
    // would list b's contents a second time.
    link("..", "d/a/loop");
    link("../b", "d/a/sib");
    make("d/b/inner");
    make("d/pseudo/inner");
    // Levels of nine characters: the ninth directory's path passes 80 and is not read.
    std::string deep = "d/long";
    // "D:\long" has 7 characters and a level adds 9 with its backslash, so the eighth path has 7 +
    // 72 = 79 and the ninth 88. The loop makes a tenth level, which must not turn up in the tree.
    for (char c = 'a'; c <= 'j'; ++c) {
        deep += "/" + std::string(8, c);
        make(deep);
    }
    // Stands in for the host's answer about file system types: it names proc for paths with
    // "/pseudo" and returns false, with type untouched, for the others.
    pc::set_file_system_type_source([](const std::string& host_path, uint32_t& type) {
        if (host_path.find("/pseudo") == std::string::npos) return false;
        type = PROC_SUPER_MAGIC;
        return true;
    });
    read();
    for (const char* leaf : {"    loop", "    sib", "  pseudo"}) {
        const int node = node_named(leaf);
        ASSERT_NE(node, 0) << leaf;
        EXPECT_EQ(dir_tree.nodes[node].child, 0) << leaf << " is not read";
    }
    EXPECT_NE(node_named("    inner"), 0) << "b is read where it is";
    EXPECT_NE(node_named("    real"), 0);

    // These are the blanks of "long" itself; the loop adds two before each lookup, so the first
    // level is looked for with four.
    std::string indent = "  ";
    int last = 0;
    for (char c = 'a'; c <= 'i'; ++c) {
        indent += "  ";
        last = node_named(indent + std::string(8, c));
        ASSERT_NE(last, 0) << c;
    }
    EXPECT_EQ(dir_tree.nodes[last].child, 0) << "the ninth's path is 88 long";
    EXPECT_EQ(node_named(indent + "  jjjjjjjj"), 0);
    const int eighth = dir_tree.nodes[last].parent;
    EXPECT_EQ(path_of(eighth).size(), 79u);
    char path[TREE_PATH_SIZE];
    EXPECT_TRUE(tree_node_path(eighth, path, sizeof path));
    EXPECT_FALSE(tree_node_path(last, path, sizeof path)) << "the ninth's path does not fit";
}

// What the screen and the boxes were while the tree was read.
struct DuringRead {
    // Filled from inside the reading by the callback in the test below, and checked once the
    // reading is over. It lives outside the test because a lambda without captures can still reach
    // it there.
    bool box_shown = false;
    uint8_t box_colour = 0;
    uint8_t centre = 0;
    int calls = 0;
} during;

TEST_F(TreeTest, ReadingDiskTreeShowsInTheBackgroundColour) {
    make("d/one");
    // The reading asks for file system types on its way, which makes this source a hook into the
    // middle of it. The first call takes the picture, and later ones only count.
    pc::set_file_system_type_source([](const std::string&, uint32_t& type) {
        if (during.calls++ == 0) {
            during.box_shown = box_state.box_shown;
            during.box_colour = box_state.box_colour;
            during.centre = pc::video().pixels[216 * pc::SCREEN_WIDTH + 200];
        }
        type = 0;
        return true;
    });
    // One colour over the whole screen, different from the box's 13, lets the last check find a
    // single pixel that was not put back.
    clear_screen(3);
    ASSERT_EQ(read_disk_tree(13), 1);
    EXPECT_GT(during.calls, 0);
    EXPECT_TRUE(during.box_shown);
    EXPECT_EQ(during.box_colour, 13);
    EXPECT_EQ(during.centre, 13) << "the box's face";
    EXPECT_FALSE(box_state.box_shown) << "the box is gone once the tree is read";
    // The box colour must return to 7 even though the reading was asked to use 13.
    EXPECT_EQ(box_state.box_colour, 7);
    EXPECT_TRUE(all(0, 0, 639, 479, 3)) << "what lay under the box is back";
}

// The fixed tree of the key table: lines 1 D:, 2 D:\, 3 a, 4 a1, 5 a1x, 6 a2, 7 b, 8 c, 9 c1.
class TreeKeys : public TreeTest {
  protected:
    void SetUp() override {
        TreeTest::SetUp();
        // The directories come after the base set-up, which maps D:, and before read(). The key
        // table and the path table both depend on the line numbers they produce.
        make("d/a/a1/a1x");
        make("d/a/a2");
        make("d/b");
        make("d/c/c1");
        read();
        ASSERT_EQ(tree_view.total, 9);
    }
};

TEST_F(TreeKeys, EachKeyMovesTheSelection) {
    // The keys are pressed in order from the given selection and first line, and the wanted values
    // are those after the last key.
    struct Case {
        const char* name;
        int selected, first_shown;
        std::vector<int16_t> keys;
        int want_selected, want_first_shown;
    };
    const Case cases[] = {
        {"Down skips a subtree", 3, 1, {KEY_DOWN}, 7, 4},
        {"Down on a last child goes to the next line", 6, 3, {KEY_DOWN}, 7, 4},
        {"Down on a deepest last child", 5, 3, {KEY_DOWN}, 6, 3},
        {"Down on the root line", 2, 1, {KEY_DOWN}, 3, 1},
        {"Down on the last line", 9, 6, {KEY_DOWN}, 9, 6},
        {"Right is the next line", 3, 1, {KEY_RIGHT}, 4, 1},
        {"Up scrolls at the top", 4, 4, {KEY_UP}, 3, 3},
        {"Up on the first line", 1, 1, {KEY_UP}, 1, 1},
        {"Left goes to the parent", 5, 3, {KEY_LEFT}, 4, 3},
        {"Left on a top line does nothing", 2, 1, {KEY_LEFT}, 2, 1},
        {"Left on a drive line does nothing", 1, 1, {KEY_LEFT}, 1, 1},
        {"Home", 8, 5, {KEY_HOME}, 1, 1},
        {"End", 2, 1, {KEY_END}, 9, 6},
        {"PgDn, then PgDn when already there", 2, 1, {KEY_PGDN, KEY_PGDN}, 4, 4},
        {"PgDn a third time", 2, 1, {KEY_PGDN, KEY_PGDN, KEY_PGDN}, 7, 4},
        {"PgDn at the end", 9, 6, {KEY_PGDN}, 9, 9},
        {"PgUp, then PgUp when already there", 7, 5, {KEY_PGUP, KEY_PGUP}, 1, 1},
        {"PgUp one page back", 9, 7, {KEY_PGUP, KEY_PGUP}, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree_view.visible = 4;
        tree_view.selected = c.selected;
        tree_view.first_shown = c.first_shown;
        for (int16_t key : c.keys)
            EXPECT_TRUE(tree_move(key));
        EXPECT_EQ(tree_view.selected, c.want_selected);
        EXPECT_EQ(tree_view.first_shown, c.want_first_shown);
        // last_shown is not set by the test, so tree_move() must work it out itself, also for a
        // key that moves nothing. It stops at the ninth line.
        EXPECT_EQ(tree_view.last_shown, std::min(c.want_first_shown + 3, 9));
    }
    // False tells the caller that the key is not one of the tree's.
    EXPECT_FALSE(tree_move('x'));
}

TEST_F(TreeKeys, LinesAndNodesAndTheirPaths) {
    const char* const paths[] = {"D:",        "D:\\",  "D:\\a", "D:\\a\\a1", "D:\\a\\a1\\a1x",
                                 "D:\\a\\a2", "D:\\b", "D:\\c", "D:\\c\\c1"};
    const int depths[] = {1, 1, 2, 3, 4, 3, 2, 2, 3};
    for (int line = 1; line <= 9; ++line) {
        SCOPED_TRACE(line);
        const int node = tree_line_to_node(line);
        ASSERT_NE(node, 0);
        // Depth and stack are left by tree_line_to_node(), so they are checked before other tree
        // calls. The stack is indexed by depth, with the line's own node at path_depth.
        EXPECT_EQ(tree_view.path_depth, depths[line - 1]);
        EXPECT_EQ(tree_view.path_stack[tree_view.path_depth], node);
        EXPECT_EQ(tree_node_to_line(node), line);
        EXPECT_EQ(path_of(node), paths[line - 1]);
        EXPECT_EQ(tree_top_level(node), line <= 2);
    }
    EXPECT_EQ(tree_line_to_node(0), 0);
    EXPECT_EQ(tree_line_to_node(10), 0);
    char small[6];
    EXPECT_FALSE(tree_node_path(tree_line_to_node(5), small, sizeof small));
    EXPECT_STREQ(small, "D:\\a\\");
}

}  // namespace
