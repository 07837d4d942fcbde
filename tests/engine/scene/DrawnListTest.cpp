// The scene's list of drawn components stands in for a walk over every object and its components:
// these tests hold it to that walk, order included (the renderer's draw order and the interface's
// canvases depend on it), through creation, late additions, deaths and unloads.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace wg {

// Two kinds of component that differ in one thing, the drawn() mark given at registration. The
// plain one shows that unmarked components stay out of the list.
class ListedPart : public Component {};
WG_REGISTER(ListedPart) { type.drawn(); }
class PlainPart : public Component {};
WG_REGISTER(PlainPart) {}

namespace {

// The slow answer that the scene's list is compared with: objects in scene order, and within each
// its components in their own order. It looks for ListedPart alone, so another drawn type used in
// these tests would have to be added here.
std::vector<Component*> walkForDrawn(const Scene& scene) {
    std::vector<Component*> out;
    for (GameObject* o : scene.objects())
        for (Component* c : o->components())
            if (c->isExactly<ListedPart>()) out.push_back(c);
    return out;
}

// Makes random changes to one scene, each drawn from a seeded generator, so a failing run can be
// repeated with its seed. The standard leaves the distribution's method open, so another standard
// library may give another sequence.
class RandomScene {
public:
    explicit RandomScene(unsigned seed) : rng_(seed) {
        ObjectDesc& root = enemy_.root;
        root.name = "Zombie";
        // The plain part stands between two listed ones, so the list has to skip it without losing
        // the order. With one listed part on each of the three limbs, an instance brings five
        // listed components in all.
        root.components = {part<ListedPart>(), part<PlainPart>(), part<ListedPart>()};
        for (int i = 0; i < 3; ++i) {
            ObjectDesc limb;
            limb.name = "Limb";
            // The third limb starts inactive. Being inactive does not take a component out of the
            // list, as the walk pays no regard to it either.
            limb.active = i != 2;
            limb.components = {part<PlainPart>(), part<ListedPart>()};
            root.children.push_back(limb);
        }
    }

    // Makes one change and returns its description, which the test shows if the comparison after
    // it fails.
    std::string step() {
        switch (pick(9)) {
            case 0:
                return create();
            case 1:
            case 2:
                return addTo(anyObject());
            case 3:
                return destroyObject();
            case 4:
                return destroyComponent();
            case 5:
                scene.instantiate(&enemy_, pick(2) ? anyObject() : nullptr);
                return "instantiate";
            case 6:
                if (GameObject* o = anyObject()) o->setActive(!o->activeSelf());
                return "toggle active";
            case 7:
                // One chance in ten within one case of nine makes an unload about one step in 90,
                // or some nine in a run of 800. More would keep the scene too small to test much.
                // The other nine times run a frame.
                if (pick(10) == 0) {
                    scene.clear(true);
                    return "unload keeping persistent";
                }
                [[fallthrough]];
            default:
                scene.frame(1.0f / 60.0f);
                return "frame";
        }
    }
    Scene scene;

private:
    template <class T>
    static ComponentDesc part() {
        ComponentDesc d;
        d.type = &TypeRegistry::of<T>();
        return d;
    }
    // The distribution includes both ends, so this gives 0 to n - 1, and n must be at least 1.
    // Callers that pick from a container check that it is not empty first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    GameObject* anyObject() {
        const auto& all = scene.objects();
        return all.empty() ? nullptr : all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    }
    std::string create() {
        GameObject* o = scene.createObject("o", pick(3) == 0 ? nullptr : anyObject());
        // Only an object without a parent is made persistent here, one in five of them, so that an
        // unload finds both kinds.
        if (!o->transform().parent() && pick(5) == 0) o->setPersistent(true);
        return "create, then " + addTo(o);
    }
    // An old object gaining a component late must still list it in its object's place.
    std::string addTo(GameObject* o) {
        if (!o) return "add to nothing";
        if (pick(3) == 0) {
            o->addComponent<PlainPart>();
            return "add a plain part";
        }
        o->addComponent<ListedPart>();
        return "add a listed part";
    }
    std::string destroyObject() {
        // A quarter of the removals wait 0.05 seconds, which is about three frames of 1/60, so
        // other changes can happen while the object is due to die.
        scene.destroy(anyObject(), pick(4) == 0 ? 0.05f : 0.0f);
        return "destroy an object";
    }
    std::string destroyComponent() {
        GameObject* o = anyObject();
        if (!o || o->components().empty()) return "destroy no component";
        scene.destroy(o->components()[static_cast<std::size_t>(pick(static_cast<int>(o->components().size())))]);
        return "destroy a component";
    }

    std::mt19937 rng_;
    Template enemy_;
};

TEST(DrawnList, SeededMixOfChangesListsWhatAWalkMeets) {
    for (unsigned seed : {3u, 11u, 4096u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomScene world(seed);
        for (int i = 0; i < 800; ++i) {
            const std::string what = world.step();
            SCOPED_TRACE("step " + std::to_string(i) + ": " + what);
            // Compares pointers, so both the members and their order must match. It is checked
            // after each step because a later change could hide an error, and it stops at the
            // first difference.
            ASSERT_EQ(world.scene.drawnComponents(), walkForDrawn(world.scene));
        }
        // Unlike the unload during the run, this takes the persistent objects as well, so nothing
        // may be left in the list.
        world.scene.clear(false);
        EXPECT_TRUE(world.scene.drawnComponents().empty());
    }
}

TEST(DrawnList, ALateComponentTakesItsObjectsPlace) {
    Scene scene;
    GameObject* a = scene.createObject("a");
    GameObject* b = scene.createObject("b");
    // The second object gets its component first. A list kept in order of addition would begin
    // with b1, but a was created first and so its parts must come first.
    Component* b1 = b->addComponent<ListedPart>();
    Component* a1 = a->addComponent<ListedPart>();
    a->addComponent<PlainPart>();
    Component* a2 = a->addComponent<ListedPart>();
    EXPECT_EQ(scene.drawnComponents(), (std::vector<Component*>{a1, a2, b1}));
    // Freed at the frame's end, not before: the walk still meets a dying component too.
    scene.destroy(a1);
    EXPECT_EQ(scene.drawnComponents(), (std::vector<Component*>{a1, a2, b1}));
    scene.frame(1.0f / 60.0f);
    EXPECT_EQ(scene.drawnComponents(), (std::vector<Component*>{a2, b1}));
}

}  // namespace
}  // namespace wg
