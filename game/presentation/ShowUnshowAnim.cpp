/*
 * Changes `visible` and plays the matching state, so the flag, not the animator, decides which one
 * comes next.
 */
#include "game/presentation/ShowUnshowAnim.h"

#include "engine/core/TypeBuilder.h"

void ShowUnshowAnim::SetActiveOrUnActive() {
    // The flag flips before the animator is checked, so it changes even when none is set.
    visible = !visible;
    if (wg::Animator* a = animGo.get()) a->play(visible ? "Open" : "Close");
}

void ShowUnshowAnim::SetUnvisible() {
    if (!visible) return;
    visible = false;
    if (wg::Animator* a = animGo.get()) a->play("Close");
}

WG_REGISTER(ShowUnshowAnim) {
    type.field("animGo", &ShowUnshowAnim::animGo)
        .field("visible", &ShowUnshowAnim::visible)
        .method("SetActiveOrUnActive", &ShowUnshowAnim::SetActiveOrUnActive)
        .method("SetUnvisible", &ShowUnshowAnim::SetUnvisible);
}
