// The wavegate executable: parses the command line, sets up prefs and language, loads the start
// scene and runs the frame loop (or the automation console, or the content validator).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kVersion = "0.1.0";

int usageError(const wg::CommandLine& cli, const std::string& error) {
    std::fprintf(stderr, "wavegate: %s\n%s", error.c_str(), cli.usage().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    wg::CommandLine cli;
    const auto parsed = cli.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) return usageError(cli, parsed.error);
    const wg::LaunchOptions& options = parsed.options;
    if (options.help) return std::printf("%s", cli.usage().c_str()), 0;
    if (options.version) return std::printf("wavegate %s\n", kVersion), 0;

    wg::Prefs::open(options.prefsPath.empty() ? wg::Prefs::defaultPath() : options.prefsPath);
    wg::SystemLanguage::setCurrent(wg::SystemLanguage::choose(options.lang));

    wg::Scene scene;
    scene.random().reseed(options.seed);
    // The window backend plugs in here once it exists; until then every run is headless.
    wg::HeadlessBackend backend(options.frameStep);
    wg::App app(scene, backend);
    app.setRunLength(options.frames, options.seconds);
    const int code = app.run();
    std::printf("wavegate: ran scene \"%s\" for %d frames (%.2f s of game time)\n", scene.name.c_str(),
                scene.time().frameCount, static_cast<double>(scene.time().time));
    return code;
}
