/*
 * Runs one bot-played level from construction to a report. The constructor builds the bot and the
 * spectator on the same scene and registers a frame-end hook; each frame then goes through
 * afterFrame() until the bot is over or time is up. summary() and report() read the spectator's
 * figures and the bot's counters afterwards.
 */
#include "game/autoplay/AutoplaySession.h"

#include <cstdio>

#include "engine/platform/App.h"
#include "engine/scene/Scene.h"
#include "game/autoplay/EndStateHash.h"

AutoplaySession::AutoplaySession(wg::App& app, AutoplaySettings settings, int hero)
    : app_(app), scene_(app.scene()), settings_(settings), hero_(hero), level_(app.scene().name) {
    bot_ = std::make_unique<Autoplay>(scene_, settings_);
    report_ = std::make_unique<AutoplayReport>(scene_);
    // The hook captures this, so the session must stay at its address and outlive the frames the
    // App still runs.
    app_.addFrameEndHook([this] { afterFrame(); });
}

void AutoplaySession::afterFrame() {
    // Frames arriving after the end change nothing, so finish() and quit() run once.
    if (over_) return;
    // The spectator looks first, with the swing time the bot had before its own step this frame.
    report_->afterFrame(bot_->lastSwingTime());
    bot_->afterFrame();
    timedOut_ = scene_.time().time >= kTimeLimitSeconds;
    if (bot_->over() || timedOut_) {
        over_ = true;
        report_->finish();
        app_.quit(0);
    }
}

std::string AutoplaySession::summary(double wallSeconds) const {
    const auto& k = report_->kills();
    char text[512];
    // The order of the cases matters: a win on the very frame the limit is reached still reads as
    // won, while a loss on that frame reads as out of time.
    std::snprintf(text, sizeof text,
                  "wavegate: autoplay %s, hero %d, seed %llu: %s, portal life %d/%d, killed %d (hero %d, traps %d, "
                  "pet %d), %d reached the portal, coins earned %d spent %d, %d traps, %d continues, %.1f game s, "
                  "%.2f wall s",
                  level_.c_str(), hero_, static_cast<unsigned long long>(settings_.seed),
                  won()           ? "won"
                  : timedOut_     ? "lost (out of time)"
                  : !bot_->over() ? "stopped before the end"
                                  : "lost",
                  report_->portalLife(), report_->maxPortalLife(), k.total(), k.hero, k.traps, k.pet,
                  report_->reachedPortal(), report_->coinsEarned(), report_->coinsSpent(), bot_->trapsPlaced(),
                  bot_->continuesTaken(), static_cast<double>(scene_.time().time), wallSeconds);
    return text;
}

nlohmann::json AutoplaySession::report(double wallSeconds) const {
    nlohmann::json j = report_->json();
    j["level"] = level_;
    j["hero"] = hero_;
    j["seed"] = settings_.seed;
    j["won"] = won();
    j["continues"] = bot_->continuesTaken();
    j["traps"] = bot_->trapsPlaced();
    j["gameSeconds"] = scene_.time().time;
    j["wallSeconds"] = wallSeconds;
    j["endState"] = EndStateHash::of(scene_);
    return j;
}
