#include "engine/audio/SdlAudioDevice.h"

#include <algorithm>

#include <SDL.h>

#include "engine/audio/AudioClip.h"

namespace wg {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // queued: we push from the main thread
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = std::string("audio: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id, have.freq, have.channels));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::framesWanted(int /*elapsedFrames*/) {
    // Top the queue up to the latency target: the device's own clock decides, so a slow or fast
    // frame neither starves the card nor lets the queue grow without bound.
    const int bytesPerFrame = static_cast<int>(sizeof(float)) * channels_;
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / bytesPerFrame;
    const int target = static_cast<int>(static_cast<float>(rate_) * kLatencySeconds);
    return std::max(0, target - queued);
}

void SdlAudioDevice::submit(const float* samples, int frames) {
    if (frames <= 0) return;
    SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * channels_ * sizeof(float)));
}

}  // namespace wg
