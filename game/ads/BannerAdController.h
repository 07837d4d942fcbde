// BannerAdController: a banner at the top of the screen during levels (build indexes 1..15),
// hidden elsewhere, renewed every 100 s. Lives for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ads/BannerView.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class BannerAdController : public wg::Component {
public:
    static constexpr int kFirstLevelIndex = 1;
    static constexpr int kLastLevelIndex = 15;
    static constexpr int kRenewTicks = 100;

    std::shared_ptr<wg::BannerView> banner;
    bool hideBanner = false;
    int timerCall = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void HideOrShowBanner();
    void RequestBanner();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleLeftApplication();
    void HandleReturnedToApplication();
    void HandleAdClicked();
    void HandleImpression(const std::optional<std::string>& data);

private:
    void dropBanner();

    static wg::Ref<BannerAdController> survivor_;
    bool duplicate_ = false;
};
