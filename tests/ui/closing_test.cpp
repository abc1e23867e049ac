// On its own: a closed machine stays closed for the rest of the process.
#include <gtest/gtest.h>

#include "dos/keyboard.h"
#include "platform/machine.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

class Closing : public UiTest {};

TEST_F(Closing, EveryWaitEndsAsEscWhenTheWindowCloses) {
    EXPECT_FALSE(key_waiting());
    // The state before closing has to be checked first, because nothing later in the test can
    // reopen the input. From here on, each wait is answered with character 27 although no key was
    // queued.
    pc::request_quit();
    EXPECT_TRUE(dos_input_closed());
    EXPECT_TRUE(key_waiting());
    uint8_t ch = 0, scan = 0;
    EXPECT_TRUE(dos_peek_key(ch, scan)) << "a long search looking for Esc ends";
    EXPECT_EQ(ch, 27);
    EXPECT_EQ(read_key(), KEY_ESC);
    EXPECT_EQ(message_box("Still there?"), KEY_ESC);
    char text[16] = "abc";
    EXPECT_EQ(prompt("Name:", text, 12), KEY_ESC);
    EXPECT_STREQ(text, "abc");
    // list_box takes its place from the current window geometry, so one is set first. Its -1 is
    // the result for Esc.
    set_window_geometry(10, 5, 35, 10);
    char items[2][80] = {"one", "two"};
    EXPECT_EQ(list_box(&items[0][0], 2, 2), -1);
    EXPECT_FALSE(fe.starved()) << "nothing waited for the script";
}

}  // namespace
}  // namespace ui_test
