/*
 * Keeps a list of raw animator pointers in which each animator stores its own index, so joining
 * and leaving need no search. Removal punches a null hole, and compaction closes the holes once no
 * pass is running.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"

namespace wg {

void AnimatorSystem::add(Animator& a) {
    if (a.systemSlot_ >= 0) return;
    a.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
    ++live_;
}

void AnimatorSystem::remove(Animator& a) {
    if (a.systemSlot_ < 0) return;
    animators_[a.systemSlot_] = nullptr;
    a.systemSlot_ = -1;
    --live_;
    holes_ = true;
    if (!iterating_) compact();
}

void AnimatorSystem::compact() {
    std::size_t out = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        a->systemSlot_ = static_cast<int>(out);
        // `out` never runs ahead of the read position, so moving in place is fine: [A, null, B]
        // becomes [A, B] and B's slot goes from 2 to 1.
        animators_[out++] = a;
    }
    animators_.resize(out);
    holes_ = false;
}

void AnimatorSystem::animate(Scene&, float dt) {
    iterating_ = true;
    const std::size_t n = animators_.size();  // animators made by events start next frame
    // Indexing, not iterators, because an event may add an animator and reallocate the list.
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (a) a->advance(dt * a->speed);
    }
    iterating_ = false;
    if (holes_) compact();
}

}  // namespace wg
