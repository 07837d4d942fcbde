/*
 * Resamples each sounding clip to the output rate, sums them in a mono buffer and copies the
 * result to every channel. Voices sit in slots reused through a free list, and a slot's generation
 * goes up on release so that old ids stop matching. A voice runs from play through mixVoice to
 * release, and release must happen once per ended voice.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace wg {
namespace {

constexpr float kMaxPitch = 4;

}  // namespace

AudioMixer::AudioMixer(int sampleRate, int channels) : rate_(std::max(1, sampleRate)), channels_(std::max(1, channels)) {}

// Ids count slots from 1, hence the `- 1`. The generation test rejects an id whose slot has since
// been given to another sound.
AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    if (!id || id.index > voices_.size()) return nullptr;
    Voice& v = voices_[id.index - 1];
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId id) const { return const_cast<AudioMixer*>(this)->find(id); }

VoiceId AudioMixer::play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
    if (!clip || clip->samples.empty()) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        voices_.emplace_back();
        // The size after growing is the new slot's 1-based index, the same form that free_ stores.
        index = static_cast<std::uint32_t>(voices_.size());
    }
    Voice& v = voices_[index - 1];
    v.clip = std::move(clip);
    v.position = 0;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.pitch = std::clamp(pitch, 0.0f, kMaxPitch);
    v.loop = loop;
    v.active = true;
    return {index, v.generation};
}

void AudioMixer::stop(VoiceId id) {
    // The lookup keeps a stale id from releasing twice, which would put the slot on free_ two
    // times and let two sounds share it.
    if (find(id)) release(id.index);
}

void AudioMixer::release(std::uint32_t index) {
    Voice& v = voices_[index - 1];
    v.active = false;
    v.held = false;
    v.clip.reset();
    ++v.generation;  // ids handed out for this voice no longer match
    free_.push_back(index);
}

void AudioMixer::setFormat(int sampleRate, int channels) {
    rate_ = std::max(1, sampleRate);
    channels_ = std::max(1, channels);
}

void AudioMixer::stopAll() {
    for (std::uint32_t i = 1; i <= voices_.size(); ++i)
        if (voices_[i - 1].active) release(i);
}

bool AudioMixer::isPlaying(VoiceId id) const { return find(id) != nullptr; }

void AudioMixer::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::setPitch(VoiceId id, float pitch) {
    if (Voice* v = find(id)) v->pitch = std::clamp(pitch, 0.0f, kMaxPitch);
}

void AudioMixer::setLoop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) v->loop = loop;
}

int AudioMixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::setMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

void AudioMixer::mixVoice(Voice& v, float* mono, int frames) {
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    // Clip samples to move per output frame: a 44100 Hz clip at pitch 2 into 48000 Hz output steps
    // 1.8375.
    const double step = v.pitch * static_cast<double>(v.clip->sampleRate) / rate_;
    // The bus is picked anew on each call, so setLoop also moves a voice between music and effects
    // from the next render.
    const float gain = v.volume * (v.loop ? music_ : effects_);
    for (int i = 0; i < frames; ++i) {
        if (v.position >= length) {
            if (!v.loop) {
                v.active = false;
                return;
            }
            // Keeps the overshoot so the loop stays in time: position 101.5 in a 100-sample clip
            // becomes 1.5. It also copes with a step longer than the clip.
            v.position = std::fmod(v.position, length);
        }
        const auto at = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(at));
        // The last sample blends towards the loop's start, or towards silence for a one-shot. With
        // 0.2 here, 0.6 next and a fraction of 0.25, the output is 0.3 before gain.
        const float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
        mono[i] += (s[at] + (next - s[at]) * frac) * gain;
        v.position += step;
    }
    // Ends a voice that finished exactly with this block now, so isPlaying does not report it
    // until the next render.
    if (!v.loop && v.position >= length) v.active = false;
}

void AudioMixer::setMusicVolume(float v) { music_ = std::clamp(v, 0.0f, 1.0f); }

void AudioMixer::setEffectsVolume(float v) { effects_ = std::clamp(v, 0.0f, 1.0f); }

void AudioMixer::pauseAll() {
    for (Voice& v : voices_)
        if (v.active) v.held = true;
}

void AudioMixer::resumeAll() {
    for (Voice& v : voices_) v.held = false;
}

bool AudioMixer::isPaused(VoiceId id) const {
    const Voice* v = find(id);
    return v && v->held;
}

void AudioMixer::render(float* out, int frames) {
    if (frames <= 0) return;
    mono_.assign(frames, 0.0f);
    for (std::uint32_t i = 1; i <= voices_.size(); ++i) {
        Voice& v = voices_[i - 1];
        if (!v.active || v.held) continue;
        mixVoice(v, mono_.data(), frames);
        // mixVoice only clears `active`; the slot is freed here, after it has finished reading the
        // clip that release lets go.
        if (!v.active) release(i);
    }
    for (int f = 0; f < frames; ++f) {
        // Master volume applies before the clamp, so a sum of 1.5 at master 0.5 comes out as an
        // unclipped 0.75.
        const float x = std::clamp(mono_[f] * master_, -1.0f, 1.0f);
        for (int c = 0; c < channels_; ++c) out[f * channels_ + c] = x;
    }
}

}  // namespace wg
