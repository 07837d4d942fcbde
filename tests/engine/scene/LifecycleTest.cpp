/*
 * Drives a Scene by hand, one frame call at a time, and checks which lifecycle callbacks its
 * components get and in what order. Probe components write each callback into one shared journal
 * as "id:callback", and the tests compare that journal with an expected list. The fixture empties
 * the journal before each test and attaches probes through a helper that names them before they
 * awake. Other checks use Ref handles, which turn null once their object or component is gone, and
 * the scene's own lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace wg {

// Records every callback it receives into a shared journal.
class Probe : public Component {
public:
    // A function-local static, so it is built on first use and outlives each test's scene. Entries
    // from one test stay in it until SetUp clears them for the next.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    std::string id = "p";
    // Runs after "update" is noted, so whatever the callback causes shows up later in the journal
    // than the update that caused it.
    std::function<void(Probe&)> onUpdate;
    void note(const char* what) { journal().push_back(id + ":" + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }
};
WG_REGISTER(Probe) { type.field("id", &Probe::id); }

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::journal().clear(); }
    std::vector<std::string>& j() { return Probe::journal(); }
    Probe* probe(GameObject* o, const char* id) {
        // Set the id before awake through a deferred add, as content loading does.
        auto* p = static_cast<Probe*>(o->addComponentDeferred(TypeRegistry::of<Probe>()));
        p->id = id;
        // Delivers the awake and enable that the deferred add held back. If the object is inactive
        // in the hierarchy nothing is noted here, and both arrive when it is activated.
        scene.awakeTree(o);
        return p;
    }
    Scene scene;
    // Frame counts in the tests follow from this step: 0.5 s of game time at time scale 1 is 30
    // frames.
    const float dt = 1.0f / 60.0f;
};

TEST_F(LifecycleTest, AwakeEnableAtCreationStartBeforeFirstUpdate) {
    probe(scene.createObject("a"), "a");
    EXPECT_EQ(j(), (std::vector<std::string>{"a:awake", "a:enable"}));
    scene.frame(dt);
    EXPECT_EQ(j(), (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    Probe* a = probe(scene.createObject("a"), "a");
    // frameCount is 1 during the first frame, so "b" is created in the middle of the update pass.
    // It awakes and is enabled on the spot, but gets no start, update or late update in that
    // frame.
    a->onUpdate = [this](Probe& self) {
        if (scene.time().frameCount == 1) probe(scene.createObject("b"), "b");
        self.onUpdate = nullptr;
    };
    scene.frame(dt);
    EXPECT_EQ(
        j(), (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "b:awake", "b:enable", "a:late"}));
    j().clear();
    scene.frame(dt);
    // Starts form a pass of their own ahead of the updates, so b:start precedes a:update although
    // "a" is older. The late updates follow once both have updated.
    EXPECT_EQ(j(), (std::vector<std::string>{"b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedAndGetNoUpdates) {
    GameObject* parent = scene.createObject("parent");
    GameObject* child = scene.createObject("child", parent);
    // Deactivated before the probe is added, so the child is active itself but not in the
    // hierarchy, and its awake has to wait.
    parent->setActive(false);
    probe(child, "c");
    EXPECT_TRUE(j().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    scene.frame(dt);
    EXPECT_TRUE(j().empty());
    parent->setActive(true);
    // Activation delivers the postponed callbacks at once, without waiting for a frame.
    EXPECT_EQ(j(), (std::vector<std::string>{"c:awake", "c:enable"}));
    scene.frame(dt);
    parent->setActive(false);
    EXPECT_EQ(j().back(), "c:disable");
    j().clear();
    scene.frame(dt);
    EXPECT_TRUE(j().empty());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButAwakes) {
    GameObject* o = scene.createObject("o");
    auto* p = static_cast<Probe*>(o->addComponentDeferred(TypeRegistry::of<Probe>()));
    // Must come between the deferred add and awakeTree: a component already awake would have noted
    // its enable by now.
    p->setEnabled(false);
    scene.awakeTree(o);
    EXPECT_EQ(j(), (std::vector<std::string>{"p:awake"}));
    scene.frame(dt);
    EXPECT_EQ(j().size(), 1u);
    p->setEnabled(true);
    scene.frame(dt);
    // Awake is not repeated. Start was held back through the disabled frame and comes in the first
    // frame that finds the component enabled.
    EXPECT_EQ(j(), (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update", "p:late"}));
    p->setEnabled(false);
    EXPECT_EQ(j().back(), "p:disable");
    EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestructionWaitsForFrameEndThenRefsTurnNull) {
    GameObject* o = scene.createObject("o");
    GameObject* child = scene.createObject("child", o);
    Probe* p = probe(o, "o");
    Probe* c = probe(child, "c");
    Ref<GameObject> ro(o), rchild(child);
    Ref<Probe> rp(p), rc(c);
    // Destroys the object from inside its own update, so the request arrives while the scene is
    // still going through the frame.
    p->onUpdate = [this, o](Probe&) { scene.destroy(o); };
    scene.frame(dt);
    // Still updated and late-updated in the frame it was destroyed in, then gone with its child.
    EXPECT_EQ(std::count(j().begin(), j().end(), "o:late"), 1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rchild);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    // The child was never passed to destroy itself; it goes through its parent and still gets its
    // own destroy callback.
    EXPECT_NE(std::find(j().begin(), j().end(), "c:destroy"), j().end());
    EXPECT_NE(std::find(j().begin(), j().end(), "o:disable"), j().end());
    EXPECT_EQ(scene.find("o"), nullptr);
    EXPECT_TRUE(scene.objects().empty());
    scene.destroy(ro.get());  // null: harmless
    scene.frame(dt);
}

TEST_F(LifecycleTest, DestroyTwiceIsHarmless) {
    GameObject* o = scene.createObject("o");
    probe(o, "o");
    scene.destroy(o);
    scene.destroy(o);
    scene.frame(dt);
    // Both requests were pending when the frame ran, yet the callback came once.
    EXPECT_EQ(std::count(j().begin(), j().end(), "o:destroy"), 1);
}

TEST_F(LifecycleTest, TimedDestructionCountsGameTime) {
    GameObject* o = scene.createObject("o");
    Ref<GameObject> r(o);
    scene.destroy(o, 0.5f);
    // 29 frames make about 0.483 s, just short of the 0.5 s delay; the next one reaches it.
    for (int i = 0; i < 29; ++i) scene.frame(dt);
    EXPECT_TRUE(r);
    scene.frame(dt);  // t = 0.5
    EXPECT_FALSE(r);

    GameObject* frozen = scene.createObject("frozen");
    Ref<GameObject> rf(frozen);
    scene.destroy(frozen, 0.1f);
    scene.time().timeScale = 0;
    // A full second of frames at time scale 0 adds no game time, so the 0.1 s delay does not move.
    for (int i = 0; i < 60; ++i) scene.frame(dt);
    EXPECT_TRUE(rf);
    scene.time().timeScale = 1;
    // 0.1 s is six frames at this step; the seventh is a margin.
    for (int i = 0; i < 7; ++i) scene.frame(dt);
    EXPECT_FALSE(rf);
}

TEST_F(LifecycleTest, ComponentRemovalLeavesTheObject) {
    GameObject* o = scene.createObject("o");
    Probe* p = probe(o, "o");
    Ref<Probe> rp(p);
    scene.frame(dt);
    scene.destroy(p);
    // A component's destruction also waits for the frame, so the handle stays valid until then.
    EXPECT_TRUE(rp);
    scene.frame(dt);
    EXPECT_FALSE(rp);
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);
    EXPECT_EQ(o->components().size(), 0u);
    EXPECT_EQ(j().back(), "o:destroy");
}

// One frame in which trees die, a child of a survivor dies, and a survivor loses one of its two
// components: only what died goes, and the survivors keep their creation order and the rest.
TEST_F(LifecycleTest, DeathsInOneFrameLeaveTheSurvivorsAsTheyWere) {
    std::vector<GameObject*> made;
    // Creation order is o0, c0, o1, c1 and so on, twelve objects in all. Only the "o" objects
    // carry probes.
    for (int i = 0; i < 6; ++i) {
        GameObject* o = scene.createObject("o" + std::to_string(i));
        scene.createObject("c" + std::to_string(i), o);
        probe(o, ("o" + std::to_string(i)).c_str());
        made.push_back(o);
    }
    Probe* second = probe(made[4], "o4b");
    scene.frame(dt);
    // The requests take o1 with c1, o3 with c3, and c2 alone: five of twelve go and seven stay.
    scene.destroy(made[1]);
    scene.destroy(made[3]);
    scene.destroy(&made[2]->transform().child(0)->gameObject());
    scene.destroy(second);
    scene.frame(dt);

    std::vector<std::string> names;
    for (GameObject* o : scene.objects()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"o0", "c0", "o2", "o4", "c4", "o5", "c5"}));
    std::vector<std::string> roots;
    for (GameObject* o : scene.roots()) roots.push_back(o->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"o0", "o2", "o4", "o5"}));
    EXPECT_EQ(made[2]->transform().childCount(), 0);
    // An assertion that ends the test, because the next line indexes the first component.
    ASSERT_EQ(made[4]->components().size(), 1u);
    EXPECT_EQ(static_cast<Probe*>(made[4]->components()[0])->id, "o4");
    j().clear();
    scene.frame(dt);
    // Starts already ran in the first frame, so only updates and late updates remain, each pass in
    // creation order.
    EXPECT_EQ(j(), (std::vector<std::string>{"o0:update", "o2:update", "o4:update", "o5:update", "o0:late", "o2:late",
                                             "o4:late", "o5:late"}));
}

TEST_F(LifecycleTest, ClearKeepsPersistentObjects) {
    GameObject* keep = scene.createObject("keep");
    GameObject* keepChild = scene.createObject("kc", keep);
    keepChild->setPersistent(true);  // marks its root
    GameObject* lose = scene.createObject("lose");
    Ref<GameObject> rk(keep), rl(lose);
    int unloads = 0;
    scene.addUnloadHook([&] { ++unloads; });
    // Takes effect without a frame: the handles are checked straight after, and the unload hook
    // has run once.
    scene.clear(true);
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rl);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(scene.find("keep/kc"), keepChild);
}

}  // namespace
}  // namespace wg
