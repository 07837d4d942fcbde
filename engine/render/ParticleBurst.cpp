/*
 * Spawns and moves the particles of a burst and exposes the component's fields and methods by
 * name. play() adds particles, update() moves, ages and removes them, and started_ keeps
 * onEnable() from bursting before start() has run.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace wg {

WG_REGISTER(ParticleBurst) {
    type.field("count", &ParticleBurst::count)
        .field("speed", &ParticleBurst::speed)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("size", &ParticleBurst::size)
        .field("gravity", &ParticleBurst::gravity)
        .field("color", &ParticleBurst::color)
        .field("playOnAwake", &ParticleBurst::playOnAwake)
        .field("loop", &ParticleBurst::loop)
        .method("play", &ParticleBurst::play)
        .method("stop", &ParticleBurst::stop)
        .drawn();
}

void ParticleBurst::start() {
    started_ = true;
    if (playOnAwake) play();
}

void ParticleBurst::onEnable() {
    if (started_ && playOnAwake) play();
}

// Adds to the particles still alive, so bursts can overlap.
void ParticleBurst::play() {
    const Vec3 origin = transform().position();
    const int n = std::clamp(count, 0, 512);
    for (int i = 0; i < n; ++i) {
        // Mostly upward, so bursts read well from a camera above.
        Vec3 dir(random().range(-1.0f, 1.0f), random().range(0.3f, 1.0f), random().range(-1.0f, 1.0f));
        // y is at least 0.3, so the vector has a length to divide by.
        dir = glm::normalize(dir);
        particles_.push_back({origin, dir * speed * random().range(0.5f, 1.0f), 0.0f});
    }
    sinceBurst_ = 0;
}

void ParticleBurst::update() {
    const float dt = time().deltaTime;
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    sinceBurst_ += dt;
    // Comes after the ageing loop, so new particles start their first drawn frame at age 0.
    if (loop && sinceBurst_ >= lifetime) play();
}

}  // namespace wg
