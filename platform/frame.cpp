/*
 * Composes the picture with the pointer over it, and detects changes by comparing the raw bytes of
 * the adapter and pointer state with the copies mark_shown took.
 */
#include "platform/frame.h"

#include <cstring>

namespace pc {

int compose_frame(uint32_t* out) {
    int height = render_frame(out);
    draw_pointer_over(out, SCREEN_WIDTH, height);
    return height;
}

FrameWatch::PointerState FrameWatch::pointer_now() {
    const MouseDriver& m = mouse();
    PointerState p;
    std::memset(&p, 0, sizeof p);  // compared bytewise, padding included
    p.visible = mouse_visible();
    // A hidden pointer leaves the rest zero, so its moves do not count as a change.
    if (!p.visible) return p;
    p.x = m.x;
    p.y = m.y;
    p.hot_x = m.hot_x;
    p.hot_y = m.hot_y;
    std::memcpy(p.masks, m.screen_mask, sizeof m.screen_mask);
    std::memcpy(p.masks + 16, m.pointer_mask, sizeof m.pointer_mask);
    return p;
}

bool FrameWatch::changed() const {
    // Before the first mark_shown adapter_ is empty, so the comparison below must not run.
    if (!valid_) return true;
    PointerState p = pointer_now();
    if (std::memcmp(&p, &pointer_, sizeof p) != 0) return true;
    return std::memcmp(adapter_.data(), &video(), sizeof(VideoAdapter)) != 0;
}

void FrameWatch::mark_shown() {
    adapter_.resize(sizeof(VideoAdapter));
    std::memcpy(adapter_.data(), &video(), sizeof(VideoAdapter));
    pointer_ = pointer_now();
    valid_ = true;
}

}  // namespace pc
