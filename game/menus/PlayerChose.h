// PlayerChose: the main menu's hero choice. Shows one hero at a time (model, level, description and
// second line in the game language), steps through the six with wrap-around, and stores every change
// under "ChoiceHero" at once, since the save slots, continue and the shop all pick their keys by it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace wg {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace wg

class PlayerChose : public wg::Component {
public:
    static constexpr int kHeroCount = 6;

    wg::Ref<wg::AudioSource> asNextGo;
    std::vector<wg::Ref<wg::GameObject>> playerGO;
    std::vector<std::string> playerInfo;
    std::vector<std::string> rusPlayerInfo;
    std::vector<std::string> playerWish;
    std::vector<std::string> rusPlayerWish;
    wg::Ref<wg::Text> playerInfoText;
    wg::Ref<wg::Text> playerWishText;
    wg::Ref<wg::Text> playerLvlCountText;
    std::vector<float> playerLvlsl = std::vector<float>(kHeroCount, 0.0f);
    std::vector<int> playerLvlProgress = std::vector<int>(kHeroCount, 0);
    wg::Ref<wg::Button> continueGame;
    int currecntCounter = 0;

    void start() override;

    void NextPlayerGo();
    void PrevPlayerGo();

    // Any int as a hero index 0..5, counted round the ring (7 is 1, -1 is 5).
    static int wrapHero(int index);
    // Writes the chosen hero's info and wish in the game language (also after a language change).
    void showTexts();

private:
    void readSaveKeys();
    void keepCounterInRange();
    void warnAboutShortContent();
    void showOnlyChosenModel();
    void showLevel();
    void storeChoice();
    void updateContinue();
    void showStep();
};
