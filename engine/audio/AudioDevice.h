// AudioDevice: where mixed sound goes. The AudioSystem asks how many frames the device wants
// for the time that passed, renders them and submits them, all on the main thread.
#pragma once

namespace wg {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // Frames to render now, given that `elapsedFrames` of real time went by since the last call.
    virtual int framesWanted(int elapsedFrames) = 0;
    // `frames` × channels interleaved float samples.
    virtual void submit(const float* samples, int frames) = 0;
};

}  // namespace wg
