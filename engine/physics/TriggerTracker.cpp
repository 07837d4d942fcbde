#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace wg {

bool TriggerTracker::stillRegistered(const Collider* c, std::uint64_t seq) {
    return c && c->isRegistered() && c->seq_ == seq;
}

void TriggerTracker::notify(GameObject& target, Event e, Collider& other) {
    // By index: a callback may add components to the object.
    const auto& comps = target.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (!c->isActiveAndEnabled()) continue;
        switch (e) {
            case Event::Enter:
                c->onTriggerEnter(other);
                break;
            case Event::Stay:
                c->onTriggerStay(other);
                break;
            case Event::Exit:
                c->onTriggerExit(other);
                break;
        }
    }
}

void TriggerTracker::deliver(Event e, const Pair& p) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) return;
    if (e != Event::Exit && (!stillRegistered(a, p.seqA) || !stillRegistered(b, p.seqB))) return;
    notify(*a->gameObject(), e, *b);
    // A pair that began is told to both sides, even if the first side's callback switched a
    // collider off (its exit follows); only a dead object stops it.
    if (!p.a.get() || !p.b.get()) return;
    notify(*b->gameObject(), e, *a);
}

void TriggerTracker::step(std::vector<Pair>& touching) {
    std::sort(touching.begin(), touching.end());
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());

    // One ordered walk over last step's pairs and this step's: exits, stays and enters in pair order.
    struct Tagged {
        const Pair* pair;
        Event event;
    };
    std::vector<Tagged> events;
    events.reserve(touching.size() + previous_.size());
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < touching.size()) {
        if (j == touching.size() || (i < previous_.size() && previous_[i] < touching[j])) {
            events.push_back({&previous_[i++], Event::Exit});
        } else if (i == previous_.size() || touching[j] < previous_[i]) {
            events.push_back({&touching[j++], Event::Enter});
        } else {
            events.push_back({&touching[j], Event::Stay});
            ++i, ++j;
        }
    }
    auto previous = std::move(previous_);  // events point into it; kept alive until delivered
    previous_ = touching;                  // what callbacks' removals edit
    delivering_ = true;
    oldPairs_ = &previous;
    for (const Tagged& t : events) {
        current_ = *t.pair;
        deliver(t.event, *t.pair);
    }
    oldPairs_ = nullptr;
    delivering_ = false;
    while (!pendingExits_.empty()) {
        auto exits = std::move(pendingExits_);
        pendingExits_.clear();
        for (const Pair& p : exits) deliver(Event::Exit, p);
    }
}

bool TriggerTracker::wasTouching(std::uint64_t seqA, std::uint64_t seqB) const {
    Pair key;
    key.seqA = seqA;
    key.seqB = seqB;
    return std::binary_search(previous_.begin(), previous_.end(), key);
}

void TriggerTracker::removeCollider(const Collider& c) {
    std::vector<Pair> gone;
    std::erase_if(previous_, [&](const Pair& p) {
        const bool hit = p.seqA == c.seq_ || p.seqB == c.seq_;
        if (hit) gone.push_back(p);
        return hit;
    });
    if (delivering_) {
        // A pair whose enter has not gone out yet never began, so it owes no exit.
        for (const Pair& p : gone) {
            const bool began = std::binary_search(oldPairs_->begin(), oldPairs_->end(), p) || !(current_ < p);
            if (began) pendingExits_.push_back(p);
        }
        return;
    }
    for (const Pair& p : gone) deliver(Event::Exit, p);
}

}  // namespace wg
