/*
 * Collects injected keys, mouse, axis and finger changes in one shared State and publishes them as
 * a stable picture per frame. Setters first report to the listener through Injection, then alter
 * the live fields; beginFrame turns these into the published fields that most getters read. The
 * mouse position and axis overrides are the exceptions, visible to mousePosition and getAxisRaw at
 * once. The left mouse button also drives finger 0 through the same finger calls.
 */
#include "engine/input/Input.h"

#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace wg {

namespace {

struct KeyState {
    bool held = false;        // live, as injected
    bool pressedSince = false;  // pressed since the last publish
    bool releasedSince = false;
    bool down = false, up = false, heldNow = false;  // published for the current frame
};

// `published` is the position at the last beginFrame, from which the next delta is measured.
// `live` turns false on lifting, but the entry stays until its end has been reported.
struct FingerState {
    Vec2 position{0};
    Vec2 published{0};
    bool began = false, ended = false, live = true;
};

struct AxisState {
    float smoothed = 0;
    bool overridden = false;
    float overrideValue = 0;
};

struct State {
    std::map<std::string, KeyState, std::less<>> keys;
    std::map<std::string, AxisState, std::less<>> axes;
    std::map<int, FingerState> fingers;
    std::vector<Touch> touches;
    Vec2 mouse{0};
    KeyState mouseButtons[Input::kMouseButtons];
};

State& state() {
    static State s;
    return s;
}

std::function<void(const InputEvent&)>& listener() {
    static std::function<void(const InputEvent&)> l;
    return l;
}

// Only the outermost injection is reported: the mouse's own finger calls are its consequence.
int& injectionDepth() {
    static int depth = 0;
    return depth;
}

// Scope guard that reports an event and marks an injection as running until the setter returns.
// The depth is raised before the listener is called, so an injection made from inside the listener
// is applied but not reported. The listener runs before the setter changes any state.
struct Injection {
    explicit Injection(const InputEvent& e) {
        if (injectionDepth()++ == 0 && listener()) listener()(e);
    }
    ~Injection() { --injectionDepth(); }
    Injection(const Injection&) = delete;
    Injection& operator=(const Injection&) = delete;
};

InputEvent event(InputEvent::Kind kind, std::string name, int id, Vec2 position, float value, bool down) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.id = id;
    e.position = position;
    e.value = value;
    e.down = down;
    return e;
}

const KeyState* findKey(std::string_view key) {
    auto& keys = state().keys;
    auto it = keys.find(key);
    return it == keys.end() ? nullptr : &it->second;
}

// Latches an edge when the state really changes, so repeated downs for a held key give a single
// getKeyDown.
void press(KeyState& k, bool down) {
    if (down && !k.held) k.pressedSince = true;
    if (!down && k.held) k.releasedSince = true;
    k.held = down;
}

// Moves the latched edges into the frame's fields and clears them. A tap between two frames sets
// down, up and heldNow together for one frame; on the next all three are false.
void publish(KeyState& k) {
    k.down = k.pressedSince;
    k.up = k.releasedSince;
    // A press and release inside one frame still counts as held for that frame.
    k.heldNow = k.held || k.pressedSince;
    k.pressedSince = k.releasedSince = false;
}

bool held(std::string_view key) {
    const KeyState* k = findKey(key);
    return k && k->heldNow;
}

// Either key of a pair counts once, so "d" with "right" is still 1, and opposite directions cancel
// to 0. Any other axis name gives 0.
float keyboardAxis(std::string_view axis) {
    float v = 0;
    if (axis == "Horizontal") {
        if (held("d") || held("right")) v += 1;
        if (held("a") || held("left")) v -= 1;
    } else if (axis == "Vertical") {
        if (held("w") || held("up")) v += 1;
        if (held("s") || held("down")) v -= 1;
    }
    return v;
}

float rawAxis(std::string_view axis) {
    auto& axes = state().axes;
    auto it = axes.find(axis);
    // An override replaces the keyboard instead of adding to it; a value of 2 reads as 1.
    if (it != axes.end() && it->second.overridden) return std::clamp(it->second.overrideValue, -1.0f, 1.0f);
    return keyboardAxis(axis);
}

// Moves the smoothed value by at most kAxisSensitivity * dt. With dt 0.1 the step is 0.3, so a
// held key gives 0.3, 0.6, 0.9, then 1; reversing from 0.9 drops to 0 and reaches -0.3 in the same
// call.
void smoothAxis(std::string_view name, AxisState& a, float dt) {
    const float target = rawAxis(name);
    if (target * a.smoothed < 0) a.smoothed = 0;  // reversing snaps through zero, as players expect
    const float step = Input::kAxisSensitivity * dt;
    // Landing exactly on the target when it is within one step keeps the value from swinging
    // around it.
    if (std::fabs(target - a.smoothed) <= step) a.smoothed = target;
    else a.smoothed += target > a.smoothed ? step : -step;
}

// Rebuilds the touch list from the finger map, in order of finger id. A finger that went down and
// up between frames is reported as Began first; clearing `began` then lets the next call report
// Ended and erase it.
void publishTouches() {
    State& s = state();
    s.touches.clear();
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        FingerState& f = it->second;
        Touch t;
        t.fingerId = it->first;
        t.position = f.position;
        // A new finger has no earlier frame to measure from, so its delta is zero even if it
        // already moved.
        t.deltaPosition = f.began ? Vec2(0) : f.position - f.published;
        if (f.began) t.phase = TouchPhase::Began;
        else if (!f.live) t.phase = TouchPhase::Ended;
        else if (t.deltaPosition != Vec2(0)) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        // A finger that began and ended between two frames is still reported once, as began.
        const bool remove = !f.live && !f.began;
        if (!remove || t.phase == TouchPhase::Ended) s.touches.push_back(t);
        f.published = f.position;
        if (f.began && !f.live) {
            f.began = false;  // report its end next frame
        } else {
            f.began = false;
        }
        if (remove) it = s.fingers.erase(it);
        else ++it;
    }
}

}  // namespace

bool Input::getKey(std::string_view key) { return held(key); }
bool Input::getKeyDown(std::string_view key) {
    const KeyState* k = findKey(key);
    return k && k->down;
}
bool Input::getKeyUp(std::string_view key) {
    const KeyState* k = findKey(key);
    return k && k->up;
}

float Input::getAxisRaw(std::string_view axis) { return rawAxis(axis); }

float Input::getAxis(std::string_view axis) {
    auto& axes = state().axes;
    auto it = axes.find(axis);
    // Zero until the axis has an entry, which comes from the first beginFrame or from an override.
    return it == axes.end() ? 0.0f : it->second.smoothed;
}

Vec2 Input::mousePosition() { return state().mouse; }

bool Input::getMouseButton(int button) {
    return button >= 0 && button < kMouseButtons && state().mouseButtons[button].heldNow;
}
bool Input::getMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && state().mouseButtons[button].down;
}
bool Input::getMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && state().mouseButtons[button].up;
}

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
Touch Input::getTouch(int index) {
    const auto& t = state().touches;
    // An index out of range gives a default Touch, whose phase is Began, so check touchCount
    // first.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return state().touches; }

void Input::setKey(std::string_view key, bool down) {
    Injection seen(event(InputEvent::Kind::Key, std::string(key), 0, Vec2(0), 0, down));
    auto& keys = state().keys;
    auto it = keys.find(key);
    if (it == keys.end()) it = keys.emplace(std::string(key), KeyState{}).first;
    press(it->second, down);
}

void Input::setAxisOverride(std::string_view axis, float value) {
    Injection seen(event(InputEvent::Kind::Axis, std::string(axis), 0, Vec2(0), value, false));
    auto& axes = state().axes;
    auto it = axes.find(axis);
    if (it == axes.end()) it = axes.emplace(std::string(axis), AxisState{}).first;
    // Releasing keeps the entry, so the smoothed value glides back to the keyboard's instead of
    // vanishing.
    it->second.overridden = value != 0;
    it->second.overrideValue = value;
}

void Input::setMousePosition(Vec2 position) {
    // Recorded with whether the left button is held: a move with it held is a drag.
    Injection seen(event(InputEvent::Kind::MousePosition, {}, 0, position, 0, state().mouseButtons[0].held));
    State& s = state();
    s.mouse = position;
    // Runs while this call's Injection is alive, which is what keeps the finger move from the
    // listener.
    if (s.mouseButtons[0].held) fingerMove(0, position);
}

void Input::setMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    Injection seen(event(InputEvent::Kind::MouseButton, {}, button, state().mouse, 0, down));
    State& s = state();
    // Read before press overwrites `held`; without it a repeated down would start finger 0 again.
    const bool was = s.mouseButtons[button].held;
    press(s.mouseButtons[button], down);
    // The mouse stands in for finger 0 on desktops.
    if (button == 0 && down && !was) fingerDown(0, s.mouse);
    if (button == 0 && !down && was) fingerUp(0, s.mouse);
}

void Input::fingerDown(int fingerId, Vec2 position) {
    Injection seen(event(InputEvent::Kind::FingerDown, {}, fingerId, position, 0, true));
    FingerState f;
    f.position = f.published = position;
    f.began = true;
    // Replaces any entry with the same id, so a second down starts the touch afresh.
    state().fingers[fingerId] = f;
}

void Input::fingerMove(int fingerId, Vec2 position) {
    Injection seen(event(InputEvent::Kind::FingerMove, {}, fingerId, position, 0, true));
    auto& fingers = state().fingers;
    auto it = fingers.find(fingerId);
    // Moves for an unknown or already lifted finger are dropped, so the end position stays where
    // it was lifted.
    if (it != fingers.end() && it->second.live) it->second.position = position;
}

void Input::fingerUp(int fingerId, Vec2 position) {
    Injection seen(event(InputEvent::Kind::FingerUp, {}, fingerId, position, 0, false));
    auto& fingers = state().fingers;
    auto it = fingers.find(fingerId);
    if (it == fingers.end()) return;
    it->second.position = position;
    // The entry must outlive this call: publishTouches still has to report the end, and erases it
    // afterwards.
    it->second.live = false;
}

// Keys are published before the axes are smoothed because keyboardAxis reads the published
// heldNow; the other order would lag a frame behind.
void Input::beginFrame(float dt) {
    Gamepad::beginFrame();
    State& s = state();
    for (auto& [name, k] : s.keys) publish(k);
    for (auto& b : s.mouseButtons) publish(b);
    publishTouches();
    // Both keyboard axes need an entry, since the loop below smooths just the axes found in the
    // map.
    for (const char* axis : {"Horizontal", "Vertical"})
        if (!s.axes.count(axis)) s.axes.emplace(axis, AxisState{});
    for (auto& [name, a] : s.axes) smoothAxis(name, a, dt);
}

// The listener lives outside State, so a recording goes on across a reset.
void Input::reset() { state() = State{}; }

void Input::setListener(std::function<void(const InputEvent&)> l) { listener() = std::move(l); }

}  // namespace wg
