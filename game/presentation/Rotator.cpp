/*
 * Turns the object about Y by 100° times deltaTime: 2° for a 0.02 s frame.
 */
#include "game/presentation/Rotator.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Transform.h"

void Rotator::update() { transform().rotate({0, kDegreesPerSecond * time().deltaTime, 0}); }

WG_REGISTER(Rotator) {}
