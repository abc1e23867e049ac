// The file actions where the runner's keys do not reach yet or a question needs a close look:
// the drops on a file and on a directory (the interpreter's copies in the COPY TAGGED LIST
// window, the xcopy line of the dragged entry), and the tagged copy of y into a missing
// directory and its free-space refusal.
#include "shell/file_actions.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/dos.h"
#include "dos/hooks.h"
#include "filemgr/directory_model.h"
#include "filemgr/file_operations.h"
#include "platform/dos_exec.h"
#include "platform/video.h"
#include "tests/platform/session_support.h"
#include "tests/shell/command_fixture.h"
#include "ui/message_box.h"
#include "ui/shown.h"

namespace {

using namespace command_test;
using pc::HostKey;

uint64_t fake_free = 0;
bool fake_space(const std::string&, uint64_t& free_bytes, uint64_t& total_bytes) {
    free_bytes = fake_free;
    total_bytes = 1u << 30;
    return true;
}

// C:\WORK holds SUB and the files A.TXT and B.TXT, scanned into the panel after the three
// icons; the session's interpreter runs the DOS window's commands.
class FileActions : public Commands {
  protected:
    void SetUp() override {
        Commands::SetUp();
        pc::dos_environment_reset(nullptr);
        hook_keyboard();
        hook_critical_errors();
        session_test::write_file(root_ / "c" / "WORK" / "A.TXT", "alpha");
        session_test::write_file(root_ / "c" / "WORK" / "B.TXT", "bravo!");
        directory_model.filters.any = 1;
        directory_model.indicators.sort_by_name = 1;
        scan_directory();
        reset_box_state();
        reset_shown_texts();
    }
    void TearDown() override {
        unhook_keyboard();
        unhook_critical_errors();
        Commands::TearDown();
    }
    static int slot_of(const char* name) {
        for (int slot = entries.icon_count; slot < entries.entry_count; ++slot)
            if (std::string(entries.name[slot]) == name) return slot;
        ADD_FAILURE() << name << " is not listed";
        return 0;
    }
    // The cursor on an entry, its name taken as the dispatcher takes it.
    static void cursor_on(const char* name) {
        entries.current_entry = static_cast<int16_t>(slot_of(name));
        copy_setting(shell_state.selected_name, SETTING_TEXT_SIZE, name);
        for (char* p = shell_state.selected_name; *p != '\0'; ++p)
            *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    static void tag(const char* name) { entries.tag[slot_of(name)] = TAG_TAGGED; }
    static std::string message() { return shown_texts.last_message; }
    std::string host(const std::string& relative) const {
        return session_test::read_file(root_ / relative);
    }
    bool exists(const std::string& relative) const { return fs::exists(root_ / relative); }
    int16_t code_ = 0;
};

TEST_F(FileActions, ADropOnAFileSaysToChooseADirectory) {
    shell_state.drag_source = static_cast<int16_t>(slot_of("a.txt"));
    cursor_on("a.txt");
    fe.set({});
    EXPECT_EQ(drop_on_file(code_, LEVEL_INPUT), LEVEL_INPUT);
    EXPECT_EQ(message(), "") << "a file dropped on itself: nothing";
    cursor_on("b.txt");
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(drop_on_file(code_, LEVEL_INPUT), LEVEL_INPUT);
    EXPECT_EQ(message(), "Select a directory to copy into...");
    EXPECT_EQ(shown_texts.message_colour, BOX_ERROR_COLOUR);
    EXPECT_FALSE(exists("c/WORK/SUB/A.TXT"));
}

// The tagged files dropped on a directory are copied by the interpreter's copy in the DOS
// window, each command echoed, after the question of Prompt for COPY.
TEST_F(FileActions, TaggedFilesDroppedOnADirectoryAreCopiedInTheDosWindow) {
    settings.prompt_copy = 1;
    tag("a.txt");
    tag("b.txt");
    shell_state.drag_source = static_cast<int16_t>(slot_of("a.txt"));
    cursor_on("sub");
    fe.set({text('y'), text('x')});
    EXPECT_EQ(drop_on_directory(code_, LEVEL_REDRAW), LEVEL_REDRAW);
    EXPECT_TRUE(fe.finished());
    EXPECT_EQ(message(), "copy [TAGGED LIST] to SUB");
    EXPECT_EQ(std::string(shell_state.destination_path), "SUB");
    const std::string screen = session_test::screen_text();
    EXPECT_EQ(screen.rfind(" COPY TAGGED LIST\ncopy A.TXT SUB\n", 0), 0u) << screen;
    EXPECT_NE(screen.find("\ncopy B.TXT SUB\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Press a key to continue..."), std::string::npos) << screen;
    EXPECT_EQ(host("c/WORK/SUB/A.TXT"), "alpha");
    EXPECT_EQ(host("c/WORK/SUB/B.TXT"), "bravo!");
    EXPECT_TRUE(dos_hooks.keyboard_hooked) << "the hook is back after the window";
}

TEST_F(FileActions, ADropIsRefusedWhenTheSpaceIsShortOrTheAnswerIsNo) {
    settings.prompt_copy = 1;
    pc::set_disk_space_source(fake_space);
    fake_free = 10;
    tag("a.txt");
    tag("b.txt");
    shell_state.drag_source = static_cast<int16_t>(slot_of("b.txt"));
    cursor_on("sub");
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(drop_on_directory(code_, LEVEL_REDRAW), LEVEL_INPUT);
    EXPECT_EQ(message(), "11 b. to copy, available 10");
    EXPECT_EQ(pc::video_mode(), pc::MODE_GRAPHICS) << "no window";

    // Without tags the dragged entry goes by xcopy; no is no.
    entries.tag[slot_of("a.txt")] = entries.tag[slot_of("b.txt")] = TAG_NONE;
    fe.set({text('n')});
    EXPECT_EQ(drop_on_directory(code_, LEVEL_REDRAW), LEVEL_INPUT);
    EXPECT_EQ(message(), "xcopy C:\\WORK\\B.TXT SUB\\ /V");
    EXPECT_FALSE(exists("c/WORK/SUB/B.TXT"));

    // On the entry itself nothing happens.
    shell_state.drag_source = entries.current_entry;
    reset_shown_texts();
    fe.set({});
    EXPECT_EQ(drop_on_directory(code_, LEVEL_REDRAW), LEVEL_INPUT);
    EXPECT_EQ(message(), "");
}

// On a drive entry the tree window of that drive chooses the directory; Copy here copies the
// dragged entry there by xcopy, and the drive current before is current again.
TEST_F(FileActions, ADropOnADriveCopiesWhereTheTreeWindowChooses) {
    settings.prompt_copy = 1;
    shell_state.drag_source = static_cast<int16_t>(slot_of("a.txt"));
    cursor_on("D:");
    // Tree lines: C:, D:, D:\ (selected), data.
    fe.set({key(HostKey::ESCAPE)});
    EXPECT_EQ(drop_on_directory(code_, LEVEL_REDRAW), LEVEL_RELAYOUT)
        << "closed: the panel is drawn again";
    EXPECT_EQ(message(), "");
    fe.set({key(HostKey::DOWN), text('y'), text('y'), text('x')});
    EXPECT_EQ(drop_on_directory(code_, LEVEL_REDRAW), LEVEL_REDRAW);
    EXPECT_TRUE(fe.finished());
    EXPECT_EQ(std::string(shell_state.destination_path), "D:\\data\\");
    EXPECT_EQ(message(), "xcopy C:\\WORK\\A.TXT D:\\data\\ /V");
    EXPECT_EQ(host("d/DATA/A.TXT"), "alpha");
    EXPECT_EQ(dos_current_disk(), DRIVE_C);
}

// y with tagged files into D:\NEW, which is missing: the question, the directory made, the
// files in it; then the same copy with too little room asks nothing more and copies nothing.
TEST_F(FileActions, TheTaggedCopyMakesAMissingDestinationAndFillsIt) {
    tag("a.txt");
    tag("b.txt");
    copy_setting(shell_state.destination_path, SETTING_TEXT_SIZE, "D:\\NEW");
    fe.set({key(HostKey::ENTER), text('y')});
    EXPECT_EQ(copy_entries(code_, LEVEL_REDRAW), LEVEL_REDRAW);
    EXPECT_TRUE(fe.finished());
    EXPECT_EQ(message(), "D:\\NEW no found, create (y/n)?");
    EXPECT_EQ(std::string(shell_state.destination_path), "D:\\NEW");
    EXPECT_EQ(host("d/NEW/A.TXT"), "alpha");
    EXPECT_EQ(host("d/NEW/B.TXT"), "bravo!");

    pc::set_disk_space_source(fake_space);
    fake_free = 10;
    fs::remove_all(root_ / "d" / "NEW");
    fe.set({key(HostKey::ENTER), key(HostKey::ENTER)});
    EXPECT_EQ(copy_entries(code_, LEVEL_REDRAW), LEVEL_INPUT);
    EXPECT_TRUE(fe.finished());
    EXPECT_EQ(message(), "11 b. to copy, available 10");
    EXPECT_FALSE(exists("d/NEW"));
}

}  // namespace
