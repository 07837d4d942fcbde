// SwipeMenuEmpty: a carousel of trap cards that only informs — the trap's name and description in
// the game language and its workbench recipe. Its arrows stop at the first and the last card.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class SwipeMenuEmpty : public wg::Component {
public:
    wg::Ref<wg::GameObject> scrollbar;
    float scroll_pos = 0;
    std::vector<float> pos;
    int currentPos = 0;
    wg::Ref<wg::AudioSource> _as;
    std::vector<std::string> trapName;
    std::vector<std::string> rusTrapName;
    std::vector<std::string> trapDescription;
    std::vector<std::string> rusTrapDescription;
    std::vector<std::string> receptCraft;
    wg::Ref<wg::Text> _trapName;
    wg::Ref<wg::Text> _trapDescription;
    wg::Ref<wg::Text> receptText;

    void start() override;
    void update() override;

    void Next();
    void Backwards();

private:
    int cardCount() const { return static_cast<int>(pos.size()); }
    void showTexts(int card);
    // A card past the end of a text list shows an empty text there; said once per list.
    const std::string& entry(const std::vector<std::string>& list, int card, const char* field);
    std::vector<std::string> reported_;
};
