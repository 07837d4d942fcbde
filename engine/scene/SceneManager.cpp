/*
 * Turns a scene name or build index into a load that replaces the live scene's content. Requests
 * pass through resolve and queue, which keeps one pending name and one end-of-frame hook; the hook
 * hands the name to loadNow. loadNow reads the content first and clears the scene only when that
 * gave no errors.
 */
#include "engine/scene/SceneManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Scene.h"

namespace wg {

bool SceneManager::resolve(const std::string& nameOrIndex, std::string& name, std::string& error) const {
    if (!content_) return error = "no content folder is set", false;
    int index = -1;
    const char* end = nameOrIndex.data() + nameOrIndex.size();
    // A text counts as an index only if all of it parses as an int: "3" and "-1" do, while "3a"
    // goes on to the name lookup.
    if (auto [p, ec] = std::from_chars(nameOrIndex.data(), end, index); ec == std::errc() && p == end) {
        if (index < 0 || index >= sceneCount())
            return error = "no scene at build index " + nameOrIndex + " (the build list has " +
                           std::to_string(sceneCount()) + ")",
                   false;
        name = content_->buildList()[static_cast<std::size_t>(index)];
        return true;
    }
    for (const auto& known : content_->sceneNames())
        if (known == nameOrIndex) return name = known, true;
    error = "unknown scene \"" + nameOrIndex + "\"";
    return false;
}

bool SceneManager::queue(std::string name) {
    // Only the first request registers a hook; later ones just replace the name, so "A" then "B"
    // loads B once.
    const bool alreadyQueued = pending_.has_value();
    pending_ = std::move(name);
    if (alreadyQueued) return true;
    scene_.atEndOfFrame([this] {
        if (!pending_) return;
        // Emptied before loading, so that a request made during the load counts as new and
        // registers its own hook.
        const std::string name = std::move(*pending_);
        pending_.reset();
        std::vector<ContentError> errors;
        if (!loadNow(name, errors) && onLoadFailed) onLoadFailed(errors);
    });
    return true;
}

bool SceneManager::loadScene(int buildIndex, std::string* error) {
    return loadSceneByText(std::to_string(buildIndex), error);
}

bool SceneManager::loadScene(const std::string& name, std::string* error) {
    std::string resolved, why;
    // A name such as "2" can resolve as an index to a different name; that is refused here, with
    // why still empty.
    if (!resolve(name, resolved, why) || resolved != name) {
        if (why.empty()) why = "unknown scene \"" + name + "\"";
        Log::error("scene load: " + why);
        if (error) *error = why;
        return false;
    }
    return queue(resolved);
}

bool SceneManager::loadSceneByText(const std::string& nameOrIndex, std::string* error) {
    std::string name, why;
    if (!resolve(nameOrIndex, name, why)) {
        Log::error("scene load: " + why);
        if (error) *error = why;
        return false;
    }
    return queue(name);
}

bool SceneManager::loadNow(const std::string& name, std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    std::size_t logFrom = before;
    std::vector<ObjectDesc> roots;
    if (!content_) errors.push_back({"", "", "", "no content folder is set"});
    else content_->loadScene(name, roots, errors);
    // Passing this check also means content_ is set. From here on the old scene is torn down, so
    // builder problems return false with the new scene already live.
    if (errors.size() == before) {
        scene_.clear(true);
        ObjectBuilder builder(scene_);
        for (const auto& d : roots) builder.buildSceneRoot(d);
        // Problems here are those only live objects reveal (a reference to the wrong kind of object);
        // the builder has logged them already.
        for (auto& problem : builder.finish()) errors.push_back({content_->scenePath(name), "", "", problem});
        logFrom = errors.size();
        scene_.name = name;
        scene_.buildIndex = content_->buildIndexOf(name);
        ++loadCount_;
        scene_.notifyLoaded();
    }
    if (errors.size() == before) {
        lastErrors_.clear();
        return true;
    }
    // The caller's list may hold entries from before this call; only those this load added are
    // kept.
    lastErrors_.assign(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end());
    for (std::size_t i = logFrom; i < errors.size(); ++i) Log::error(errors[i].text());
    return false;
}

int SceneManager::activeBuildIndex() const { return scene_.buildIndex; }
const std::string& SceneManager::activeName() const { return scene_.name; }
int SceneManager::sceneCount() const { return content_ ? static_cast<int>(content_->buildList().size()) : 0; }

}  // namespace wg
