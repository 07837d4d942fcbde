/*
 * Drives HordeDirector through whole waves in a stepped level, then checks the two displays that
 * depend on it. Horde builds the level, two paths and a director with small fixed numbers; the
 * tests step frames until a given wave starts and read the director's counters, the tagged enemies
 * and the best score in Prefs. The score board is filled from Prefs alone, while the wave label
 * follows a live director. Prefs and the game language outlast a test, so tests that depend on
 * saved scores reset Prefs first and those that switch language put the old one back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/localization/LocalizationManager.h"
#include "game/waves/HordeDirector.h"
#include "game/waves/HordeScoreBoard.h"
#include "game/waves/HordeWaveLabel.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::LevelFixture;

// Two paths of two points each; the director released one enemy per frame at most by default.
struct Horde {
    // configure runs last in the level's setup, after the defaults are in place, so a test
    // overrides only the values it cares about.
    explicit Horde(std::function<void(HordeDirector&)> configure = {})
        : level([&](LevelFixture& l) {
              // The fifth letter of the name picks the side: PathA lies at x -5, PathB at x 5.
              // Each gets points at z 0 and 10, named PathA_0, PathA_1 and so on.
              for (const char* name : {"PathA", "PathB"}) {
                  wg::GameObject* path = l.scene.createObject(name);
                  for (int i = 0; i < 2; ++i)
                      wgtest::wayPoint(l, {name[4] == 'A' ? -5.0f : 5.0f, 0, 10.0f * static_cast<float>(i)},
                                       std::string(name) + "_" + std::to_string(i))
                          ->transform()
                          .setParent(&path->transform());
                  paths.push_back(path);
              }
              l.gc->portalLifeCount = 20;
              director = l.deferred<HordeDirector>(l.scene.createObject("Waves"));
              for (wg::GameObject* p : paths) director->paths.emplace_back(p);
              director->enemyPrefs = {wgtest::bareEnemyTemplate("Kind0"), wgtest::bareEnemyTemplate("Kind1")};
              director->firstWaveCount = 3;
              director->waveGrowth = 2;
              director->spawnPerSecond = 60;
              director->secondsBetweenWaves = 0.5f;
              // Out of reach for these tests: the first four waves release 3 + 5 + 7 + 9 = 24. The
              // cap only matters where configure lowers it.
              director->maxAlive = 100;
              if (configure) configure(*director);
          }) {}

    // Callers index the result and count on the earliest released enemies coming first.
    std::vector<wg::GameObject*> enemies() const { return level.scene.findAllWithTag("Enemy"); }
    // Frames until the director reaches `wave` (or gives up after a minute).
    void untilWave(int wave) {
        // Giving up is silent, so the caller's own checks have to notice that the wave was not
        // reached.
        for (int i = 0; i < 3600 && director->wave < wave; ++i) level.frames(1);
    }

    // paths and director must stay declared above level: members are built in this order, and
    // level's constructor runs the lambda that fills both. Placed below it, they would be written
    // before their own initialisation.
    std::vector<wg::GameObject*> paths;
    HordeDirector* director = nullptr;
    LevelFixture level;
};

TEST(HordeDirector, WavesGrowAndTakeTheKindsAndPathsInTurn) {
    Horde h;
    h.untilWave(1);
    // Wave n releases 3 + 2 (n - 1); the wave before counts as survived when the next starts.
    const int released[] = {3, 8, 15};
    // Wave n + 1 starting means wave n is spent, so the totals run 3, 3 + 5 = 8 and 8 + 7 = 15.
    // They are read in the frame the new wave begins, before it has released anyone.
    for (int wave = 1; wave <= 3; ++wave) {
        h.untilWave(wave + 1);
        EXPECT_EQ(h.director->released, released[wave - 1]) << wave;
        EXPECT_EQ(h.director->wavesSurvived, wave);
    }
    const std::vector<wg::GameObject*> first = h.enemies();
    // Guards the indexing below. Enemy 0 takes kind 0 and PathA, enemy 1 takes kind 1 and PathB.
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[0]->name(), "Kind0");
    EXPECT_EQ(first[1]->name(), "Kind1");
    EXPECT_EQ(first[0]->getComponent<ZombieMotor>()->wayPoints.front().get()->name(), "PathA_0");
    EXPECT_EQ(first[1]->getComponent<ZombieMotor>()->wayPoints.back().get()->name(), "PathB_1");
    // The exact comparison holds only because the enemy still stands on PathB_0, where it was
    // released.
    EXPECT_EQ(first[1]->transform().position(), wg::Vec3(5, 0, 0));
    EXPECT_EQ(h.level.gc->enemyCount, static_cast<float>(first.size()));
}

TEST(HordeDirector, NeverMoreThanMaxAliveAndTheRestComeAsRoomIsMade) {
    Horde h([](HordeDirector& d) {
        d.firstWaveCount = 10;
        d.maxAlive = 4;
        d.spawnPerSecond = 1000;  // a whole wave's worth per frame, held back only by the cap
    });
    h.untilWave(1);
    // Half a second is plenty at this rate: four of the ten come out, the cap holds the other 6
    // back.
    h.level.frames(30);
    EXPECT_EQ(h.enemies().size(), 4u);
    EXPECT_EQ(h.director->leftToSpawn, 6);
    // One death makes room for exactly one more, so the number alive returns to 4 and the
    // remainder falls from 6 to 5.
    h.enemies()[0]->getComponent<ZombieMotor>()->DieDieZone();
    h.level.frames(2);
    EXPECT_EQ(h.enemies().size(), 4u);
    EXPECT_EQ(h.director->leftToSpawn, 5);
}

TEST(HordeDirector, TheBestScoreIsKeptPerHeroAndStopsGrowingWhenThePortalFalls) {
    // Heroes run from 0 to 5; the last two rows step just past either end.
    const std::pair<int, const char*> keys[] = {{0, "NoobHordeWaves"},
                                                {1, "ProHordeWaves"},
                                                {2, "SadakoHordeWaves"},
                                                {3, "PoliceGirlHordeWaves"},
                                                {4, "HerobrineHordeWaves"},
                                                {5, "EnderGirlHordeWaves"},
                                                {6, ""},
                                                {-1, ""}};
    for (const auto& [hero, key] : keys) EXPECT_EQ(HordeDirector::scoreKey(hero), key) << hero;

    wg::Prefs::reset();
    // Hero 2 matches the Sadako key, so the best of 2 stored next is the one this run has to beat.
    wg::Prefs::setInt(GameController::kChoiceHeroKey, 2);
    wg::Prefs::setInt("SadakoHordeWaves", 2);
    Horde h;
    // Wave 3 starting means two survived, which only equals the stored best; wave 4 makes it three
    // and raises it.
    h.untilWave(3);
    EXPECT_EQ(wg::Prefs::getInt("SadakoHordeWaves"), 2) << "a lower run leaves the best alone";
    h.untilWave(4);
    EXPECT_EQ(wg::Prefs::getInt("SadakoHordeWaves"), 3);
    EXPECT_EQ(HordeDirector::bestScore(2), 3);
    // Another hero's score is untouched by this run.
    EXPECT_EQ(HordeDirector::bestScore(0), 0);

    h.level.gc->portalLifeCount = 0;
    const int released = h.director->released;
    // Ten seconds, many times the half-second pause between waves, so a director still running
    // would have released more.
    for (int i = 0; i < 600; ++i) h.level.frames(1);
    EXPECT_TRUE(h.director->over);
    EXPECT_EQ(h.director->released, released);
    EXPECT_EQ(wg::Prefs::getInt("SadakoHordeWaves"), 3);
    // Clears the chosen hero and the scores, which would otherwise carry over into later tests.
    wg::Prefs::reset();
}

// The fallen portal's rewarded ad refills its life: the run goes on from the wave it stood in.
TEST(HordeDirector, APortalRestoredTakesTheRunUpAgain) {
    wg::Prefs::reset();
    Horde h;
    h.untilWave(2);
    h.level.gc->portalLifeCount = 0;
    // Gives the director time to see the fallen portal and set over before the count is taken.
    h.level.frames(30);
    ASSERT_TRUE(h.director->over);
    const int released = h.director->released;
    // A quarter of the starting 20 is enough: over is cleared by life coming back, not by a full
    // refill.
    h.level.gc->portalLifeCount = 5;
    h.untilWave(3);
    EXPECT_FALSE(h.director->over);
    EXPECT_EQ(h.director->wave, 3);
    EXPECT_GT(h.director->released, released);
    // No hero was chosen after the reset, so the score goes to hero 0. The wave the portal fell in
    // still counts as survived once wave 3 starts.
    EXPECT_EQ(HordeDirector::bestScore(0), 2);
    wg::Prefs::reset();
}

TEST(HordeDirector, WithoutPathsOrKindsItSaysSoAndReleasesNothing) {
    // Cleared before the level is built, so that messages written during setup are caught as well.
    wg::Log::clear();
    Horde h([](HordeDirector& d) {
        d.paths.clear();
        d.enemyPrefs.clear();
    });
    // No wave is expected to do anything here; this simply lets the director run, for a minute at
    // most.
    h.untilWave(2);
    EXPECT_TRUE(wg::Log::contains("no path with waypoints"));
    EXPECT_TRUE(wg::Log::contains("enemyPrefs is empty"));
    EXPECT_TRUE(h.enemies().empty());
    EXPECT_EQ(h.level.gc->enemyCount, 0);
}

}  // namespace

namespace {

TEST(HordeScoreBoard, ListsEveryHerosBestInTheGameLanguage) {
    wg::Prefs::reset();
    wg::Prefs::setInt("ProHordeWaves", 7);
    wg::Prefs::setInt("EnderGirlHordeWaves", -3);  // a broken value shows as none
    wg::Scene scene;
    auto* board = scene.createObject("Board")->addComponent<HordeScoreBoard>();
    // Two names for six heroes: the others fall back to their number counted from one, so hero 2
    // is listed as 3.
    board->heroNames = {"Noob", "Pro"};
    const Languages before = LocalizationManager::GameLanguage;
    LocalizationManager::GameLanguage = Languages::English;
    EXPECT_EQ(board->boardText(), "Horde: waves survived\nNoob  0\nPro  7\n3  0\n4  0\n5  0\n6  0");
    LocalizationManager::GameLanguage = Languages::Russian;
    // Only the heading is translated text, so the comparison stops at the first line break.
    EXPECT_EQ(board->boardText().substr(0, board->boardText().find('\n')), "Орда: волн выстояно");
    LocalizationManager::GameLanguage = before;
    wg::Prefs::reset();
}

}  // namespace

namespace {

// The player's only word in play of where the horde stands, and at the end of how far the run went.
TEST(HordeWaveLabel, FollowsTheWavesAndTellsTheRunsEndInTheGameLanguage) {
    wg::Prefs::reset();
    const Languages before = LocalizationManager::GameLanguage;
    LocalizationManager::GameLanguage = Languages::English;
    Horde h([](HordeDirector& d) { d.firstWaveDelay = 1.5f; });
    wg::GameObject* holder = h.level.scene.createObject("HordeHud");
    wg::GameObject* panel = h.level.scene.createObject("Wave", holder);
    auto* text = panel->addComponent<wg::Text>();
    // The label sits on the holder, not on the panel, so hiding the panel does not switch off the
    // component that has to show it again.
    auto* label = holder->addComponent<HordeWaveLabel>();
    label->director = wg::Ref<HordeDirector>(h.director);
    label->panel = wg::Ref<wg::GameObject>(panel);
    label->label = wg::Ref<wg::Text>(text);
    h.level.frames(1);
    // Just under 1.5 s remain after one frame, and the countdown is rounded up to 2.
    EXPECT_EQ(text->text, "Wave 1 in 2");
    // Paused, the pause and settings panels have the top of the screen to themselves.
    h.level.scene.time().timeScale = 0;
    h.level.frames(1);
    EXPECT_FALSE(panel->activeSelf());
    h.level.scene.time().timeScale = 1;
    h.level.frames(1);
    EXPECT_TRUE(panel->activeSelf());
    h.untilWave(1);
    h.level.frames(1);
    EXPECT_EQ(text->text, "Wave 1");
    // The countdown to the next wave only appears once the current one is fully released; the
    // bound keeps a stuck director from hanging the test.
    for (int i = 0; i < 600 && h.director->leftToSpawn > 0; ++i) h.level.frames(1);
    h.level.frames(1);
    // The pause of 0.5 s is rounded up to 1.
    EXPECT_EQ(text->text, "Wave 1 \u00b7 next in 1");
    h.untilWave(3);
    h.level.gc->portalLifeCount = 0;
    h.level.frames(2);
    // The portal falls during wave 3, so two waves were survived; with Prefs reset at the start,
    // that is also the best.
    EXPECT_EQ(text->text, "Waves survived: 2 \u00b7 best 2");
    LocalizationManager::GameLanguage = Languages::Russian;
    // One frame is enough, as the label rebuilds its text in the new language even after the run
    // has ended.
    h.level.frames(1);
    EXPECT_EQ(text->text, "Волн выстояно: 2 \u00b7 лучший 2");
    LocalizationManager::GameLanguage = before;
    wg::Prefs::reset();
}

}  // namespace
