// Pause and fast-forward on a small level: what pauses, what resume gives back, and how the speed
// button and the pause menu share the time scale.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/AppFocus.h"
#include "engine/ui/Text.h"
#include "game/level/PauseMenu.h"
#include "game/level/SpeedButton.h"
#include "tests/game/support/LevelFixture.h"

// Counts the physics steps of the level and remembers how long the last one was.
class FixedStepCounter : public wg::Component {
public:
    int steps = 0;
    float step = 0;
    void fixedUpdate() override {
        ++steps;
        // Inside fixedUpdate, deltaTime is the length of the physics step, so it can be compared
        // with fixedDeltaTime.
        step = time().deltaTime;
    }
};
WG_REGISTER(FixedStepCounter) {}

namespace {

class PauseFixture : public wgtest::LevelFixture {
public:
    // The panel starts hidden, so a test can see Pause show it. The button gets a pointer to the
    // menu because the two share one time scale: while paused, a change of speed has to go through
    // the menu.
    PauseFixture()
        : wgtest::LevelFixture([](LevelFixture& f) {
              wg::GameObject* controls = f.scene.createObject("PauseControls");
              auto* menu = f.deferred<PauseMenu>(controls);
              wg::GameObject* panel = f.scene.createObject("PausePanel", controls);
              panel->setActive(false);
              menu->pausePanel = panel;
              wg::GameObject* speedObject = f.scene.createObject("SpeedButton", controls);
              auto* speed = f.deferred<SpeedButton>(speedObject);
              speed->speedText = f.deferred<wg::Text>(speedObject);
              speed->pauseMenu = menu;
          }) {
        menu = scene.findObjectOfType<PauseMenu>();
        speed = scene.findObjectOfType<SpeedButton>(true);
        panel = scene.find("PauseControls/PausePanel");
        frames(2);
    }
    // Focus is process-wide, and some tests leave it lost. Without the reset the next fixture
    // would start out unfocused.
    ~PauseFixture() { wg::AppFocus::reset(); }

    // A positive enemyCount is all that makes a wave count as running, so no enemy has to be
    // spawned.
    void startWave() { gc->enemyCount = 5; }
    float scale() { return scene.time().timeScale; }

    PauseMenu* menu = nullptr;
    SpeedButton* speed = nullptr;
    wg::GameObject* panel = nullptr;
};

// The frame after the release lets a second tap of the same key count as a new press.
void tapKey(wgtest::LevelFixture& f, const char* key) {
    wg::Input::setKey(key, true);
    f.frames(1);
    wg::Input::setKey(key, false);
    f.frames(1);
}

}  // namespace

TEST(PauseMenu, EveryWayInPausesAndResumeGivesBackTheSpeedTheGameHad) {
    struct Case {
        const char* how;
        int speedTaps;  // taps on the speed button before pausing: 0 = 1x, 2 = 3x
    };
    // The taps give speeds of 1, 3, 2 and 3, so a resume that simply went back to 1x would fail.
    for (const Case c : {Case{"escape", 0}, Case{"ac back", 2}, Case{"focus", 1}, Case{"button", 2}}) {
        SCOPED_TRACE(c.how);
        PauseFixture f;
        f.startWave();
        for (int i = 0; i < c.speedTaps; ++i) f.speed->CycleSpeed();
        const float before = f.scale();
        // Holds for up to two taps; a third would wrap round to 1x.
        ASSERT_EQ(before, 1.0f + static_cast<float>(c.speedTaps));

        if (std::string(c.how) == "focus") {
            wg::AppFocus::setFocused(false);
            // Lost focus is noticed during a frame, while Pause() below works at once.
            f.frames(1);
        } else if (std::string(c.how) == "button") {
            f.menu->Pause();
        } else {
            // For the two remaining cases the name is also the key to press.
            tapKey(f, c.how);
        }
        EXPECT_TRUE(f.menu->paused);
        EXPECT_EQ(f.scale(), 0.0f);
        EXPECT_TRUE(f.panel->activeSelf());
        const float heroTime = f.scene.time().time;
        // Frames go on while paused; only game time stops.
        f.frames(30);
        EXPECT_EQ(f.scene.time().time, heroTime) << "game time stands still while paused";

        f.menu->Resume();
        EXPECT_EQ(f.scale(), before);
        EXPECT_FALSE(f.panel->activeSelf());
    }
}

TEST(PauseMenu, PausingTwiceOrStayingUnfocusedDoesNotLoseTheSpeed) {
    PauseFixture f;
    f.startWave();
    f.speed->CycleSpeed();
    f.speed->CycleSpeed();
    f.menu->Pause();
    // The second call finds a scale of 0 and must not remember that as the speed to return to.
    f.menu->Pause();
    wg::AppFocus::setFocused(false);
    f.frames(5);
    f.menu->Resume();
    EXPECT_EQ(f.scale(), 3.0f);
    // Still unfocused: resuming is the player's choice and is not undone every frame.
    f.frames(5);
    EXPECT_FALSE(f.menu->paused);
    // The first tap pauses and the second resumes, still without focus, and the 3x speed has to
    // survive this round as well.
    tapKey(f, "escape");
    tapKey(f, "escape");
    EXPECT_FALSE(f.menu->paused);
    EXPECT_EQ(f.scale(), 3.0f);
}

TEST(PauseMenu, HoldsTheSoundsThatPlayAndLetsNewOnesThrough) {
    PauseFixture f;
    wg::AudioMixer& mixer = f.scene.system<wg::AudioSystem>().mixer();
    auto clip = std::make_shared<wg::AudioClip>();
    // A constant 0.5 makes the mix readable: one voice gives 0.5, two give 1.0.
    clip->samples.assign(48000, 0.5f);
    const wg::VoiceId music = mixer.play(clip, 1, 1, true);
    f.menu->Pause();
    // Started after the pause, so it is not among the held voices.
    const wg::VoiceId click = mixer.play(clip);
    // Two channels of 256 frames each.
    std::vector<float> out(2 * 256);
    mixer.render(out.data(), 256);
    EXPECT_TRUE(mixer.isPaused(music));
    EXPECT_FALSE(mixer.isPaused(click));
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "only the click sounds";
    f.menu->Resume();
    mixer.render(out.data(), 256);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "the held music goes on with the click";
}

TEST(SpeedButton, CyclesOnlyWhileAWaveRunsAndDropsToOneWhenItEnds) {
    PauseFixture f;
    f.speed->CycleSpeed();
    EXPECT_EQ(f.scale(), 1.0f) << "no wave: the button does nothing";

    f.startWave();
    // The fourth entry checks that the cycle goes on after wrapping from 3x to 1x.
    const std::vector<std::pair<float, std::string>> steps = {
        {2, "2\u00d7"}, {3, "3\u00d7"}, {1, "1\u00d7"}, {2, "2\u00d7"}};
    for (const auto& [scale, caption] : steps) {
        f.speed->CycleSpeed();
        EXPECT_EQ(f.scale(), scale);
        EXPECT_EQ(f.speed->speedText->text, caption);
    }

    // The wave ends while paused: resume comes back at 1x, not at the old speed.
    f.menu->Pause();
    f.gc->enemyCount = 0;
    f.frames(1);
    // The end of the wave may change only the speed that resume gives back. Writing 1 to the time
    // scale here would end the pause.
    EXPECT_EQ(f.scale(), 0.0f);
    f.menu->Resume();
    EXPECT_EQ(f.scale(), 1.0f);
    EXPECT_EQ(f.speed->speedText->text, "1\u00d7");

    // The hero going down drops the speed as well.
    f.startWave();
    f.speed->CycleSpeed();
    // enemyCount is still 5, so the drop can only come from finish.
    f.pm->finish = true;
    f.frames(1);
    EXPECT_EQ(f.scale(), 1.0f);
}

TEST(SpeedButton, ThreeTimesSpeedRunsThreeTimesTheFixedStepsOfTheSameLength) {
    PauseFixture f;
    f.startWave();
    auto* counter = f.hero->addComponent<FixedStepCounter>();
    f.frames(60);
    const int atOne = counter->steps;
    f.speed->CycleSpeed();
    f.speed->CycleSpeed();
    // Steps counted at 1x, or while the speed was being changed, must not enter the second
    // measurement.
    counter->steps = 0;
    f.frames(60);
    // One step of leeway, since a frame span need not end exactly on a step boundary. 50 steps at
    // 1x would allow 149 to 151.
    EXPECT_NEAR(counter->steps, 3 * atOne, 1);
    // More speed has to come from more steps, not longer ones, so that physics behaves the same at
    // 3x.
    EXPECT_FLOAT_EQ(counter->step, f.scene.time().fixedDeltaTime);
}
