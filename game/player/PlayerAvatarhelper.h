// PlayerAvatarhelper: data on each hero avatar template — its weapon models, muzzle and drop points
// and shield effect — copied into the hero when the avatar is created.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

class PlayerAvatarhelper : public wg::Component {
public:
    std::vector<wg::Ref<wg::GameObject>> weaponsOnBody;
    std::vector<wg::Ref<wg::GameObject>> bulletInstPoint;
    wg::Ref<wg::GameObject> aegis;
};
