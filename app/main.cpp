// The wavegate executable: parses the command line, sets up prefs and language, loads the start
// scene and runs the frame loop — or the automation console, or the content validator.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/VersionReport.h"
#include "engine/ads/AdSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/WavFileDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Console.h"
#include "engine/platform/ConsoleCommands.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputCommands.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputReplay.h"
#include "engine/platform/OpenLink.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/JsonLimits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdControllerSet.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/autoplay/EndStateHash.h"
#include "game/enemies/EnemyTemplateCheck.h"
#include "game/level/GameController.h"
#include "wavegate/BuildInfo.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kInPage = true;
#else
constexpr bool kInPage = false;
#endif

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
    // Warnings do not fail the check: the content loads, but plays with a 0 nobody chose.
    const auto warnings = EnemyTemplateCheck::warnings(content);
    reportErrors(warnings, stdout);
    std::printf("wavegate: %zu problem(s), %zu warning(s) in %s\n", errors.size(), warnings.size(),
                content.root().c_str());
    return errors.empty() ? 0 : 1;
}

int runConsole(const wg::LaunchOptions& options, wg::App& app, wg::SceneManager& scenes, wg::SdlBackend* screen) {
    wg::Console console;
    auto commands = wg::ConsoleCommands::install(console, app, scenes);
    wg::InputCommands::Capture capture;
    if (screen)
        capture = [screen, &app](const std::string& path, std::string& error) {
            return screen->captureNow(app.scene(), path, error);
        };
    wg::InputCommands::install(console, app.scene(), capture);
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

#ifdef __EMSCRIPTEN__
// In a browser page the loop belongs to the browser; the page's console answers between frames
// with the same commands as --console.
[[noreturn]] void runInPage(wg::App& app, wg::SceneManager& scenes, wg::SdlBackend* screen) {
    auto console = std::make_unique<wg::Console>();
    wg::ConsoleCommands::install(*console, app, scenes);
    wg::InputCommands::Capture capture;
    if (screen)
        capture = [screen, &app](const std::string& path, std::string& error) {
            return screen->captureNow(app.scene(), path, error);
        };
    wg::InputCommands::install(*console, app.scene(), capture);
    wg::WebPage::run(app, std::move(console));
}

#endif

// Sound for a person at a window (in a page, browsers let it start with the player's first tap).
// Without a sound card the game plays on silently.
void openAudio(wg::Scene& scene) {
    std::string error;
    if (auto device = wg::SdlAudioDevice::open(error))
        scene.system<wg::AudioSystem>().setDevice(std::move(device));
    else
        wg::Log::warning(error + " (playing without sound)");
}

// The GL line needs a context: only `--offscreen` asks for one, so plain --version works anywhere.
int printVersion(const wg::LaunchOptions& options) {
    std::string gl;
    if (options.offscreen) {
        wg::SdlBackend::Options so;
        so.offscreen = true;
        wg::SdlBackend probe(so);
        std::string error;
        gl = probe.open(error) ? probe.glDescription() : "(cannot open an offscreen context: " + error + ")";
    }
    std::printf("%s", VersionReport::text(gl).c_str());
    return 0;
}

wg::AdSettings adSettings(const wg::LaunchOptions& options) {
    wg::AdSettings ads;
    ads.fill = options.adsFill == "nofill" ? wg::AdFill::Never
               : options.adsFill == "rate" ? wg::AdFill::Rate
                                           : wg::AdFill::Always;
    ads.fillRate = options.adsFillRate;
    ads.latencySeconds = options.adsLatency;
    ads.seed = options.seed;
    ads.rewardedAdUnitId = options.adUnitRewarded;
    ads.interstitialAdUnitId = options.adUnitInterstitial;
    ads.bannerAdUnitId = options.adUnitBanner;
    return ads;
}

// A replay starts from what its recording says: seed, step, scene and the preference store.
void takeReplaySettings(const wg::InputRecording& r, wg::LaunchOptions& o) {
    o.headless = true;
    o.autoplay = false;
    o.recordPath.clear();
    o.seed = r.seed;
    o.frameStep = r.frameStep;
    o.scene = r.setting("scene");
    o.frames = r.frames;
    o.seconds = -1;
}

// The store as the recorded run found it, in memory only: a replay never touches real saves.
bool restorePrefs(const std::string& snapshot, std::string& error) {
    wg::Prefs::reset();
    if (snapshot.empty()) return true;
    // Through the prefs store's own checked reader: depth-limited, ranges checked, bad entries dropped.
    nlohmann::json text;
    std::string why;
    if (!wg::JsonLimits::parse(snapshot, "the replay's preference snapshot", text, why)) return error = why, false;
    const std::string inner = text.is_string() ? text.get<std::string>() : snapshot;
    if (!wg::Prefs::loadText(inner, "the replay's preference snapshot", why)) return error = why, false;
    return true;
}

wg::InputRecording recordingHeader(const wg::LaunchOptions& o) {
    wg::InputRecording r;
    r.gameVersion = wg::build::kVersion;
    r.seed = o.seed;
    r.frameStep = o.frameStep;
    r.settings["scene"] = o.scene.empty() ? "0" : o.scene;
    r.settings["prefs"] = nlohmann::json(wg::Prefs::serialize()).dump();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    wg::CommandLine cli;
    const auto parsed = cli.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) return usageError(cli, parsed.error);
    wg::LaunchOptions options = parsed.options;
    if (options.help) return std::printf("%s", cli.usage().c_str()), 0;
    if (options.version) return printVersion(options);

    wg::Log::setEchoLevel(options.verbose ? wg::LogLevel::Info : wg::LogLevel::Warning);
    if (!options.audioOut.empty() && !options.headless && !options.offscreen)
        return usageError(cli, "--audio-out records a --headless or --offscreen run");
    if (kInPage && (options.console || !options.script.empty()))
        return usageError(cli, "in a browser page the console is window.wavegate.console(line)");

    wg::ContentLoader content(wg::ContentLoader::findRoot(argc > 0 ? argv[0] : ""));
    if (options.validate) return validate(content);

    std::vector<wg::ContentError> errors;
    content.loadBuildList(errors);
    content.loadAssets(errors);
    if (!errors.empty()) return reportErrors(errors, stderr);

    wg::InputRecording replayed;
    if (!options.replayPath.empty()) {
        std::string error;
        if (!wg::InputReplay::load(options.replayPath, wg::build::kVersion, replayed, error) ||
            !restorePrefs(replayed.setting("prefs"), error))
            return std::fprintf(stderr, "wavegate: %s\n", error.c_str()), 2;
        takeReplaySettings(replayed, options);
    } else if (options.autoplay) {
        if (options.console || !options.script.empty())
            return usageError(cli, "--autoplay plays by itself: no --console or --script");
        // A bot game starts every hero fresh, in memory, so one seed always gives one run.
        if (options.prefsPath.empty())
            wg::Prefs::reset();
        else
            wg::Prefs::open(options.prefsPath);
        if (!options.offscreen) options.headless = true;
        if (options.scene.empty()) options.scene = "1";
        wg::Prefs::setInt(GameController::kChoiceHeroKey, options.hero < 0 ? 0 : options.hero);
    } else {
        wg::Prefs::open(options.prefsPath.empty() ? wg::Prefs::defaultPath() : options.prefsPath);
        if (options.hero >= 0) wg::Prefs::setInt(GameController::kChoiceHeroKey, options.hero);
    }
    wg::SystemLanguage::setCurrent(wg::SystemLanguage::choose(options.lang));

    wg::Scene scene;
    scene.random().reseed(options.seed);
    scene.system<wg::AdSystem>().configure(adSettings(options));
    // A window unless headless; a headless run that wants pictures renders offscreen.
    const bool offscreen = options.offscreen || (options.headless && !options.screenshot.empty());
    std::unique_ptr<wg::SdlBackend> screen;
    std::unique_ptr<wg::HeadlessBackend> headless;
    wg::PlatformBackend* backend = nullptr;
    if (!options.headless || offscreen) {
        wg::SdlBackend::Options so;
        so.width = options.windowWidth;
        so.height = options.windowHeight;
        so.fullscreen = options.fullscreen && !offscreen;
        so.offscreen = offscreen;
        so.fixedStep = offscreen ? options.frameStep : 0;
        so.steppedFrame = options.frameStep;
        screen = std::make_unique<wg::SdlBackend>(so);
        std::string error;
        if (!screen->open(error)) return std::fprintf(stderr, "wavegate: %s\n", error.c_str()), 1;
        backend = screen.get();
    } else {
        headless = std::make_unique<wg::HeadlessBackend>(options.frameStep);
        backend = headless.get();
    }
    // The recording follows game time frame by frame, so the same run always gives the same file.
    wg::WavFileDevice* recording = nullptr;
    if (!options.audioOut.empty()) {
        auto& audio = scene.system<wg::AudioSystem>();
        auto wav = std::make_unique<wg::WavFileDevice>(audio.mixer().sampleRate(), audio.mixer().channels());
        std::string error;
        if (!wav->open(options.audioOut, error)) return std::fprintf(stderr, "wavegate: %s\n", error.c_str()), 1;
        recording = wav.get();
        audio.setDevice(std::move(wav));
    }
    if (!recording && screen && !offscreen) openAudio(scene);
    std::unique_ptr<wg::InputReplay> replay;
    if (!options.replayPath.empty()) {
        replay = std::make_unique<wg::InputReplay>(*backend, replayed);
        backend = replay.get();
    }
    std::unique_ptr<wg::InputRecorder> recorder;
    if (!options.recordPath.empty()) {
        recorder = std::make_unique<wg::InputRecorder>(*backend, recordingHeader(options));
        backend = recorder.get();
    }
    wg::App app(scene, *backend);
    int frames = options.frames;
    if (!options.screenshot.empty() && screen) {
        // The shot is taken of the chosen frame (default: the last); a run with no length ends there.
        int shotFrame = options.screenshotFrame > 0 ? options.screenshotFrame : (frames > 0 ? frames : 1);
        if (frames < 0 && options.seconds < 0) frames = shotFrame;
        if (shotFrame == 1) screen->requestScreenshot(options.screenshot);
        wg::SdlBackend* s = screen.get();
        app.addFrameEndHook([s, &app, shotFrame, path = options.screenshot] {
            if (app.framesRun() + 2 == shotFrame) s->requestScreenshot(path);
        });
    }
    app.setRunLength(frames, options.seconds);

    auto& scenes = scene.system<wg::SceneManager>();
    scenes.setContent(&content);
    const bool interactive = options.console || !options.script.empty();
    // Links open a browser only for a person at a window; headless and scripted runs log them.
    wg::OpenLink::setLaunching(screen && !offscreen && !interactive);
    // A run nobody drives cannot recover from a broken scene: end it with an error. (A page can
    // always be driven through its console.)
    if (!interactive && !kInPage) scenes.onLoadFailed = [&app](const auto&) { app.quit(1); };

    // The start scene loads before the first frame, so that frame already runs it.
    std::string startScene, error;
    if (!scenes.resolve(options.scene.empty() ? "0" : options.scene, startScene, error))
        return std::fprintf(stderr, "wavegate: %s\n", error.c_str()), 1;
    if (!scenes.loadNow(startScene, errors)) return 1;  // the errors are in the log (stderr)
    // The main menu holds the ad controllers; a run that starts elsewhere gets them here, once.
    AdControllerSet::ensure(scene);

    // Standard output belongs to the console's answers in a console run.
    const auto finishRecording = [&] {
        if (!recording) return;
        recording->close();
        std::fprintf(interactive ? stderr : stdout, "wavegate: wrote %.2f s of sound to %s\n",
                     static_cast<double>(recording->framesWritten()) / recording->sampleRate(),
                     options.audioOut.c_str());
    };
    if (interactive) {
        const int code = runConsole(options, app, scenes, screen.get());
        finishRecording();
        return code;
    }
    std::unique_ptr<AutoplaySession> bot;
    if (options.autoplay)
        bot = std::make_unique<AutoplaySession>(app, AutoplaySettings{options.seed, options.continues, options.idle},
                                                options.hero < 0 ? 0 : options.hero);
#ifdef __EMSCRIPTEN__
    runInPage(app, scenes, screen.get());
#endif
    const auto wallStart = std::chrono::steady_clock::now();
    int code = app.run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    finishRecording();
    if (bot) {
        std::printf("%s\n", bot->summary(wall).c_str());
        if (!options.reportPath.empty()) {
            if (std::string error = wg::AtomicFile::write(options.reportPath, bot->report(wall).dump(1) + "\n");
                !error.empty()) {
                std::fprintf(stderr, "wavegate: %s\n", error.c_str());
                code = 1;
            }
        }
    }
    if (recorder) {
        if (std::string error = recorder->save(options.recordPath); !error.empty()) {
            std::fprintf(stderr, "wavegate: %s\n", error.c_str());
            code = 1;
        } else {
            std::printf("wavegate: recorded %d frames of input to %s\n", recorder->recording().frames,
                        options.recordPath.c_str());
        }
    }
    if (bot || recorder || replay) std::printf("wavegate: end state %s\n", EndStateHash::of(scene).c_str());
    if (screen) {
        wg::Log::info("first frame presented " + std::to_string(screen->firstFrameSeconds() * 1000) +
                      " ms after the window opened; median render + present " +
                      std::to_string(screen->medianFrameMilliseconds()) + " ms over " +
                      std::to_string(screen->framesPresented()) + " frames (" + screen->glDescription() + ")");
        if (!options.screenshot.empty() && !screen->screenshotError().empty()) return 1;
    }
    std::printf("wavegate: ran scene \"%s\" for %d frames (%.2f s of game time)\n", scene.name.c_str(),
                scene.time().frameCount, static_cast<double>(scene.time().time));
    return code;
}
