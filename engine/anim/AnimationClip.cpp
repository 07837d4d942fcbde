/*
 * Reads clips from JSON and evaluates them: keyed values at a given clip time, and the events that
 * lie between two times. Loading stops at the first fault, and the error string names the field by
 * a path built up through the nested readers. The lookups are binary searches, so they depend on
 * the time order that the loader checks for keys and makes by sorting for events.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace wg {
namespace {

using json = nlohmann::json;

bool readNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

// Keys are written [time, x, y, z]; rotations as Euler degrees.
bool readVec3Keys(const json& list, std::vector<Vec3Key>& out, const std::string& where, std::string& error) {
    if (!list.is_array()) return error = where + ": expected an array of [time, x, y, z]", false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& k = list[i];
        Vec3Key key;
        bool ok = k.is_array() && k.size() == 4 && readNumber(k[0], key.time) && readNumber(k[1], key.value.x) &&
                  readNumber(k[2], key.value.y) && readNumber(k[3], key.value.z);
        if (!ok) return error = where + "[" + std::to_string(i) + "]: expected [time, x, y, z]", false;
        // Equal times pass and make a jump: with two keys at 1 s holding A then B, the value nears
        // A just before 1 and is B from 1 on.
        if (!out.empty() && key.time < out.back().time)
            return error = where + "[" + std::to_string(i) + "]: keys must be in time order", false;
        out.push_back(key);
    }
    return true;
}

bool readTrack(const json& def, AnimationTrack& track, const std::string& where, std::string& error) {
    if (!def.is_object()) return error = where + ": expected an object", false;
    if (def.contains("path")) {
        if (!def["path"].is_string()) return error = where + ".path: expected a string", false;
        track.path = def["path"].get<std::string>();
    }
    for (auto& [key, value] : def.items()) {
        if (key == "path") continue;
        if (key == "position") {
            if (!readVec3Keys(value, track.position, where + ".position", error)) return false;
        } else if (key == "scale") {
            if (!readVec3Keys(value, track.scale, where + ".scale", error)) return false;
        } else if (key == "rotation") {
            std::vector<Vec3Key> euler;
            if (!readVec3Keys(value, euler, where + ".rotation", error)) return false;
            for (const Vec3Key& k : euler) track.rotation.push_back({k.time, quatFromEulerDegrees(k.value)});
            // Runs once the last key is in, because each key's turn is worked out from the one
            // that follows it.
            AnimationClip::prepare(track.rotation);
        } else {
            return error = where + ": unknown field \"" + key + "\"", false;
        }
    }
    return true;
}

bool readEvent(const json& def, AnimationEvent& ev, float duration, const std::string& where, std::string& error) {
    if (!def.is_object()) return error = where + ": expected an object", false;
    if (!def.contains("method") || !def["method"].is_string() || def["method"].get<std::string>().empty())
        return error = where + ".method: expected a method name", false;
    ev.method = def["method"].get<std::string>();
    if (!def.contains("time") || !readNumber(def["time"], ev.time))
        return error = where + ".time: expected a number of seconds", false;
    if (ev.time < 0 || ev.time > duration)
        return error = where + ".time: " + std::to_string(ev.time) + " lies outside the clip (0.." +
                       std::to_string(duration) + ")",
               false;
    if (def.contains("arg")) {
        const json& a = def["arg"];
        // The integer test comes first because is_number is true for integers too: 3 is kept as an
        // int, 3.0 as a float.
        if (a.is_number_integer())
            ev.argument = Value(a.get<int>());
        else if (a.is_number())
            ev.argument = Value(a.get<float>());
        else if (a.is_string())
            ev.argument = Value(a.get<std::string>());
        else if (a.is_boolean())
            ev.argument = Value(a.get<bool>());
        else
            return error = where + ".arg: expected a number, a string or a bool", false;
    }
    for (auto& [key, value] : def.items())
        if (key != "method" && key != "time" && key != "arg")
            return error = where + ": unknown field \"" + key + "\"", false;
    return true;
}

// Relies on ascending times. Gives 0 when t is before the first key and keys.size() when no key is
// later: for times 0, 1 and 2, t = 1 gives 2 and t = 2 gives 3.
template <class Key>
std::size_t segmentAfter(const std::vector<Key>& keys, float t) {
    // First key strictly later than t; keys are few, so the binary search is already cheap.
    return static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; }) - keys.begin());
}

}  // namespace

std::optional<AnimationClip> AnimationClip::fromJson(const json& def, std::string& error) {
    if (!def.is_object()) return error = "clip: expected an object", std::nullopt;
    AnimationClip clip;
    // Duration and loop get a pass of their own, since readEvent checks each event against the
    // final duration, wherever that field stands in the object.
    for (auto& [key, value] : def.items()) {
        if (key == "duration") {
            // Zero is refused too: Animator divides by the duration, and a looping clip of no
            // length would use up no time as it wraps.
            if (!readNumber(value, clip.duration) || clip.duration <= 0)
                return error = "duration: expected a positive number of seconds", std::nullopt;
        } else if (key == "loop") {
            if (!value.is_boolean()) return error = "loop: expected true or false", std::nullopt;
            clip.loop = value.get<bool>();
        } else if (key != "tracks" && key != "events") {
            return error = "unknown field \"" + key + "\"", std::nullopt;
        }
    }
    if (def.contains("tracks")) {
        const json& tracks = def["tracks"];
        if (!tracks.is_array()) return error = "tracks: expected an array", std::nullopt;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            AnimationTrack track;
            if (!readTrack(tracks[i], track, "tracks[" + std::to_string(i) + "]", error)) return std::nullopt;
            clip.tracks.push_back(std::move(track));
        }
    }
    if (def.contains("events")) {
        const json& events = def["events"];
        if (!events.is_array()) return error = "events: expected an array", std::nullopt;
        for (std::size_t i = 0; i < events.size(); ++i) {
            AnimationEvent ev;
            if (!readEvent(events[i], ev, clip.duration, "events[" + std::to_string(i) + "]", error))
                return std::nullopt;
            clip.events.push_back(std::move(ev));
        }
        // eventsBetween searches by time. The stable sort keeps events with equal times in file
        // order, which is then their firing order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

Vec3 AnimationClip::sample(const std::vector<Vec3Key>& keys, float t) {
    if (keys.empty()) return Vec3(0);
    const std::size_t next = segmentAfter(keys, t);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const Vec3Key& a = keys[next - 1];
    const Vec3Key& b = keys[next];
    const float span = b.time - a.time;
    // With keys 0 at 0 s and 10 at 2 s, t = 0.5 lies 0.5 / 2 = 0.25 of the way along, so the
    // result is 2.5.
    return span > 0 ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
}

Quat AnimationClip::sample(const std::vector<QuatKey>& keys, float t) {
    if (keys.empty()) return Quat(1, 0, 0, 0);
    const std::size_t next = segmentAfter(keys, t);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const QuatKey& a = keys[next - 1];
    const QuatKey& b = keys[next];
    const float span = b.time - a.time;
    if (!(span > 0)) return b.value;
    const float f = (t - a.time) / span;
    // Keys put together without prepare still blend, with the trigonometry done on each call. The
    // last key is not prepared either, but it never gets here as `a`.
    if (!a.prepared) return glm::slerp(a.value, b.value, f);
    // glm::slerp's own steps, with the parts that depend only on the two keys taken from prepare().
    const Quat& x = a.value;
    const Quat& z = a.toward;
    if (a.straight)
        return Quat(glm::mix(x.w, z.w, f), glm::mix(x.x, z.x, f), glm::mix(x.y, z.y, f), glm::mix(x.z, z.z, f));
    // prepare keeps the angle within 90 degrees and marks tiny ones straight, so the divisor is
    // above zero. At 60 degrees and f = 0.5 both weights are sin 30 / sin 60, about 0.577.
    return (std::sin((1.0f - f) * a.angle) * x + std::sin(f * a.angle) * z) / a.sinAngle;
}

// Only the cached fields change, so it can be run again, and must be after key values change, or
// sample blends toward the old ones. Writing the bound as i + 1 keeps an empty list from
// underflowing.
void AnimationClip::prepare(std::vector<QuatKey>& keys) {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        QuatKey& k = keys[i];
        Quat z = keys[i + 1].value;
        float cosTheta = glm::dot(k.value, z);
        // A quaternion and its negative are the same rotation, and flipping picks the nearer one.
        // A dot of -0.5 becomes 0.5, so the angle is 60 degrees instead of 120.
        if (cosTheta < 0) {
            z = -z;
            cosTheta = -cosTheta;
        }
        k.toward = z;
        // A sine this close to zero is a poor divisor, and rounding can push the dot above 1,
        // where acos gives NaN; both cases go to the linear blend.
        k.straight = cosTheta > 1.0f - glm::epsilon<float>();
        k.angle = k.straight ? 0 : std::acos(cosTheta);
        k.sinAngle = k.straight ? 0 : std::sin(k.angle);
        k.prepared = true;
    }
}

// Leaving out `from` and taking in `to` lets back-to-back steps meet without firing an event
// twice: with events at 0, 0.5 and 1, a first step from 0 to 0.5 with includeFrom gives [0, 2),
// and the next one to 1 gives [2, 3).
std::pair<std::size_t, std::size_t> AnimationClip::eventsBetween(float from, float to, bool includeFrom) const {
    auto first = includeFrom ? std::lower_bound(events.begin(), events.end(), from,
                                                [](const AnimationEvent& e, float x) { return e.time < x; })
                             : std::upper_bound(events.begin(), events.end(), from,
                                                [](float x, const AnimationEvent& e) { return x < e.time; });
    auto last = std::upper_bound(first, events.end(), to, [](float x, const AnimationEvent& e) { return x < e.time; });
    return {static_cast<std::size_t>(first - events.begin()), static_cast<std::size_t>(last - events.begin())};
}

}  // namespace wg
