/*
 * Holds an object's local position, rotation and scale and works out its world pose on demand.
 * Setters change the local values and mark the cache dirty; world readers call ensureFresh first,
 * and validate and refresh rebuild the cache from the parent's. Version numbers tell a child that
 * its parent was rebuilt in the meantime. World setters convert into the parent's space and go
 * through the local ones, which setParent relies on to keep the pose.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace wg {

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

// translate(p) * mat4_cast(q) * scale(s), written out: the two general matrix products cost a
// hundred-odd multiplications per refresh, nearly all by 0 or 1. Every entry is the same number
// (the "+ 0.0f" turn a -0 into +0 as those sums did), at most a zero's sign apart.
Mat4 Transform::localMatrix() const {
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 m(0);
    // Scaling comes before rotation, so each scale factor multiplies one whole column: a scale of
    // (2, 1, 1) doubles column 0 only.
    for (int c = 0; c < 3; ++c) {
        const float s = localScale_[c];
        for (int i = 0; i < 3; ++i) m[c][i] = r[c][i] * s + 0.0f;
    }
    m[3] = Vec4(localPosition_.x + 0.0f, localPosition_.y + 0.0f, localPosition_.z + 0.0f, 1);
    return m;
}

// The parent is brought up to date first, so its version is current when compared. If a rebuild
// took the parent from version 4 to 5, a child that stored 4 refreshes although nobody marked it
// dirty. A root has only its own dirty flag to check.
void Transform::validate() const {
    if (parent_) {
        const Transform& p = parent_->transform_;
        p.ensureFresh();
        if (dirty_ || p.version_ != parentVersion_) refresh();
    } else if (dirty_) {
        refresh();
    }
    freshAt_ = changes_;
}

void Transform::refresh() const {
    const Mat4 local = localMatrix();
    ++version_;
    if (parent_) {
        const Transform& p = parent_->transform_;
        world_ = p.world_ * local;
        worldRotation_ = p.worldRotation_ * localRotation_;
        // Multiplied axis by axis, without regard to any rotation between parent and child.
        worldScale_ = p.worldScale_ * localScale_;
        parentVersion_ = p.version_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorld() const {
    ensureFresh();
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
    ensureFresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    ensureFresh();
    return worldScale_;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

void Transform::setPosition(const Vec3& p) {
    // Under an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored
    // as (2, 0, 0).
    setLocalPosition(parent_ ? parent_->transform_.inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->transform_.rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::rotate(const Vec3& eulerDegrees) {
    // Multiplying on the right turns the object about its own axes, not the parent's.
    setLocalRotation(localRotation_ * quatFromEulerDegrees(eulerDegrees));
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, up));
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[static_cast<std::size_t>(index)]->transform_;
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->transform_.children_ : owner_.scene().roots();
    auto it = std::find(list.begin(), list.end(), &owner_);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = &t->parent_->transform_;
    return t;
}

// An empty path gives this transform, and empty parts are skipped, so "/A//B/" means "A/B". The
// first child with a matching name is taken without going back: a B under a second A is not found.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (GameObject* c : t->children_)
            if (c->name() == part) {
                next = &c->transform_;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    GameObject* target = newParent ? &newParent->owner_ : nullptr;
    if (target == parent_) return;
    for (GameObject* p = target; p; p = p->transform_.parent_)
        if (p == &owner_) return;  // would make a cycle

    // Read before relinking, because afterwards these would be computed from the new parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    Scene& scene = owner_.scene();
    ++scene.hierarchySerial_;
    if (parent_)
        std::erase(parent_->transform_.children_, &owner_);
    else
        scene.unregisterRoot(&owner_);
    parent_ = target;
    if (parent_)
        parent_->transform_.children_.push_back(&owner_);
    else
        scene.registerRoot(&owner_);

    if (keepWorld) {
        // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis where the
        // parent's scale is 0 cannot be divided, so it takes the world value.
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
        localScale_ =
            Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                 ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
        markDirty();
        setPosition(worldPos);
        setRotation(worldRot);
    } else {
        // The local values stay, so the world pose changes. The mark is needed because the new
        // parent's version could happen to equal the stored one.
        markDirty();
    }
    // Comes last, so that whatever the change of active state sets off finds the new parent and
    // pose in place. A root counts as having an active parent.
    owner_.refreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

}  // namespace wg
