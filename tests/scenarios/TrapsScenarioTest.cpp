// Level 1 as shipped, driven through the console only: one trap of each of the ten kinds bought
// from the carousel and put down on the enemy paths with the placement gesture, then the three
// waves with the hero standing aside. The traps alone must kill: coins and experience come in, and
// fewer enemies reach the portal than in the same round without traps.
#include <string>
#include <vector>

#include "engine/platform/InputCommands.h"
#include "tests/scenarios/PlayerHands.h"

namespace wg::test {

namespace {

using nlohmann::json;

int portalLife(ConsoleHarness& run) { return field(run, "GameController", "GameController", "portalLifeCount"); }
float experience(ConsoleHarness& run) { return field(run, "tag:Player", "PlayerMotor", "currentExpLvl"); }

void putHero(ConsoleHarness& run, const Vec3& at) {
    setField(run, "tag:Player", "Transform", "position", {at.x, at.y, at.z});
    step(run, 90);  // the follow camera settles behind him
}

// The placement gesture: press the build button, drag until the preview is over `world`, lift.
// Whether a trap now stands there.
bool placeTrap(ConsoleHarness& run, const Vec3& world) {
    const int before = trapsPlaced(run);
    pressBuildButton(run);
    dragPreviewTo(run, world);
    return trapsPlaced(run) == before + 1;
}

struct Spot {
    Vec3 heroAt;  // where the hero looks from while placing
    Vec3 trapAt;
};

// Carousel order: spikes, ice, jaws, fan, poison, arrow wall, turret, portal, bomb, police man.
// On the west and east straights the paths run north to the portal; the shooters stand beside them.
const Spot kSpots[] = {
    {{-10, 0, -24}, {-10, 0, -12}}, {{-10, 0, -24}, {-10, 0, -8}}, {{-10, 0, -20}, {-10, 0, -4}},
    {{-10, 0, -8}, {-10, 0, 5}},    {{-10, 0, -8}, {-10, 0, 9}},   {{10, 0, -14}, {10, 0, -1}},
    {{10, 0, -14}, {12.5f, 0, 2}},  {{10, 0, -10}, {10, 0, 4}},    {{10, 0, -6}, {10, 0, 9}},
    {{10, 0, -6}, {12.5f, 0, 8}},
};

// One trap of each kind, bought card by card with the step buttons. Returns how many stand.
int placeOneOfEachKind(ConsoleHarness& run) {
    int placed = 0;
    for (int card = 0; card < 10; ++card) {
        if (card > 0) run.ok({{"cmd", "click"}, {"object", "HUD/TrapChooser/Next"}});
        step(run, 1);
        EXPECT_EQ(field(run, "HUD/TrapChooser/Cards", "SwipeMenu", "currentPos"), card);
        putHero(run, kSpots[card].heroAt);
        const bool ok = placeTrap(run, kSpots[card].trapAt);
        EXPECT_TRUE(ok) << "card " << card;
        placed += ok ? 1 : 0;
    }
    return placed;
}

struct Round {
    int portalLost = 0;
    int coinsGained = 0;
    float experienceGained = 0;
    int traps = 0;
};

// Level 1 with every trap bought (or none), the hero parked in the north-east corner away from
// the paths, and the three waves run to the end.
Round playLevel1(bool withTraps) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    Round r;
    if (withTraps) {
        setField(run, "tag:Player", "PlayerMotor", "playerLvl", 10);  // every card unlocked
        setField(run, "GameController", "GameController", "coinScoreForTraps", 1000);
        r.traps = placeOneOfEachKind(run);
    }
    putHero(run, {28, 0, 20});
    const int life = portalLife(run);
    const int purse = coins(run);
    const float exp = experience(run);
    for (int wave = 1; wave <= 3; ++wave) {
        EXPECT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}})["clicked"].get<bool>()) << wave;
        bool over = false;
        for (int second = 0; second < 240 && !over; ++second) {
            run.ok({{"cmd", "step"}, {"seconds", 1.0}});
            over = wave < 3 ? field(run, "HUD/StartWave", "Button", "interactable").get<bool>()
                            : field(run, "tag:Player", "PlayerMotor", "finish").get<bool>();
        }
        EXPECT_TRUE(over) << "wave " << wave << " never ended";
    }
    r.portalLost = life - portalLife(run);
    r.coinsGained = coins(run) - purse;
    r.experienceGained = experience(run) - exp;
    return r;
}

}  // namespace

TEST(TrapsScenario, OneTrapOfEachKindOnThePathsKillsEnemiesThatWouldHaveReachedThePortal) {
    const Round bare = playLevel1(false);
    const Round trapped = playLevel1(true);
    EXPECT_EQ(trapped.traps, 10);
    EXPECT_GT(bare.portalLost, 0);
    EXPECT_LT(trapped.portalLost, bare.portalLost);
    EXPECT_EQ(bare.coinsGained, 0) << "enemies entering the portal pay no coins";
    EXPECT_GT(trapped.coinsGained, 0);
    EXPECT_GT(trapped.experienceGained, 0);
    std::cout << "portal lost " << bare.portalLost << " -> " << trapped.portalLost << ", coins +" << trapped.coinsGained
              << ", experience +" << trapped.experienceGained << "\n";
}

}  // namespace wg::test
