// WavePreview: the strip under the start-wave button that shows, before each wave, which enemy
// kinds the wave's doors will release and how many of each, with their portraits; a boss kind
// carries the boss mark. It is shown while the start-wave button is offered and hidden while a
// wave runs (the HUD's enemies-left counter takes over then).
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"

class EnemySpawnSystem;
struct WaveForecastEntry;
namespace wg {
class Sprite;
class Template;
}  // namespace wg

class WavePreview : public wg::Component {
public:
    wg::Ref<EnemySpawnSystem> ess;
    wg::Ref<wg::GameObject> strip;
    // Each slot holds children "Icon" (Image), "Count" (Text) and "Boss" (the boss mark).
    std::vector<wg::Ref<wg::GameObject>> slots;

    void update() override;

    bool offered() const;
    void show(const std::vector<WaveForecastEntry>& entries);
    // The portrait an enemy template gives its enemy (EnemyHp.iconEnemy), or null.
    static std::shared_ptr<wg::Sprite> portraitOf(const wg::Template* kind);

private:
    int shownWave_ = -1;
    bool hasKinds_ = false;  // the shown wave's forecast names at least one kind
};
