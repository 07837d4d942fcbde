// ConsoleHarness: a whole game run in the test's process, driven through the automation console —
// the shipped content, a headless backend, the scene manager and every console command. Scenario
// tests send the same lines a script would and read the answers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Console.h"
#include "engine/platform/ConsoleCommands.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wg::test {

class ConsoleHarness {
public:
    // Loads the build list and assets of the shipped content; prefs live in memory only.
    explicit ConsoleHarness(float frameStep = 1.0f / 60.0f, std::uint64_t seed = 1)
        : content_(ContentLoader::findRoot("")), backend_(frameStep), app_(scene_, backend_) {
        Log::setEcho(false);
        Prefs::reset();
        scene_.random().reseed(seed);
        std::vector<ContentError> errors;
        content_.loadBuildList(errors);
        content_.loadAssets(errors);
        for (const auto& e : errors) ADD_FAILURE() << e.text();
        scenes_ = &scene_.system<SceneManager>();
        scenes_->setContent(&content_);
        commands_ = ConsoleCommands::install(console_, app_, *scenes_);
    }

    // Sends one command; the answer as parsed JSON.
    nlohmann::json send(const nlohmann::json& command) {
        return nlohmann::json::parse(console_.handleLine(command.dump()));
    }
    // Sends one command and fails the test unless the answer is ok.
    nlohmann::json ok(const nlohmann::json& command) {
        nlohmann::json answer = send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
        return answer;
    }

    Scene& scene() { return scene_; }
    App& app() { return app_; }
    Console& console() { return console_; }
    SceneManager& scenes() { return *scenes_; }
    ContentLoader& content() { return content_; }

private:
    ContentLoader content_;
    Scene scene_;
    HeadlessBackend backend_;
    App app_;
    SceneManager* scenes_ = nullptr;
    Console console_;
    std::shared_ptr<ConsoleCommands> commands_;
};

}  // namespace wg::test
