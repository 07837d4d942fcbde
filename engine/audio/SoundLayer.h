// SoundLayer: one synthesised voice of a sound — a waveform with a pitch slide and an
// attack/decay/sustain/release envelope, starting `delay` seconds into the sound. Layers add up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wg {

enum class Waveform { Tone, Square, Saw, Noise };

class SoundLayer {
public:
    Waveform wave = Waveform::Tone;
    float frequency = 440;     // Hz at the start; for noise, how often the value changes (0 = every sample)
    float frequencyEnd = -1;   // Hz at the end (exponential slide); negative = no slide
    float attack = 0.005f;     // seconds to full level
    float decay = 0;           // seconds from full level down to `sustain`
    float sustain = 1;         // level held after the decay, 0..1
    float release = 0.02f;     // seconds of fade to silence at the end of `duration`
    float duration = 0.2f;     // seconds, release included
    float volume = 1;          // 0..1
    float delay = 0;           // seconds of silence before the layer starts
    std::uint32_t seed = 1;    // noise only: the same seed gives the same sound

    // Envelope level at t seconds into the layer (0 before and after it).
    float envelope(float t) const;
    // Adds the layer into `out` (mono, `sampleRate` samples per second), growing it if needed.
    void addTo(std::vector<float>& out, int sampleRate) const;
    int endSample(int sampleRate) const;

    // Reads a layer; on bad data returns nullopt and names the field in `error`.
    static std::optional<SoundLayer> fromJson(const nlohmann::json& def, std::string& error);
};

}  // namespace wg
