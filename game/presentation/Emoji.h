// Emoji: a face sign that changes its look now and then. Every 3 to 14 whole seconds of game time
// it plays "Swap" on its animator; the clip's SwapEmoji event then puts on a material drawn from
// `matEmoji`.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class Emoji : public wg::Component {
public:
    std::vector<wg::AssetRef<wg::Material>> matEmoji;
    wg::Ref<wg::MeshRenderer> meshRen;
    wg::Ref<wg::Animator> anim;
    float timer = 0;

    // Whole seconds, drawn from [kShortestInterval, kLongestInterval].
    static constexpr int kShortestInterval = 3;
    static constexpr int kLongestInterval = 14;

    void start() override;
    void update() override;
    void SwapEmoji();

private:
    float drawInterval();
};
