// ContentLoader: reads the content folder — the build list, asset definitions, templates and scene
// files — into checked descriptions (Template, ObjectDesc) ready to build. Every problem becomes a
// ContentError naming file, object path and field; a description with errors is never returned.
// Formats: docs/content.md. Not thread-safe; one per process is the usual use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ContentError.h"
#include "engine/scene/Template.h"

namespace wg {

class ContentLoader {
public:
    // How deep templates may nest inside templates (each file is depth-limited on its own).
    static constexpr std::size_t kMaxTemplateNesting = 16;

    explicit ContentLoader(std::string root);

    // The content folder: $WAVEGATE_CONTENT if set, else an installed game's <prefix>/share/wavegate
    // beside its bin/, else the first "content" folder holding a build.json found walking up from the
    // executable's folder, then from the working directory.
    static std::string findRoot(const std::string& executablePath);

    const std::string& root() const { return root_; }
    std::string scenePath(std::string_view name) const;
    std::string templatePath(std::string_view name) const;

    // content/build.json: build index -> scene name. Index 0 must exist.
    bool loadBuildList(std::vector<ContentError>& errors);
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view sceneName) const;  // -1 when not in the list

    // Defines every entry of content/assets/*.json through AssetDb. Kinds nobody registered a
    // loader for are remembered by name, so references to them resolve (to no asset) once the
    // module that draws or plays them is absent — a missing name is still an error.
    bool loadAssets(std::vector<ContentError>& errors);

    // A template by name (its path under content/templates without ".json"), cached. Null on error;
    // a broken template reports its own errors once, later users get one line naming it.
    std::shared_ptr<const Template> loadTemplate(const std::string& name, std::vector<ContentError>& errors);
    // A scene file's root objects.
    bool loadScene(const std::string& name, std::vector<ObjectDesc>& roots, std::vector<ContentError>& errors);

    // The same from JSON already in memory (tests, tools); `file` names it in errors.
    bool parseScene(const nlohmann::json& doc, const std::string& file, std::vector<ObjectDesc>& roots,
                    std::vector<ContentError>& errors);
    std::shared_ptr<const Template> parseTemplate(const nlohmann::json& doc, const std::string& name,
                                                  const std::string& file, std::vector<ContentError>& errors);

    // Checks every content file and returns every problem (empty = all good), then runs the added checks.
    std::vector<ContentError> validateAll();

    // A whole-content check a module adds to validateAll (the game checks its levels this way, so the
    // engine needs no game code). It runs after the files parsed and adds its problems to the list.
    using Check = std::function<void(ContentLoader&, std::vector<ContentError>&)>;
    static void addCheck(Check check);

    // Declares that field `methodField` of component `type` names a method (an array: methods) to be
    // called on what field `targetField` of the same component references (an array: one target per
    // name), or on the component's own object when `targetField` is empty. Content loading then
    // checks each name exists there. Modules with bindings by name (buttons, events) declare theirs.
    static void declareMethodField(std::string type, std::string methodField, std::string targetField = "");

    // Forgets cached templates (content changed on disk).
    void clearCache();

    std::vector<std::string> sceneNames() const;     // every file under scenes/
    std::vector<std::string> templateNames() const;  // every file under templates/

private:
    struct CachedTemplate {
        std::shared_ptr<const Template> tpl;  // null: the template has errors
    };
    class Parser;
    friend class Parser;

    std::vector<std::string> listJson(const std::string& folder) const;
    bool assetDeclared(std::string_view kind, std::string_view name) const;

    std::string root_;
    std::vector<std::string> buildList_;
    std::map<std::string, CachedTemplate, std::less<>> templates_;
    std::set<std::string, std::less<>> loading_;  // templates being parsed (cycle check)
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> declaredAssets_;
};

}  // namespace wg
