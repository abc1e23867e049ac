/*
 * Runs the one-line text prompt from opening to closing and checks the returned key, the caller's
 * buffer and the screen left behind. Most tests go through ask(), which loads the script, calls
 * prompt() and fails if the script ran out first. The place and size live in prompt_geometry,
 * which outlasts a call, so the later prompts in a test open where the earlier ones were left and
 * their pointer positions depend on that. The screen saved in SetUp() must be back after each
 * prompt, wherever it was moved.
 */
#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/mouse.h"
#include "ui/ui.h"
#include "ui_support.h"

namespace ui_test {
namespace {

using pc::HostKey;

// The default prompt: cells (20, 12) - (59, 17); the field's text from pixel (176, 256).
class Prompt : public UiTest {
  protected:
    // The copy is taken after the base class has cleared the screen and before a prompt is drawn.
    void SetUp() override {
        UiTest::SetUp();
        desktop = screen();
    }
    // The script is loaded before prompt() is called, because prompt() returns only when an event
    // ends it.
    int16_t ask(char* text, int length, std::vector<Event> events) {
        fe.set(std::move(events));
        const int16_t code = prompt("Copy to:", text, length);
        EXPECT_FALSE(fe.starved());
        return code;
    }
    std::vector<uint8_t> desktop;
};

// length is the limit the caller passes, not the size of the buffer; result is the buffer's
// content after the call.
struct PromptCase {
    const char* name;
    const char* initial;
    int length;
    std::vector<Event> events;
    const char* result;
    int16_t code;
};

TEST_F(Prompt, Results) {
    const Event enter = key(HostKey::ENTER);
    // Enter on an empty text returns 0 instead of KEY_ENTER, also when the text was emptied by
    // hand. Any other ending, such as Escape, F1 or a click outside, leaves the caller's text as
    // it was, even after typing. The text is cut at the caller's length or at the room in the
    // window, whichever is less. Typing starts in front of the initial text, so d on abc gives
    // dabc.
    const PromptCase cases[] = {
        {"accepted", "", 12, typed("A:\\DOCS", {enter}), "A:\\DOCS", KEY_ENTER},
        {"accepted unchanged", "C:\\", 12, {enter}, "C:\\", KEY_ENTER},
        {"empty", "", 12, {enter}, "", 0},
        {"emptied", "abc", 12, {ctrl(HostKey::L), enter}, "", 0},
        {"cancelled", "abc", 12, typed("zz", {key(HostKey::ESCAPE)}), "abc", KEY_ESC},
        {"another key ends it", "abc", 12, {key(HostKey::F1)}, "abc", KEY_F1},
        {"the caller's length", "", 12, typed(std::string(20, 'q'), {enter}), "qqqqqqqqqqqq",
         KEY_ENTER},
        {"the window's room", "", 80, typed(std::string(40, 'r'), {enter}),
         "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", KEY_ENTER},
        {"click outside", "abc", 12, {text('d'), move(10, 10), down(), up()}, "abc", KEY_ESC},
        {"the strip's square accepts", "abc", 12, {move(445, 205), down(), up()}, "abc", KEY_ENTER},
        {"the strip's square on empty text", "", 12, {move(445, 205), down(), up()}, "", 0},
        {"the strip's x cancels",
         "abc",
         12,
         {text('d'), move(462, 205), down(), up()},
         "abc",
         KEY_ESC},
        {"a click on the window goes on",
         "abc",
         12,
         {move(400, 240), down(), up(), text('d'), enter},
         "dabc",
         KEY_ENTER},
        {"the clear button",
         "abc",
         12,
         {move(285, 262), down(), up(), text('n'), text('e'), text('w'), enter},
         "new",
         KEY_ENTER},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_key_state();
        char buffer[128] = {};
        std::strcpy(buffer, c.initial);
        EXPECT_EQ(ask(buffer, c.length, c.events), c.code);
        EXPECT_STREQ(buffer, c.result);
        EXPECT_EQ(screen(), desktop) << "the screen under the prompt is back";
    }
}

TEST_F(Prompt, Look) {
    char buffer[32] = "C:\\ORVANE";
    window_state.panel_title_colour = 4;
    fe.set({key(HostKey::ENTER)});
    struct Seen {
        uint8_t strip, face, field;
        bool taken;
    } seen{};
    // The colours are read while the prompt waits for its only key, since the screen under it is
    // restored before prompt() returns.
    fe.on_hand_over(
        [](size_t, void* data) {
            auto* s = static_cast<Seen*>(data);
            s->strip = pixel(200, 200);
            s->face = pixel(200, 230);
            // The nine characters fill x 176 to 176 + 9 * 8 - 1 = 247, so x 250 shows the field's
            // own colour just past the text.
            s->field = pixel(250, 264);
            s->taken = true;
            gallery("prompt");
        },
        &seen);
    EXPECT_EQ(prompt("Copy to:", buffer, 12), KEY_ENTER);
    fe.on_hand_over(nullptr, nullptr);
    // Stops here if the hook never ran, as the colours would then be mere zeros.
    ASSERT_TRUE(seen.taken);
    EXPECT_EQ(seen.strip, 4) << "the caller's strip colour";
    EXPECT_EQ(seen.face, 7);
    EXPECT_EQ(seen.field, 15);
}

TEST_F(Prompt, MovedByItsTitleBarAndByItsFrame) {
    char buffer[32] = "abc";
    // Title bar: the top-left corner follows the pointer; the typed text stays.
    EXPECT_EQ(ask(buffer, 12,
                  {text('d'), move(300, 205), down(), move(100, 100), move(101, 100), up(),
                   text('e'), key(HostKey::ENTER)}),
              KEY_ENTER);
    // The typing position goes back to the front after the move: d makes dabc, then e makes edabc.
    EXPECT_STREQ(buffer, "edabc") << "typed before and after the move";
    // The last pointer position counts: 101 / 8 = 12 and 100 / 16 = 6.
    EXPECT_EQ(prompt_geometry.prompt_left, 12);
    EXPECT_EQ(prompt_geometry.prompt_top, 6);
    EXPECT_EQ(screen(), desktop);
    // The bottom edge of the frame moves it too.
    EXPECT_EQ(ask(buffer, 12,
                  {move(200, 16 * 11 + 14), down(), move(240, 320), move(241, 320), up(),
                   key(HostKey::ESCAPE)}),
              KEY_ESC);
    // The prompt now stood on rows 6 to 11, so y 190 was on its bottom edge. The release at (241,
    // 320) gives 241 / 8 = 30 and 320 / 16 = 20.
    EXPECT_EQ(prompt_geometry.prompt_left, 30);
    EXPECT_EQ(prompt_geometry.prompt_top, 20);
    EXPECT_EQ(screen(), desktop);
}

TEST_F(Prompt, WidenedWithTheMouseAndTheKeys) {
    char buffer[32] = "x";
    // The right edge dragged to x 640: 60 columns; the height stays 6.
    EXPECT_EQ(
        ask(buffer, 70,
            {move(477, 230), down(), move(520, 300), move(639, 300), up(), key(HostKey::ENTER)}),
        KEY_ENTER);
    // The edge takes in the pointer's cell: 639 / 8 = 79, and 79 - 20 + 1 = 60. The pointer also
    // went down to y 300, which a right edge ignores.
    EXPECT_EQ(prompt_geometry.prompt_width, 60);
    EXPECT_EQ(prompt_geometry.prompt_height, 6);
    EXPECT_EQ(prompt_geometry.prompt_left, 20);
    // The next prompt opens 60 wide at the same place and edits 53 characters.
    std::vector<Event> events;
    for (int i = 0; i < 60; ++i)
        events.push_back(text('w'));
    events.push_back(key(HostKey::ENTER));
    char wide[128] = "";
    EXPECT_EQ(ask(wide, 70, events), KEY_ENTER);
    // The frame and margins take 7 of the 60 columns, so the room ends the text before the 60
    // typed characters or the length of 70 do.
    EXPECT_EQ(std::strlen(wide), 53u);
    // Alt-S and the keys: narrower down to the 30-column minimum.
    std::vector<Event> narrow = {alt(HostKey::S)};
    for (int i = 0; i < 40; ++i)
        narrow.push_back(text('<'));
    // Thirty steps reach the minimum and ten more must change nothing. This Enter only ends the
    // sizing; the Escape after it closes the prompt.
    narrow.push_back(key(HostKey::ENTER));
    narrow.push_back(key(HostKey::ESCAPE));
    EXPECT_EQ(ask(buffer, 70, narrow), KEY_ESC);
    EXPECT_EQ(prompt_geometry.prompt_width, 30);
    EXPECT_EQ(screen(), desktop);
}

TEST_F(Prompt, ALongLabelWidensOnlyItsOwnPromptAlsoWhenMoved) {
    const char* label = "Rename/Move to another dir OV_TMP.BAT to:";  // 41 characters: 45 wide
    char buffer[32] = "";
    fe.set({alt(HostKey::M), key(HostKey::DOWN), key(HostKey::ENTER), key(HostKey::ESCAPE)});
    EXPECT_EQ(prompt(label, buffer, 12), KEY_ESC);
    EXPECT_FALSE(fe.starved());
    EXPECT_EQ(prompt_geometry.prompt_top, 13) << "moved one row down";
    EXPECT_EQ(prompt_geometry.prompt_left, 20);
    EXPECT_EQ(prompt_geometry.prompt_width, 40) << "a move leaves the width";
    EXPECT_EQ(screen(), desktop);
    // Sized from the right edge, the width is the one dragged to.
    fe.set({move(16 * 8 + 8 * 45 - 2 + 32, 16 * 13 + 40), down(), move(600, 250), up(),
            key(HostKey::ESCAPE)});
    EXPECT_EQ(prompt(label, buffer, 12), KEY_ESC);
    EXPECT_FALSE(fe.starved());
    // The prompt is drawn from x 160 and 45 columns wide, so its last pixel is 519 and the press
    // at 518 is on the right edge. The release at 600 is in column 75: 75 - 20 + 1 = 56.
    EXPECT_EQ(prompt_geometry.prompt_width, 56);
    EXPECT_EQ(screen(), desktop);
}

TEST_F(Prompt, KeptOnTheScreen) {
    prompt_geometry.prompt_left = 70;
    prompt_geometry.prompt_top = 28;
    char buffer[32] = "";
    EXPECT_EQ(ask(buffer, 12, {key(HostKey::ESCAPE)}), KEY_ESC);
    // The prompt is 40 x 6 cells on a screen of 80 x 30, so the furthest place is 80 - 40 = 40 and
    // 30 - 6 = 24. The corrected place is stored, not just used for drawing.
    EXPECT_EQ(prompt_geometry.prompt_left, 40);
    EXPECT_EQ(prompt_geometry.prompt_top, 24);
    EXPECT_EQ(screen(), desktop);
}

}  // namespace
}  // namespace ui_test
