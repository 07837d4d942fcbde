// Input recordings: what InputRecorder writes InputReplay reads back exactly; a file from another
// version or format, or cut short, is refused naming the line; and a replayed run sees each input on
// the frame the recorded run saw it.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputReplay.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

// Both the version written into the sample and the one the reader is told it runs as; a recording
// is refused when the two differ.
constexpr const char* kVersion = "1.2.3+gabc";

InputEvent ev(InputEvent::Kind kind, std::string name, int id, Vec2 at, float value, bool down) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.id = id;
    e.position = at;
    e.value = value;
    e.down = down;
    return e;
}

// Values chosen to be hard to carry through text: 1/30 and 1062.66675 have no short exact decimal
// form, one setting holds quotes, some events have an empty name, and two frames hold two events
// each. The frame count, 9, lies beyond the last event on frame 7, so it cannot be worked out from
// the events.
InputRecording sample() {
    using K = InputEvent::Kind;
    InputRecording r;
    r.gameVersion = kVersion;
    r.seed = 42;
    r.frameStep = 1.0f / 30.0f;
    r.settings["scene"] = "Level 2";
    r.settings["prefs"] = "{\"ints\":{\"ChoiceHero\":3}}";
    r.frameDeltas[3] = 0.0171f;
    r.events = {{0, ev(K::Key, "left shift", 0, Vec2(0), 0, true)},
                {0, ev(K::Axis, "Horizontal", 0, Vec2(0), -0.35f, false)},
                {2, ev(K::MousePosition, "", 0, Vec2(1062.66675f, -3.5f), 0, true)},
                {2, ev(K::MouseButton, "", 0, Vec2(10, 20), 0, false)},
                {5, ev(K::FingerDown, "", 3, Vec2(1, 2), 0, true)},
                {5, ev(K::FingerMove, "", 3, Vec2(1.25f, 2), 0, true)},
                {7, ev(K::FingerUp, "", 3, Vec2(4, 5), 0, false)}};
    r.frames = 9;
    return r;
}

// "run.replay" is just the name to put in messages; the text comes from memory and no file is
// opened.
bool parse(const std::string& text, InputRecording& out, std::string& error) {
    std::istringstream in(text);
    return InputReplay::parse(in, "run.replay", kVersion, out, error);
}

TEST(InputReplay, ReadsBackExactlyWhatWasWritten) {
    const InputRecording written = sample();
    InputRecording read;
    std::string error;
    ASSERT_TRUE(parse(InputRecorder::format(written), read, error)) << error;
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.seed, written.seed);
    // Exact equality on floats is intended: the text must hold enough digits to give back the same
    // bits, or a replay would drift from its recording.
    EXPECT_EQ(read.frameStep, written.frameStep);
    EXPECT_EQ(read.settings, written.settings);
    EXPECT_EQ(read.frameDeltas, written.frameDeltas);
    EXPECT_EQ(read.frames, written.frames);
    ASSERT_EQ(read.events.size(), written.events.size());
    for (std::size_t i = 0; i < read.events.size(); ++i) {
        EXPECT_EQ(read.events[i].frame, written.events[i].frame) << i;
        EXPECT_TRUE(read.events[i].event == written.events[i].event) << i;
    }
}

// One way to spoil a good recording. The damage is a plain function pointer, so the lambdas in the
// table cannot capture anything and work from the text they are given.
struct Refusal {
    const char* what;
    std::string (*damage)(const std::string& good);
    const char* expected;  // part of the message, with the line it names
};

// For text that ends in a newline this is also the number of its last line.
std::string lineCount(const std::string& s) { return std::to_string(std::count(s.begin(), s.end(), '\n')); }

// Each row makes one change to the formatted sample. Cutting 7 characters after the start of "e 5
// fmove", for example, leaves "e 5 fmo", the very text the message must quote. The searches rely
// on the written format and on events in sample(), so a change to either has to be followed here.
const Refusal kRefusals[] = {
    {"another game version", [](const std::string& s) { return "wavegate-replay 1 0.9.0" + s.substr(s.find('\n')); },
     "line 1: recorded by wavegate 0.9.0, this is wavegate 1.2.3+gabc"},
    {"another format", [](const std::string& s) { return "wavegate-replay 2 " + s.substr(s.find(kVersion)); },
     "line 1: replay format 2"},
    {"not a replay at all", [](const std::string&) { return std::string("{\"prefs\": 1}\n"); },
     "line 1: not a wavegate replay"},
    {"cut in the middle of an event", [](const std::string& s) { return s.substr(0, s.find("e 5 fmove") + 7); },
     "cannot read the event \"e 5 fmo\""},
    {"cut after a whole line", [](const std::string& s) { return s.substr(0, s.find("frames")); },
     "without its end line: it was cut short"},
    {"end line without its newline", [](const std::string& s) { return s.substr(0, s.size() - 1); },
     "without its end line: it was cut short"},
    {"an event lost",
     [](const std::string& s) {
         // Drops one whole line with its newline. The lines left are well formed, and only the
         // count in the end line, 7 against 6, gives the loss away.
         const auto at = s.find("e 2 mouse");
         return s.substr(0, at) + s.substr(s.find('\n', at) + 1);
     },
     "the end line counts 7 events, the file holds 6"},
    {"frames out of order",
     [](const std::string& s) {
         std::string t = s;
         // Swaps the three characters "e 7" for "e 1", which puts an event of frame 1 after those
         // of frame 5.
         return t.replace(t.find("e 7 fup"), 3, "e 1");
     },
     "cannot read the event \"e 1 fup"},
};

TEST(InputReplay, RefusesDamagedOrForeignFilesNamingTheLine) {
    const std::string good = InputRecorder::format(sample());
    for (const Refusal& r : kRefusals) {
        const std::string text = r.damage(good);
        InputRecording read;
        std::string error;
        EXPECT_FALSE(parse(text, read, error)) << r.what;
        EXPECT_NE(error.find(r.expected), std::string::npos) << r.what << ": " << error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file and line.
        EXPECT_EQ(error.rfind("run.replay: line ", 0), 0u) << r.what << ": " << error;
    }
    // A cut file names the line it stops on.
    const std::string cut = good.substr(0, good.find("frames"));
    InputRecording read;
    std::string error;
    // The return value is not looked at, because the "cut after a whole line" row has already
    // checked the refusal of this same text.
    parse(cut, read, error);
    EXPECT_NE(error.find("line " + lineCount(cut) + ":"), std::string::npos) << error;
}

// The frames on which the space key reads as pressed, for presses injected after `pressAfter` frames
// (from a frame-end hook, as the bot does) and one before the first frame, as a console does.
std::vector<int> framesWithSpaceDown(PlatformBackend& backend, bool inject, const std::vector<int>& pressAfter) {
    // Input is shared by the whole process, so keys left from an earlier run would show up in this
    // one.
    Input::reset();
    Scene scene;
    App app(scene, backend);
    std::vector<int> seen;
    if (inject) Input::setKey("space", true);
    app.addFrameEndHook([&] {
        // The key is read before the hook injects anything, so a press made here is first seen in
        // the next frame.
        if (Input::getKeyDown("space")) seen.push_back(app.framesRun());
        if (!inject) return;
        const bool press = std::count(pressAfter.begin(), pressAfter.end(), app.framesRun()) > 0;
        // Set on every frame, true or false, so a key is let go at the first frame end that is not
        // listed, and two listed frames in a row are one long press.
        Input::setKey("space", press);
    });
    app.setRunLength(12, -1);
    app.run();
    return seen;
}

TEST(InputReplay, AReplayedRunSeesEachInputOnTheFrameTheRecordedRunDid) {
    HeadlessBackend headless;
    InputRecording header;
    header.gameVersion = kVersion;
    std::vector<int> recordedSeen;
    std::string text;
    {
        // The recorder wraps the backend and takes its place in the app. Its text is fetched
        // before the scope ends, and the recorder is gone before the replay begins.
        InputRecorder recorder(headless, header);
        recordedSeen = framesWithSpaceDown(recorder, true, {2, 3, 7});
        text = recorder.text();
    }
    // The press before the run is seen on frame 0, the one after frame 2 on frame 3, and the one
    // after frame 7 on frame 8. The press after frame 3 adds nothing, since the key is still held.
    EXPECT_EQ(recordedSeen, (std::vector<int>{0, 3, 8}));
    InputRecording read;
    std::string error;
    ASSERT_TRUE(parse(text, read, error)) << error;
    EXPECT_EQ(read.frames, 12);
    HeadlessBackend fresh;
    InputReplay replay(fresh, read);
    // With inject false the helper presses nothing itself, so any press seen here came from the
    // replay.
    EXPECT_EQ(framesWithSpaceDown(replay, false, {}), recordedSeen);
    Input::reset();
}

}  // namespace
}  // namespace wg
