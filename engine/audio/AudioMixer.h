// AudioMixer: the voices that are sounding and how they add up. Deterministic: render(frames)
// gives the same samples for the same calls, so tests mix into a buffer without any device.
// Voices are named by generation-checked ids; a stale id is simply not playing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace wg {

struct VoiceId {
    std::uint32_t index = 0;  // 0 is never a voice
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = AudioClip::kSampleRate, int channels = 2);

    // volume 0..1, pitch 0..4 (playback rate; clamped). A null or empty clip gives a null id.
    VoiceId play(std::shared_ptr<const AudioClip> clip, float volume = 1, float pitch = 1, bool loop = false);
    void stop(VoiceId id);
    void stopAll();
    bool isPlaying(VoiceId id) const;
    void setVolume(VoiceId id, float volume);
    void setPitch(VoiceId id, float pitch);
    void setLoop(VoiceId id, bool loop);
    int activeVoices() const;
    // Holds every voice sounding now where it is (a paused game); voices started later play, so a
    // pause menu's clicks are heard. resumeAll lets the held ones go on from where they stopped.
    void pauseAll();
    void resumeAll();
    bool isPaused(VoiceId id) const;

    float masterVolume() const { return master_; }
    void setMasterVolume(float v);  // clamped to 0..1
    // Two buses under the master: a looping voice is music (the calm and wave backgrounds), every
    // other voice an effect. Each is clamped to 0..1 and reaches sounding voices at once.
    float musicVolume() const { return music_; }
    float effectsVolume() const { return effects_; }
    void setMusicVolume(float v);
    void setEffectsVolume(float v);

    // Output format of render(); voices keep sounding across a change (a device swap).
    void setFormat(int sampleRate, int channels);
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    // Writes frames × channels interleaved samples (every channel the same), clamped to -1..1;
    // voices move on by that much and finished ones end.
    void render(float* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip samples
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool active = false;
        bool held = false;
        std::uint32_t generation = 1;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void mixVoice(Voice& v, float* out, int frames);
    void release(std::uint32_t index);

    int rate_;
    int channels_;
    float master_ = 1;
    float music_ = 1;
    float effects_ = 1;
    std::vector<Voice> voices_;  // slot i holds VoiceId index i + 1
    std::vector<std::uint32_t> free_;
    std::vector<float> mono_;
};

}  // namespace wg
