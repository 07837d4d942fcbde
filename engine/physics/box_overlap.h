// A cheap first answer to whether a box and another shape touch, from the other shape's bounding
// box alone: they are apart when that box lies wholly beyond one of the box's faces, and they touch
// when it lies wholly inside the box's core. Anything nearer than a millimetre to either answer, or
// in between, is left to the exact (GJK) test, so the answer given is always the one it would give.
#pragma once

#include <LinearMath/btTransform.h>

#include <optional>

class btBoxShape;

namespace wg {

std::optional<bool> boxTouchesBounds(const btBoxShape& box, const btTransform& pose, const btVector3& otherMin,
                                     const btVector3& otherMax);

}  // namespace wg
