// ParticleBurst: a short burst of small cubes flying out from its object and falling (hits, coins,
// deaths). play() emits `count` particles; they shrink and vanish within `lifetime` seconds of game
// time. With playOnAwake it bursts when it starts (so code can set fields first) and on every
// later enable; with `loop` it bursts again every `lifetime`.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace wg {

class ParticleBurst : public Component {
public:
    int count = 16;
    float speed = 3;
    float lifetime = 0.6f;
    float size = 0.12f;
    float gravity = 9;
    Color color{1, 0.8f, 0.3f, 1};
    bool playOnAwake = true;
    bool loop = false;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
    };

    void play();
    void stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void start() override;
    void onEnable() override;
    void update() override;

private:
    std::vector<Particle> particles_;
    float sinceBurst_ = 0;
    bool started_ = false;
};

}  // namespace wg
