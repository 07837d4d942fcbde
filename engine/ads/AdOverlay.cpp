/*
 * Counts a full-screen ad down in real time and reports its end, its clicks and its closing
 * through callbacks. At zero, update sets finished, which also stops later updates, so onFinished
 * runs once. Close works before or after that point and hands finished to onClosed.
 */
#include "engine/ads/AdOverlay.h"

#include <cmath>

#include "engine/ads/AdSystem.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

namespace wg {

void AdOverlay::update() {
    if (finished || closed_) return;
    secondsLeft -= time().unscaledDeltaTime;
    if (secondsLeft <= 0) {
        secondsLeft = 0;
        finished = true;
        if (onFinished) onFinished();
    }
    refreshTexts();
}

void AdOverlay::refreshTexts() {
    // Rounded up, so 2.1 seconds left reads as 3 and 0 is not shown while time remains.
    const std::string left = formatNumber(static_cast<int>(std::ceil(secondsLeft)));
    if (Text* t = countdownText.get()) {
        if (rewarded) t->text = finished ? "Reward earned" : "Reward in " + left + " s";
        else t->text = finished ? "You can close the ad" : "Ad ends in " + left + " s";
    }
    if (Text* t = closeText.get()) t->text = finished ? "Close" : "Skip";
}

void AdOverlay::Close() {
    if (closed_) return;
    closed_ = true;
    // Free the screen at once, so another ad may show in this very frame.
    if (AdSystem* sys = scene().findSystem<AdSystem>(); sys && sys->overlay() == this) sys->setOverlay(nullptr);
    if (onClosed) onClosed(finished);
    // Released only after onClosed: that callback reaches the ad through a weak pointer, and this
    // may be its last owner.
    shownAd.reset();
    scene().destroy(gameObject());
}

void AdOverlay::ClickAd() {
    if (!closed_ && onClicked) onClicked();
}

WG_REGISTER(AdOverlay) {
    type.field("secondsLeft", &AdOverlay::secondsLeft)
        .field("finished", &AdOverlay::finished)
        .field("rewarded", &AdOverlay::rewarded)
        .field("countdownText", &AdOverlay::countdownText)
        .field("closeText", &AdOverlay::closeText)
        .method("Close", &AdOverlay::Close)
        .method("ClickAd", &AdOverlay::ClickAd);
}

}  // namespace wg
