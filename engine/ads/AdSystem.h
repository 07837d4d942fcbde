// AdSystem: the stand-in advertising SDK's runtime inside a scene. Holds the settings and the
// simulated network, answers loads after the network latency (real time, so a paused game still
// gets its ads) and delivers every ad event from its frame phase, i.e. on the main thread and
// never inside the SDK call that caused it. Ads reach it with `scene.system<AdSystem>()`.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSettings.h"
#include "engine/core/HandleTable.h"
#include "engine/scene/SceneSystem.h"

namespace wg {

class AdOverlay;
class Scene;

class AdSystem : public SceneSystem {
public:
    explicit AdSystem(Scene& scene);

    void configure(const AdSettings& settings);
    const AdSettings& settings() const { return settings_; }
    AdNetwork& network() { return network_; }
    Scene& scene() { return scene_; }

    // Runs `fn` in the next delivery (this frame's phase 6 if it has not passed yet).
    void post(std::function<void()> fn);
    // Runs `fn` once `seconds` of real time have passed, in a delivery.
    void after(float seconds, std::function<void()> fn);

    // The full-screen ad on screen, if any (one at a time).
    AdOverlay* overlay() const;
    void setOverlay(AdOverlay* overlay);

    // Ads hold this to notice that the system (and its scene) is gone.
    std::weak_ptr<AdSystem*> lifeline() const { return self_; }

    void animate(Scene& scene, float dt) override;
    int order() const override { return 100; }  // after animators and navigation

private:
    struct Timed {
        double at;
        std::function<void()> fn;
    };
    void runDue();
    void deliver();

    Scene& scene_;
    AdSettings settings_;
    AdNetwork network_;
    double clock_ = 0;
    std::vector<Timed> timed_;
    std::vector<std::function<void()>> queue_;
    HandleId overlay_;  // the AdOverlay's handle; resolves to null once it is destroyed
    std::shared_ptr<AdSystem*> self_;
};

}  // namespace wg
