// RewardedAdController: keeps one rewarded ad loaded while a level is running, enables the level's
// offer buttons while it is ready, and routes the reward to the level by `rewardCount`
// (1 revive the hero, 2 refill the portal, 3 double the coins). Lives for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ads/RewardedAd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameController;

class RewardedAdController : public wg::Component {
public:
    std::shared_ptr<wg::RewardedAd> rewardedAd;
    static wg::Ref<RewardedAdController> Instance;
    int rewardCount = 0;
    wg::Ref<GameController> gc;
    bool isLoaded = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowRewardedAd();
    void CheckLoad();
    void RequestRewardedAd();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleReturnedToApplication();
    void HandleLeftApplication();
    void HandleAdClicked();
    void HandleRewardedAdShown();
    void HandleRewardedAdDismissed();
    void HandleImpression(const std::optional<std::string>& data);
    void HandleRewarded(double amount, const std::string& type);
    void HandleRewardedAdFailedToShow(const std::string& message);

private:
    // The controller that survives scene loads; one created beside it removes itself.
    static wg::Ref<RewardedAdController> survivor_;
    bool duplicate_ = false;
};
