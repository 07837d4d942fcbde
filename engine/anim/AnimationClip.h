// AnimationClip: a timed piece of motion for one animator state — keyframed local position,
// rotation and scale of transforms named by path under the animator's object, and events that
// call a method by name at set moments. Times are in seconds of clip time.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace wg {

struct Vec3Key {
    float time = 0;
    Vec3 value{0};
};

struct QuatKey {
    float time = 0;
    Quat value{1, 0, 0, 0};
    // The turn from this key to the next, worked out once (AnimationClip::prepare): the next value
    // on the short way round, and its angle and sine; without it sample() works them out each time.
    Quat toward{1, 0, 0, 0};
    float angle = 0;
    float sinAngle = 0;
    bool prepared = false;
    bool straight = false;  // too close to need the sines: blended linearly
};

// One animated transform: `path` is "" for the animator's own object, else "Child/Grandchild".
struct AnimationTrack {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    std::optional<Value> argument;  // int, float or string; none for methods without parameters
};

class AnimationClip {
public:
    float duration = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // Reads a clip definition; on bad data returns nullopt and says which field in `error`.
    static std::optional<AnimationClip> fromJson(const nlohmann::json& def, std::string& error);

    // Values of a key list at clip time t (held before the first and after the last key).
    static Vec3 sample(const std::vector<Vec3Key>& keys, float t);
    static Quat sample(const std::vector<QuatKey>& keys, float t);
    // Fills in each key's turn to the next (the loader does this for every clip it reads).
    static void prepare(std::vector<QuatKey>& keys);

    // Indices [first, last) of the events whose time lies in (from, to], or [from, to] when
    // `includeFrom` (the first advance after the state was entered).
    std::pair<std::size_t, std::size_t> eventsBetween(float from, float to, bool includeFrom) const;
};

}  // namespace wg
