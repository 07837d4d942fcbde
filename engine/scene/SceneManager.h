// SceneManager: the build list in action — loads a scene by build index or name at the end of the
// frame (persistent objects stay, everything else goes, scene-bound statics reset through the
// scene's unload hooks), and knows the active scene's name and build index.
// Game code reaches it as `scene.system<SceneManager>()`; the app gives it the ContentLoader.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ContentError.h"
#include "engine/scene/SceneSystem.h"

namespace wg {

class ContentLoader;
class Scene;

class SceneManager : public SceneSystem {
public:
    explicit SceneManager(Scene& scene) : scene_(scene) {}

    void setContent(ContentLoader* content) { content_ = content; }
    ContentLoader* content() const { return content_; }

    // Queue a load for the end of the current frame (a later request in the same frame wins).
    // Returns false with `error` set when no such scene exists; nothing is queued then.
    bool loadScene(int buildIndex, std::string* error = nullptr);
    bool loadScene(const std::string& name, std::string* error = nullptr);
    // "3" is a build index, anything else a scene name.
    bool loadSceneByText(const std::string& nameOrIndex, std::string* error = nullptr);
    bool loadPending() const { return pending_.has_value(); }
    // The scene file a name or build index (as text) stands for.
    bool resolve(const std::string& nameOrIndex, std::string& name, std::string& error) const;

    // Loads at once; between frames only (start-up, the console). A scene whose files have errors
    // is not loaded and the current one stays; the errors are logged and returned.
    bool loadNow(const std::string& name, std::vector<ContentError>& errors);

    int activeBuildIndex() const;
    const std::string& activeName() const;
    int sceneCount() const;
    int loadCount() const { return loadCount_; }

    // Errors of the last failed load (a load at the end of a frame has no caller to return them to).
    const std::vector<ContentError>& lastErrors() const { return lastErrors_; }
    // Called after a deferred load failed (the app ends a non-interactive run with an error).
    std::function<void(const std::vector<ContentError>&)> onLoadFailed;

private:
    bool queue(std::string name);

    Scene& scene_;
    ContentLoader* content_ = nullptr;
    std::optional<std::string> pending_;
    std::vector<ContentError> lastErrors_;
    int loadCount_ = 0;
};

}  // namespace wg
