// AudioSystem: a scene's sound output — the mixer, the device it feeds (a NullAudioDevice until
// the platform hands it a real one) and the master volume. Each frame (phase 6) it copies the
// live AudioSources' volume and pitch to their voices and renders the frames real time asks for.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/SceneSystem.h"

namespace wg {

class AudioSource;

class AudioSystem : public SceneSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    void animate(Scene& scene, float dt) override;
    int order() const override { return 100; }  // after animators, so their events' sounds start this frame

    AudioMixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }
    void setDevice(std::unique_ptr<AudioDevice> device);  // null restores the null device

    float masterVolume() const { return mixer_.masterVolume(); }
    void setMasterVolume(float volume) { mixer_.setMasterVolume(volume); }

    // Sources register while enabled so their volume and pitch reach the mixer.
    void add(AudioSource& source);
    void remove(AudioSource& source);

    // Renders the frames `unscaledSeconds` of real time ask of the device and submits them.
    void pump(float unscaledSeconds);

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<float> buffer_;
    double pendingFrames_ = 0;
};

}  // namespace wg
