// LaunchOptions: what the `wavegate` command line asked for, once parsed and checked.
#pragma once

#include <cstdint>
#include <string>

namespace wg {

struct LaunchOptions {
    bool headless = false;
    std::string scene;  // a scene name or a build index as text; empty = build index 0
    std::uint64_t seed = 1;
    float frameStep = 1.0f / 60.0f;  // headless frame step in seconds
    int frames = -1;                 // headless run length; -1 = not limited
    float seconds = -1;
    std::string prefsPath;  // empty = the platform default
    std::string lang;       // "en", "ru" or empty = from the environment
    bool validate = false;
    bool console = false;
    std::string script;
    bool verbose = false;   // echo info lines of the log to the terminal, not only warnings and errors
    std::string audioOut;   // headless / offscreen: WAV file of everything the mixer played
    bool help = false;
    bool version = false;
    // The bot, its report and input recordings.
    bool autoplay = false;
    int hero = -1;           // -1 = the stored choice
    std::string reportPath;  // autoplay: JSON report
    bool continues = false;  // autoplay: may take an ad continue
    bool idle = false;       // autoplay: the bot only starts the waves
    std::string recordPath;  // input recording written at the end of the run
    std::string replayPath;  // input recording played back headless
    // Window and rendering (SdlBackend).
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool offscreen = false;      // render without a display through SDL's offscreen driver
    std::string screenshot;      // PNG written of frame `screenshotFrame`
    int screenshotFrame = -1;    // 1-based; -1 = the run's last frame (frame 1 when unlimited)
    // The stand-in advertising network (engine/ads): "fill", "nofill" or "rate" with adsFillRate.
    std::string adsFill = "fill";
    float adsFillRate = 1;
    float adsLatency = 1;  // seconds from a load request to its answer
    std::string adUnitRewarded = "wavegate-rewarded";
    std::string adUnitInterstitial = "wavegate-interstitial";
    std::string adUnitBanner = "wavegate-banner";
};

}  // namespace wg
