// AutoplaySession: one bot game of a level inside a running App — the bot and its spectator hooked
// to the end of every frame, the run ended when the level is won or lost (or after a time limit, as
// a loss), and the one-line summary and the JSON report made from what the spectator saw.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/autoplay/Autoplay.h"
#include "game/autoplay/AutoplayReport.h"

namespace wg {
class App;
class Scene;
}  // namespace wg

class AutoplaySession {
public:
    static constexpr float kTimeLimitSeconds = 40 * 60;

    // Call once the level has loaded; the App's frame-end hooks drive it from then on.
    AutoplaySession(wg::App& app, AutoplaySettings settings, int hero);

    bool over() const { return over_; }
    bool won() const { return bot_->outcome() == Autoplay::Outcome::Won; }
    const Autoplay& bot() const { return *bot_; }
    const AutoplayReport& spectator() const { return *report_; }

    // "wavegate: autoplay Level1, hero 0, seed 1: won, ..." with the wall seconds the caller measured.
    std::string summary(double wallSeconds) const;
    nlohmann::json report(double wallSeconds) const;

private:
    void afterFrame();

    wg::App& app_;
    wg::Scene& scene_;
    AutoplaySettings settings_;
    int hero_;
    std::string level_;
    std::unique_ptr<Autoplay> bot_;
    std::unique_ptr<AutoplayReport> report_;
    bool over_ = false;
    bool timedOut_ = false;
};
