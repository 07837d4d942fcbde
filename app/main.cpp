// The wavegate executable: parses the command line, sets up prefs and language, loads the start
// scene and runs the frame loop — or the automation console, or the content validator.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Console.h"
#include "engine/platform/ConsoleCommands.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr const char* kVersion = "0.1.0";

int usageError(const wg::CommandLine& cli, const std::string& error) {
    std::fprintf(stderr, "wavegate: %s\n%s", error.c_str(), cli.usage().c_str());
    return 2;
}

int reportErrors(const std::vector<wg::ContentError>& errors, std::FILE* to) {
    for (const auto& e : errors) std::fprintf(to, "%s\n", e.text().c_str());
    return errors.empty() ? 0 : 1;
}

int validate(wg::ContentLoader& content) {
    const auto errors = content.validateAll();
    reportErrors(errors, stdout);
    std::printf("wavegate: %zu problem(s) in %s\n", errors.size(), content.root().c_str());
    return errors.empty() ? 0 : 1;
}

int runConsole(const wg::LaunchOptions& options, wg::App& app, wg::SceneManager& scenes) {
    wg::Console console;
    auto commands = wg::ConsoleCommands::install(console, app, scenes);
    const auto stop = [&app] { return app.quitting(); };
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "wavegate: cannot open script %s\n", options.script.c_str());
            return 2;
        }
        console.run(in, std::cout, stop);
    } else {
        console.run(std::cin, std::cout, stop);
    }
    app.shutdown();
    return app.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    wg::CommandLine cli;
    const auto parsed = cli.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) return usageError(cli, parsed.error);
    const wg::LaunchOptions& options = parsed.options;
    if (options.help) return std::printf("%s", cli.usage().c_str()), 0;
    if (options.version) return std::printf("wavegate %s\n", kVersion), 0;

    wg::ContentLoader content(wg::ContentLoader::findRoot(argc > 0 ? argv[0] : ""));
    if (options.validate) return validate(content);

    std::vector<wg::ContentError> errors;
    content.loadBuildList(errors);
    content.loadAssets(errors);
    if (!errors.empty()) return reportErrors(errors, stderr);

    wg::Prefs::open(options.prefsPath.empty() ? wg::Prefs::defaultPath() : options.prefsPath);
    wg::SystemLanguage::setCurrent(wg::SystemLanguage::choose(options.lang));

    wg::Scene scene;
    scene.random().reseed(options.seed);
    // The window backend plugs in here once it exists; until then every run is headless.
    wg::HeadlessBackend backend(options.frameStep);
    wg::App app(scene, backend);
    app.setRunLength(options.frames, options.seconds);

    auto& scenes = scene.system<wg::SceneManager>();
    scenes.setContent(&content);
    const bool interactive = options.console || !options.script.empty();
    // A run nobody drives cannot recover from a broken scene: end it with an error.
    if (!interactive) scenes.onLoadFailed = [&app](const auto&) { app.quit(1); };

    // The start scene loads before the first frame, so that frame already runs it.
    std::string startScene, error;
    if (!scenes.resolve(options.scene.empty() ? "0" : options.scene, startScene, error))
        return std::fprintf(stderr, "wavegate: %s\n", error.c_str()), 1;
    if (!scenes.loadNow(startScene, errors)) return 1;  // the errors are in the log (stderr)

    if (interactive) return runConsole(options, app, scenes);
    const int code = app.run();
    std::printf("wavegate: ran scene \"%s\" for %d frames (%.2f s of game time)\n", scene.name.c_str(),
                scene.time().frameCount, static_cast<double>(scene.time().time));
    return code;
}
