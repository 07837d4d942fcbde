// Base of content assets that fields can reference by name (sprites, materials, meshes, sounds,
// animator controllers, fonts). Each asset type names its kind in kAssetKind.
#pragma once

#include <memory>
#include <string>

namespace wg {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

// A typed reference to a shared asset; null when unset.
template <class T>
struct AssetRef {
    std::shared_ptr<T> asset;
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

class Template;

// A reference to an object template, resolved by name when content loads.
struct TemplateRef {
    std::shared_ptr<const Template> tpl;
    const Template* get() const { return tpl.get(); }
    explicit operator bool() const { return tpl != nullptr; }
};

}  // namespace wg
