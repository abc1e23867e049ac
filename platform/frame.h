// The picture the user sees: the current mode as true colour with the mouse pointer over it,
// and a cheap test whether anything of it changed since it was last shown.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/mouse.h"
#include "platform/video.h"

namespace pc {

// Renders the screen with the pointer into out (SCREEN_WIDTH * SCREEN_HEIGHT pixels) and
// returns the height of the frame: 480 in graphics mode, 400 in text mode.
int compose_frame(uint32_t* out);

// Remembers the adapter and pointer state of a shown frame.
class FrameWatch {
  public:
    // True when the screen would look different from the frame last marked shown.
    bool changed() const;
    void mark_shown();

  private:
    struct PointerState {
        bool visible;
        int x, y, hot_x, hot_y;
        uint16_t masks[32];
    };
    static PointerState pointer_now();
    bool valid_ = false;
    std::vector<uint8_t> adapter_;
    PointerState pointer_{};
};

}  // namespace pc
