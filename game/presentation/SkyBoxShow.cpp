#include "game/presentation/SkyBoxShow.h"

#include <cmath>
#include <numbers>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

float SkyBoxShow::exposureAt(double seconds) {
    // Reduced to one turn first, so the swing stays exact however long the level has run.
    const double degrees = std::fmod(seconds * kDegreesPerSecond, 360.0);
    return static_cast<float>(std::sin(degrees * std::numbers::pi / 180.0) + 1.0);
}

void SkyBoxShow::start() { sky_ = scene().findObjectOfType<wg::Sky>(); }

void SkyBoxShow::update() {
    if (wg::Sky* sky = sky_.get()) sky->setFloat("_Exposure", exposureAt(time().timeD));
}

WG_REGISTER(SkyBoxShow) {}
