#include "game/presentation/Emoji.h"

#include "engine/core/TypeBuilder.h"

namespace {

// A whole-second interval counted down in 1/60 s steps lands a hair above zero on its last frame;
// this keeps it ending on that frame instead of the next.
constexpr float kCountdownSlack = 1e-4f;

}  // namespace

float Emoji::drawInterval() { return static_cast<float>(random().range(kShortestInterval, kLongestInterval + 1)); }

void Emoji::start() {
    meshRen = getComponent<wg::MeshRenderer>();
    anim = getComponent<wg::Animator>();
    timer = drawInterval();
}

void Emoji::update() {
    timer -= time().deltaTime;
    if (timer > kCountdownSlack) return;
    if (wg::Animator* a = anim.get()) a->play("Swap", 0);
    timer = drawInterval();
}

void Emoji::SwapEmoji() {
    wg::MeshRenderer* renderer = meshRen.get();
    if (!renderer || matEmoji.empty()) return;
    renderer->material = matEmoji[static_cast<std::size_t>(random().range(0, static_cast<int>(matEmoji.size())))];
}

WG_REGISTER(Emoji) {
    type.field("matEmoji", &Emoji::matEmoji)
        .field("meshRen", &Emoji::meshRen)
        .field("anim", &Emoji::anim)
        .field("timer", &Emoji::timer)
        .method("SwapEmoji", &Emoji::SwapEmoji);
}
