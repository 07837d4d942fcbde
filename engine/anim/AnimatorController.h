// AnimatorController: the shared description behind Animator components (asset kind "animator"):
// named states each with a clip, the default state, bool parameters and the transitions between
// states. Immutable once loaded; every animator keeps its own running state.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"

namespace wg {

struct AnimatorCondition {
    int parameter = 0;
    bool value = true;
};

// Taken when all conditions hold: at once (checked every advance) or, with `atEnd`, when the
// clip reaches its end (a one-shot's last frame, a loop's wrap). No conditions + atEnd = "then go to".
struct AnimatorTransition {
    int target = 0;
    std::vector<AnimatorCondition> conditions;
    bool atEnd = false;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kAssetKind = "animator";

    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<std::string> parameters;
    std::vector<bool> parameterDefaults;
    // Checked from every state except the transition's own target; never atEnd.
    std::vector<AnimatorTransition> anyState;

    int findState(std::string_view name) const;      // -1 if absent
    int findParameter(std::string_view name) const;  // -1 if absent

    // Reads a controller definition; on bad data returns null and names the state and field in `error`.
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& def, std::string& error);
};

}  // namespace wg
