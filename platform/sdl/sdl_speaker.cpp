#include "platform/sdl/sdl_speaker.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pc {

namespace {

// The device stays open this long after a tone, so a quick run of beeps opens it once.
constexpr uint64_t LINGER_MS = 2000;
constexpr int RATE = 22050;
constexpr int16_t LEVEL = 6000;

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its reasons for not finding a sound card straight to the terminal; here a
// missing card only means a silent speaker. SDL holds the library while its audio is up.
void quiet_alsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(ignore_alsa_error);
    dlclose(alsa);
}

}  // namespace

bool SdlSpeaker::open() {
    if (device_) return true;
    if (unavailable_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        unavailable_ = true;
        return false;
    }
    quiet_alsa();
    SDL_AudioSpec want{}, have{};
    want.freq = RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        unavailable_ = true;
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSpeaker::beep(int frequency_hz, int duration_ms, uint64_t now) {
    if (frequency_hz <= 0 || duration_ms <= 0 || !open()) return;
    int samples = static_cast<int>(static_cast<int64_t>(rate_) * duration_ms / 1000);
    int half_period = std::max(1, rate_ / (2 * frequency_hz));
    std::vector<int16_t> wave(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        wave[i] = (i / half_period) % 2 ? -LEVEL : LEVEL;
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
    quiet_at_ = now + static_cast<uint64_t>(duration_ms);
}

uint64_t SdlSpeaker::close_due() const {
    return device_ ? quiet_at_ + LINGER_MS : UINT64_MAX;
}

void SdlSpeaker::close_if_quiet(uint64_t now) {
    if (device_ && now >= close_due()) close();
}

void SdlSpeaker::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

}  // namespace pc
