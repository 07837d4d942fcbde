// EnemySpawnSystem: the level's wave director. The start-wave button opens the doors of the next
// wave; between waves it shows the button again with the coming wave's number and refreshes the
// door signs. A level has exactly three waves.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ESpawnSysCurrentDoor;

class EnemySpawnSystem : public wg::Component {
public:
    static constexpr int kWaveCount = 3;

    std::vector<wg::Ref<ESpawnSysCurrentDoor>> eSdoor;
    std::vector<int> doorNamerOnCurrentWave;
    int currentWaveCounter = 0;
    wg::Ref<wg::Animator> startBtnAnim;
    wg::Ref<wg::Button> startWaveBtn;
    wg::Ref<wg::Text> tmpTextStartWave;
    wg::Ref<wg::GameObject> startWaveBtnGo;

    void awake() override;
    void start() override;

    void StartWave();
    void NextWave();
    void CheckPlusMinusDisplayDoor();
    void StartBtnText();

private:
    // Doors opening in wave `wave`, or -1 when the schedule has no entry for it.
    int doorsOfWave(int wave) const;
};
