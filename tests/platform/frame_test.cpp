/*
 * Checks when a new frame has to be shown and what it contains. The first test applies one change
 * after another to the shared video and mouse state and asks the watch after each whether the
 * picture differs from the one last marked as shown. The second compares a composed frame with a
 * plain one that has the pointer drawn over it separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/frame.h"
#include "platform/mouse.h"
#include "platform/video.h"

namespace {

struct ChangeCase {
    const char* what;
    std::function<void()> change;
    bool visible;  // whether the user would see a different picture
};

TEST(FrameWatch, SeesEveryChangeOfThePictureAndNothingElse) {
    // The cases build on each other: the mode switch must come before the text cell, and the
    // pointer must be hidden before it can be shown again.
    const ChangeCase cases[] = {
        {"nothing", [] {}, false},
        {"a pixel", [] { pc::video().pixels[640 * 479 + 639] = 1; }, true},
        {"a palette register", [] { pc::video_set_palette_register(0, 7); }, true},
        {"a DAC entry",
         [] {
             pc::video_set_dac(200, pc::Rgb6{1, 1, 1});
         },
         true},
        {"the mode", [] { pc::video_set_mode(pc::MODE_TEXT); }, true},
        {"a text cell", [] { pc::video().text.cells[1999] = 0x0741; }, true},
        {"the pointer position", [] { pc::mouse_set_position(11, 10); }, true},
        {"the pointer hidden", [] { pc::mouse_hide(); }, true},
        {"the pointer shown again", [] { pc::mouse_show(); }, true},
        {"the shape",
         [] {
             uint16_t masks[32] = {};
             pc::mouse_set_shape(1, 1, masks);
         },
         true},
        {"buttons", [] { pc::host_mouse_button(0, true); }, false},
    };
    pc::video_set_mode(pc::MODE_GRAPHICS);
    pc::mouse_reset();
    pc::mouse_set_position(10, 10);
    pc::mouse_show();
    pc::FrameWatch watch;
    EXPECT_TRUE(watch.changed()) << "nothing was shown yet";
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Taking the current state as shown before each change isolates that change from the
        // earlier ones.
        watch.mark_shown();
        EXPECT_FALSE(watch.changed());
        c.change();
        EXPECT_EQ(watch.changed(), c.visible);
    }
    // The button state is global, so the press made by the last case is undone here.
    pc::host_mouse_button(0, false);
    // A pointer that is hidden may move without the picture changing.
    pc::mouse_hide();
    watch.mark_shown();
    pc::mouse_set_position(300, 300);
    EXPECT_FALSE(watch.changed());
}

TEST(Frame, ComposedFrameHasThePointerOverTheScreen) {
    pc::video_set_mode(pc::MODE_TEXT);
    pc::mouse_reset();
    pc::mouse_show();
    pc::mouse_set_position(8, 8);
    std::vector<uint32_t> plain(640 * 480), composed(640 * 480);
    EXPECT_EQ(pc::render_frame(plain.data()), 400);
    EXPECT_EQ(pc::compose_frame(composed.data()), 400);
    pc::draw_pointer_over(plain.data(), 640, 400);
    EXPECT_EQ(plain, composed);
    // The pointer is at (8, 8); this is pixel (9, 10), one right of and two below the hot spot.
    EXPECT_EQ(composed[10 * 640 + 9], 0xFFFFFFu);
}

}  // namespace
