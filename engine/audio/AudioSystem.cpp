/*
 * Drives sound once per frame: sources update their voices first, then elapsed real time becomes a
 * frame count, the device answers how many frames it wants, and those are rendered and submitted.
 * Sources are held as raw pointers, so they must be removed before they die.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/Scene.h"

namespace wg {

AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {
    mixer_.setFormat(device_->sampleRate(), device_->channels());
}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system; a null pointer makes their later stop() and isPlaying()
    // calls do nothing.
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    mixer_.setFormat(device_->sampleRate(), device_->channels());
    // The leftover fraction was counted at the old device's rate.
    pendingFrames_ = 0;
}

void AudioSystem::add(AudioSource& s) {
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
    s.system_ = this;
}

void AudioSystem::remove(AudioSource& s) {
    std::erase(sources_, &s);
    s.system_ = nullptr;
}

void AudioSystem::animate(Scene& scene, float) {
    for (AudioSource* s : sources_) s->syncVoice();
    // Sound runs on real time: a paused game (time scale 0) still finishes its clicks.
    pump(scene.time().unscaledDeltaTime);
}

void AudioSystem::pump(float unscaledSeconds) {
    pendingFrames_ += std::max(0.0f, unscaledSeconds) * static_cast<double>(mixer_.sampleRate());
    const int elapsed = static_cast<int>(std::floor(pendingFrames_));
    // Carries the fraction on so no time is lost: 0.0167 s at 44100 Hz is 736.47 frames, giving
    // 736 now and 0.47 later.
    pendingFrames_ -= elapsed;
    const int frames = device_->framesWanted(elapsed);
    if (frames <= 0) return;
    buffer_.resize(static_cast<std::size_t>(frames) * mixer_.channels());
    mixer_.render(buffer_.data(), frames);
    device_->submit(buffer_.data(), frames);
}

}  // namespace wg
