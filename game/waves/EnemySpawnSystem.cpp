/*
 * Runs the campaign's waves from one shared number, currentWaveCounter, which names the wave to be
 * offered next. StartWave opens that wave's doors and then moves the number on; NextWave brings
 * the button back and redraws the caption and door signs from the new number. The door count comes
 * from doorsOfWave, whose -1 makes StartWave and the sign refresh do nothing.
 */
#include "game/waves/EnemySpawnSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "game/localization/LocalizedString.h"
#include "game/waves/ESpawnSysCurrentDoor.h"

// A short schedule is reported but not fatal: doorsOfWave answers -1 for the waves it lacks.
void EnemySpawnSystem::awake() {
    if (static_cast<int>(doorNamerOnCurrentWave.size()) < kWaveCount)
        wg::Log::error("EnemySpawnSystem on '" + gameObject()->path() + "': doorNamerOnCurrentWave has " +
                       std::to_string(doorNamerOnCurrentWave.size()) + " entries, needs " + std::to_string(kWaveCount));
}

void EnemySpawnSystem::start() {
    CheckPlusMinusDisplayDoor();
    StartBtnText();
}

// The entry is capped by the doors present, so 5 scheduled with 3 in eSdoor gives 3 and callers
// can index eSdoor up to the result.
int EnemySpawnSystem::doorsOfWave(int wave) const {
    if (wave < 0 || wave >= static_cast<int>(doorNamerOnCurrentWave.size())) return -1;
    return std::min(doorNamerOnCurrentWave[static_cast<std::size_t>(wave)], static_cast<int>(eSdoor.size()));
}

// Doors open in list order: with 2 scheduled, indices 0 and 1 show active and the rest inactive.
// Past the schedule the signs stay as they were.
void EnemySpawnSystem::CheckPlusMinusDisplayDoor() {
    const int open = doorsOfWave(currentWaveCounter);
    if (open < 0) return;
    for (int i = 0; i < static_cast<int>(eSdoor.size()); ++i) {
        ESpawnSysCurrentDoor* door = eSdoor[static_cast<std::size_t>(i)].get();
        if (!door) continue;
        if (i < open)
            door->DoorActiveOnCurrentWave();
        else
            door->DoorInActiveOnCurrentWave();
    }
}

// The counter is 0-based, so 0 is shown as "1/3".
void EnemySpawnSystem::StartBtnText() {
    wg::Text* caption = tmpTextStartWave.get();
    if (!caption) return;
    caption->text = localized("! Старт Волны !\n", "! start wave !\n", caption->text);
    caption->text += wg::formatNumber(currentWaveCounter + 1);
    caption->text += "/3";
}

void EnemySpawnSystem::StartWave() {
    const int open = doorsOfWave(currentWaveCounter);
    if (open < 0) return;  // all waves started
    if (startWaveBtn) startWaveBtn->interactable = false;
    if (startBtnAnim) startBtnAnim->play("StartBtnStart");
    for (int i = 0; i < open; ++i)
        if (ESpawnSysCurrentDoor* door = eSdoor[static_cast<std::size_t>(i)].get()) door->OpenDoor();
    // Moved on after the loop, because the doors were picked with the old number; from here the
    // counter means the coming wave.
    currentWaveCounter += 1;
}

void EnemySpawnSystem::NextWave() {
    if (startWaveBtnGo) startWaveBtnGo->setActive(true);
    CheckPlusMinusDisplayDoor();
    StartBtnText();
    if (startBtnAnim) startBtnAnim->rebind();
    if (startWaveBtn) startWaveBtn->interactable = true;
}

WG_REGISTER(EnemySpawnSystem) {
    type.field("eSdoor", &EnemySpawnSystem::eSdoor)
        .field("doorNamerOnCurrentWave", &EnemySpawnSystem::doorNamerOnCurrentWave)
        .field("currentWaveCounter", &EnemySpawnSystem::currentWaveCounter)
        .field("startBtnAnim", &EnemySpawnSystem::startBtnAnim)
        .field("startWaveBtn", &EnemySpawnSystem::startWaveBtn)
        .field("tmpTextStartWave", &EnemySpawnSystem::tmpTextStartWave)
        .field("startWaveBtnGo", &EnemySpawnSystem::startWaveBtnGo)
        .method("StartWave", &EnemySpawnSystem::StartWave)
        .method("NextWave", &EnemySpawnSystem::NextWave)
        .method("CheckPlusMinusDisplayDoor", &EnemySpawnSystem::CheckPlusMinusDisplayDoor)
        .method("StartBtnText", &EnemySpawnSystem::StartBtnText);
}
