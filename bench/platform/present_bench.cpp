// Cost of presenting one frame: the true-colour conversion of either mode with the pointer,
// the test whether anything changed, and the whole present through SDL (upload, scale,
// flip) in a window of the video driver SDL_VIDEODRIVER names (dummy when unset), drawn in
// software or, with the argument "gpu", through SDL's accelerated renderer.
//   bench_platform_present [gpu]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/video.h"

namespace {

// Hands each call its run number, from 0, so that f can vary its work. There is no warm-up call:
// the first run counts in the mean, and runs must be above 0.
template <typename F>
double microseconds_each(int runs, F&& f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f(i);
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / runs;
}

// Fills both the pixels and the text cells, whichever mode is set. Pixels stay within 0 to 15: i =
// 640 gives 91 + 1 = 92, and 92 & 15 = 12. A cell holds the character (32 to 231) in its low byte
// and the attribute in its high byte: i = 17 gives 0x1F31.
void fill_screens() {
    auto& v = pc::video();
    for (int i = 0; i < pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT; ++i)
        v.pixels[i] = static_cast<uint8_t>((i / 7 + i / 640) & 15);
    for (int i = 0; i < pc::TEXT_ROWS * pc::TEXT_COLUMNS; ++i)
        v.text.cells[i] = static_cast<uint16_t>(((i % 16) << 12 | 0x0F00) | (32 + i % 200));
}

}  // namespace

int main(int argc, char** argv) {
    const bool gpu = argc > 1 && std::strcmp(argv[1], "gpu") == 0;
    const int runs = 500;
    // Sized for the graphics screen; the text frame has fewer rows, so one buffer serves both.
    std::vector<uint32_t> frame(pc::SCREEN_WIDTH * pc::SCREEN_HEIGHT);
    pc::mouse_reset();
    pc::mouse_show();
    pc::mouse_set_position(300, 200);

    pc::video_set_mode(pc::MODE_GRAPHICS);
    fill_screens();
    double graphics = microseconds_each(runs, [&](int) { pc::compose_frame(frame.data()); });
    pc::video_set_mode(pc::MODE_TEXT);
    fill_screens();
    double text = microseconds_each(runs, [&](int) { pc::compose_frame(frame.data()); });

    pc::video_set_mode(pc::MODE_GRAPHICS);
    fill_screens();
    pc::FrameWatch watch;
    // Marked after the fill, so that the calls timed below find nothing changed.
    watch.mark_shown();
    // Volatile makes every result a real store, which the compiler may not drop.
    volatile bool changed = false;
    double unchanged = microseconds_each(runs * 4, [&](int) { changed = watch.changed(); });

    std::printf("compose graphics frame (640x480 + pointer): %8.1f us\n", graphics);
    std::printf("compose text frame (640x400 + pointer):     %8.1f us\n", text);
    std::printf("test for a changed frame (nothing changed): %8.1f us\n", unchanged);

    // Set before the window opens, and only when unset, so a driver chosen by the user stays. The
    // label below also relies on it: a null from getenv could not be appended to a string.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    pc::SdlFrontEnd window;
    pc::WindowOptions options;
    options.scale = 2;
    options.gpu = gpu;
    std::string error;
    if (!window.open(options, error)) {
        std::printf("SDL present: no window (%s)\n", error.c_str());
        return 0;
    }
    // Flipping the lowest bit of another pixel each run makes every frame differ from the one
    // before, and keeps the colour within 0 to 15.
    double present = microseconds_each(runs / 5, [&](int i) {
        pc::video().pixels[i] ^= 1;
        window.present_now();
    });
    std::string what =
        std::string(gpu ? "gpu" : "software") + ", driver " + std::getenv("SDL_VIDEODRIVER") + ":";
    std::printf("SDL present, scale 2, %-22s%8.1f us\n", what.c_str(), present);
    return 0;
}
