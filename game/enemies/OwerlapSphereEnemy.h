// OwerlapSphereEnemy: on a poison cloud. Its animation event OverlapEnemy poisons every living
// enemy within the cloud's radius.
#pragma once

#include "engine/scene/Component.h"

class OwerlapSphereEnemy : public wg::Component {
public:
    static constexpr float kRadius = 5;

    void OverlapEnemy();
};
