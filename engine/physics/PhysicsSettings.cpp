/*
 * Folds the listed layers into one bit mask for the scene's PhysicsWorld on enable, and clears
 * that mask on disable.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace wg {

void PhysicsSettings::onEnable() {
    std::uint32_t mask = 0;
    for (int layer : quietLayers) {
        if (layer < 0 || layer > 31) {
            Log::warning("PhysicsSettings on '" + gameObject()->path() + "': quiet layer " + std::to_string(layer) +
                         " is not a layer (0..31); left out");
            continue;
        }
        mask |= layerBit(layer);
    }
    // Replaces the world's whole mask and moves colliders already there to their matching
    // broadphase tree; later edits to quietLayers wait for the next enable.
    scene().system<PhysicsWorld>().setQuietLayers(mask);
}

void PhysicsSettings::onDisable() {
    if (PhysicsWorld* world = scene().findSystem<PhysicsWorld>()) world->setQuietLayers(0);
}

WG_REGISTER(PhysicsSettings) { type.field("quietLayers", &PhysicsSettings::quietLayers); }

}  // namespace wg
