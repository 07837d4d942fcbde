// FinishPanelChoice: the shared HUD carries both ways on from the finish panel, a next-level button
// and the hero's end cinematic; each level keeps the one it uses (the last level the cinematic) and
// the other is taken away as the level loads, so no level can offer both.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class FinishPanelChoice : public wg::Component {
public:
    bool endCinematic = false;  // true only in the campaign's last level
    wg::Ref<wg::GameObject> nextLevelButton;
    wg::Ref<wg::GameObject> endCinematicButton;

    void awake() override;

    // The button this level keeps (the other is destroyed in awake).
    wg::GameObject* kept() const { return endCinematic ? endCinematicButton.get() : nextLevelButton.get(); }
};
