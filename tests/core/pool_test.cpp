// Object pools: parking, handing out oldest first, skipping destroyed entries, marking copies.
#include <gtest/gtest.h>

#include "core/g_pool.h"
#include "core/g_pool_res_id.h"
#include "platform/assets/asset_root.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

using namespace engine;

// Assets of their own: one template "Pool/Crate" placed at (1, 2, 3).
class PoolFixture : public EngineFixture {
  protected:
    // The parent stands at x = 10 so that local and world positions differ: a crate kept at world
    // (1, 2, 3) below it has the local position (-9, 2, 3). A test that mixed up the two would
    // pass with a parent at the origin.
    void SetUp() override {
        EngineFixture::SetUp();
        assets_.Write(
            "templates/Pool/Crate.json",
            R"({ "name": "Crate", "pos": [1, 2, 3], "children": [ { "name": "Lid" } ] })");
        AssetRoot::Set(assets_.path());
        parent_ = SceneManager::Active().CreateObject("Parent");
        parent_->transform.setLocalPosition({10.0f, 0.0f, 0.0f});
        parking_ = SceneManager::Active().CreateObject("Parking");
    }

    TempDir assets_;
    SceneObject* parent_ = nullptr;
    SceneObject* parking_ = nullptr;
    GPool pool_;
};

TEST_F(PoolFixture, AddOfAnEmptyPoolCopiesTheTemplateMarkedWithItsKey) {
    SceneObject* go = pool_.Add("Pool/Crate", parent_, true);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "Crate");
    EXPECT_EQ(go->parent(), parent_);
    EXPECT_TRUE(go->activeSelf());
    // Copied at the template's own place, then moved keeping its world position.
    EXPECT_EQ(go->transform.position(), glm::vec3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(go->GetComponent<GPoolResID>(), nullptr);
    // The marker holds the key passed to Add(), not the object's name "Crate".
    EXPECT_EQ(go->GetComponent<GPoolResID>()->id(), "Pool/Crate");
}

TEST_F(PoolFixture, AddCanHandOutHidden) {
    SceneObject* go = pool_.Add("Pool/Crate", parent_, false);
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(PoolFixture, UnknownKeyGivesNothingAndParksNothing) {
    // The key is unknown, so Add() reports it with null, and PreLoad() has to leave neither a
    // queue entry nor a child behind.
    EXPECT_EQ(pool_.Add("Pool/Nothing", parent_, true), nullptr);
    pool_.PreLoad("Pool/Nothing", parking_);
    EXPECT_TRUE(pool_.queueFree().empty());
    EXPECT_EQ(parking_->childCount(), 0u);
}

TEST_F(PoolFixture, DeleteThenAddReturnsTheSameObjectShownAgain) {
    SceneObject* go = pool_.Add("Pool/Crate", parent_, true);
    go->transform.setLocalPosition({5.0f, 0.0f, 0.0f});  // world (15, 0, 0)
    pool_.Delete(go, parking_);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->parent(), parking_);
    // Parking changes the parent but keeps the world position, as handing out does.
    EXPECT_EQ(go->transform.position(), glm::vec3(15.0f, 0.0f, 0.0f));

    SceneObject* again = pool_.Add("Pool/Crate", parent_, true);
    EXPECT_EQ(again, go);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->parent(), parent_);
    // Handing out removes the entry from the queue; left there, the same object could be given to
    // a second caller.
    EXPECT_TRUE(pool_.queueFree().empty());
    // A reused object keeps its first marker rather than gaining a second one.
    EXPECT_EQ(again->GetComponentsInChildren<GPoolResID>(true).size(), 1u);
}

TEST_F(PoolFixture, ParkedObjectsComeBackOldestFirst) {
    SceneObject* a = pool_.Add("Pool/Crate", parent_, true);
    SceneObject* b = pool_.Add("Pool/Crate", parent_, true);
    // The first crate is still in use when the second is asked for, so the pool has to make
    // another.
    ASSERT_NE(a, b);
    pool_.Delete(a, parking_);
    pool_.Delete(b, parking_);
    EXPECT_EQ(pool_.Add("Pool/Crate", parent_, true), a);
    EXPECT_EQ(pool_.Add("Pool/Crate", parent_, true), b);
}

TEST_F(PoolFixture, DeletingAParkedObjectTwiceQueuesItOnce) {
    SceneObject* go = pool_.Add("Pool/Crate", parent_, true);
    pool_.Delete(go, parking_);
    // A second entry for the same object would let the next two calls of Add() return one crate to
    // two owners, which the last check rules out.
    pool_.Delete(go, parking_);
    EXPECT_EQ(pool_.queueFree().size(), 1u);
    EXPECT_EQ(pool_.Add("Pool/Crate", parent_, true), go);
    EXPECT_NE(pool_.Add("Pool/Crate", parent_, true), go);
}

TEST_F(PoolFixture, DestroyedParkedObjectsAreSkipped) {
    SceneObject* a = pool_.Add("Pool/Crate", parent_, true);
    SceneObject* b = pool_.Add("Pool/Crate", parent_, true);
    pool_.Delete(a, parking_);
    pool_.Delete(b, parking_);
    Destroy(a);
    // Lets the destruction take effect, so the oldest queue entry now refers to an object that is
    // gone.
    Frame();
    EXPECT_EQ(pool_.Add("Pool/Crate", parent_, true), b);
    // The dead entry was taken out on the way to b, not left at the front.
    EXPECT_TRUE(pool_.queueFree().empty());
}

TEST_F(PoolFixture, WhenTheOnlyParkedObjectIsGoneAddCopiesAnew) {
    SceneObject* a = pool_.Add("Pool/Crate", parent_, true);
    pool_.Delete(a, parking_);
    // No Frame() follows, so the object still exists and is only marked for destruction. Testing a
    // queue entry for existence alone would not be enough.
    Destroy(a);
    // Destroyed this frame but not yet freed: never handed out.
    SceneObject* fresh = pool_.Add("Pool/Crate", parent_, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, a);
    EXPECT_FALSE(fresh->destroyPending());
}

TEST_F(PoolFixture, PreLoadParksAHiddenMarkedCopy) {
    pool_.PreLoad("Pool/Crate", parking_);
    ASSERT_EQ(pool_.queueFree().size(), 1u);
    // Queue entries are references that can outlive their object, hence the get() for the plain
    // pointer.
    SceneObject* parked = pool_.queueFree().front().get();
    EXPECT_EQ(parked->parent(), parking_);
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_EQ(parked->GetComponent<GPoolResID>()->id(), "Pool/Crate");
    // Preloaded and returned objects share one queue, so Add() uses the parked copy before making
    // a new one.
    EXPECT_EQ(pool_.Add("Pool/Crate", parent_, true), parked);
}

TEST_F(PoolFixture, DestroyEmptiesTheQueueAndThePoolStaysUsable) {
    SceneObject* a = pool_.Add("Pool/Crate", parent_, true);
    pool_.Delete(a, parking_);
    pool_.PreLoad("Pool/Crate", parking_);
    // Taken before the pool is destroyed, because the plain pointer could not tell afterwards
    // whether the object is gone.
    Ref<SceneObject> first(a);
    pool_.Destroy();
    EXPECT_TRUE(pool_.queueFree().empty());
    // The queue is empty at once, but the objects themselves go only when the frame has run, so
    // the next two checks must come after it.
    Frame();
    EXPECT_FALSE(first);
    // Both the returned crate and the preloaded one are gone from the parking object.
    EXPECT_EQ(parking_->childCount(), 0u);
    EXPECT_NE(pool_.Add("Pool/Crate", parent_, true), nullptr);
}
