/*
 * Builds a controller from its JSON definition and registers that reader with AssetDb. Names are
 * turned into indices while loading, so the animator works with plain integers, and this fixes the
 * order: parameters first, then all state names, then state bodies, then the default and anyState.
 * The first fault ends the load with a message naming the field, and no partly built controller is
 * returned.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/scene/AssetDb.h"

namespace wg {
namespace {

using json = nlohmann::json;

bool readParameters(const json& def, AnimatorController& c, std::string& error) {
    if (!def.contains("parameters")) return true;
    const json& params = def["parameters"];
    if (!params.is_object()) return error = "parameters: expected an object of bool names and defaults", false;
    for (auto& [name, value] : params.items()) {
        if (!value.is_boolean()) return error = "parameters." + name + ": expected true or false", false;
        // A parameter has the same index in both lists; conditions refer to it by that index, and
        // Animator copies the defaults into its own values in this order.
        c.parameters.push_back(name);
        c.parameterDefaults.push_back(value.get<bool>());
    }
    return true;
}

// A string picks a shared clip; anything else is read as an inline definition. A shared clip is
// parsed anew for each state naming it, so states own separate copies, and one that no state names
// is not checked.
bool readClip(const json& def, const json* sharedClips, AnimationClip& out, const std::string& where,
              std::string& error) {
    const json* clipDef = &def;
    if (def.is_string()) {
        const std::string name = def.get<std::string>();
        // The name must be known to exist before the lookup below, since operator[] on a const
        // json object with a missing key is undefined.
        if (!sharedClips || !sharedClips->contains(name))
            return error = where + ": no clip named \"" + name + "\" in clips", false;
        clipDef = &(*sharedClips)[name];
    }
    std::string clipError;
    auto clip = AnimationClip::fromJson(*clipDef, clipError);
    // The prefixes add up to a full path, such as "states.run.clip: duration: expected a positive
    // number of seconds".
    if (!clip) return error = where + ": " + clipError, false;
    out = std::move(*clip);
    return true;
}

bool readTransition(const json& def, const AnimatorController& c, AnimatorTransition& t, const std::string& where,
                    std::string& error) {
    if (!def.is_object()) return error = where + ": expected an object", false;
    if (!def.contains("to") || !def["to"].is_string()) return error = where + ".to: expected a state name", false;
    const std::string to = def["to"].get<std::string>();
    // Finds states defined later as well, but only because fromJson has added every name before a
    // transition is read.
    t.target = c.findState(to);
    if (t.target < 0) return error = where + ".to: unknown state \"" + to + "\"", false;
    for (auto& [key, value] : def.items()) {
        if (key == "to") continue;
        if (key == "atEnd") {
            if (!value.is_boolean()) return error = where + ".atEnd: expected true or false", false;
            t.atEnd = value.get<bool>();
        } else if (key == "when") {
            // All the conditions listed must hold together. Without this field the list stays
            // empty, and Animator::conditionsHold is then true straight away.
            if (!value.is_object()) return error = where + ".when: expected an object of bool conditions", false;
            for (auto& [param, expected] : value.items()) {
                const int p = c.findParameter(param);
                if (p < 0) return error = where + ".when: unknown parameter \"" + param + "\"", false;
                if (!expected.is_boolean()) return error = where + ".when." + param + ": expected true or false", false;
                t.conditions.push_back({p, expected.get<bool>()});
            }
        } else {
            return error = where + ": unknown field \"" + key + "\"", false;
        }
    }
    return true;
}

bool readTransitionList(const json& list, const AnimatorController& c, std::vector<AnimatorTransition>& out,
                        const std::string& where, std::string& error) {
    if (!list.is_array()) return error = where + ": expected an array", false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        AnimatorTransition t;
        if (!readTransition(list[i], c, t, where + "[" + std::to_string(i) + "]", error)) return false;
        // List order is kept because Animator takes the first transition that holds.
        out.push_back(std::move(t));
    }
    return true;
}

// `state` is an element of c.states, so nothing called here may add to that vector, or the
// reference would dangle.
bool readStateBody(const json& def, const json* sharedClips, AnimatorController& c, AnimatorState& state,
                   std::string& error) {
    const std::string where = "states." + state.name;
    if (!def.is_object()) return error = where + ": expected an object", false;
    for (auto& [key, value] : def.items())
        if (key != "clip" && key != "transitions" && key != "next")
            return error = where + ": unknown field \"" + key + "\"", false;
    // Without a clip the state keeps the default one: 1 second long, not looping, with no tracks
    // or events.
    if (def.contains("clip") && !readClip(def["clip"], sharedClips, state.clip, where + ".clip", error)) return false;
    if (def.contains("transitions") &&
        !readTransitionList(def["transitions"], c, state.transitions, where + ".transitions", error))
        return false;
    // Shorthand for an unconditional transition at the clip's end. It is appended last, so atEnd
    // transitions from the list get their turn first.
    if (def.contains("next")) {
        if (!def["next"].is_string()) return error = where + ".next: expected a state name", false;
        AnimatorTransition then;
        then.atEnd = true;
        then.target = c.findState(def["next"].get<std::string>());
        if (then.target < 0) return error = where + ".next: unknown state \"" + def["next"].get<std::string>() + "\"", false;
        state.transitions.push_back(then);
    }
    return true;
}

// The constant exists to make the lambda run during static initialisation, which is what registers
// the loader.
[[maybe_unused]] const bool kLoaderRegistered = [] {
    AssetDb::registerLoader(AnimatorController::kAssetKind, [](const json& def, std::string& error) {
        // Asset files carry the kind and name beside the definition itself.
        json body = def;
        // fromJson refuses unknown fields, so these two must go, and from a copy because def is
        // const.
        body.erase("kind");
        body.erase("name");
        return std::static_pointer_cast<Asset>(AnimatorController::fromJson(body, error));
    });
    return true;
}();

}  // namespace

// An index stays meaningful only while `states` keeps its order. -1 means not found, which the
// loader turns into an error and Animator::play into a warning.
int AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const json& def, std::string& error) {
    if (!def.is_object()) return error = "animator: expected an object", nullptr;
    for (auto& [key, value] : def.items())
        if (key != "default" && key != "parameters" && key != "clips" && key != "states" && key != "anyState")
            return error = "unknown field \"" + key + "\"", nullptr;
    auto c = std::make_shared<AnimatorController>();
    if (!readParameters(def, *c, error)) return nullptr;

    const json* sharedClips = nullptr;
    if (def.contains("clips")) {
        if (!def["clips"].is_object()) return error = "clips: expected an object of named clips", nullptr;
        // Points into def, so it is good only during this call; the parsed clips are stored in the
        // states themselves.
        sharedClips = &def["clips"];
    }
    if (!def.contains("states") || !def["states"].is_object() || def["states"].empty())
        return error = "states: expected an object with at least one state", nullptr;
    // Names first, so transitions may point at states defined later.
    for (auto& [name, body] : def["states"].items()) c->states.push_back(AnimatorState{name, {}, {}});
    for (AnimatorState& state : c->states)
        if (!readStateBody(def["states"][state.name], sharedClips, *c, state, error)) return nullptr;

    if (!def.contains("default") || !def["default"].is_string()) return error = "default: expected a state name", nullptr;
    c->defaultState = c->findState(def["default"].get<std::string>());
    if (c->defaultState < 0) return error = "default: unknown state \"" + def["default"].get<std::string>() + "\"", nullptr;

    if (def.contains("anyState") && !readTransitionList(def["anyState"], *c, c->anyState, "anyState", error))
        return nullptr;
    // Animator::endTransition looks only at the current state's own list, and immediateTransition
    // passes over atEnd, so such a transition would never be taken.
    for (std::size_t i = 0; i < c->anyState.size(); ++i)
        if (c->anyState[i].atEnd)
            return error = "anyState[" + std::to_string(i) + "].atEnd: transitions from any state are taken at once",
                   nullptr;
    return c;
}

}  // namespace wg
