// Finding objects by tag reads an index instead of the scene; these tests hold it to what a plain
// walk over the scene's objects finds: the same objects, in creation order, active ones only.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace wg {

// Looks its tag up while its object is being destroyed (a death handler asking for the others) and
// hands over what it found, since it is freed with its object.
class TagLookupOnDestroy : public Component {
public:
    std::string tag;
    std::function<void(std::vector<GameObject*> all, GameObject* first)> report;
    void onDestroy() override {
        if (report) report(scene().findAllWithTag(tag), scene().findWithTag(tag));
    }
};
WG_REGISTER(TagLookupOnDestroy) { type.field("tag", &TagLookupOnDestroy::tag); }

namespace {

const char* const kTags[] = {"Enemy", "Player", "Chest", "", "Untagged"};
// Asked for, never given: "Never" must stay empty, whatever else happens.
const char* const kAskedTags[] = {"Enemy", "Player", "Chest", "", "Untagged", "Never"};

std::vector<GameObject*> walkForTag(const Scene& scene, std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : scene.objects())
        if (o->activeInHierarchy() && o->compareTag(tag)) out.push_back(o);
    return out;
}

void expectSameAsWalk(const Scene& scene) {
    for (const char* tag : kAskedTags) {
        SCOPED_TRACE(std::string("tag \"") + tag + "\"");
        const std::vector<GameObject*> walked = walkForTag(scene, tag);
        ASSERT_EQ(scene.findAllWithTag(tag), walked);
        ASSERT_EQ(scene.findWithTag(tag), walked.empty() ? nullptr : walked.front());
    }
}

ObjectDesc part(const char* name, const char* tag = "Untagged", bool active = true) {
    ObjectDesc d;
    d.name = name;
    d.tag = tag;
    d.active = active;
    return d;
}

// A zombie-like tree: a tagged root with untagged parts and one tagged part, and an instance of it
// whose root is retagged after its own parts were built (so it must sort before them).
struct Templates {
    std::shared_ptr<Template> enemy = std::make_shared<Template>();
    Template boss;
    Templates() {
        ObjectDesc& root = enemy->root;
        root.name = "Zombie";
        root.tag = "Enemy";
        for (const char* name : {"Hips", "Head", "Arm"}) root.children.push_back(part(name));
        root.children.push_back(part("Loot", "Player"));
        root.children.push_back(part("Sleeper", "Enemy", false));
        boss.root.name = "Boss";
        boss.root.tag = "Player";
        boss.root.nested = enemy;
        boss.root.overrides.tag = true;
        boss.root.children.push_back(part("Crown", "Chest"));
    }
};

class RandomScene {
public:
    explicit RandomScene(unsigned seed) : rng_(seed) {}

    // One step of what a level does to its objects; returns what it did, for the failure message.
    std::string step() {
        switch (pick(10)) {
            case 0:
            case 1:
            case 5:
                return create();
            case 2:
            case 3:
                return retag();
            case 4:
                return toggleActive();
            case 6:
                return destroy();
            case 7:
                return instantiate();
            case 8:
                return frame();
            default:
                return pick(12) == 0 ? unload() : frame();
        }
    }
    Scene scene;

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    GameObject* anyObject() {
        const auto& all = scene.objects();
        return all.empty() ? nullptr : all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    }
    const char* anyTag() { return kTags[pick(static_cast<int>(std::size(kTags)))]; }

    std::string create() {
        GameObject* parent = pick(3) == 0 ? nullptr : anyObject();
        GameObject* o = scene.createObject("o", parent);
        if (pick(2)) o->setTag(anyTag());
        if (!parent && pick(6) == 0) o->setPersistent(true);
        return "create \"" + o->tag() + "\"";
    }
    std::string retag() {
        GameObject* o = anyObject();
        if (!o) return "retag nothing";
        const char* tag = anyTag();
        o->setTag(tag);
        return std::string("retag to \"") + tag + "\"";
    }
    std::string toggleActive() {
        GameObject* o = anyObject();
        if (o) o->setActive(!o->activeSelf());
        return "toggle active";
    }
    std::string destroy() {
        GameObject* o = anyObject();
        scene.destroy(o, pick(4) == 0 ? 0.05f : 0.0f);
        return "destroy";
    }
    std::string instantiate() {
        GameObject* parent = pick(2) ? anyObject() : nullptr;
        scene.instantiate(pick(2) ? templates_.enemy.get() : &templates_.boss, parent);
        return "instantiate";
    }
    std::string frame() {
        scene.frame(1.0f / 60.0f);
        return "frame";
    }
    std::string unload() {
        scene.clear(true);
        return "unload keeping persistent";
    }

    std::mt19937 rng_;
    Templates templates_;
};

TEST(TagIndex, SeededMixOfChangesFindsWhatAWalkFinds) {
    for (unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomScene world(seed);
        for (int i = 0; i < 600; ++i) {
            const std::string what = world.step();
            SCOPED_TRACE("step " + std::to_string(i) + ": " + what);
            expectSameAsWalk(world.scene);
            if (::testing::Test::HasFatalFailure()) return;
        }
        world.scene.clear(false);
        expectSameAsWalk(world.scene);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(TagIndex, RetaggingAnOldObjectKeepsCreationOrder) {
    Scene scene;
    GameObject* a = scene.createObject("a");
    GameObject* b = scene.createObject("b");
    GameObject* c = scene.createObject("c");
    c->setTag("Enemy");
    a->setTag("Enemy");
    b->setTag("Enemy");
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{a, b, c}));
    EXPECT_EQ(scene.findWithTag("Enemy"), a);
    // Out and back in again: no duplicate, still in its place.
    a->setTag("Untagged");
    EXPECT_EQ(scene.findWithTag("Enemy"), b);
    a->setTag("Enemy");
    a->setTag("Enemy");
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{a, b, c}));
}

TEST(TagIndex, InactiveAndDyingObjectsAreNotFound) {
    Scene scene;
    GameObject* parent = scene.createObject("parent");
    parent->setTag("Enemy");
    GameObject* child = scene.createObject("child", parent);
    child->setTag("Enemy");
    GameObject* other = scene.createObject("other");
    other->setTag("Enemy");
    GameObject* last = scene.createObject("last");
    last->setTag("Enemy");

    parent->setActive(false);  // hides its child too
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{other, last}));
    parent->setActive(true);
    EXPECT_EQ(scene.findWithTag("Enemy"), parent);

    // While a tree is being destroyed its objects are already gone to a lookup; one queued after it
    // is not yet.
    std::vector<GameObject*> seenWhileDying;
    GameObject* firstWhileDying = nullptr;
    auto* watch = parent->addComponent<TagLookupOnDestroy>();
    watch->tag = "Enemy";
    watch->report = [&](std::vector<GameObject*> all, GameObject* first) {
        seenWhileDying = std::move(all);
        firstWhileDying = first;
    };
    scene.destroy(parent);
    scene.destroy(last);
    scene.frame(1.0f / 60.0f);
    EXPECT_EQ(seenWhileDying, (std::vector<GameObject*>{other, last}));
    EXPECT_EQ(firstWhileDying, other);
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{other}));
    EXPECT_EQ(scene.findWithTag("Never"), nullptr);
}

}  // namespace
}  // namespace wg
