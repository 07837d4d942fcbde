// AudioSource: plays clips from a scene object through its scene's AudioSystem. play() restarts
// the source's own clip; playOneShot() layers extra sounds that end on their own. Disabling the
// source or deactivating its object stops everything it is playing.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Asset.h"
#include "engine/scene/Component.h"

namespace wg {

class AudioSystem;

class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;  // 0..1; changes reach a playing clip the same frame
    float pitch = 1;   // playback rate, 0..4
    bool loop = false;
    bool playOnAwake = false;  // plays each time the source becomes enabled and active

    void play();
    void stop();  // the clip and every one-shot
    void playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale);
    void playOneShot(const AssetRef<AudioClip>& oneShot) { playOneShot(oneShot, 1); }
    // The source's own clip (one-shots do not count).
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;

    AudioSystem* audio();
    void syncVoice();

    AudioSystem* system_ = nullptr;  // set while registered; the system clears it when it goes first
    VoiceId voice_;
    std::vector<VoiceId> oneShots_;
};

}  // namespace wg
