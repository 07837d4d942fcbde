// NullAudioDevice: the device of headless runs and tests. Takes exactly the frames that real time
// asks for and drops them, so voices end on time without any sound hardware (and without SDL).
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace wg {

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = AudioClip::kSampleRate, int channels = 2)
        : rate_(sampleRate), channels_(channels) {}

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    int framesWanted(int elapsedFrames) override { return elapsedFrames > 0 ? elapsedFrames : 0; }
    void submit(const float* samples, int frames) override;

    std::int64_t framesSubmitted() const { return submitted_; }
    float peak() const { return peak_; }  // loudest absolute sample seen, for tests

private:
    int rate_;
    int channels_;
    std::int64_t submitted_ = 0;
    float peak_ = 0;
};

}  // namespace wg
