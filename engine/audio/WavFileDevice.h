// WavFileDevice: a device that records what the mixer plays into a 16-bit PCM WAV file, taking
// exactly the frames that time asks for (like the null device), so a headless or offscreen run can
// be listened to and checked afterwards. The file is valid after close() or destruction.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace wg {

class WavFileDevice : public AudioDevice {
public:
    WavFileDevice(int sampleRate = AudioClip::kSampleRate, int channels = 2);
    ~WavFileDevice() override;
    WavFileDevice(const WavFileDevice&) = delete;
    WavFileDevice& operator=(const WavFileDevice&) = delete;

    // Creates (or replaces) the file; false with `error` set when it cannot be written.
    bool open(const std::string& path, std::string& error);
    // Writes the final sizes into the header and closes the file; harmless twice.
    void close();

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    int framesWanted(int elapsedFrames) override { return elapsedFrames > 0 ? elapsedFrames : 0; }
    void submit(const float* samples, int frames) override;
    std::int64_t framesWritten() const { return frames_; }

private:
    void writeHeader();
    int rate_;
    int channels_;
    std::FILE* file_ = nullptr;
    std::int64_t frames_ = 0;
};

}  // namespace wg
