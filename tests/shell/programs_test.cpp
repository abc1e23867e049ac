// Running programs and the DOS window where the headless runner cannot reach: names longer
// than the program buffer, the state a failed start leaves, and a session without COMSPEC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/hooks.h"
#include "platform/dos_exec.h"
#include "platform/video.h"
#include "shell/dos_window.h"
#include "shell/run_program.h"
#include "tests/platform/session_support.h"
#include "tests/shell/command_fixture.h"
#include "ui/message_box.h"
#include "ui/shown.h"

namespace {

using namespace command_test;
using pc::HostKey;

class Programs : public Commands {
  protected:
    void SetUp() override {
        Commands::SetUp();
        pc::dos_environment_reset(nullptr);
        hook_keyboard();
        hook_critical_errors();
        reset_program_run();
    }
    void TearDown() override {
        pc::FoundProgram program;
        std::vector<std::string> words;
        pc::take_program_in_place(program, words);
        unhook_keyboard();
        unhook_critical_errors();
        Commands::TearDown();
    }
    static bool program_waits() {
        pc::FoundProgram program;
        std::vector<std::string> words;
        return pc::take_program_in_place(program, words);
    }
};

// A program word that does not fit the 80-byte buffer is never cut to another name: the box
// says so, nothing is recorded to run and the shell keeps its hooks and its screen.
TEST_F(Programs, ANameTooLongForTheProgramBufferRunsNothing) {
    const std::string name(PROGRAM_BUFFER_SIZE, 'A');
    session_test::write_file(root_ / "c" / "WORK" / (name + ".EXE"), "#!/bin/sh\n", true);
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(run_file((name + ".EXE x").c_str()), LEVEL_REDRAW);
    const std::string reason = ", File name too long";
    const std::string shown = name.substr(0, BOX_TEXT_MAX - 6 - reason.size());
    EXPECT_EQ(std::string(shown_texts.last_message), "Error:" + shown + reason)
        << "the name shortened in the box so that the reason shows";
    EXPECT_FALSE(program_waits());
    EXPECT_FALSE(shell_run.quit);

    const std::string fits = name.substr(0, PROGRAM_BUFFER_SIZE - 5) + ".EXE";
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(run_file(fits.c_str()), LEVEL_REDRAW) << "79 characters fit, but name no file";
    EXPECT_EQ(std::string(program_run.program), fits);
    EXPECT_EQ(std::string(shown_texts.last_message), ("Error:" + fits).substr(0, BOX_TEXT_MAX));
}

// A start that fails puts both hooks back and the graphics mode; one that works leaves them
// out, in text mode, with the run over.
TEST_F(Programs, AFailedStartRestoresTheHooksAndTheGraphicsMode) {
    fe.set({key(HostKey::ENTER)});
    EXPECT_EQ(run_direct("NOPE.EXE a b c d e f g"), LEVEL_REDRAW);
    EXPECT_EQ(std::string(shown_texts.last_message), "Error:NOPE.EXE a b c d e");
    EXPECT_EQ(shown_texts.message_colour, BOX_ERROR_COLOUR);
    EXPECT_TRUE(dos_hooks.keyboard_hooked);
    EXPECT_TRUE(dos_hooks.critical_hooked);
    EXPECT_EQ(pc::video_mode(), pc::MODE_GRAPHICS);

    session_test::write_file(root_ / "c" / "WORK" / "GO.EXE", "#!/bin/sh\n", true);
    EXPECT_EQ(run_direct("go.exe"), LEVEL_LEAVE);
    EXPECT_TRUE(shell_run.quit);
    EXPECT_EQ(shell_run.exit_code, 0);
    EXPECT_FALSE(dos_hooks.keyboard_hooked);
    EXPECT_FALSE(dos_hooks.critical_hooked);
    EXPECT_EQ(pc::video_mode(), pc::MODE_TEXT);
    EXPECT_TRUE(program_waits());
}

// Without COMSPEC nothing runs and no message is shown: the command, then the Press-a-key line
// at once; an empty command comes back at once after its note.
TEST_F(Programs, WithoutComspecTheWindowComesBackAtOnce) {
    session_test::write_file(root_ / "c" / "WORK" / "RAN.BAT", "@echo off\r\necho ran\r\n");
    pc::dos_setenv("COMSPEC", "");
    fe.set({text('x')});
    run_in_dos_window("TITLE", "RAN.BAT");
    EXPECT_TRUE(fe.finished()) << "a key ends the wait";
    EXPECT_EQ(session_test::screen_text(), " TITLE\nRAN.BAT\nPress a key to continue...\n");

    fe.set({});
    run_in_dos_window("", "");
    EXPECT_EQ(session_test::screen_text(), " DOS COMMAND\nType 'exit' to return.\n");
    EXPECT_EQ(pc::text_page_top_row(), 1);
}

}  // namespace
