// The PC speaker through SDL audio. The audio device is opened when a beep is due and closed
// again once the speaker has been quiet for a while, so an idle program holds no audio thread
// and a start without a sound card says nothing. Where no device opens, the speaker is silent.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace pc {

class SdlSpeaker {
  public:
    // Queues a square-wave tone; now is SDL's tick count. Returns at once.
    void beep(int frequency_hz, int duration_ms, uint64_t now);
    // The tick at which close_if_quiet has work; UINT64_MAX while the device is closed.
    uint64_t close_due() const;
    void close_if_quiet(uint64_t now);
    void close();
    bool is_open() const { return device_ != 0; }

  private:
    bool open();

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    bool unavailable_ = false;  // opening failed once: silent for the rest of the run
    uint64_t quiet_at_ = 0;     // tick when the last tone ends
};

}  // namespace pc
