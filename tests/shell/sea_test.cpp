// The sea picks its detailed or low-cost child once, from the platform and the Android API
// level.
#include "shell/sea.h"

#include <gtest/gtest.h>

#include "platform/device/log.h"
#include "platform/device/platform_info.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"

using namespace engine;

// Builds a small sea object with two children under a simulated platform and API level, then
// checks which child stays shown. The choice is made when the object first becomes active, so each
// test sets the platform and level before that. The fixture keeps pointers to both children so
// that tests can compare them with what the component found.
class SeaTest : public EngineFixture {
  protected:
    // The sea object with its two children, both shown as a scene would have them.
    Sea* MakeSea() {
        SceneObject* root = SceneManager::Active().CreateObject("Sea");
        // Kept inactive until both children are attached; an active root would run the component's
        // setup inside AddComponent, before there are children to find.
        root->SetActive(false);
        root->AddComponent<Sea>();
        detailed_ = SceneManager::Active().CreateObject("Sea (default)");
        low_ = SceneManager::Active().CreateObject("Sea (low)");
        detailed_->SetParent(root);
        low_->SetParent(root);
        root->SetActive(true);
        return root->GetComponent<Sea>();
    }

    // Set by MakeSea and not owned here; after ResetEngine they are stale until MakeSea runs
    // again.
    SceneObject* detailed_ = nullptr;
    SceneObject* low_ = nullptr;
};

TEST_F(SeaTest, PicksBySystemAndApiLevel) {
    struct Case {
        PlatformKind kind;
        int deviceApi;
        bool low;
        int apiLevelAfter;
    };
    // The switch lies between 27 (low) and 28 (detailed). Off Android the simulated 21 is ignored:
    // ApiLevel ends at 1, yet the detailed sea is still chosen.
    const Case cases[] = {
        {PlatformKind::Android, 27, true, 27}, {PlatformKind::Android, 28, false, 28},
        {PlatformKind::Android, 21, true, 21}, {PlatformKind::Android, 33, false, 33},
        {PlatformKind::Desktop, 21, false, 1}, {PlatformKind::IOS, 21, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << PlatformInfo::Name(c.kind) << " api " << c.deviceApi);
        ResetEngine();
        PlatformInfo::SetKind(c.kind);
        AndroidBridge::SetSimulatedApiLevel(c.deviceApi);
        Sea* sea = MakeSea();
        EXPECT_EQ(sea->isLowSea, c.low);
        EXPECT_EQ(Sea::ApiLevel, c.apiLevelAfter);
        EXPECT_EQ(sea->goSea_default.get(), detailed_);
        EXPECT_EQ(sea->goSea_low.get(), low_);
        EXPECT_EQ(detailed_->activeSelf(), !c.low);
        EXPECT_EQ(low_->activeSelf(), c.low);
        EXPECT_EQ(AndroidBridge::OpenHandles(), 0);
    }
}

TEST_F(SeaTest, TheLowSeaStaysOnceChosen) {
    PlatformInfo::SetKind(PlatformKind::Android);
    AndroidBridge::SetSimulatedApiLevel(26);
    Sea* sea = MakeSea();
    ASSERT_TRUE(sea->isLowSea);
    // Level 30 would pick the detailed sea in a fresh object, so staying low shows that switching
    // the object off and on does not choose again.
    AndroidBridge::SetSimulatedApiLevel(30);
    sea->object().SetActive(false);
    sea->object().SetActive(true);
    EXPECT_TRUE(sea->isLowSea);
    EXPECT_FALSE(detailed_->activeSelf());
    EXPECT_TRUE(low_->activeSelf());
}

TEST_F(SeaTest, GetSdkIntReadsTheBridgeAndReleasesItsHandleOnFailure) {
    PlatformInfo::SetKind(PlatformKind::Android);
    AndroidBridge::SetSimulatedApiLevel(29);
    EXPECT_EQ(Sea::getSDKInt(), 29);
    EXPECT_EQ(AndroidBridge::OpenHandles(), 0);
    PlatformInfo::SetKind(PlatformKind::Desktop);
    // The call throws off Android, and the count below shows that no handle is left open on that
    // path either.
    EXPECT_THROW(Sea::getSDKInt(), AndroidBridgeError);
    EXPECT_EQ(AndroidBridge::OpenHandles(), 0);
}

TEST_F(SeaTest, ASeaWithoutItsTwoChildrenSaysSoAndChangesNothing) {
    SceneObject* root = SceneManager::Active().CreateObject("Sea");
    SceneObject* only = SceneManager::Active().CreateObject("Sea (default)");
    only->SetParent(root);
    Sea* sea = root->AddComponent<Sea>();
    // One child is present, but the reference stays empty because the pair is incomplete.
    EXPECT_FALSE(sea->goSea_default);
    EXPECT_TRUE(only->activeSelf());
    // No frame has run, so the message was logged during AddComponent.
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_NE(Log::Recent().back().find("Sea: Sea needs the detailed sea"), std::string::npos);
}
