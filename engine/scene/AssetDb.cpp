/*
 * Keeps two process-wide tables: loaders by kind, and assets by kind and name. Defining an asset
 * runs its kind's loader and files the result, while ready-made assets are filed directly.
 * Clearing drops the assets but keeps the loaders, so content can be defined again without
 * registering anew.
 */
#include "engine/scene/AssetDb.h"

#include <map>

namespace wg {
namespace {

struct Db {
    std::map<std::string, AssetDb::Loader, std::less<>> loaders;
    std::map<std::string, std::map<std::string, std::shared_ptr<Asset>, std::less<>>, std::less<>> assets;
};

// Built on first use, so a loader may be registered during another file's static initialisation.
Db& db() {
    static Db d;
    return d;
}

}  // namespace

void AssetDb::registerLoader(std::string kind, Loader loader) { db().loaders[std::move(kind)] = std::move(loader); }

bool AssetDb::hasLoader(std::string_view kind) { return db().loaders.find(kind) != db().loaders.end(); }

std::string AssetDb::define(std::string_view kind, std::string name, const nlohmann::json& def) {
    auto it = db().loaders.find(kind);
    if (it == db().loaders.end()) return "unknown asset kind \"" + std::string(kind) + "\"";
    std::string error;
    std::shared_ptr<Asset> asset = it->second(def, error);
    // The fallback text is needed because an empty string means success. On failure an asset
    // already filed under this name stays.
    if (!asset) return error.empty() ? "could not build " + std::string(kind) + " \"" + name + "\"" : error;
    asset->name = name;
    db().assets[std::string(kind)][name] = std::move(asset);
    return {};
}

void AssetDb::add(std::string_view kind, std::shared_ptr<Asset> asset) {
    if (!asset) return;
    // std::move is just a cast, so asset->name can still be read for the key.
    db().assets[std::string(kind)][asset->name] = std::move(asset);
}

std::shared_ptr<Asset> AssetDb::find(std::string_view kind, std::string_view name) {
    auto k = db().assets.find(kind);
    if (k == db().assets.end()) return nullptr;
    auto a = k->second.find(name);
    return a == k->second.end() ? nullptr : a->second;
}

std::vector<std::string> AssetDb::names(std::string_view kind) {
    std::vector<std::string> out;
    auto k = db().assets.find(kind);
    if (k != db().assets.end())
        for (auto& [n, a] : k->second) out.push_back(n);
    return out;
}

void AssetDb::clear() { db().assets.clear(); }

}  // namespace wg
