#include "fuzz/FuzzEntries.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Console.h"
#include "engine/platform/ConsoleCommands.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputCommands.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/JsonLimits.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/level/SaveSystemUnits.h"

namespace wg::fuzz {
namespace {

std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", JsonLimits::printable(what).c_str());
    std::abort();
}

std::string contentRoot() {
    if (const char* env = std::getenv("WAVEGATE_CONTENT"); env && *env) return env;
    return WAVEGATE_SOURCE_DIR "/content";
}

// A headless run on a scene with a few objects, kept for the whole fuzzing session (building one
// per input would measure the engine's start, not the console).
class ConsoleRig {
public:
    ConsoleRig() : content_(contentRoot()), backend_(1.0f / 60.0f), app_(scene_, backend_) {
        Log::setEcho(false);
        Prefs::reset();  // in memory: a line may set prefs, never on disk
        std::vector<ContentError> errors;
        content_.loadBuildList(errors);
        content_.loadAssets(errors);
        scenes_ = &scene_.system<SceneManager>();
        scenes_->setContent(&content_);
        GameObject* hub = scene_.createObject("Hub");
        scene_.createObject("Door", hub);
        scene_.createObject("Target");
        commands_ = ConsoleCommands::install(console_, app_, *scenes_);
        InputCommands::install(console_, scene_, {});
        // Time and scene changes are what the console is for, but a fuzzer would spend its budget
        // stepping a million frames or loading levels; the arguments are still read in full.
        console_.registerCommand("step", [this](const nlohmann::json& r) {
            if (r.is_object() && (r.contains("seconds") || (r.contains("frames") && r["frames"] != 1)))
                return Console::fail("fuzzing steps one frame at a time");
            return commands_->step(r);
        });
        console_.registerCommand("load", [](const nlohmann::json&) { return Console::fail("not while fuzzing"); });
        console_.registerCommand("quit", [](const nlohmann::json&) { return Console::fail("not while fuzzing"); });
    }

    void line(const std::string& text) {
        const std::string answer = console_.handleLine(text);
        nlohmann::json parsed;
        std::string error;
        // Parsing also proves the answer is valid UTF-8: the parser refuses anything else.
        if (!JsonLimits::parse(answer, "answer", parsed, error) || !parsed.is_object() || !parsed.contains("ok"))
            broken("the answer is not a JSON object with \"ok\": " + answer);
    }

private:
    ContentLoader content_;
    Scene scene_;
    HeadlessBackend backend_;
    App app_;
    SceneManager* scenes_ = nullptr;
    Console console_;
    std::shared_ptr<ConsoleCommands> commands_;
};

std::string scratchDir() {
    static const std::string dir = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        const auto d = base / ("wg-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

}  // namespace

int consoleLine(const std::uint8_t* data, std::size_t size) {
    static ConsoleRig rig;
    std::string line = text(data, size);
    if (line.find('\n') != std::string::npos) return 0;  // the console splits lines before this point
    rig.line(line);
    return 0;
}

int prefsFile(const std::uint8_t* data, std::size_t size) {
    Log::setEcho(false);
    Log::clear();
    const std::string path = scratchDir() + "/prefs.json";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(scratchDir(), ec)) std::filesystem::remove_all(e, ec);
    std::ofstream(path, std::ios::binary) << text(data, size);
    Prefs::open(path);
    const auto keys = Prefs::keys();
    // Whatever was loaded is written so that it loads again, every key with it.
    if (!Prefs::save()) broken("prefs could not be written back");
    Prefs::open(path);
    if (Prefs::keys() != keys) broken("prefs written back do not read back: " + Prefs::serialize());
    Prefs::reset();
    return 0;
}

int saveRecord(const std::uint8_t* data, std::size_t size) {
    Log::setEcho(false);
    Log::clear();
    const auto record = SaveSystemUnits::fromJson(text(data, size));
    if (!record) return 0;
    const std::string written = record->toJson();
    const auto back = SaveSystemUnits::fromJson(written);
    if (!back || back->toJson() != written) broken("a loaded record does not survive its own save: " + written);
    return 0;
}

int sceneFile(const std::uint8_t* data, std::size_t size) {
    Log::setEcho(false);
    Log::clear();
    static ContentLoader loader(contentRoot());
    nlohmann::json doc;
    std::string error;
    if (!JsonLimits::parse(text(data, size), "fuzz.json", doc, error)) return 0;
    std::vector<ObjectDesc> roots;
    std::vector<ContentError> errors;
    if (!loader.parseScene(doc, "fuzz.json", roots, errors)) return 0;
    Scene scene;
    ObjectBuilder builder(scene);
    for (const auto& root : roots) builder.buildSceneRoot(root);
    builder.finish();
    scene.frame(1.0f / 60.0f);
    return 0;
}

}  // namespace wg::fuzz
