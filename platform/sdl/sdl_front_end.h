// The window: presents the emulated screen, turns SDL's keyboard, text and mouse events into
// what the emulated PC's keyboard and mouse report, and plays the speaker.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/machine.h"

namespace pc {

struct WindowOptions {
    int scale = 0;  // 0: 2 when the display has room, else 1
    bool fullscreen = false;
};

class SdlFrontEnd : public FrontEnd {
  public:
    SdlFrontEnd() = default;
    ~SdlFrontEnd() override;
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    // Opens the window; on failure error holds SDL's reason.
    bool open(const WindowOptions& options, std::string& error);

    void poll_input() override;
    uint64_t now_ms() override;
    void sleep_ms(uint32_t ms) override;
    void beep(int frequency_hz, int duration_ms) override;
    void wait_frame() override;

    // Renders, uploads and presents one frame whether or not it changed.
    void present_now();

  private:
    bool handle_pending_events();  // true when at least one event came
    void handle_event(const SDL_Event& e);
    void present_if_due();
    void toggle_fullscreen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    int audio_rate_ = 0;
    int frame_height_ = SCREEN_HEIGHT;
    uint64_t start_ticks_ = 0;
    uint64_t last_present_ = 0;
    int empty_polls_ = 0;
    bool force_present_ = true;
    FrameWatch watch_;
    std::vector<uint32_t> frame_;
};

}  // namespace pc
