/*
 * Turns JSON sound definitions into sample buffers. A definition is parsed into one or more
 * layers, the layers are summed into one buffer, and the sum is scaled and clamped. The loader
 * registered here leads the asset database to the same parser.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/scene/AssetDb.h"

namespace wg {
namespace {

using json = nlohmann::json;

// Only the initialiser's side effect matters: it registers the loader during static
// initialisation, and nothing reads the value.
[[maybe_unused]] const bool kLoaderRegistered = [] {
    AssetDb::registerLoader(AudioClip::kAssetKind, [](const json& def, std::string& error) {
        // Asset files carry the kind and name beside the definition itself.
        json body = def;
        // Left in, these keys would be rejected as unknown fields.
        body.erase("kind");
        body.erase("name");
        return std::static_pointer_cast<Asset>(AudioClip::fromJson(body, error));
    });
    return true;
}();

}  // namespace

std::shared_ptr<AudioClip> AudioClip::synthesise(const std::vector<SoundLayer>& layers, float volume, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = sampleRate;
    for (const SoundLayer& layer : layers) layer.addTo(clip->samples, sampleRate);
    // Clamping waits until all layers are summed: two samples of 0.8 at volume 0.5 give 0.8, with
    // no clipping on the way.
    for (float& s : clip->samples) s = std::clamp(s * volume, -1.0f, 1.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromJson(const json& def, std::string& error) {
    if (!def.is_object()) return error = "sound: expected an object", nullptr;
    // Without "layers" the whole object is a single layer, so a "volume" in it is that layer's
    // own.
    if (!def.contains("layers")) {
        auto layer = SoundLayer::fromJson(def, error);
        return layer ? synthesise({*layer}) : nullptr;
    }
    float volume = 1;
    for (auto& [key, value] : def.items()) {
        if (key == "layers") continue;
        if (key != "volume") return error = "unknown field \"" + key + "\" beside layers", nullptr;
        if (!value.is_number() || value.get<float>() < 0 || value.get<float>() > 1)
            return error = "volume: expected a number in 0..1", nullptr;
        volume = value.get<float>();
    }
    const json& list = def["layers"];
    if (!list.is_array() || list.empty()) return error = "layers: expected a non-empty array", nullptr;
    std::vector<SoundLayer> layers;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A separate string lets the index be put in front, as in "layers[2]: expected an object".
        std::string layerError;
        auto layer = SoundLayer::fromJson(list[i], layerError);
        if (!layer) return error = "layers[" + std::to_string(i) + "]: " + layerError, nullptr;
        layers.push_back(*layer);
    }
    return synthesise(layers, volume);
}

}  // namespace wg
