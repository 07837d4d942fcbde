/*
 * Captures a run while another backend drives it, then writes it as replay text. A listener on
 * Input stores each event under the current frame number, pollEvents() advances that number once
 * the inner backend has polled, and frameDelta() notes the frames that differ from the fixed step.
 * frameDelta() therefore has to follow pollEvents() within a frame. format() turns the collected
 * data into the line format that InputReplay parses.
 */
#include "engine/platform/InputRecorder.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/platform/AtomicFile.h"

namespace wg {

namespace {

// Nine significant digits give every float back exactly.
std::string number(float v) {
    // The longest results, such as "-1.17549435e-38", take 15 characters, so 32 bytes leave room
    // to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// Key names may hold spaces ("left shift"); the file separates fields by spaces.
std::string escapeName(const std::string& name) {
    // The percent sign is escaped too, so that decoding is unambiguous: "left shift" becomes
    // "left%20shift", while a literal "%20" becomes "%2520".
    std::string out;
    for (char c : name) {
        if (c == '%')
            out += "%25";
        else if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string point(const InputEvent& e) { return number(e.position.x) + " " + number(e.position.y); }

std::string eventText(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::Key:
            return "key " + escapeName(e.name) + (e.down ? " 1" : " 0");
        case Kind::Axis:
            return "axis " + escapeName(e.name) + " " + number(e.value);
        case Kind::MousePosition:
            return "mouse " + point(e) + (e.down ? " 1" : " 0");
        case Kind::MouseButton:
            return "button " + std::to_string(e.id) + " " + point(e) + (e.down ? " 1" : " 0");
        // Finger records carry no down flag, because the word itself says it and the reader sets
        // the flag from it.
        case Kind::FingerDown:
            return "fdown " + std::to_string(e.id) + " " + point(e);
        case Kind::FingerMove:
            return "fmove " + std::to_string(e.id) + " " + point(e);
        case Kind::FingerUp:
            return "fup " + std::to_string(e.id) + " " + point(e);
    }
    return {};
}

}  // namespace

// The header supplies version, seed, step and settings. Events, frame lengths and the count start
// empty even if the header was copied from an earlier recording.
InputRecorder::InputRecorder(PlatformBackend& inner, InputRecording header)
    : inner_(inner), recording_(std::move(header)) {
    recording_.events.clear();
    recording_.frameDeltas.clear();
    recording_.frames = 0;
    Input::setListener([this](const InputEvent& e) { recording_.events.push_back({frame_, e}); });
}

// The listener holds this object's address, so it is removed before the members it writes to are
// destroyed.
InputRecorder::~InputRecorder() { Input::setListener({}); }

bool InputRecorder::pollEvents(Scene& scene) {
    // The inner poll runs before the increment, so events it raises in the first frame are filed
    // under 0. Afterwards frame_ is 1, and input injected between polls belongs to frame 1.
    const bool keepRunning = inner_.pollEvents(scene);
    // From here on, whatever is injected is published by the next frame's poll.
    recording_.frames = ++frame_;
    return keepRunning;
}

float InputRecorder::frameDelta() {
    const float dt = inner_.frameDelta();
    // pollEvents() has already moved frame_ on, so the frame being measured is frame_ - 1. A
    // length equal to the step is left out, and deltaOf() fills it in again.
    if (dt != recording_.frameStep) recording_.frameDeltas[frame_ - 1] = dt;
    return dt;
}

std::string InputRecorder::format(const InputRecording& r) {
    std::string out = std::string(InputRecording::kMagic) + " " + std::to_string(InputRecording::kFormat) + " " +
                      r.gameVersion + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += "step " + number(r.frameStep) + "\n";
    for (const auto& [name, value] : r.settings) out += "set " + name + " " + value + "\n";
    // Frame lengths are merged into the events by frame, because the reader refuses a frame number
    // lower than the one before. Lengths for frames 3 and 12 with an event in frame 5 come out as
    // dt 3, e 5, dt 12.
    auto delta = r.frameDeltas.begin();
    for (const auto& t : r.events) {
        for (; delta != r.frameDeltas.end() && delta->first <= t.frame; ++delta)
            out += "dt " + std::to_string(delta->first) + " " + number(delta->second) + "\n";
        out += "e " + std::to_string(t.frame) + " " + eventText(t.event) + "\n";
    }
    for (; delta != r.frameDeltas.end(); ++delta)
        out += "dt " + std::to_string(delta->first) + " " + number(delta->second) + "\n";
    out += "frames " + std::to_string(r.frames) + "\n";
    out += "end " + std::to_string(r.events.size()) + "\n";
    return out;
}

std::string InputRecorder::text() const { return format(recording_); }

std::string InputRecorder::save(const std::string& path) const { return AtomicFile::write(path, text()); }

}  // namespace wg
