/*
 * Looks up each ad controller type in the scene and creates those not found, so calling it again
 * adds nothing while they exist.
 */
#include "game/ads/AdControllerSet.h"

#include "engine/scene/Scene.h"
#include "game/ads/BannerAdController.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"

namespace {

template <class T>
void ensureOne(wg::Scene& scene, const char* name) {
    // The component type decides, not the name: a controller on an object named otherwise still
    // counts.
    if (!scene.findObjectOfType<T>(true)) scene.createObject(name)->addComponent<T>();
}

}  // namespace

void AdControllerSet::ensure(wg::Scene& scene) {
    ensureOne<RewardedAdController>(scene, "RewardedAdController");
    ensureOne<InterstitialAdController>(scene, "InterstitialAdController");
    ensureOne<BannerAdController>(scene, "BannerAdController");
}
