// The tree window as the main loop runs it, driven by scripted keys and clicks: action 116
// with the destination it sets, a move that keeps the tree for the reopening, a reading again
// and a closing that goes back where it began; and the copy role of a drop on a drive entry,
// which answers 121 with the directory chosen and leaves the drive current before; no memory
// for the tree, and no window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "filemgr/location.h"
#include "filemgr/tree_window.h"
#include "files/settings.h"
#include "platform/mouse.h"
#include "shell/shell_state.h"
#include "shell/tree_actions.h"
#include "tests/filemgr/fixed_tree.h"
#include "tests/ui/ui_support.h"
#include "ui/shown.h"

// Array allocations of this test program come from malloc, so that a test can make the next
// one that may fail do so.
namespace {
int passing_allocations = 0;  // nothrow array allocations that pass before one fails
bool failing = false;
}  // namespace

void* operator new[](std::size_t size) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (failing && passing_allocations-- == 0) {
        failing = false;
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;
using namespace ui_test;
using pc::HostKey;
using tree_test::FixedTree;
using tree_test::location;

const Event ENTER = key(HostKey::ENTER);
const Event ESC = key(HostKey::ESCAPE);
const Event DOWN = key(HostKey::DOWN);
const Event END = key(HostKey::END);

// On the fixed tree, at D:\B.
class TreeActions : public FixedTree {
  protected:
    void SetUp() override {
        FixedTree::SetUp();
        if (HasFatalFailure()) return;
        set_default_settings();
        reset_shell_state();
        reset_tree_window();
        dos_select_disk(3);
        ASSERT_EQ(dos_set_current_directory("D:\\B"), DOS_OK);
        read_location_path(shell_state.current_path, SETTING_TEXT_SIZE);
        pc::host_mouse_position(600, 450);
    }
    void script(std::vector<Event> events) { fe.set(std::move(events)); }
    void expect_all_taken() {
        EXPECT_FALSE(fe.starved()) << "the window wanted more input";
        EXPECT_TRUE(fe.finished()) << "the window ended before the last input";
    }
    Level tree_key() {
        int16_t code = 116;
        const Level level = tree_window_action(code);
        EXPECT_EQ(code, 116);
        expect_all_taken();
        return level;
    }
    int16_t drop_on(char letter) {
        const int16_t result = choose_drop_destination(letter);
        expect_all_taken();
        return result;
    }
};

TEST_F(TreeActions, DestinationSetsThePathAndTheTreeIsGivenBack) {
    script({DOWN, text('d')});
    EXPECT_EQ(tree_key(), LEVEL_RESCAN);
    EXPECT_STREQ(shell_state.destination_path, "D:\\a");
    EXPECT_FALSE(shell_state.tree_kept);
    EXPECT_FALSE(tree_loaded());
    EXPECT_FALSE(tree_window_state.open);
    EXPECT_EQ(location(), "D:\\B");

    // Esc keeps the destination.
    script({ESC});
    EXPECT_EQ(tree_key(), LEVEL_RESCAN);
    EXPECT_STREQ(shell_state.destination_path, "D:\\a");
}

TEST_F(TreeActions, AMoveKeepsTheTreeForTheReopening) {
    script({text('m'), key(HostKey::RIGHT), ENTER});
    EXPECT_EQ(tree_key(), LEVEL_RELAYOUT);
    EXPECT_TRUE(shell_state.tree_kept);
    EXPECT_TRUE(tree_loaded());
    EXPECT_EQ(settings.tree_window.left, 21);
    // Reopened with the tree as it was read: a directory made meanwhile is not in it.
    fs::create_directories(drive.host("d/new"));
    script({END, text('d')});
    EXPECT_EQ(tree_key(), LEVEL_RESCAN);
    EXPECT_FALSE(shell_state.tree_kept);
    EXPECT_STREQ(shell_state.destination_path, "D:\\b");
    EXPECT_FALSE(tree_loaded());
}

TEST_F(TreeActions, EnterAndDriveLettersReadTheTreeAgain) {
    fs::create_directories(drive.host("d/new"));
    script({END, ENTER, END, text('d')});
    EXPECT_EQ(tree_key(), LEVEL_RESCAN);
    EXPECT_STREQ(shell_state.destination_path, "D:\\new") << "read again with the new one";

    // E: read, then closed: back to D:\B where the window was opened.
    script({text('E'), DOWN, ESC});
    EXPECT_EQ(tree_key(), LEVEL_RESCAN);
    EXPECT_EQ(location(), "D:\\B");
    // Destination on E:'s tree leaves E: current, as a drive key would.
    script({text('E'), DOWN, text('d')});
    EXPECT_EQ(tree_key(), LEVEL_RESCAN);
    EXPECT_STREQ(shell_state.destination_path, "E:\\e1");
    EXPECT_EQ(location(), "E:\\");
}

TEST_F(TreeActions, ADropOnADriveChoosesTheDirectoryToCopyInto) {
    script({DOWN, text('y')});
    EXPECT_EQ(drop_on('E'), 121);
    EXPECT_STREQ(shell_state.destination_path, "E:\\e1");
    EXPECT_EQ(location(), "D:\\B") << "the drive before is current again";
    EXPECT_FALSE(tree_loaded());

    // Closed, or gone to a directory: no copy, the destination as it was.
    for (const Event& end : {ESC, text('g')}) {
        script({DOWN, end});
        EXPECT_EQ(drop_on('E'), 0);
        EXPECT_STREQ(shell_state.destination_path, "E:\\e1");
        EXPECT_EQ(dos_current_disk(), 3);
    }
    // d is no answer of the copy role; D: read again, then a move shown at once, then y.
    script({text('d'), text('D'), text('m'), key(HostKey::DOWN), ENTER, END, text('y')});
    EXPECT_EQ(drop_on('E'), 121);
    EXPECT_STREQ(shell_state.destination_path, "D:\\b");
    EXPECT_EQ(location(), "D:\\B");
    EXPECT_EQ(settings.tree_window.top, 6);
}

TEST_F(TreeActions, NoMemoryForTheTreeOpensNoWindow) {
    // The name pool, then the node array.
    for (int passing : {0, 1}) {
        SCOPED_TRACE(passing);
        shown_texts.last_message[0] = '\0';
        shown_texts.dialog[0] = '\0';
        passing_allocations = passing;
        failing = true;
        script({ENTER});
        EXPECT_EQ(tree_key(), LEVEL_RESCAN);
        EXPECT_FALSE(failing);
        EXPECT_STREQ(shown_texts.last_message, "Not enough memory!");
        EXPECT_STREQ(shown_texts.dialog, "") << "no window";
        EXPECT_FALSE(tree_loaded());
        EXPECT_EQ(location(), "D:\\B");
    }
    // The same in the copy role: no copy, the drive before current again.
    passing_allocations = 0;
    failing = true;
    script({ENTER});
    EXPECT_EQ(drop_on('E'), 0);
    EXPECT_FALSE(failing);
    EXPECT_STREQ(shown_texts.last_message, "Not enough memory!");
    EXPECT_EQ(dos_current_disk(), 3);
}

TEST_F(TreeActions, WithTheDragToolASecondClickCopies) {
    shell_state.pointer_tool = TOOL_DRAG;
    // E:'s tree in the default window: line 5, e1, on row 11.
    const int y = 16 * 11 + 8;
    // The status box of the reading waits for both buttons to be up: two moves are taken there.
    script({move(600, 450), move(600, 450), press_at(200, y), up(), press_at(200, y), up()});
    EXPECT_EQ(drop_on('E'), 121);
    EXPECT_STREQ(shell_state.destination_path, "E:\\e1");
    EXPECT_EQ(dos_current_disk(), 3);
}

}  // namespace
