/*
 * Parses one sound layer from JSON and renders it by adding samples into a buffer that other
 * layers may share. Rendering walks the layer sample by sample, advancing a phase counted in
 * cycles, shaping a wave from it and scaling by volume and envelope. Noise comes from a seeded
 * generator, so the same layer gives the same noise each time.
 */
#include "engine/audio/SoundLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wg {
namespace {

using json = nlohmann::json;

constexpr float kMaxDuration = 60;
constexpr float kMaxFrequency = 20000;

// Pairs a JSON key with the member it fills and its allowed range, so one loop can check and store
// every numeric field.
struct NumberField {
    const char* name;
    float SoundLayer::*member;
    float min, max;
};

// frequencyEnd starts at 1, not 0, because addTo reads 0 as "no slide".
constexpr NumberField kNumberFields[] = {
    {"frequency", &SoundLayer::frequency, 0, kMaxFrequency},
    {"frequencyEnd", &SoundLayer::frequencyEnd, 1, kMaxFrequency},
    {"attack", &SoundLayer::attack, 0, kMaxDuration},
    {"decay", &SoundLayer::decay, 0, kMaxDuration},
    {"sustain", &SoundLayer::sustain, 0, 1},
    {"release", &SoundLayer::release, 0, kMaxDuration},
    {"duration", &SoundLayer::duration, 0.001f, kMaxDuration},
    {"volume", &SoundLayer::volume, 0, 1},
    {"delay", &SoundLayer::delay, 0, kMaxDuration},
};

bool readWave(const json& v, Waveform& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s == "tone") out = Waveform::Tone;
    else if (s == "square") out = Waveform::Square;
    else if (s == "saw") out = Waveform::Saw;
    else if (s == "noise") out = Waveform::Noise;
    else return false;
    return true;
}

std::string fmt(float x) {
    std::string s = std::to_string(x);
    // The decimal point stops the stripping from eating whole-number zeros: "60.000000" becomes
    // "60." and then "60", while "0.500000" becomes "0.5".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// xorshift32: cheap, and the same on every platform.
float nextNoise(std::uint32_t& state) {
    // The state must not be 0, since the shifts and xors would then give 0 for ever. The result is
    // scaled from 32 bits to -1..1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

}  // namespace

// Rises to 1 over attack, falls to sustain over decay, then holds. With attack 0.1, decay 0.1 and
// sustain 0.5, t = 0.15 gives 0.75.
float SoundLayer::envelope(float t) const {
    if (t < 0 || t >= duration) return 0;
    float level;
    if (attack > 0 && t < attack) level = t / attack;
    else if (decay > 0 && t < attack + decay) level = 1 - (1 - sustain) * (t - attack) / decay;
    else level = sustain;
    // Release lies inside the duration and multiplies whatever stage is running, so even a short
    // sound fades out. With duration 1 and release 0.2, t = 0.9 halves the level.
    if (release > 0) level *= std::min(1.0f, (duration - t) / release);
    return level;
}

int SoundLayer::endSample(int sampleRate) const {
    return static_cast<int>(std::lround((delay + duration) * static_cast<float>(sampleRate)));
}

void SoundLayer::addTo(std::vector<float>& out, int sampleRate) const {
    const int first = static_cast<int>(std::lround(delay * static_cast<float>(sampleRate)));
    const int last = endSample(sampleRate);
    // Only grows the buffer, so a short layer added after a long one does not cut it off.
    if (static_cast<int>(out.size()) < last) out.resize(last, 0.0f);
    const double rate = sampleRate;
    const double f0 = frequency;
    const double f1 = frequencyEnd > 0 ? frequencyEnd : frequency;
    const int count = last - first;
    double phase = 0;  // in cycles
    std::uint32_t noiseState = seed ? seed : 1;
    float held = nextNoise(noiseState);
    for (int i = 0; i < count; ++i) {
        const double t = i / rate;
        const double progress = count > 1 ? static_cast<double>(i) / (count - 1) : 0;
        // Slides by equal ratios, which sounds even: 440 to 880 passes about 622 halfway. Both
        // ends must be above 0 for the ratio to work.
        const double f = (f0 > 0 && f1 > 0) ? f0 * std::pow(f1 / f0, progress) : f0;
        const double before = phase;
        // Summing the phase step by step keeps the wave free of jumps while the frequency changes.
        phase += f / rate;
        float v = 0;
        switch (wave) {
            case Waveform::Tone: v = static_cast<float>(std::sin(2 * std::numbers::pi * before)); break;
            case Waveform::Square: v = (before - std::floor(before)) < 0.5 ? 1.0f : -1.0f; break;
            case Waveform::Saw: v = static_cast<float>(2 * (before - std::floor(before)) - 1); break;
            // A new value is drawn when the phase enters another whole cycle: 441 Hz at a 44100 Hz
            // rate holds each for about 100 samples. At frequency 0, or at the sample rate and
            // above, every sample is new.
            case Waveform::Noise:
                // With a frequency the value is held between changes: lower, rougher noise.
                if (f <= 0 || f >= rate || std::floor(phase) != std::floor(before)) held = nextNoise(noiseState);
                v = held;
                break;
        }
        out[first + i] += v * volume * envelope(static_cast<float>(t));
    }
}

std::optional<SoundLayer> SoundLayer::fromJson(const json& def, std::string& error) {
    if (!def.is_object()) return error = "expected an object", std::nullopt;
    SoundLayer layer;
    bool frequencyGiven = false;
    for (auto& [key, value] : def.items()) {
        if (key == "wave") {
            if (!readWave(value, layer.wave)) return error = "wave: expected tone, square, saw or noise", std::nullopt;
            continue;
        }
        if (key == "seed") {
            // Negative numbers and fractions fail this test.
            if (!value.is_number_unsigned()) return error = "seed: expected a whole number", std::nullopt;
            layer.seed = value.get<std::uint32_t>();
            continue;
        }
        const NumberField* field = nullptr;
        for (const NumberField& f : kNumberFields)
            if (key == f.name) field = &f;
        if (!field) return error = "unknown field \"" + key + "\"", std::nullopt;
        if (!value.is_number()) return error = key + ": expected a number", std::nullopt;
        const float x = value.get<float>();
        // Written as a negated range test so that NaN is rejected too.
        if (!(x >= field->min && x <= field->max))
            return error = key + ": " + fmt(x) + " is outside " + fmt(field->min) + ".." + fmt(field->max), std::nullopt;
        layer.*(field->member) = x;
        if (key == "frequency") frequencyGiven = true;
    }
    // Checked after the loop, because "wave" may be read after "frequency". Noise with no
    // frequency given gets 0, meaning a fresh value for each sample.
    if (layer.wave == Waveform::Noise && !frequencyGiven) layer.frequency = 0;
    if (layer.wave != Waveform::Noise && layer.frequency <= 0)
        return error = "frequency: a " + std::string(def.value("wave", "tone")) + " needs a frequency above 0", std::nullopt;
    return layer;
}

}  // namespace wg
