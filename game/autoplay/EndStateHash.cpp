/*
 * Reduces a scene to one 64-bit number by feeding chosen values into a running hash. Hub figures
 * go in first, then the hero's, then the enemy count and positions; both public functions share
 * this path, one returning the number and the other its text. Since each step builds on the last,
 * reordering, adding or dropping a value changes the result, and hashes stored earlier stop
 * matching.
 */
#include "game/autoplay/EndStateHash.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"

namespace {

// FNV-1a over the values in a fixed order.
class Fingerprint {
public:
    // Takes the eight bytes lowest first, so the result does not depend on the machine's byte
    // order. The mask keeps one byte of the shifted value; for -1 each step mixes in 0xff.
    void add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    // To a thousandth: what a person could ever tell apart, and no printing of float noise.
    void add(float v) { add(static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1000.0))); }
    void add(const wg::Vec3& p) {
        add(p.x);
        add(p.y);
        add(p.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void addHub(Fingerprint& f, const GameController& gc) {
    f.add(static_cast<std::int64_t>(gc.coinScoreForTraps));
    f.add(static_cast<std::int64_t>(gc.portalLifeCount));
    f.add(gc.enemyCount);
    f.add(gc.totalEnemyCount);
    f.add(static_cast<std::int64_t>(gc.score));
    // An int converts equally well to the integer and the float overload, so the cast is needed to
    // choose one.
    for (int r : gc.res) f.add(static_cast<std::int64_t>(r));
    for (int a : gc.ammoCount) f.add(static_cast<std::int64_t>(a));
}

void addHero(Fingerprint& f, const PlayerMotor& pm) {
    f.add(pm.hpPlayer);
    f.add(pm.armorPlayer);
    f.add(pm.currentExpLvl);
    f.add(static_cast<std::int64_t>(pm.finish));
    f.add(pm.transform().position());
}

}  // namespace

std::uint64_t EndStateHash::value(const wg::Scene& scene) {
    Fingerprint f;
    if (wg::GameObject* hub = scene.findWithTag("GameController"))
        if (const auto* gc = hub->getComponent<GameController>()) addHub(f, *gc);
    if (wg::GameObject* hero = scene.findWithTag("Player"))
        if (const auto* pm = hero->getComponent<PlayerMotor>()) addHero(f, *pm);
    const auto enemies = scene.findAllWithTag("Enemy");
    // The positions follow in the order the scene returns them, so the same enemies listed
    // differently give another hash.
    f.add(static_cast<std::int64_t>(enemies.size()));
    for (const wg::GameObject* e : enemies) f.add(e->transform().position());
    return f.value();
}

std::string EndStateHash::of(const wg::Scene& scene) {
    // Sixteen digits and the terminator need 17 characters; short values are padded with leading
    // zeros.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value(scene)));
    return text;
}
