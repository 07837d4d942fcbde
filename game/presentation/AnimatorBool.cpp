/*
 * Sets the "Action" flag to true; nothing here lowers it again, and an empty reference is skipped.
 */
#include "game/presentation/AnimatorBool.h"

#include "engine/core/TypeBuilder.h"

void AnimatorBool::AnimAction() {
    if (wg::Animator* a = anim.get()) a->setBool("Action", true);
}

WG_REGISTER(AnimatorBool) { type.field("anim", &AnimatorBool::anim).method("AnimAction", &AnimatorBool::AnimAction); }
