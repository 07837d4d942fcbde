/*
 * Replays the doors' release order without spawning anything and tallies the kinds. It starts from
 * each door's live spCounter and chetNechet but advances local copies, so forecasting leaves the
 * doors unchanged.
 */
#include "game/waves/WaveForecast.h"

#include <algorithm>

#include "game/waves/ESpawnSysCurrentDoor.h"
#include "game/waves/EnemySpawnSystem.h"

namespace {

// 0-based, so the third wave.
constexpr int kBossWave = 2;

// Kinds are matched by template; a repeat raises the count and keeps the first entry's boss flag.
void add(std::vector<WaveForecastEntry>& out, const wg::TemplateRef& kind, bool boss) {
    auto it =
        std::find_if(out.begin(), out.end(), [&](const WaveForecastEntry& e) { return e.kind.get() == kind.get(); });
    if (it == out.end())
        out.push_back({kind, 1, boss});
    else
        ++it->count;
}

}  // namespace

std::vector<WaveForecastEntry> WaveForecast::of(const EnemySpawnSystem& ess, int wave) {
    std::vector<WaveForecastEntry> out;
    if (wave < 0 || static_cast<std::size_t>(wave) >= ess.doorNamerOnCurrentWave.size()) return out;
    const int doors =
        std::min(ess.doorNamerOnCurrentWave[static_cast<std::size_t>(wave)], static_cast<int>(ess.eSdoor.size()));
    for (int i = 0; i < doors; ++i)
        if (const ESpawnSysCurrentDoor* door = ess.eSdoor[static_cast<std::size_t>(i)].get()) addDoor(*door, wave, out);
    return out;
}

void WaveForecast::addDoor(const ESpawnSysCurrentDoor& door, int wave, std::vector<WaveForecastEntry>& out) {
    const auto w = static_cast<std::size_t>(wave);
    if (wave < 0 || w >= door.waveEnemyCount.size() || w >= door.typeEnemyOnEachWave.size()) return;
    // A copy, since the boss may replace its first kind below.
    std::vector<wg::TemplateRef> kinds = door.arrayOfEnemyPrefs;
    const bool bossWave = door.bossLevel && wave == kBossWave && door.bossPref;
    if (bossWave) {
        if (kinds.empty()) kinds.resize(1);
        kinds[0] = door.bossPref;
    }
    // The door releases one enemy before it looks at its count, so an empty schedule still gives one.
    const int released = std::max(door.waveEnemyCount[w], 1);
    const bool twoKinds = door.typeEnemyOnEachWave[w] >= 2;
    int kind = 0;
    int path = door.spCounter;
    bool odd = door.chetNechet;
    for (int n = 0; n < released; ++n) {
        // A missing kind adds no entry, yet the alternation still advances.
        if (kind < static_cast<int>(kinds.size()) && kinds[static_cast<std::size_t>(kind)])
            add(out, kinds[static_cast<std::size_t>(kind)], bossWave && kind == 0);
        // Chosen before the path step flips odd. From path 0 with odd false, the kinds run 0, 1,
        // 1, 0, 0, 1.
        if (twoKinds) kind = odd ? 0 : 1;
        if (++path >= 2) {
            path = 0;
            odd = !odd;
        }
    }
}
