// The window: presents the emulated screen, turns SDL's keyboard, text and mouse events into
// what the emulated PC's keyboard and mouse report, and plays the speaker. With nothing to
// show and no event, it sleeps until the next event or the next time something is due.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_speaker.h"

namespace pc {

struct WindowOptions {
    int scale = 0;  // 0: 2 when the display has room, else 1
    bool fullscreen = false;
    // SDL's accelerated renderer (OpenGL, loaded with its shader compiler) instead of drawing
    // into the window's own framebuffer; a whole-number scale needs no GPU.
    bool gpu = false;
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
    void poll_release() override;
    void poll_busy() override;
    void poll_quiet() override;
    uint64_t now_ms() override;
    void sleep_ms(uint32_t ms) override;
    void beep(int frequency_hz, int duration_ms) override;
    void wait_frame() override;

    // Renders, uploads and presents one frame whether or not it changed.
    void present_now();
    uint64_t frames_shown() const { return frames_shown_; }

  private:
    // Handles the queued events. A button event waits in the queue while the program has not
    // yet read the mouse since the previous one (for at most BUTTON_HOLD_MS), so a quick tap
    // is read down before it is read up. True when at least one event was handled.
    bool handle_pending_events();
    bool button_event_held();
    void handle_event(const SDL_Event& e);
    // The front end's own work: a changed frame to show, a quiet speaker to close.
    uint64_t next_duty();
    void do_duties();
    void present_if_due();
    // Sleeps until an event arrives, the tick until passes or a duty is due, then does the
    // duties. True when events were handled.
    bool wait_for_events(uint64_t until);
    void toggle_fullscreen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SdlSpeaker speaker_;
    int frame_height_ = SCREEN_HEIGHT;
    uint64_t start_ticks_ = 0;
    uint64_t last_present_ = 0;
    uint64_t frames_shown_ = 0;
    int empty_polls_ = 0;
    bool button_unread_ = false;  // a button event was handled and not yet read
    uint64_t button_reads_ = 0;   // mouse reads when it was handled
    uint64_t button_ticks_ = 0;
    bool force_present_ = true;
    FrameWatch watch_;
    std::vector<uint32_t> frame_;
};

}  // namespace pc
