// InterstitialAdController: keeps one interstitial loaded in every scene and shows it when a menu
// button changes scene; each interstitial is shown once. Lives for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ads/InterstitialAd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class InterstitialAdController : public wg::Component {
public:
    static wg::Ref<InterstitialAdController> Instance;
    std::shared_ptr<wg::InterstitialAd> interstitial;
    bool isLoaded = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowInterstitial();
    void CheckInterstitial();
    void RequestInterstitial();

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleReturnedToApplication();
    void HandleLeftApplication();
    void HandleAdClicked();
    void HandleInterstitialShown();
    void HandleInterstitialDismissed();
    void HandleImpression(const std::optional<std::string>& data);
    void HandleInterstitialFailedToShow(const std::string& message);

private:
    void dropInterstitial();

    static wg::Ref<InterstitialAdController> survivor_;
    bool duplicate_ = false;
};
