// SkyBoxShow: makes the scene's sky breathe — its exposure swings between 0 and 2 with game time,
// one full swing every 3.6 s.
#pragma once

#include "engine/render/Sky.h"
#include "engine/scene/Component.h"

class SkyBoxShow : public wg::Component {
public:
    static constexpr double kDegreesPerSecond = 100;

    void start() override;
    void update() override;

    // sin(t · 100°) + 1 for t seconds of game time.
    static float exposureAt(double seconds);

private:
    wg::Ref<wg::Sky> sky_;
};
