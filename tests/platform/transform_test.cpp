// World values are kept between reads: every change of a local value or of a parent above a
// transform must reach it, and what is read must be what the chain of local values gives.
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

#include "platform/scene/math.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {

class TransformTest : public EngineFixture {
  protected:
    SceneObject* Make(const char* name, SceneObject* parent = nullptr) {
        SceneObject* o = SceneManager::Active().CreateObject(name);
        if (parent) o->SetParent(parent, false);
        return o;
    }
};

// The world matrix worked out from the local values up the chain, nothing kept.
glm::mat4 FromScratch(const SceneObject& o) {
    const Transform& t = o.transform;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    return o.parent() ? FromScratch(*o.parent()) * local : local;
}

float Off(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b);
}

TEST_F(TransformTest, AChildFollowsItsParentsMovesTurnsScalesAndNewParents) {
    SceneObject* root = Make("Root");
    SceneObject* mid = Make("Mid", root);
    SceneObject* leaf = Make("Leaf", mid);
    mid->transform.setLocalPosition({0, 1, 0});
    leaf->transform.setLocalPosition({0, 0, 2});
    EXPECT_LT(Off(leaf->transform.position(), {0, 1, 2}), 1e-5f);

    root->transform.setLocalPosition({10, 0, 0});
    EXPECT_LT(Off(leaf->transform.position(), {10, 1, 2}), 1e-5f);
    root->transform.setLocalRotation(math::Yaw(90));  // +z turns to +x
    EXPECT_LT(Off(leaf->transform.position(), {12, 1, 0}), 1e-5f);
    EXPECT_LT(Off(leaf->transform.forward(), {1, 0, 0}), 1e-5f);
    root->transform.setLocalScale({2, 2, 2});
    EXPECT_LT(Off(leaf->transform.position(), {14, 2, 0}), 1e-5f);

    SceneObject* other = Make("Other");
    other->transform.setLocalPosition({0, 0, -5});
    mid->SetParent(other, false);
    EXPECT_LT(Off(leaf->transform.position(), {0, 1, -3}), 1e-5f);
    EXPECT_LT(Off(leaf->transform.forward(), {0, 0, 1}), 1e-5f);
    mid->SetParent(root, true);  // keeps its place and heading in the world, not its size
    EXPECT_LT(Off(mid->transform.position(), {0, 1, -5}), 1e-5f);
    EXPECT_LT(Off(leaf->transform.forward(), {0, 0, 1}), 1e-5f);
    EXPECT_LT(Off(leaf->transform.position(), {0, 1, -1}), 1e-5f) << "2 under root's scale of 2";
    mid->SetParent(nullptr, false);
    const Transform& m = mid->transform;
    EXPECT_LT(
        Off(leaf->transform.position(), m.localPosition() + m.localRotation() * glm::vec3(0, 0, 2)),
        1e-5f);
}

// Random changes anywhere in a small tree, each followed by reads of every node: what is read
// is exactly what the chain gives at that moment.
TEST_F(TransformTest, KeptValuesAlwaysMatchTheChainOfLocalValues) {
    std::vector<SceneObject*> nodes{Make("0")};
    for (int i = 1; i < 12; ++i) nodes.push_back(Make("n", nodes[static_cast<size_t>(i - 1) / 2]));
    std::mt19937 gen(7);
    auto number = [&] { return std::uniform_real_distribution<float>(-3.0f, 3.0f)(gen); };
    for (int step = 0; step < 2000; ++step) {
        SceneObject* o = nodes[gen() % nodes.size()];
        switch (gen() % 5) {
            case 0:
                o->transform.setLocalPosition({number(), number(), number()});
                break;
            case 1:
                o->transform.setLocalRotation(math::Yaw(number() * 60.0f));
                break;
            case 2:
                o->transform.setLocalScale(glm::vec3(1.0f + number() / 6.0f));
                break;
            case 3:
                o->transform.setPosition({number(), number(), number()});
                break;
            default:
                // A cycle is refused by SetParent; the tree stays a tree either way.
                o->SetParent(gen() % 4 == 0 ? nullptr : nodes[gen() % nodes.size()], gen() % 2);
        }
        // Some nodes are read after each step, so others keep values from steps before.
        for (SceneObject* n : nodes) {
            if (gen() % 3 != 0) continue;
            ASSERT_EQ(n->transform.localToWorld(), FromScratch(*n)) << "step " << step;
        }
    }
    for (SceneObject* n : nodes) EXPECT_EQ(n->transform.localToWorld(), FromScratch(*n));
}

}  // namespace
