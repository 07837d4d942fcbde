// AudioClip: a sound as mono float samples (asset kind "sound"), synthesised from layers of
// parameters in content — tone, square, saw or noise with a pitch slide and an envelope.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundLayer.h"
#include "engine/core/Asset.h"

namespace wg {

class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "sound";
    static constexpr int kSampleRate = 44100;

    int sampleRate = kSampleRate;
    std::vector<float> samples;  // mono, -1..1

    float duration() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }

    // Mixes the layers into one clip as long as the latest layer end; samples are clamped to -1..1.
    static std::shared_ptr<AudioClip> synthesise(const std::vector<SoundLayer>& layers, float volume = 1,
                                                 int sampleRate = kSampleRate);

    // A definition is one layer's fields, or {"layers": [...], "volume": v}. On bad data returns
    // null and names the layer and field in `error`.
    static std::shared_ptr<AudioClip> fromJson(const nlohmann::json& def, std::string& error);
};

}  // namespace wg
