// The pool manager: one pool per key, parking under its own object, and preloading one copy
// per frame with a report to the boot screen.
#include <gtest/gtest.h>

#include "core/g_pool_manager.h"
#include "core/g_pool_res_id.h"
#include "platform/assets/asset_root.h"
#include "platform/scene/scene.h"
#include "shell/loading.h"
#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

using namespace engine;

class PoolManagerTest : public EngineFixture {
  protected:
    // The template has to be on disk and the asset root set before the first Add or PreLoad,
    // because the key "Pool/Crate" is looked up as templates/Pool/Crate.json below that root.
    void SetUp() override {
        EngineFixture::SetUp();
        assets_.Write("templates/Pool/Crate.json", R"({ "name": "Crate" })");
        AssetRoot::Set(assets_.path());
        parent_ = SceneManager::Active().CreateObject("Parent");
    }

    // A boot screen that only counts: switched off, so it starts no scene load.
    Loading* PlaceBootScreen() {
        SceneObject* o = SceneManager::Active().CreateObject("Loading");
        // The object stays inactive until the component has been added and disabled. Activating it
        // sooner would leave the component live for a moment.
        o->SetActive(false);
        auto* loading = o->AddComponent<Loading>();
        loading->setEnabled(false);
        o->SetActive(true);
        return loading;
    }

    // Parked copies of the key under the manager's object.
    size_t Parked(GPoolManager* m, const std::string& key) {
        // Counts direct children that carry the key's mark and are switched off, so copies handed
        // out to another parent are left out.
        size_t n = 0;
        for (const auto& child : m->object().children()) {
            const auto* mark = child->GetComponent<GPoolResID>();
            if (mark && mark->id() == key && !child->activeSelf()) ++n;
        }
        return n;
    }

    TempDir assets_;
    SceneObject* parent_ = nullptr;
};

TEST_F(PoolManagerTest, DeleteParksUnderTheManagerAndAddHandsTheSameObjectOut) {
    GPoolManager* m = GPoolManager::Inst();
    SceneObject* go = m->Add("Pool/Crate", parent_, true);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(m->FindPool("Pool/Crate"), nullptr);
    m->Delete(go);
    EXPECT_EQ(go->parent(), &m->object());
    EXPECT_FALSE(go->activeSelf());
    // Comparing pointers shows that the parked object itself came back; a new copy would pass the
    // other checks too.
    EXPECT_EQ(m->Add("Pool/Crate", parent_, true), go);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->parent(), parent_);
}

TEST_F(PoolManagerTest, DeleteOfAnUnmarkedOrUnpooledObjectChangesNothing) {
    GPoolManager* m = GPoolManager::Inst();
    SceneObject* plain = SceneManager::Active().CreateObject("Plain");
    plain->SetParent(parent_);
    m->Delete(plain);
    EXPECT_EQ(plain->parent(), parent_);
    EXPECT_TRUE(plain->activeSelf());

    // Marked with a key for which no pool was ever made. Delete must leave it at the scene root,
    // where its parent is null, and must not create a pool for that key.
    SceneObject* stray = SceneManager::Active().CreateObject("Stray");
    stray->AddComponent<GPoolResID>()->id("Pool/NeverUsed");
    m->Delete(stray);
    EXPECT_EQ(stray->parent(), nullptr);
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_EQ(m->FindPool("Pool/NeverUsed"), nullptr);
}

TEST_F(PoolManagerTest, PreloadCopiesOnePerFrameThenReportsOnTheNextFrame) {
    Loading* boot = PlaceBootScreen();
    GPoolManager* m = GPoolManager::Inst();
    // With a count of 3 the copies come in the call, in frame 1 and in frame 2, and the report
    // follows in frame 3.
    m->PreLoad("Pool/Crate", 3, true);
    // The first copy is made at once, within the call.
    EXPECT_EQ(Parked(m, "Pool/Crate"), 1u);
    Frame();
    EXPECT_EQ(Parked(m, "Pool/Crate"), 2u);
    Frame();
    EXPECT_EQ(Parked(m, "Pool/Crate"), 3u);
    // All copies exist by now, but the report takes a frame of its own, so the boot screen's count
    // lags one frame behind the pool.
    EXPECT_EQ(boot->prelaodCnt(), 0);
    Frame();
    EXPECT_EQ(Parked(m, "Pool/Crate"), 3u);
    EXPECT_EQ(boot->prelaodCnt(), 1);
    // More frames show that a finished preload reports once and does not go on counting.
    Frames(3);
    EXPECT_EQ(boot->prelaodCnt(), 1);
}

TEST_F(PoolManagerTest, PreloadReportsAtOnceForNothingToCopyAndStillCountsUnknownKeys) {
    Loading* boot = PlaceBootScreen();
    GPoolManager* m = GPoolManager::Inst();
    m->PreLoad("Pool/Crate", 0, true);
    // No frame has run: with nothing to copy, the report is made within the call.
    EXPECT_EQ(boot->prelaodCnt(), 1);
    EXPECT_EQ(Parked(m, "Pool/Crate"), 0u);

    // A key without a template keeps the same timing: two tries, in the call and in the first
    // frame, then the report in the second. Without that report the boot screen would wait forever
    // on one missing template.
    m->PreLoad("Pool/Missing", 2, true);
    Frame();
    EXPECT_EQ(boot->prelaodCnt(), 1);
    Frame();
    EXPECT_EQ(boot->prelaodCnt(), 2);
    EXPECT_EQ(m->object().childCount(), 0u);
}

// A count of 0 reports at once, so the gate can be followed from call to call without running
// frames.
TEST_F(PoolManagerTest, ThreeReportedPreloadsOpenTheBootScreensGate) {
    Loading* boot = PlaceBootScreen();
    GPoolManager* m = GPoolManager::Inst();
    m->PreLoad("Pool/Crate", 0, true);
    m->PreLoad("Pool/Crate", 0, true);
    EXPECT_FALSE(boot->isPreloaded());
    m->PreLoad("Pool/Crate", 0, true);
    EXPECT_TRUE(boot->isPreloaded());
}

TEST_F(PoolManagerTest, PreloadNotFromTheBootScreenReportsNothing) {
    Loading* boot = PlaceBootScreen();
    GPoolManager::Inst()->PreLoad("Pool/Crate", 1, false);
    // A single copy would be reported in the first frame, so two frames are enough to show that no
    // report comes.
    Frames(2);
    EXPECT_EQ(boot->prelaodCnt(), 0);
}

TEST_F(PoolManagerTest, PreloadWithoutABootScreenStillFillsThePool) {
    GPoolManager* m = GPoolManager::Inst();
    m->PreLoad("Pool/Crate", 2, true);
    // Covers the second copy and the frame of the report, which finds no boot screen here and has
    // to pass without one.
    Frames(3);
    EXPECT_EQ(Parked(m, "Pool/Crate"), 2u);
    EXPECT_EQ(m->Add("Pool/Crate", parent_, true)->parent(), parent_);
}

TEST_F(PoolManagerTest, ParkedObjectsSurviveASceneLoad) {
    GPoolManager* m = GPoolManager::Inst();
    SceneObject* parked = m->Add("Pool/Crate", parent_, true);
    // Parked before the scene is replaced, so that it hangs under the manager's object and no
    // longer under parent_, which belongs to the old scene.
    m->Delete(parked);
    // A raw pointer can't tell whether its object was destroyed; the Ref can, and it is tested
    // before the pointer is used for comparison.
    const Ref<SceneObject> stillThere(parked);
    SceneManager::ReplaceWith("Next");
    Frame();
    ASSERT_TRUE(stillThere);
    // The fixture's parent_ went with the old scene, so the object is handed out under a new
    // parent.
    SceneObject* parent = SceneManager::Active().CreateObject("Parent");
    SceneObject* go = m->Add("Pool/Crate", parent, true);
    EXPECT_EQ(go, parked);
    EXPECT_EQ(go->parent(), parent);
}
