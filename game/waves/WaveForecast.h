// WaveForecast: what the doors of a wave will release, worked out from their schedules the way
// the doors themselves will spend them — the kind alternation continuing from where the last wave
// left it, the boss taking the first kind's place on a boss door's third wave, and a door opened
// with nothing scheduled still letting one enemy out.
#pragma once

#include <vector>

#include "engine/core/Asset.h"

class EnemySpawnSystem;
class ESpawnSysCurrentDoor;

struct WaveForecastEntry {
    wg::TemplateRef kind;
    int count = 0;
    bool boss = false;
};

class WaveForecast {
public:
    // One entry per enemy kind, in the order the kinds first come out; empty for a wave the
    // director does not have.
    static std::vector<WaveForecastEntry> of(const EnemySpawnSystem& ess, int wave);
    // Adds what one door releases in `wave` to `out`.
    static void addDoor(const ESpawnSysCurrentDoor& door, int wave, std::vector<WaveForecastEntry>& out);
};
