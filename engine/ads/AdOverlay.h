// AdOverlay: the full-screen stand-in ad while it is on screen — a dark panel (clicking it is a
// click on the ad), a countdown and a close button at "AdOverlay/Close". The countdown runs on real
// time, so a paused game does not hold it. The object is persistent: a scene load does not end an
// ad mid-show. Closing destroys the overlay; the ad learns of both moments through the callbacks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace wg {

class AdOverlay : public Component {
public:
    static constexpr const char* kObjectName = "AdOverlay";

    float secondsLeft = 0;
    bool finished = false;
    bool rewarded = false;  // a rewarded ad: the countdown is what earns the reward
    Ref<Text> countdownText;
    Ref<Text> closeText;

    // The ad on screen: kept alive until closed even if its owner lets go of it meanwhile, so a
    // rewarded ad dropped after paying still reports its dismissal.
    std::shared_ptr<const void> shownAd;
    std::function<void()> onFinished;
    std::function<void(bool finished)> onClosed;
    std::function<void()> onClicked;

    void update() override;

    // The close button: ends the show, finished or not.
    void Close();
    // A press on the ad itself.
    void ClickAd();

    void refreshTexts();

private:
    bool closed_ = false;
};

}  // namespace wg
