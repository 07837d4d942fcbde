// ESpawnSysCurrentDoor: a spawn door. Holds its own per-wave schedule; when its wave starts it
// counts its enemies into the level, opens, releases them in timed packs along two alternating
// paths, shows how many are left over itself and closes once the wave is cleared. The main door
// also switches the background sound and advances or finishes the round.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

class EnemySpawnSystem;
class GameController;
class PlayerMotor;

class ESpawnSysCurrentDoor : public wg::Component {
public:
    wg::Ref<wg::Animator> animDoor;
    std::vector<int> waveEnemyCount;
    wg::Ref<EnemySpawnSystem> ess;
    wg::Ref<wg::TextLabel> waveAndEnemyText;
    wg::Color redColor{1, 0.2f, 0.2f, 1};
    wg::Color greenColor{0.2f, 1, 0.2f, 1};
    std::vector<wg::AssetRef<wg::Material>> enemyIconArray;
    wg::Ref<wg::AudioSource> aSource;
    wg::Ref<wg::AudioSource> asClose;
    wg::Ref<wg::AudioSource> asBgActive;
    wg::Ref<wg::AudioSource> asBgPassive;
    std::vector<wg::TemplateRef> arrayOfEnemyPrefs;
    std::vector<int> typeEnemyOnEachWave;
    std::vector<float> timerSpawnOnEachWave;
    std::vector<float> timeBetweenPackEnemy;
    std::vector<float> CountOfEachPack;
    bool spawningNow = false;
    bool gameStart = false;
    std::vector<wg::Ref<wg::GameObject>> pointsOf1SP;
    std::vector<wg::Ref<wg::GameObject>> pointsOf2SP;
    int spCounter = 0;
    int enemyPrefCount = 0;
    float timerCounter = 0;
    float puckSpawnCounter = 0;
    wg::Ref<PlayerMotor> pm;
    wg::Ref<GameController> gc;
    bool mainDoor = false;
    float totalEnemyOnLevel = 0;
    bool chetNechet = false;
    wg::TemplateRef bossPref;
    bool bossLevel = false;
    wg::Ref<wg::AudioSource> bossFightAs;

    void awake() override;
    void start() override;
    void update() override;

    void OpenDoor();
    void TextToEnemyCount();
    void SpawnEnemyOnCurrentDoor();
    void CloseDoorEndWave();
    void DoorActiveOnCurrentWave();
    void DoorInActiveOnCurrentWave();

private:
    // The running wave's 0-based number, or -1 when this door's schedule cannot serve it.
    int runningWave() const;
    bool scheduleCovers(int wave) const;
    void reportShortSchedule() const;
    void countDown(int wave);
    void endWave();
    void showSign(const std::string& text, const wg::Color& color);
    void showCount(int wave);
};
