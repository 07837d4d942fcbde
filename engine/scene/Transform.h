// Transform: an object's place in the hierarchy. Local position/rotation/scale relative to the
// parent; world values are derived: cached, and worked out again when read after this transform or
// one of its parents changed. A change marks only the transform itself; a child finds out on reading
// that its parent has been refreshed since (the parent's version moved on). Marking every child on
// each change touched a whole enemy's tree (a dozen objects) several times a frame, most of them never read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace wg {

class GameObject;

class alignas(64) Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEulerDegrees(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kVecForward; }
    Vec3 right() const { return rotation() * kVecRight; }
    Vec3 up() const { return rotation() * kVecUp; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& eulerDegrees);  // about local axes
    // Turns so that forward points at the target, keeping `up` as the up direction.
    void lookAt(const Vec3& target, const Vec3& up = kVecUp);

    const Mat4& localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    Transform* parent() const;
    // keepWorld: the object stays where it is in the world; otherwise its local values are kept.
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    Transform* find(std::string_view pathFromHere) const;
    int siblingIndex() const;
    Transform* root();

    // Moves on whenever the world matrix changes; lets caches (renderer, physics) skip still objects.
    unsigned version() const {
        ensureFresh();
        return version_;
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class ObjectBuilder;
    void markDirty() {
        dirty_ = true;
        ++changes_;
    }
    Mat4 localMatrix() const;
    // Brings the parents up to date first, then this one if it or a parent changed since its last refresh.
    void ensureFresh() const {
        if (freshAt_ != changes_) validate();
    }
    void validate() const;
    void refresh() const;  // world matrix, rotation and scale from the (fresh) parent's

    // Exactly three cache lines, the busiest first. A crowd's transforms are read and written every
    // frame, far apart in memory, so each line a transform spans is a miss: at a heap block's
    // arbitrary start the same fields spanned four lines three times out of four.
    // Line one: the world matrix, read by every position or pose.
    mutable Mat4 world_{1};
    // Line two: whether that matrix is fresh, what it came from, and the local values movers and
    // animators write. Marks made anywhere so far, and how many there had been when this one was last found fresh: a
    // transform read again before anything moved (a collider's pose, rotation and scale in one sync)
    // need not ask its parents again.
    static inline std::uint64_t changes_ = 1;
    mutable std::uint64_t freshAt_ = 0;
    GameObject* parent_ = nullptr;
    mutable unsigned version_ = 0;        // bumped by each refresh
    mutable unsigned parentVersion_ = 0;  // the parent's version this transform was refreshed from
    mutable bool dirty_ = true;           // local values changed since the last refresh
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localPosition_{0};
    GameObject& owner_;
    // Line three: the rest.
    Vec3 localScale_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
    std::vector<GameObject*> children_;
};

}  // namespace wg
