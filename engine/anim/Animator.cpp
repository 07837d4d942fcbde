/*
 * Runs a controller's state machine and writes the resulting pose. The core is advance: it takes
 * transitions, spends the time step clip by clip, fires the events it passes and then samples the
 * final state once. Binding is lazy: a changed controller is noticed by pointer comparison on the
 * next call that goes through ensureBound, which then resets state and parameters. Events can run
 * game code that plays another state, swaps the controller or destroys the animator, so the code
 * around them holds references and checks again afterwards.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

// A frame long enough to wrap a short loop hundreds of times would replay every pass's events;
// past this many state entries or wraps in one advance the rest of the time is dropped.
constexpr int kMaxStepsPerAdvance = 16;

const std::string kNoState;

}  // namespace

void Animator::awake() { ensureBound(); }

void Animator::onEnable() { scene().system<AnimatorSystem>().add(*this); }

void Animator::onDisable() {
    if (AnimatorSystem* s = scene().findSystem<AnimatorSystem>()) s->remove(*this);
}

void Animator::onDestroy() { onDisable(); }

// False also for a controller without states, since bindController leaves state_ at -1 for it;
// after a true result callers may index the states by state_.
bool Animator::ensureBound() {
    if (controller.asset != bound_) bindController();
    return bound_ && state_ >= 0;
}

void Animator::bindController() {
    // Must come first, while targets_ still holds the old binding; otherwise the poses recorded
    // next would be those of a half-played clip.
    restoreBindPose();
    bound_ = controller.asset;
    targets_.clear();
    trackTargets_.clear();
    state_ = -1;
    if (!bound_ || bound_->states.empty()) return;
    params_.assign(bound_->parameterDefaults.begin(), bound_->parameterDefaults.end());
    bindTracks();
    enter(bound_->defaultState, 0);
}

void Animator::bindTracks() {
    Transform& root = transform();
    trackTargets_.resize(bound_->states.size());
    for (std::size_t s = 0; s < bound_->states.size(); ++s) {
        const auto& tracks = bound_->states[s].clip.tracks;
        // Each slot starts empty, so a path that is not found is skipped when posing, and a rebind
        // keeps no earlier target.
        trackTargets_[s].assign(tracks.size(), Ref<GameObject>());
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            Transform* target = tracks[t].path.empty() ? &root : root.find(tracks[t].path);
            if (!target) {
                warnOnce(gameObject()->path() + ": animator " + bound_->name + " state " + bound_->states[s].name +
                         ": no child \"" + tracks[t].path + "\"");
                continue;
            }
            GameObject* obj = &target->gameObject();
            auto same = std::find_if(targets_.begin(), targets_.end(),
                                     [obj](const BoundTarget& b) { return b.object.get() == obj; });
            // An object used by several tracks or states gets one entry: its pose is recorded once
            // and the channel flags are merged.
            if (same == targets_.end()) {
                targets_.push_back(
                    {Ref<GameObject>(obj), target->localPosition(), target->localRotation(), target->localScale()});
                // push_back may have moved the storage, so the iterator is taken anew.
                same = targets_.end() - 1;
            }
            same->animatesPosition |= !tracks[t].position.empty();
            same->animatesRotation |= !tracks[t].rotation.empty();
            same->animatesScale |= !tracks[t].scale.empty();
            trackTargets_[s][t] = same->object;
        }
    }
}

void Animator::restoreBindPose() {
    for (const BoundTarget& b : targets_) {
        GameObject* o = b.object.get();
        // The animator's own object is placed by game code (the hero's mover and facing): only
        // limbs go back.
        if (!o || o == gameObject()) continue;
        Transform& t = o->transform();
        if (b.animatesPosition) t.setLocalPosition(b.position);
        if (b.animatesRotation) t.setLocalRotation(b.rotation);
        if (b.animatesScale) t.setLocalScale(b.scale);
    }
}

void Animator::enter(int state, float time) {
    state_ = state;
    time_ = time;
    passes_ = 0;
    fresh_ = true;
    ++serial_;
}

void Animator::play(const std::string& state, float normalizedTime) {
    if (!ensureBound()) {
        warnOnce(gameObject()->path() + ": animator has no controller to play \"" + state + "\"");
        return;
    }
    const int target = bound_->findState(state);
    if (target < 0) {
        warnOnce(gameObject()->path() + ": animator " + bound_->name + " has no state \"" + state + "\"");
        return;
    }
    if (target == state_ && normalizedTime < 0) return;
    // A normalizedTime of 0.25 on a 2 s clip starts at 0.5 s; a negative one for a different state
    // clamps to 0. The pose itself changes only when advance next applies it.
    const float duration = bound_->states[target].clip.duration;
    enter(target, std::clamp(normalizedTime, 0.0f, 1.0f) * duration);
}

void Animator::setBool(const std::string& name, bool value) {
    // Binding has to happen before the write, since it resets all parameters to their defaults.
    // Transitions that depend on the value are looked at by advance, not here.
    if (!ensureBound()) return;
    const int p = bound_->findParameter(name);
    if (p < 0) {
        warnOnce(gameObject()->path() + ": animator " + bound_->name + " has no parameter \"" + name + "\"");
        return;
    }
    params_[p] = value;
}

// Being const it cannot bind, so before the first binding, as for an unknown name, the answer is
// false.
bool Animator::getBool(const std::string& name) const {
    if (!bound_) return false;
    const int p = bound_->findParameter(name);
    return p >= 0 && static_cast<std::size_t>(p) < params_.size() && params_[p];
}

void Animator::rebind() {
    restoreBindPose();
    if (controller.asset != bound_ || !bound_) {
        bindController();
        return;
    }
    // The limbs' animated channels are back in their bind pose by now, so the poses that
    // bindTracks records again are not taken from mid-clip.
    targets_.clear();
    params_.assign(bound_->parameterDefaults.begin(), bound_->parameterDefaults.end());
    bindTracks();
    enter(bound_->defaultState, 0);
}

const std::string& Animator::currentState() const {
    return bound_ && state_ >= 0 ? bound_->states[state_].name : kNoState;
}

float Animator::normalizedTime() const {
    if (!bound_ || state_ < 0) return 0;
    // Two finished passes and 0.5 s into a 2 s clip give 2.25.
    return static_cast<float>(passes_) + time_ / bound_->states[state_].clip.duration;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions)
        if (static_cast<bool>(params_[c.parameter]) != c.value) return false;
    return true;
}

// The state's own transitions go before anyState, and within each list the first match wins.
// Skipping targets equal to the current state stops an anyState transition from restarting it on
// every step while its conditions hold.
const AnimatorTransition* Animator::immediateTransition() const {
    for (const AnimatorTransition& t : bound_->states[state_].transitions)
        if (!t.atEnd && conditionsHold(t)) return &t;
    for (const AnimatorTransition& t : bound_->anyState)
        if (t.target != state_ && !t.atEnd && conditionsHold(t)) return &t;
    return nullptr;
}

const AnimatorTransition* Animator::endTransition() const {
    for (const AnimatorTransition& t : bound_->states[state_].transitions)
        if (t.atEnd && conditionsHold(t)) return &t;
    return nullptr;
}

void Animator::advance(float dt) {
    if (!ensureBound()) return;
    // Held for the whole advance: an event may swap the controller out from under us.
    const std::shared_ptr<AnimatorController> hold = bound_;
    const Ref<Animator> self(this);
    float remaining = std::max(0.0f, dt);

    // Each step plays up to one clip end and carries the rest over. A looping 1 s clip at 0.9
    // advanced by 0.3 fires the events in (0.9, 1], wraps with 0.2 left, then fires those in [0,
    // 0.2].
    for (int step = 0; step < kMaxStepsPerAdvance; ++step) {
        if (const AnimatorTransition* t = immediateTransition()) enter(t->target, 0);
        const AnimationClip& clip = bound_->states[state_].clip;
        if (remaining <= 0 && !fresh_) break;
        const float to = time_ + remaining;
        if (to < clip.duration) {
            const float from = time_;
            time_ = to;
            // With no time to spend, fresh_ stays set, so events at the entry time wait for an
            // advance that moves the clip.
            if (remaining > 0) {
                // After a false result fresh_ is left alone: an event may have entered another
                // state, and clearing the flag would lose the events at that state's start.
                if (!fireEvents(clip, from, to)) break;
                fresh_ = false;
            }
            break;
        }
        // The clip reaches its end within this advance.
        const float from = time_;
        time_ = clip.duration;
        if (!fireEvents(clip, from, clip.duration)) break;
        fresh_ = false;
        remaining = to - clip.duration;
        // A finished one-shot comes back here on later advances with time left, so a conditional
        // transition can still be taken when its parameter changes afterwards.
        if (const AnimatorTransition* t = endTransition()) {
            enter(t->target, 0);
        } else if (clip.loop) {
            time_ = 0;
            ++passes_;
            fresh_ = true;
        } else {
            break;  // a one-shot holds its last frame until something moves it on
        }
    }
    // After a controller swap the pose waits for the next advance. `self` is tested first because
    // an event may have destroyed this animator.
    if (self.get() && bound_ == hold) applyPose();
}

// False tells advance to stop: the animator is gone, has moved on or is frozen.
bool Animator::fireEvents(const AnimationClip& clip, float from, float to) {
    if (clip.events.empty()) return true;
    const auto [first, last] = clip.eventsBetween(from, to, fresh_);
    if (first == last) return true;
    const Ref<Animator> self(this);
    // The serial, unlike the state index, also changes when an event enters the same state again.
    const std::uint32_t serial = serial_;
    const std::shared_ptr<AnimatorController> hold = bound_;
    for (std::size_t i = first; i < last; ++i) {
        invokeEvent(clip.events[i]);
        // The event may have disabled us, deactivated the object, or moved the state on.
        if (!self.get()) return false;
        if (serial_ != serial || bound_ != hold) return false;
        if (!isActiveAndEnabled()) {
            // Frozen at this event, so the ones after it still fire once the animator runs again.
            time_ = clip.events[i].time;
            fresh_ = false;
            return false;
        }
    }
    return true;
}

void Animator::invokeEvent(const AnimationEvent& ev) {
    // Handles are copied out first, because a called method may add or remove components during
    // the loop.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(gameObject()->components().size());
    for (Component* c : gameObject()->components()) receivers.emplace_back(c);
    bool received = false;
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.get();
        if (!c) continue;
        const MethodInfo* m = c->type().method(ev.method);
        if (!m) continue;
        received = true;
        ValueList args;
        // The argument is passed only to a method with exactly one parameter; others are called
        // with none.
        if (m->params.size() == 1 && ev.argument) args.push_back(*ev.argument);
        const std::string error = c->callMethod(ev.method, args);
        if (!error.empty()) warnOnce(gameObject()->path() + ": animation event " + ev.method + ": " + error);
    }
    if (!received) warnOnce(gameObject()->path() + ": animation event " + ev.method + " has no receiver on the object");
}

// Only the current state's channels are written, with no blend from the state before; a limb this
// state does not animate stays where it was left.
void Animator::applyPose() {
    if (!bound_ || state_ < 0 || trackTargets_.size() <= static_cast<std::size_t>(state_)) return;
    const AnimationClip& clip = bound_->states[state_].clip;
    const std::vector<Ref<GameObject>>& map = trackTargets_[state_];
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* o = map[i].get();
        if (!o) continue;
        const AnimationTrack& track = clip.tracks[i];
        Transform& t = o->transform();
        // Unchanged values are not written, so still limbs keep their transform version.
        if (!track.position.empty()) {
            const Vec3 p = AnimationClip::sample(track.position, time_);
            if (p != t.localPosition()) t.setLocalPosition(p);
        }
        if (!track.rotation.empty()) {
            const Quat q = AnimationClip::sample(track.rotation, time_);
            if (q != t.localRotation()) t.setLocalRotation(q);
        }
        if (!track.scale.empty()) {
            const Vec3 s = AnimationClip::sample(track.scale, time_);
            if (s != t.localScale()) t.setLocalScale(s);
        }
    }
}

void Animator::warnOnce(const std::string& message) {
    // Matched on the full text and kept across rebinds, so a fault met every frame logs a single
    // line per animator.
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    warned_.push_back(message);
    Log::warning(message);
}

// play has two overloads, and the cast picks the one-argument form for registration.
WG_REGISTER(Animator) {
    type.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .method("play", static_cast<void (Animator::*)(const std::string&)>(&Animator::play))
        .method("setBool", &Animator::setBool)
        .method("rebind", &Animator::rebind);
}

}  // namespace wg
