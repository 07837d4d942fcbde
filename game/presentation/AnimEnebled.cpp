/*
 * Enables the referenced animator once, on start; an empty reference is skipped.
 */
#include "game/presentation/AnimEnebled.h"

#include "engine/core/TypeBuilder.h"

void AnimEnebled::start() {
    if (wg::Animator* a = anim.get()) a->setEnabled(true);
}

WG_REGISTER(AnimEnebled) { type.field("anim", &AnimEnebled::anim); }
