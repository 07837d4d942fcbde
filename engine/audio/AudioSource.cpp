/*
 * Starts and stops mixer voices for a scene object, holding one id for its own clip and a list of
 * ids for one-shots. Enabling registers the source with the scene's AudioSystem, which then calls
 * syncVoice each frame to pass on field changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace wg {

// Registers on demand, so an active source can play even if it has not been added yet. Null means
// inactive and unregistered.
AudioSystem* AudioSource::audio() {
    if (!system_ && isActiveAndEnabled()) scene().system<AudioSystem>().add(*this);
    return system_;
}

void AudioSource::onEnable() {
    scene().system<AudioSystem>().add(*this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // Must come before remove(), which clears the system_ pointer that stop() needs.
    stop();
    if (system_) system_->remove(*this);
}

// Harmless after an earlier onDisable: system_ is null by then, so both steps are skipped.
void AudioSource::onDestroy() { onDisable(); }

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning(gameObject()->path() + ": cannot play a disabled audio source");
        return;
    }
    AudioSystem* sys = audio();
    if (!sys) return;
    sys->mixer().stop(voice_);
    voice_ = sys->mixer().play(clip.asset, volume, pitch, loop);
}

void AudioSource::stop() {
    if (!system_) return;
    system_->mixer().stop(voice_);
    for (VoiceId v : oneShots_) system_->mixer().stop(v);
    voice_ = {};
    oneShots_.clear();
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::warning(gameObject()->path() + ": cannot play a disabled audio source");
        return;
    }
    AudioSystem* sys = audio();
    if (!sys) return;
    // Drops finished ids, so the list does not grow with every shot ever played.
    std::erase_if(oneShots_, [sys](VoiceId v) { return !sys->mixer().isPlaying(v); });
    // Volume and pitch are fixed at the start here, as syncVoice only updates voice_.
    if (VoiceId v = sys->mixer().play(oneShot.asset, volume * volumeScale, pitch, false)) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const { return system_ && system_->mixer().isPlaying(voice_); }

void AudioSource::syncVoice() {
    if (!voice_) return;
    AudioMixer& m = system_->mixer();
    if (!m.isPlaying(voice_)) {
        voice_ = {};
        return;
    }
    m.setVolume(voice_, volume);
    m.setPitch(voice_, pitch);
    // Clearing `loop` during playback lets the clip run to its end and stop.
    m.setLoop(voice_, loop);
}

// The cast picks the two-argument playOneShot from its overloads.
WG_REGISTER(AudioSource) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("playOneShot",
                static_cast<void (AudioSource::*)(const AssetRef<AudioClip>&)>(&AudioSource::playOneShot));
}

}  // namespace wg
