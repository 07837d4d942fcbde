#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"

namespace wg {

class TreeTriggerLog : public Component {
public:
    std::vector<std::string> events;
    void onTriggerEnter(Collider& c) override { events.push_back("Enter:" + c.gameObject()->name()); }
    void onTriggerExit(Collider& c) override { events.push_back("Exit:" + c.gameObject()->name()); }
};
WG_REGISTER(TreeTriggerLog) {}

namespace {

GameObject* box(Scene& scene, const char* name, GameObject* parent, bool trigger) {
    GameObject* go = scene.createObject(name, parent);
    auto* b = go->addComponent<BoxCollider>();
    b->size = Vec3(1);
    b->isTrigger = trigger;
    go->addComponent<TreeTriggerLog>();
    return go;
}

const std::vector<std::string>& log(GameObject* go) { return go->getComponent<TreeTriggerLog>()->events; }

// An enemy's capsule holds its own body and head sensors: they never pair with one another,
// also while the object walks, but they still meet everything outside the tree, and a thing
// parented into the tree (an arrow that sticks) leaves its pairs there.
TEST(TriggerTree, PartsOfOneObjectNeverPairButMeetOthersAndLeaveWhenParentedIn) {
    Scene scene;
    GameObject* enemy = box(scene, "enemy", nullptr, false);
    GameObject* body = box(scene, "body", enemy, true);
    GameObject* head = box(scene, "head", body, true);
    GameObject* arrow = box(scene, "arrow", nullptr, true);
    arrow->transform().setPosition({5, 0, 0});
    for (int i = 0; i < 5; ++i) {
        enemy->transform().setPosition({0.1f * static_cast<float>(i), 0, 0});
        scene.frame(0.02f);
    }
    EXPECT_TRUE(log(enemy).empty());
    EXPECT_TRUE(log(body).empty());
    EXPECT_TRUE(log(head).empty());

    arrow->transform().setPosition(enemy->transform().position());
    scene.frame(0.02f);
    EXPECT_EQ(log(arrow), (std::vector<std::string>{"Enter:enemy", "Enter:body", "Enter:head"}));
    EXPECT_EQ(log(head), (std::vector<std::string>{"Enter:arrow"}));

    arrow->transform().setParent(&head->transform());
    scene.frame(0.02f);
    EXPECT_EQ(log(arrow).size(), 6u);
    EXPECT_EQ(log(head), (std::vector<std::string>{"Enter:arrow", "Exit:arrow"}));
}

}  // namespace
}  // namespace wg
