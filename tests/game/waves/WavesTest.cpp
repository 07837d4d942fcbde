/*
 * Checks how spawn doors and the wave hub run a level's three waves: captions and signs, release
 * timing, enemy kinds and paths, the end of a wave and of the round, and the boss. WaveLevel
 * builds a level from door schedules and keeps handles to the hub and doors. A wave is played by
 * calling startWaveOpened, stepping frames until enemies are out, then clearField and at least one
 * more frame before looking at the result. Sixty frames make a second, so a first release due
 * after two seconds is awaited with 130 frames, ten to spare.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/localization/LocalizationManager.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::DoorSchedule;
using wgtest::LevelFixture;
using wgtest::WaveSetup;

struct Released {
    std::string kind;
    std::string path;
};

// A level with the given doors; enemies are bare templates named Kind0 / Kind1.
struct WaveLevel {
    explicit WaveLevel(std::vector<DoorSchedule> schedules = {DoorSchedule{}}, std::vector<int> perWave = {1, 1, 1})
        : level([&](LevelFixture& l) {
              // Runs while `level` is being constructed and fills `waves`, which is already alive
              // by then because it is declared first.
              waves = wgtest::addWaves(l, schedules, perWave,
                                       {wgtest::bareEnemyTemplate("Kind0"), wgtest::bareEnemyTemplate("Kind1")});
          }) {
        level.frames(1);
    }

    std::vector<wg::GameObject*> enemies() const { return level.scene.findAllWithTag("Enemy"); }

    // Opens the next wave and lets every door of it finish its "Open" animation at once.
    void startWaveOpened() {
        waves.ess->StartWave();
        // StartWave has already raised the counter, so the wave just started sits at counter minus
        // one: the first wave reads entry 0. Doors past that entry's number stay shut.
        for (int i = 0; i < waves.ess->doorNamerOnCurrentWave[waves.ess->currentWaveCounter - 1]; ++i)
            waves.doors[static_cast<std::size_t>(i)]->TextToEnemyCount();
    }

    void clearField() {
        for (wg::GameObject* e : enemies()) e->getComponent<ZombieMotor>()->DieDieZone();
        level.frames(1);
    }

    // The first waypoint's name stands for the path taken; an enemy without waypoints gives an
    // empty path.
    Released describe(wg::GameObject* enemy) const {
        const ZombieMotor* zm = enemy->getComponent<ZombieMotor>();
        return {enemy->name(), zm->wayPoints.empty() ? "" : zm->wayPoints[0]->name()};
    }

    // Must stay declared before `level`: members are built in declaration order, and the other way
    // round this one's own initialisation would come after the constructor's lambda had assigned
    // it.
    WaveSetup waves;
    LevelFixture level;
};

TEST(EnemySpawnSystem, CaptionNamesTheComingWaveInTheGameLanguage) {
    WaveLevel w;
    EXPECT_EQ(w.waves.caption->text, "! start wave !\n1/3");
    LocalizationManager::GameLanguage = Languages::Russian;
    w.waves.ess->StartBtnText();
    EXPECT_EQ(w.waves.caption->text, "! Старт Волны !\n1/3");
    // A value that matches neither language leaves the old text in place, and the wave number is
    // appended to it. With the counter at 2 the coming wave is the third, hence "keep 3/3".
    LocalizationManager::GameLanguage = static_cast<Languages>(7);
    w.waves.caption->text = "keep ";
    w.waves.ess->currentWaveCounter = 2;
    w.waves.ess->StartBtnText();
    EXPECT_EQ(w.waves.caption->text, "keep 3/3");
    // The language is static and outlives this test, so it is put back for the tests that follow.
    LocalizationManager::GameLanguage = Languages::English;
}

TEST(EnemySpawnSystem, DoorsCountTheirWholeScheduleIntoTheLevelTotalOnCreation) {
    DoorSchedule a, b;
    a.counts = {2, 3, 4};
    b.counts = {0, 5, 1};
    WaveLevel w({a, b}, {1, 2, 2});
    EXPECT_EQ(w.waves.doors[1]->totalEnemyOnLevel, 6);
    // 2+3+4 from the first door and 0+5+1 from the second: 9 + 6 = 15.
    EXPECT_EQ(w.level.gc->totalEnemyCount, 15);
    EXPECT_EQ(w.level.pm->nextLvlExp, 15);  // read by the hub on its first activation
}

TEST(EnemySpawnSystem, SignsShowWhichDoorsOpenInTheComingWave) {
    DoorSchedule a, b;
    a.counts = {1, 1, 1};
    b.counts = {0, 1, 1};
    WaveLevel w({a, b}, {1, 2, 2});
    auto* second = w.waves.doors[1];
    EXPECT_EQ(w.waves.doors[0]->waveAndEnemyText->text, "+");
    EXPECT_EQ(second->waveAndEnemyText->text, "-");
    EXPECT_EQ(second->waveAndEnemyText->color, second->redColor);
    EXPECT_EQ(w.waves.doors[0]->waveAndEnemyText->color, w.waves.doors[0]->greenColor);

    w.startWaveOpened();
    EXPECT_FALSE(w.waves.button->interactable);
    EXPECT_EQ(w.level.gc->enemyCount, 1);  // only the first door opened
    EXPECT_FALSE(second->gameStart);
    w.level.frames(130);
    w.clearField();
    w.level.frames(1);
    EXPECT_TRUE(w.waves.button->interactable);
    EXPECT_EQ(w.waves.caption->text, "! start wave !\n2/3");
    EXPECT_EQ(second->waveAndEnemyText->text, "+");
}

TEST(ESpawnSysCurrentDoor, ReleasesInPacksDroppingTheTimersOvershoot) {
    DoorSchedule s;
    s.counts = {7, 1, 1};
    WaveLevel w({s});
    w.startWaveOpened();
    std::vector<int> releaseFrames;
    // The limit is 1800 frames, thirty seconds, which leaves room after the last release at 26.
    for (int frame = 1; frame <= 60 * 30 && releaseFrames.size() < 7; ++frame) {
        const std::size_t before = w.enemies().size();
        w.level.frames(1);
        if (w.enemies().size() > before) releaseFrames.push_back(frame);
        ASSERT_LE(w.enemies().size(), before + 1) << "two enemies from one door in one frame";
    }
    // Packs of three, two seconds apart inside a pack, with eight seconds from the last of one
    // pack to the first of the next: 6 to 14, then 18 to 26.
    const float expected[] = {2, 4, 6, 14, 16, 18, 26};
    ASSERT_EQ(releaseFrames.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        // Each interval is frame-rounded on its own, so the error may grow by a frame per release.
        const float seconds = static_cast<float>(releaseFrames[i]) * LevelFixture::kDt;
        EXPECT_NEAR(seconds, expected[i], static_cast<float>(i + 1) / 60.0f + 1e-4f) << "release " << i;
    }
    EXPECT_FALSE(w.waves.doors[0]->spawningNow);
    EXPECT_EQ(w.waves.doors[0]->waveAndEnemyText->text, "0");
}

TEST(ESpawnSysCurrentDoor, KindsFollowZeroOneOneZeroAcrossAlternatingPaths) {
    DoorSchedule s;
    s.counts = {6, 4, 1};
    s.kinds = {2, 1, 1};
    // Six frames between releases lets all six enemies out well within the 60 frames stepped
    // below.
    s.spacing = 0.1f;
    s.packPause = 0.1f;
    WaveLevel w({s});
    w.startWaveOpened();
    w.level.frames(60);
    std::vector<wg::GameObject*> made = w.enemies();
    ASSERT_EQ(made.size(), 6u);
    const Released expected[] = {{"Kind0", "Path1"}, {"Kind1", "Path2"}, {"Kind1", "Path1"},
                                 {"Kind0", "Path2"}, {"Kind0", "Path1"}, {"Kind1", "Path2"}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(w.describe(made[i]).kind, expected[i].kind) << i;
        EXPECT_EQ(w.describe(made[i]).path, expected[i].path) << i;
        // Compared up to a second after release, so it also relies on the bare enemies standing
        // still.
        EXPECT_EQ(made[i]->transform().position(),
                  made[i]->getComponent<ZombieMotor>()->wayPoints[0]->transform().position());
    }
    // One kind in the next wave: kind 0 only, and the paths go on alternating where they were.
    w.clearField();
    w.level.frames(1);
    w.startWaveOpened();
    w.level.frames(60);
    made = w.enemies();
    ASSERT_EQ(made.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(w.describe(made[i]).kind, "Kind0");
        // Six releases over two paths is an even number, so the second wave begins on Path1 again.
        EXPECT_EQ(w.describe(made[i]).path, i % 2 == 0 ? "Path1" : "Path2");
    }
}

TEST(ESpawnSysCurrentDoor, ADoorOpenedWithNothingScheduledStillReleasesOne) {
    DoorSchedule a, b;
    a.counts = {1, 1, 1};
    b.counts = {0, 1, 1};
    // Two doors open in the first wave although the second has a count of 0 for it.
    WaveLevel w({a, b}, {2, 2, 2});
    w.startWaveOpened();
    EXPECT_EQ(w.level.gc->enemyCount, 1);
    w.level.frames(200);
    int fromSecond = 0;
    for (wg::GameObject* e : w.enemies())
        if (w.describe(e).path == "Path1" && e->transform().position().x > 10) ++fromSecond;
    EXPECT_EQ(fromSecond, 1);
    // The sign counts down from the scheduled 0, so the one extra release takes it to -1.
    EXPECT_EQ(w.waves.doors[1]->waveAndEnemyText->text, "-1");
    EXPECT_FALSE(w.waves.doors[1]->spawningNow);
}

TEST(ESpawnSysCurrentDoor, FreezesWhileTheHeroIsOutOfPlayAndResumesWhereItStopped) {
    DoorSchedule s;
    s.counts = {2, 1, 1};
    WaveLevel w({s});
    w.startWaveOpened();
    w.level.frames(60);  // one second of the two
    const float left = w.waves.doors[0]->timerCounter;
    w.level.pm->finish = true;
    w.level.frames(600);
    EXPECT_TRUE(w.enemies().empty());
    EXPECT_EQ(w.waves.doors[0]->timerCounter, left);
    w.level.pm->finish = false;
    // 60 + 58 = 118 counted frames is just short of the 120 due; the four after that reach 122.
    // Had the 600 frozen frames counted, the enemy would have been out long before.
    w.level.frames(58);
    EXPECT_TRUE(w.enemies().empty());
    w.level.frames(4);
    EXPECT_EQ(w.enemies().size(), 1u);
}

TEST(ESpawnSysCurrentDoor, TheWaveEndsOnlyOnceEveryEnemyIsReleasedAndGone) {
    DoorSchedule s;
    s.counts = {2, 1, 1};
    WaveLevel w({s});
    w.startWaveOpened();
    w.level.frames(130);
    ASSERT_EQ(w.enemies().size(), 1u);
    // The second release is due at about frame 240, so an empty field near frame 130 must not end
    // the wave. The later 130 frames carry the run past it.
    w.clearField();  // the field is empty but one enemy is still to come
    w.level.frames(10);
    EXPECT_TRUE(w.waves.doors[0]->gameStart);
    EXPECT_EQ(w.waves.ess->currentWaveCounter, 1);
    w.level.frames(130);
    ASSERT_EQ(w.enemies().size(), 1u);
    w.clearField();
    w.level.frames(1);
    EXPECT_FALSE(w.waves.doors[0]->gameStart);
    EXPECT_TRUE(w.waves.button->interactable);
}

TEST(ESpawnSysCurrentDoor, TheMainDoorFinishesTheRoundAfterTheThirdWaveOnly) {
    DoorSchedule s;
    s.counts = {1, 1, 1};
    WaveLevel w({s});
    // Emptied before the first wave so that the count of "FinishRound" lines below covers this
    // round alone.
    wg::Log::clear();
    for (int wave = 1; wave <= 3; ++wave) {
        w.startWaveOpened();
        w.level.frames(130);
        w.clearField();
        w.level.frames(2);
        EXPECT_EQ(w.level.pm->finish, wave == 3) << wave;
    }
    EXPECT_EQ(w.waves.caption->text, "! start wave !\n3/3");
    // Extra frames after the finish would show a door that ends the round again on a later frame.
    w.level.frames(10);
    int finishes = 0;
    // Each line adds 0 or 1, so this counts lines that hold the text, not occurrences.
    for (const std::string& line : wg::Log::all()) finishes += line.find("FinishRound") != std::string::npos;
    EXPECT_EQ(finishes, 1);
    w.waves.ess->StartWave();  // a fourth press has no wave to start
    EXPECT_EQ(w.waves.ess->currentWaveCounter, 3);
}

TEST(ESpawnSysCurrentDoor, TheThirdWaveOfABossDoorReleasesTheBoss) {
    DoorSchedule s;
    s.counts = {1, 1, 4};
    s.kinds = {1, 1, 2};
    s.spacing = 0.1f;
    s.packPause = 0.1f;
    WaveLevel w({s});
    auto* door = w.waves.doors[0];
    // Set after the level has started but before the third wave, the one that uses them.
    door->bossLevel = true;
    door->bossPref = wgtest::bareEnemyTemplate("Boss");
    for (int wave = 0; wave < 2; ++wave) {
        w.startWaveOpened();
        w.level.frames(20);
        w.clearField();
        w.level.frames(2);
    }
    w.startWaveOpened();
    w.level.frames(60);
    std::vector<std::string> kinds;
    for (wg::GameObject* e : w.enemies()) kinds.push_back(e->name());
    // Each wave starts on kind 0; the even/odd flag went on from the earlier waves' two enemies.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Boss", "Boss", "Boss", "Kind1"}));
    // The boss takes over slot 0 of the door's templates, so each kind 0 release in this wave
    // comes out as a boss while kind 1 is unchanged.
    EXPECT_EQ(door->arrayOfEnemyPrefs[0].get(), door->bossPref.get());
}

}  // namespace
