// AssetDb: named content assets by kind ("sprite", "material", "mesh", "sound", "animator", "font").
// Engine modules register a loader per kind; content loading creates each asset from its JSON
// definition and fields then reference it by name. Process-wide: assets outlive scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace wg {

class AssetDb {
public:
    // Builds an asset from its definition; on bad data returns null and says why in `error`.
    using Loader = std::function<std::shared_ptr<Asset>(const nlohmann::json& def, std::string& error)>;

    static void registerLoader(std::string kind, Loader loader);
    static bool hasLoader(std::string_view kind);

    // Creates (or replaces) the asset `name` of `kind` from `def`. Returns an empty string on success.
    static std::string define(std::string_view kind, std::string name, const nlohmann::json& def);
    // Registers an asset built in code (tests, procedural defaults).
    static void add(std::string_view kind, std::shared_ptr<Asset> asset);

    static std::shared_ptr<Asset> find(std::string_view kind, std::string_view name);
    template <class T>
    static std::shared_ptr<T> get(std::string_view name) {
        return std::dynamic_pointer_cast<T>(find(T::kAssetKind, name));
    }
    static std::vector<std::string> names(std::string_view kind);
    static void clear();
};

}  // namespace wg
