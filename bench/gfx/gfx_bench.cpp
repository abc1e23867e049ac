// Costs of the graphics layer's heaviest operations on the emulated adapter: a full-screen
// fill_rect, a screen of 80 x 30 characters, and save_area/restore_area of the largest window
// the shared work buffer holds.
#include <chrono>
#include <cstdio>

#include "dos/memory.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "platform/video.h"

namespace {

template <typename Fn>
double microseconds_each(int runs, Fn fn) {
    fn();  // warm up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        fn();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

}  // namespace

int main() {
    pc::video_set_mode(pc::MODE_GRAPHICS);
    if (allocate_memory_blocks() != 0) return 1;
    reset_draw_state();
    reset_text_state();
    use_font(main_font());

    int colour = 0;
    const double fill = microseconds_each(2000, [&] { fill_rect(0, 0, 639, 479, ++colour & 15); });

    char line[81];
    for (int i = 0; i < 80; ++i)
        line[i] = static_cast<char>('!' + i % 90);
    line[80] = '\0';
    const double opaque = microseconds_each(500, [&] {
        set_text_colours(7, 0);
        for (int row = 1; row <= 30; ++row)
            put_text(1, row, line);
    });
    const double transparent = microseconds_each(500, [&] {
        set_text_colours(7, 0);
        for (int row = 1; row <= 30; ++row)
            put_text_transparent(1, row, line);
    });

    // Columns 0 ... 48 and cell rows 0 ... 11: 50 bytes a row with the extra column, 192 rows,
    // 38406 of the buffer's 38416 bytes.
    const int x2 = 8 * 48 + 8, bottom = 16 * 11 + 15;
    uint8_t* buffer = memory_blocks.work_buffer;
    const size_t size = save_area(0, 0, x2, bottom, buffer, WORK_BUFFER_SIZE);
    if (size == 0) return 1;
    const double save =
        microseconds_each(2000, [&] { save_area(0, 0, x2, bottom, buffer, WORK_BUFFER_SIZE); });
    const double restore =
        microseconds_each(2000, [&] { restore_area(0, bottom, buffer, WORK_BUFFER_SIZE); });

    std::printf("full-screen fill_rect          %8.1f us\n", fill);
    std::printf("80 x 30 characters, opaque     %8.1f us\n", opaque);
    std::printf("80 x 30 characters, transparent%8.1f us\n", transparent);
    std::printf("save_area   400 x 192 (%zu bytes) %8.1f us\n", size, save);
    std::printf("restore_area 400 x 192          %8.1f us\n", restore);
    return 0;
}
