// SdlAudioDevice: the sound card through SDL's queued audio. The main thread pushes mixed frames
// each frame and keeps about kLatencySeconds queued, so no audio callback thread touches the mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace wg {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr float kLatencySeconds = 0.05f;

    // Opens the default output (44.1 kHz stereo float); null with the reason in `error` on failure.
    static std::unique_ptr<SdlAudioDevice> open(std::string& error);
    ~SdlAudioDevice() override;

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    int framesWanted(int elapsedFrames) override;
    void submit(const float* samples, int frames) override;

private:
    SdlAudioDevice(std::uint32_t device, int rate, int channels) : device_(device), rate_(rate), channels_(channels) {}

    std::uint32_t device_;
    int rate_;
    int channels_;
};

}  // namespace wg
