// Cheap first answers to whether a box and another shape touch, settled only when a millimetre
// clear of the exact (GJK) test's own answer; anything nearer, or in between, is left to that test,
// so the answer given is always the one it would give. GJK tests the shapes' cores (a box shrunk by
// its margin, a capsule's segment, a sphere's centre) against the sum of their margins, and so do
// these.
#pragma once

#include <LinearMath/btTransform.h>

#include <optional>

class btBoxShape;
class btConvexShape;

namespace wg {

// From the other shape's bounding box alone: apart when that box lies wholly beyond one of the box's
// faces, touching when it lies wholly inside the box's core.
std::optional<bool> boxTouchesBounds(const btBoxShape& box, const btTransform& pose, const btVector3& otherMin,
                                     const btVector3& otherMax);

// From the shapes themselves, for a box against a box (separating axes of the two cores), a capsule
// or a sphere (the nearest point of its segment or centre to the box's core). Other shapes: no answer.
std::optional<bool> shapeTouchesBox(const btConvexShape& shape, const btTransform& pose, const btBoxShape& box,
                                    const btTransform& boxPose);

}  // namespace wg
