// The forecast of one door against the door's own way of spending its schedule: the kind
// alternation carried over from the previous wave, the boss on a boss door's third wave, and a door
// opened with nothing scheduled that still lets one enemy out.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/waves/ESpawnSysCurrentDoor.h"
#include "game/waves/WaveForecast.h"

namespace {

// An empty template with only a name. The test tells kinds apart by template pointer, so each must
// be made once and shared.
wg::TemplateRef kind(const char* name) {
    auto t = std::make_shared<wg::Template>();
    t->name = name;
    return {t};
}

}  // namespace

TEST(WaveForecast, FollowsTheDoorsKindAlternationBossAndEmptySchedule) {
    const wg::TemplateRef walker = kind("Walker"), pig = kind("Pig"), boss = kind("Boss");
    // One door state and the totals expected from it. wave counts from zero, and spCounter and
    // chetNechet are what the door carries over from the wave before.
    struct Case {
        const char* what;
        int wave, count, kinds, spCounter;
        bool chetNechet, bossLevel;
        int walkers, pigs, bosses;
    };
    // The digits in the descriptions are the kinds in order of release: 0 is the walker, 1 the
    // pig, B the boss. So 0 1 1 0 0 gives three walkers and two pigs.
    const Case cases[] = {
        {"one kind", 0, 4, 1, 0, false, false, 4, 0, 0},
        {"two kinds from a fresh door: 0 1 1 0 0", 0, 5, 2, 0, false, false, 3, 2, 0},
        {"two kinds halfway through a pair: 0 1 0 0 1", 1, 5, 2, 1, false, false, 3, 2, 0},
        {"two kinds on the odd round: 0 0 0 1 1 0", 1, 6, 2, 0, true, false, 4, 2, 0},
        {"nothing scheduled still releases one", 1, 0, 2, 0, false, false, 1, 0, 0},
        {"the boss takes the first kind's place: B 1 1", 2, 3, 2, 0, false, true, 0, 2, 1},
        {"a boss door before its boss wave", 1, 2, 1, 0, false, true, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wg::Scene scene;
        wg::GameObject* o = scene.createObject("Door");
        // No frame is ever stepped, so the forecast must come purely from the fields set below.
        auto* door =
            static_cast<ESpawnSysCurrentDoor*>(o->addComponentDeferred(wg::TypeRegistry::of<ESpawnSysCurrentDoor>()));
        door->waveEnemyCount = {c.count, c.count, c.count};
        door->typeEnemyOnEachWave = {c.kinds, c.kinds, c.kinds};
        // Both kinds are listed even in the one-kind rows, so the pig is kept out by
        // typeEnemyOnEachWave alone.
        door->arrayOfEnemyPrefs = {walker, pig};
        door->spCounter = c.spCounter;
        door->chetNechet = c.chetNechet;
        door->bossLevel = c.bossLevel;
        // Set for every row, so a boss may only show up through bossLevel together with the third
        // wave, index 2.
        door->bossPref = boss;

        std::vector<WaveForecastEntry> out;
        WaveForecast::addDoor(*door, c.wave, out);
        // Counts are summed per kind, so the test does not care whether the forecast splits one
        // kind over several entries.
        int walkers = 0, pigs = 0, bosses = 0;
        for (const WaveForecastEntry& e : out) {
            if (e.kind.get() == walker.get()) walkers += e.count;
            if (e.kind.get() == pig.get()) pigs += e.count;
            if (e.kind.get() == boss.get()) {
                bosses += e.count;
                EXPECT_TRUE(e.boss);
            } else {
                EXPECT_FALSE(e.boss);
            }
        }
        EXPECT_EQ(walkers, c.walkers);
        EXPECT_EQ(pigs, c.pigs);
        EXPECT_EQ(bosses, c.bosses);
    }
}
