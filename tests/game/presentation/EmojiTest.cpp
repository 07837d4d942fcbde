/*
 * Tests the timer that makes an emoji sign change its face, and the change itself. Sign puts a
 * renderer, an animator and the Emoji component on one object in an otherwise empty scene with a
 * seeded random source. The first test follows the timer frame by frame and sees a swap as the
 * moment it jumps up again; the second calls SwapEmoji directly and looks at the material worn.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/presentation/Emoji.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The scene is seeded before the component exists, so a given seed repeats the same draws. The
// animator is added deferred because its controller must be in place before awakeTree wakes the
// object. The scene owns the components, and the pointers hold as long as the Sign lives.
struct Sign {
    explicit Sign(std::uint64_t seed) {
        scene.random().reseed(seed);
        wg::GameObject* o = scene.createObject("Emoji");
        renderer = o->addComponent<wg::MeshRenderer>();
        anim = static_cast<wg::Animator*>(o->addComponentDeferred(wg::TypeRegistry::of<wg::Animator>()));
        std::string error;
        // Swap lasts half a second and returns to Idle by itself. That is far shorter than the
        // shortest interval of 3 s, so the sign is back in Idle well before the next swap.
        anim->controller.asset = wg::AnimatorController::fromJson(nlohmann::json::parse(R"({"default": "Idle",
            "states": {"Idle": {"clip": {"duration": 1, "loop": true}},
                       "Swap": {"clip": {"duration": 0.5}, "next": "Idle"}}})"),
                                                                  error);
        emoji = o->addComponent<Emoji>();
        scene.awakeTree(o);
    }
    wg::Scene scene;
    wg::MeshRenderer* renderer;
    wg::Animator* anim;
    Emoji* emoji;
};

// Each interval is a whole number of seconds from 3 to 14, ends on the frame that reaches it (no
// frame late from rounding), and over many draws every one of the twelve lengths comes up.
TEST(Emoji, SwapsAtWholeSecondIntervalsFromThreeToFourteen) {
    std::map<int, int> seen;  // interval in seconds -> how often
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Sign s(seed);
        int lastSwap = 0, frame = 0;
        float interval = 0;  // drawn at the previous swap (or at start)
        // The loop counts swaps, not frames. Three seeds with 80 swaps give 240 intervals, about
        // twenty for each of the twelve lengths.
        for (int swaps = 0; swaps < 80;) {
            const float before = s.emoji->timer;
            s.scene.frame(kDt);
            ++frame;
            if (frame == 1) {
                // The first frame both draws the interval and takes one step off it, so the step
                // is added back. After a later swap the timer still holds the full new value and
                // is used as it is.
                interval = s.emoji->timer + kDt;
                continue;
            }
            // The timer only falls between swaps, so a higher value than before means that a new
            // interval was drawn in this frame.
            if (s.emoji->timer <= before) continue;
            ASSERT_EQ(s.anim->currentState(), "Swap") << "frame " << frame;
            const int frames = frame - lastSwap;
            // An interval of 3 must end exactly 180 frames after the previous swap.
            EXPECT_EQ(frames, static_cast<int>(interval) * 60) << "seed " << seed << " swap " << swaps;
            EXPECT_EQ(interval, static_cast<float>(static_cast<int>(interval)));
            ++seen[static_cast<int>(interval)];
            interval = s.emoji->timer;
            lastSwap = frame;
            ++swaps;
        }
    }
    std::set<int> lengths;
    for (auto& [seconds, count] : seen) lengths.insert(seconds);
    EXPECT_EQ(lengths, (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(Emoji, SwapEmojiPicksFromTheListAndLeavesAnEmptyListAlone) {
    Sign s(7);
    s.scene.frame(kDt);
    auto original = std::make_shared<wg::Material>();
    s.renderer->material.asset = original;
    s.emoji->SwapEmoji();
    EXPECT_EQ(s.renderer->material.get(), original.get());

    std::set<const wg::Material*> offered, worn;
    for (int i = 0; i < 3; ++i) {
        auto m = std::make_shared<wg::Material>();
        offered.insert(m.get());
        s.emoji->matEmoji.push_back(wg::AssetRef<wg::Material>{m});
    }
    for (int i = 0; i < 60; ++i) {
        s.emoji->SwapEmoji();
        worn.insert(s.renderer->material.get());
    }
    // Equal sets show two things: each offered material turned up, and nothing outside the list
    // was worn.
    EXPECT_EQ(worn, offered);
}

}  // namespace
