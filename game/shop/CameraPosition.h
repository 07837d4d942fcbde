// CameraPosition: camera jumps for buttons — puts `cameraGO` where a marker object stands, facing
// the way the marker faces (the leaderboard's and the shop's viewpoints).
#pragma once

#include "engine/scene/Component.h"

class CameraPosition : public wg::Component {
public:
    wg::Ref<wg::GameObject> cameraGO;

    void SetPosCamera(wg::GameObject* _pos);
};
