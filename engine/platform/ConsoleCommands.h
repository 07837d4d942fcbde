// ConsoleCommands: the console's engine commands — load, step, find, get, set, call, log, prefs,
// time, timescale, seed, quit. Input, UI and screenshot commands come from their own modules.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Console.h"

namespace wg {

class App;
class Component;
class GameObject;
class Scene;
class SceneManager;
struct FieldInfo;
struct TypeDesc;
struct Value;

class ConsoleCommands {
public:
    using Json = nlohmann::json;
    using Answer = Console::Answer;

    ConsoleCommands(App& app, SceneManager& scenes);

    // Registers every command on `console`; the commands keep the returned object alive.
    static std::shared_ptr<ConsoleCommands> install(Console& console, App& app, SceneManager& scenes);

    Answer load(const Json& r);
    Answer step(const Json& r);
    Answer find(const Json& r);
    Answer get(const Json& r);
    Answer set(const Json& r);
    Answer call(const Json& r);
    Answer log(const Json& r);
    Answer prefs(const Json& r);
    Answer time(const Json& r);
    Answer timescale(const Json& r);
    Answer seed(const Json& r);
    Answer quit(const Json& r);

    // The `find` description of one object.
    static Answer describe(GameObject& object);

    // Process-wide values a module lets the console read and write without an object:
    // {"cmd":"get","component":C,"field":F} and the same with "value" for set. The setter returns
    // "" or why the value was refused. Modules register theirs once, at start-up.
    struct StaticField {
        std::function<Json()> get;
        std::function<std::string(const Json&)> set;
    };
    static void registerStaticField(const std::string& component, const std::string& field, StaticField access);

private:
    struct Target {
        GameObject* object = nullptr;
        Component* component = nullptr;  // null for the Transform / GameObject pseudo-components
        std::string componentName;
    };
    bool target(const Json& r, Target& out, std::string& error);
    bool convert(const Json& j, const TypeDesc& type, Value& out, std::string& error);
    Answer getPseudo(const Target& t, const Json* field);
    Answer setPseudo(const Target& t, const std::string& field, const Json& value);
    static const StaticField* staticField(const Json& r);

    App& app_;
    SceneManager& scenes_;
    Scene& scene_;
};

}  // namespace wg
