// Shared set-up of the graphics tests: a fresh graphics screen, the memory blocks, and the
// drawing, text, drag and mouse state as at the shell's start.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dos/memory.h"
#include "gfx/draw.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "platform/mouse.h"
#include "platform/video.h"

inline uint8_t& px(int x, int y) {
    return pc::video().pixels[y * pc::SCREEN_WIDTH + x];
}

inline std::vector<uint8_t> snapshot() {
    const uint8_t* p = pc::video().pixels;
    return std::vector<uint8_t>(p, p + pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT);
}

// A screen where neighbouring pixels differ, so a wrong offset or a missed pixel shows.
inline void fill_pattern() {
    for (int y = 0; y < pc::SCREEN_HEIGHT; ++y)
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x)
            px(x, y) = static_cast<uint8_t>((x * 7 + y * 3) % 16);
}

inline uint8_t pattern_at(int x, int y) {
    return static_cast<uint8_t>((x * 7 + y * 3) % 16);
}

// Pixels that differ between two screens.
inline int differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

class GfxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::video_set_mode(pc::MODE_GRAPHICS);
        ASSERT_EQ(allocate_memory_blocks(), 0);
        reset_gfx_state();
        pc::mouse().present = true;
        pc::host_mouse_button(0, false);
        pc::host_mouse_button(1, false);
        mouse_init();
    }
};
