/*
 * Copies the marker's position and rotation to the camera in one jump, without easing; if either
 * object is missing, the camera stays put.
 */
#include "game/shop/CameraPosition.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Transform.h"

void CameraPosition::SetPosCamera(wg::GameObject* _pos) {
    wg::GameObject* camera = cameraGO.get();
    if (!camera || !_pos) return;
    camera->transform().setPositionAndRotation(_pos->transform().position(), _pos->transform().rotation());
}

WG_REGISTER(CameraPosition) {
    type.field("cameraGO", &CameraPosition::cameraGO).method("SetPosCamera", &CameraPosition::SetPosCamera);
}
