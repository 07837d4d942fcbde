// AdControllerRules: what the three ad controllers share — surviving scene loads as the only one
// of their kind, reaching the stand-in SDK, and the impression debug line.
#pragma once

#include <optional>
#include <string>

#include "engine/ads/AdSystem.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

class AdControllerRules {
public:
    // On creation: the first controller of a kind is kept across scene loads and becomes the
    // survivor; a later one (the menu loaded again) removes itself and returns true.
    template <class T>
    static bool claimOrLeave(T& controller, wg::Ref<T>& survivor) {
        if (T* other = survivor.get(); other && other != &controller) {
            leave(controller);
            return true;
        }
        survivor = &controller;
        controller.gameObject()->setPersistent(true);
        return false;
    }

    static wg::AdSystem& ads(const wg::Component& c) { return c.scene().system<wg::AdSystem>(); }
    static std::string impressionLine(const std::optional<std::string>& data) {
        return "HandleImpression event received with data: " + (data ? *data : std::string("null"));
    }

private:
    // Removes the duplicate, and its object when nothing else lives on it.
    static void leave(wg::Component& controller);
};
