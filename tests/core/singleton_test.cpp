// Manager singletons: found, created, cached, and kept across scene loads.
#include <gtest/gtest.h>

#include "core/g_singleton_mono.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Exercises the manager base through one small manager type: Inst() returns the cached manager,
// else one placed in a scene, else creates one on an object named after the type.
class SampleManager : public GSingletonMono<SampleManager> {};
}  // namespace

class SingletonTest : public EngineFixture {};

TEST_F(SingletonTest, FirstInstCreatesNamedObjectThatSurvivesSceneLoads) {
    EXPECT_FALSE(SampleManager::IsValid());
    SampleManager* m = SampleManager::Inst();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->object().name, "[SampleManager]");
    EXPECT_EQ(SampleManager::Inst(), m);
    // The created object lives in the persistent scene, so replacing the active one leaves it.
    SceneManager::ReplaceWith("Other");
    Frame();
    EXPECT_EQ(SampleManager::Inst(), m);
    EXPECT_EQ(m->object().scene(), &SceneManager::Persistent());
}

TEST_F(SingletonTest, FindsAPlacedManagerAndCreatesNothing) {
    SceneObject* o = SceneManager::Active().CreateObject("Managers");
    auto* placed = o->AddComponent<SampleManager>();
    // IsValid() tells of the cache only; the placed manager counts once Inst() has found it.
    EXPECT_FALSE(SampleManager::IsValid());
    EXPECT_EQ(SampleManager::Inst(), placed);
    EXPECT_TRUE(SampleManager::IsValid());
    EXPECT_EQ(SceneManager::AllRoots().size(), 1u);
}
