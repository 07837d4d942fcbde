// TriggerTracker: turns each fixed step's set of touching trigger pairs into enter/stay/exit calls
// on the components of both objects. Pairs are kept as handles and re-checked before every call,
// so a callback that disables or destroys something is safe; events go out in registration order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace wg {

class Collider;
class GameObject;

class TriggerTracker {
public:
    struct Pair {
        std::uint64_t seqA = 0, seqB = 0;  // seqA < seqB
        Ref<Collider> a, b;
        friend bool operator<(const Pair& x, const Pair& y) {
            return x.seqA != y.seqA ? x.seqA < y.seqA : x.seqB < y.seqB;
        }
        friend bool operator==(const Pair& x, const Pair& y) { return x.seqA == y.seqA && x.seqB == y.seqB; }
    };

    // `touching` is this step's pairs, in any order, possibly with duplicates.
    void step(std::vector<Pair>& touching);
    // A collider leaves the world: its pairs exit now, or at the end of the delivery in progress.
    void removeCollider(const Collider& c);
    void clear() { previous_.clear(); }
    // Whether the pair touched at the last step (seqA < seqB).
    bool wasTouching(std::uint64_t seqA, std::uint64_t seqB) const;
    std::size_t pairCount() const { return previous_.size(); }

private:
    enum class Event { Enter, Stay, Exit };
    void deliver(Event e, const Pair& p);
    static void notify(GameObject& target, Event e, Collider& other);
    static bool stillRegistered(const Collider* c, std::uint64_t seq);

    std::vector<Pair> previous_;
    std::vector<Pair> pendingExits_;
    const std::vector<Pair>* oldPairs_ = nullptr;  // last step's pairs, while delivering
    Pair current_;                                 // the pair being delivered
    bool delivering_ = false;
};

}  // namespace wg
