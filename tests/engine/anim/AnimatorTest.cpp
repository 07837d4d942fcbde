/*
 * Runs animators in a Scene stepped by fixed eighths of a second and checks pose, state and event
 * timing frame by frame. A test builds a controller from JSON, hands it to the fixture's Animator,
 * steps frames, then reads the arm's transform, the state's normalized time, or the hits that
 * EventSink noted. Later parts check the messages given for malformed controllers, loading through
 * AssetDb, the shipped animator content, and that key interpolation agrees bit for bit with
 * glm::slerp.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/Scene.h"

namespace wg {

// Receives animation events and notes the frame each arrived in.
class EventSink : public Component {
public:
    std::vector<int> hits;  // frame counts
    std::vector<int> values;
    // Runs inside the event call, in the middle of the animator's advance, which lets a test
    // disable, switch or spawn animators at that very point.
    std::function<void(EventSink&)> onHit;
    void Hit() {
        hits.push_back(time().frameCount);
        if (onHit) onHit(*this);
    }
    void Value(int v) { values.push_back(v); }
    void DestroySelf() { scene().destroy(gameObject()); }
};
WG_REGISTER(EventSink) {
    type.method("Hit", &EventSink::Hit)
        .method("Value", &EventSink::Value)
        .method("DestroySelf", &EventSink::DestroySelf);
}

namespace {

using json = nlohmann::json;

// 1/8 s frames keep every clip time exact in binary, so "which frame" is never a rounding question.
constexpr float kDt = 0.125f;

// Reports a bad definition through EXPECT because ASSERT cannot be used in a function that returns
// a value; the caller then gets the null controller.
std::shared_ptr<AnimatorController> controllerFrom(const json& def) {
    std::string error;
    auto c = AnimatorController::fromJson(def, error);
    EXPECT_TRUE(c) << error;
    if (c) c->name = "test";
    return c;
}

// Idle (loop) <-> Run (loop) on "Run"; Jump one-shot then Idle; Attack repeats while "Attack";
// Die from any state on "Die". The arm is turned 0..90 degrees over Idle.
json locomotion() {
    // At the end of Attack both transitions qualify while the bool is true; the repeat is listed
    // ahead of the unconditional return to Idle. Die is reached from anyState and lists no way
    // out.
    return json::parse(R"({
        "default": "Idle",
        "parameters": {"Run": false, "Attack": false, "Die": false},
        "states": {
            "Idle": {"clip": {"duration": 1, "loop": true,
                              "tracks": [{"path": "Body/Arm", "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]},
                                         {"path": "", "position": [[0, 0, 0, 0], [1, 0, 2, 0]]}]},
                     "transitions": [{"to": "Run", "when": {"Run": true}},
                                     {"to": "Attack", "when": {"Attack": true}}]},
            "Run": {"clip": {"duration": 0.5, "loop": true}, "transitions": [{"to": "Idle", "when": {"Run": false}}]},
            "Jump": {"clip": {"duration": 0.5, "tracks": [{"path": "Body/Arm", "rotation": [[0, 0, 0, 45]]}]},
                     "next": "Idle"},
            "Attack": {"clip": {"duration": 0.5, "events": [{"time": 0.25, "method": "Hit"}]},
                       "transitions": [{"to": "Attack", "atEnd": true, "when": {"Attack": true}},
                                       {"to": "Idle", "atEnd": true}]},
            "Die": {"clip": {"duration": 1}}
        },
        "anyState": [{"to": "Die", "when": {"Die": true}}]
    })");
}

// A looping or one-shot clip with events, for timing tests.
json withEvents(bool loop, const json& events, float duration = 1) {
    return json{{"default", "A"},
                {"states", {{"A", {{"clip", {{"duration", duration}, {"loop", loop}, {"events", events}}}}}}}};
}

class AnimatorTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so it is cleared for tests that search it. The
    // object tree has to match the clips' track paths: Body/Arm is resolved from the Hero, which
    // carries the animator, and the empty path is the Hero itself.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        root = scene.createObject("Hero");
        GameObject* body = scene.createObject("Body", root);
        arm = scene.createObject("Arm", body);
        sink = root->addComponent<EventSink>();
        anim = root->addComponent<Animator>();
    }
    void use(const json& def) { anim->controller.asset = controllerFrom(def); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(kDt);
    }
    float armPitch() const { return arm->transform().localEulerAngles().x; }

    Scene scene;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    EventSink* sink = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, SamplesTracksOntoChildrenByPath) {
    use(locomotion());
    frames(4);  // 0.5 s into Idle
    EXPECT_NEAR(armPitch(), 45, 0.01);
    EXPECT_NEAR(root->transform().localPosition().y, 1, 1e-5);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    // 1.25 s is a quarter of the way into the second pass: a quarter of 90 degrees is 22.5, while
    // normalizedTime goes on counting whole passes and reads 1.25.
    frames(6);  // 1.25 s: second pass of the loop
    EXPECT_NEAR(armPitch(), 22.5, 0.01);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.25f);
}

TEST_F(AnimatorTest, BoolTransitionsAndAnyState) {
    use(locomotion());
    frames(1);
    anim->setBool("Run", true);
    EXPECT_TRUE(anim->getBool("Run"));
    frames(1);
    EXPECT_TRUE(anim->isPlaying("Run"));
    anim->setBool("Run", false);
    frames(1);
    EXPECT_TRUE(anim->isPlaying("Idle"));
    anim->setBool("Die", true);
    frames(3);
    EXPECT_TRUE(anim->isPlaying("Die"));  // does not re-enter itself while the bool stays true
    // Three frames of a one-second clip give 0.375. Were the any-state transition taken again in
    // each frame, the time would start over and stay below that.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.375f);
}

TEST_F(AnimatorTest, OneShotGoesOnAtItsEndCarryingTheRest) {
    use(locomotion());
    frames(1);
    anim->play("Jump");
    frames(3);
    EXPECT_TRUE(anim->isPlaying("Jump"));
    EXPECT_NEAR(armPitch(), 0, 0.01);  // Jump holds the arm still, turned only about z
    frames(2);                         // 0.625 s since play: 0.5 in Jump, 0.125 in Idle
    EXPECT_TRUE(anim->isPlaying("Idle"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.125f);
}

TEST_F(AnimatorTest, AttackRepeatsWhileBoolHoldsThenReturns) {
    use(locomotion());
    anim->setBool("Attack", true);
    frames(8);  // 1 s: two full attacks
    EXPECT_TRUE(anim->isPlaying("Attack"));
    // The first attack starts at time 0 and hits at 0.25 s, in frame 2; the repeat starts at 0.5 s
    // and hits at 0.75 s, in frame 6. By frame 8 a third attack is under way, which is why one
    // more hit follows at 10 after the bool is cleared.
    EXPECT_EQ(sink->hits, (std::vector<int>{2, 6}));
    anim->setBool("Attack", false);
    frames(4);  // the running attack finishes, one more hit, then Idle
    EXPECT_EQ(sink->hits, (std::vector<int>{2, 6, 10}));
    EXPECT_TRUE(anim->isPlaying("Idle"));
}

TEST_F(AnimatorTest, PlayKeepsTimeOfTheRunningStateUnlessToldWhere) {
    use(locomotion());
    frames(2);
    anim->play("Idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    anim->play("Idle", 0.5f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    anim->play("Nope");
    EXPECT_TRUE(anim->isPlaying("Idle"));
    EXPECT_TRUE(Log::contains("no state \"Nope\""));
}

TEST_F(AnimatorTest, RebindRestartsDefaultClearsBoolsAndRestoresPose) {
    arm->transform().setLocalEulerAngles({10, 0, 0});
    use(locomotion());
    frames(1);
    anim->play("Jump");
    // Jump has no transition on Attack, so the bool is still set when rebind is called and the
    // later check shows that rebind cleared it.
    anim->setBool("Attack", true);
    frames(1);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 45, 0.01);
    anim->rebind();
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FALSE(anim->getBool("Attack"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    EXPECT_NEAR(armPitch(), 10, 0.01);  // the pose from before the animator first moved it
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 0, 0.01);
}

TEST_F(AnimatorTest, RebindLeavesChannelsNoClipAnimatesAndItsOwnObject) {
    use(locomotion());  // the arm is only ever turned; Idle moves the animator's own object
    frames(1);
    arm->transform().setLocalPosition({0.5f, 1, 0});
    arm->transform().setLocalScale({2, 2, 2});
    anim->transform().setLocalPosition({7, 0, 3});  // game code moved it
    // Rebind puts back the arm's rotation, the one channel a clip turns, and must leave the
    // position and scale set above; the animator's own object keeps its place though Idle has a
    // track for it.
    anim->rebind();
    EXPECT_EQ(arm->transform().localPosition(), Vec3(0.5f, 1, 0));
    EXPECT_EQ(arm->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(anim->transform().localPosition(), Vec3(7, 0, 3));
}

TEST_F(AnimatorTest, ZeroSpeedAndDisabledFreezePoseAndEvents) {
    use(withEvents(true, json::parse(R"([{"time": 0.25, "method": "Hit"}])")));
    anim->speed = 0;
    frames(8);
    EXPECT_TRUE(sink->hits.empty());
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    anim->speed = 1;
    anim->setEnabled(false);
    frames(8);
    EXPECT_TRUE(sink->hits.empty());
    EXPECT_EQ(scene.system<AnimatorSystem>().count(), 0);
    anim->setEnabled(true);
    frames(2);
    // 8 frames at speed 0 and 8 while disabled add no clip time, so the event at 0.25 s falls in
    // the second frame after enabling, the 18th overall.
    EXPECT_EQ(sink->hits, (std::vector<int>{18}));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
}

// One row of the timing table. eventTime is in clip seconds, and expected holds the frame counts
// of the hits. Clip time moves speed / 8 per frame: at speed 0.5 that is 0.0625, so an event at
// 0.3 is crossed in frame 5, when the time goes from 0.25 to 0.3125.
struct EventTiming {
    float speed;
    bool loop;
    float eventTime;
    int frames;
    std::vector<int> expected;
};

class AnimatorEventTiming : public AnimatorTest, public ::testing::WithParamInterface<EventTiming> {};

TEST_P(AnimatorEventTiming, FiresOncePerPassInTheFrameThatCrossesIt) {
    const EventTiming& c = GetParam();
    use(withEvents(c.loop, json::array({{{"time", c.eventTime}, {"method", "Hit"}}})));
    anim->speed = c.speed;
    frames(c.frames);
    EXPECT_EQ(sink->hits, c.expected);
}

// The rows at 0 and 1.0 fix the border between passes. Frame 8 ends exactly at 1 s: an event at
// the end of the clip fires there, while one at the start waits for frame 9, the first to move
// into the new pass.
INSTANTIATE_TEST_SUITE_P(
    Speeds, AnimatorEventTiming,
    ::testing::Values(EventTiming{1, false, 0.3f, 16, {3}},             // one-shot: once, never again
                      EventTiming{0.5f, false, 0.3f, 16, {5}},          // half speed: later
                      EventTiming{2, false, 0.3f, 16, {2}},             // double speed: earlier
                      EventTiming{1, true, 0.3f, 32, {3, 11, 19, 27}},  // once per pass of a loop
                      EventTiming{2, true, 0.3f, 16, {2, 6, 10, 14}},
                      EventTiming{1, true, 0.0f, 33, {1, 9, 17, 25, 33}},  // at the start of every pass
                      EventTiming{1, true, 1.0f, 16, {8, 16}},             // at the end of every pass
                      EventTiming{1, false, 1.0f, 16, {8}},
                      EventTiming{8, true, 0.5f, 2, {1, 2}}),  // a whole pass per frame still fires each pass
    [](const auto& info) {
        // gtest needs test names that are unique and hold just letters, digits and underscores, so
        // times are written in hundredths: the first row becomes OnceSpeed100At30. Rows that
        // differ only in their frame count would clash.
        const EventTiming& c = info.param;
        auto digits = [](float x) { return std::to_string(static_cast<int>(x * 100)); };
        return std::string(c.loop ? "Loop" : "Once") + "Speed" + digits(c.speed) + "At" + digits(c.eventTime);
    });

TEST_F(AnimatorTest, EventsPassTheirArgument) {
    use(withEvents(false, json::parse(R"([{"time": 0.1, "method": "Value", "arg": 7},
                                          {"time": 0.2, "method": "Value", "arg": 9}])")));
    frames(2);
    EXPECT_EQ(sink->values, (std::vector<int>{7, 9}));
}

TEST_F(AnimatorTest, EventThatDestroysItsObjectFiresOnceAndTheObjectGoes) {
    use(withEvents(true, json::parse(R"([{"time": 0.25, "method": "DestroySelf"},
                                         {"time": 0.25, "method": "Hit"}])"),
                   0.25f));
    // Refs empty themselves when their object is gone; the fixture's raw pointers cannot show
    // that. Both events are due at the same moment, so the second comes up after the object has
    // asked to be destroyed.
    Ref<GameObject> hero(root);
    Ref<Animator> ref(anim);
    frames(2);
    EXPECT_FALSE(hero);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.system<AnimatorSystem>().count(), 0);
    frames(4);  // nothing left to advance
}

TEST_F(AnimatorTest, EventThatDisablesTheAnimatorStopsTheRestOfThePass) {
    use(withEvents(false, json::parse(R"([{"time": 0.1, "method": "Hit"}, {"time": 0.11, "method": "Hit"}])")));
    // Both events fall inside frame 1, which runs to 0.125 s. Disabling in the first must hold
    // back the second, and enabling again must deliver it in the next frame.
    sink->onHit = [this](EventSink&) { anim->setEnabled(false); };
    frames(1);
    EXPECT_EQ(sink->hits.size(), 1u);
    sink->onHit = nullptr;
    anim->setEnabled(true);
    frames(1);
    EXPECT_EQ(sink->hits.size(), 2u);  // the second event was not lost, only held back
}

TEST_F(AnimatorTest, EventThatChangesStateAbandonsTheOldClip) {
    use(locomotion());
    anim->setBool("Attack", true);
    sink->onHit = [this](EventSink&) { anim->play("Jump"); };
    frames(2);
    EXPECT_TRUE(anim->isPlaying("Jump"));
    // The hit comes halfway through Attack; Jump stands at 0, so none of the old clip's time is
    // carried into it.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsLoggedOnce) {
    use(withEvents(true, json::parse(R"([{"time": 0.5, "method": "Missing"}])")));
    frames(32);
    int lines = 0;
    for (const std::string& l : Log::all())
        if (l.find("Missing has no receiver") != std::string::npos) ++lines;
    // 32 frames are 4 s, so the event comes due in four passes, yet one line is logged.
    EXPECT_EQ(lines, 1);
}

TEST_F(AnimatorTest, AnimatorMadeByAnEventStartsNextFrame) {
    use(withEvents(false, json::parse(R"([{"time": 0.1, "method": "Hit"}])")));
    Animator* spawned = nullptr;
    // The spawned animator is created while the scene is advancing animators. Had it been advanced
    // in that same frame it would read 0.125 at the first check instead of 0.
    sink->onHit = [&](EventSink&) {
        GameObject* o = scene.createObject("Spawned");
        spawned = o->addComponent<Animator>();
        spawned->controller = anim->controller;
    };
    frames(1);
    ASSERT_TRUE(spawned);
    EXPECT_FLOAT_EQ(spawned->normalizedTime(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(spawned->normalizedTime(), 0.125f);
}

struct BadController {
    const char* name;
    const char* json;
    const char* error;
};

class AnimatorControllerErrors : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerErrors, NameTheStateAndField) {
    std::string error;
    // The JSON itself is well formed, so the refusal comes from the controller's own checks; the
    // expected text is a fragment that may stand anywhere in the message.
    EXPECT_FALSE(AnimatorController::fromJson(json::parse(GetParam().json), error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Content, AnimatorControllerErrors,
    ::testing::Values(
        BadController{"NoStates", R"({"default": "A"})", "states:"},
        BadController{"UnknownDefault", R"({"default": "B", "states": {"A": {}}})", "default: unknown state \"B\""},
        BadController{"UnknownTarget", R"({"default": "A", "states": {"A": {"transitions": [{"to": "C"}]}}})",
                      "states.A.transitions[0].to: unknown state \"C\""},
        BadController{"UnknownParameter",
                      R"({"default": "A", "states": {"A": {"transitions": [{"to": "A", "when": {"Run": true}}]}}})",
                      "unknown parameter \"Run\""},
        BadController{
            "EventOutsideClip",
            R"({"default": "A", "states": {"A": {"clip": {"duration": 1, "events": [{"time": 2, "method": "X"}]}}}})",
            "states.A.clip: events[0].time"},
        BadController{
            "BadKey",
            R"({"default": "A", "states": {"A": {"clip": {"tracks": [{"path": "x", "rotation": [[0, 1]]}]}}}})",
            "tracks[0].rotation[0]: expected [time, x, y, z]"},
        BadController{
            "KeysOutOfOrder",
            R"({"default": "A", "states": {"A": {"clip": {"tracks": [{"position": [[1, 0, 0, 0], [0, 0, 0, 0]]}]}}}})",
            "keys must be in time order"},
        BadController{"MisspeltField", R"({"default": "A", "states": {"A": {"clips": {}}}})",
                      "states.A: unknown field \"clips\""},
        BadController{"AnyStateAtEnd",
                      R"({"default": "A", "states": {"A": {}}, "anyState": [{"to": "A", "atEnd": true}]})",
                      "anyState[0].atEnd"},
        BadController{"MissingSharedClip", R"({"default": "A", "states": {"A": {"clip": "Walk"}}})",
                      "no clip named \"Walk\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorControllerAsset, LoadsThroughTheAssetDbWithSharedClips) {
    const json def = json::parse(R"({"default": "A", "clips": {"Walk": {"duration": 2, "loop": true}},
                                     "states": {"A": {"clip": "Walk"}, "B": {"clip": "Walk"}}})");
    ASSERT_EQ(AssetDb::define("animator", "Walker", def), "");
    auto c = AssetDb::get<AnimatorController>("Walker");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->states.size(), 2u);
    // Both states name the one shared clip, and either has it filled in: B is checked for the
    // duration and the first state for the loop flag.
    EXPECT_FLOAT_EQ(c->states[c->findState("B")].clip.duration, 2);
    EXPECT_TRUE(c->states[0].clip.loop);
}

}  // namespace
}  // namespace wg

namespace wg {
namespace {

// The shipped controllers must load: a broken one would only show up when a level opens.
TEST(AnimatorContent, EveryShippedControllerLoads) {
    const char* env = std::getenv("WAVEGATE_CONTENT");
    std::ifstream in(std::string(env && *env ? env : "content") + "/assets/animators.json");
    ASSERT_TRUE(in) << "content/assets/animators.json not found";
    // The last two arguments let the parser throw on bad JSON and skip comments in the file.
    const auto list = nlohmann::json::parse(in, nullptr, true, true);
    for (const auto& def : list) {
        const std::string name = def.at("name").get<std::string>();
        EXPECT_EQ(AssetDb::define("animator", name, def), "") << name;
    }
    auto hero = AssetDb::get<AnimatorController>("HeroAnimator");
    ASSERT_TRUE(hero);
    EXPECT_GE(hero->findState("Jump"), 0);
    EXPECT_GE(hero->findParameter("Run"), 0);
}

}  // namespace
}  // namespace wg

namespace wg {
namespace {

// A clip's turns are worked out once when it is read; sampling them must give glm::slerp's own
// answer to the bit, whichever way round the keys lie and however close together.
TEST(AnimationClipSample, PreparedTurnsSampleExactlyAsSlerp) {
    // The third turn crosses the 180 degree line; the fourth is so small that slerp falls back to
    // a straight blend.
    const std::vector<std::pair<Vec3, Vec3>> turns = {{{0, 0, 0}, {-80, 0, 0}},
                                                      {{-80, 0, 0}, {-70, 0, 0}},
                                                      {{10, 170, 0}, {-10, -170, 5}},
                                                      {{0, 0, 0}, {0, 0, 0.001f}},
                                                      {{30, 60, 90}, {-150, 20, 45}}};
    for (const auto& [from, to] : turns) {
        std::vector<QuatKey> keys = {{0, quatFromEulerDegrees(from)}, {0.9f, quatFromEulerDegrees(to)}};
        // Copied first, as prepare changes the keys in place; the unprepared keys must sample to
        // the same result.
        const std::vector<QuatKey> plain = keys;
        AnimationClip::prepare(keys);
        for (float t = 0; t <= 0.9f; t += 0.0371f) {
            const Quat want = glm::slerp(plain[0].value, plain[1].value, t / 0.9f);
            const Quat got = AnimationClip::sample(keys, t), unprepared = AnimationClip::sample(plain, t);
            // Compares bytes because == would let 0 and -0 pass as equal.
            EXPECT_EQ(std::memcmp(&want, &got, sizeof(Quat)), 0) << from.x << " " << to.x << " at " << t;
            EXPECT_EQ(std::memcmp(&want, &unprepared, sizeof(Quat)), 0);
        }
    }
}

}  // namespace
}  // namespace wg
