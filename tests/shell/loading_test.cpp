// The boot scene's loading screen: one table per frame, the labels and the bar of each phase,
// the frame rate by platform, and "InGame" taking over with the managers carried over.
#include "shell/loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "data/csv_manager.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/device/platform_info.h"
#include "platform/scene/math.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "services/analytics_manager.h"
#include "services/rewarded_ad_manager.h"
#include "shell/scene_load_manager.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {
const char* kTrackingLine = "App tracking transparency not checked: the platform is not iOS";

// The shipped boot scene and tables, with a small stand-in for the in-game scene.
class LoadingTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::path root = dataHome() / "assets";
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::path source = TALKISLE_SOURCE_DIR "/assets";
        std::filesystem::create_directory_symlink(source / "Data", root / "Data");
        std::filesystem::create_directory_symlink(source / "templates", root / "templates");
        std::filesystem::create_directory_symlink(source / "config", root / "config");
        std::filesystem::copy_file(source / "scenes" / "Boot.json", root / "scenes" / "Boot.json");
        std::ofstream(root / "scenes" / "InGame.json") << R"({"roots": [{"name": "InGameRoot"}]})";
        AssetRoot::Set(root);
    }
    Loading* boot() {
        EXPECT_TRUE(TemplateStore::LoadScene("Boot", SceneManager::ReplaceWith("Boot")));
        return SceneManager::FindComponent<Loading>();
    }
    static std::string label() {
        SceneObject* o = SceneManager::Find("Canvas/Text (loading)");
        return o ? o->GetComponent<Label>()->text() : "<gone>";
    }
    static float bar() {
        return SceneManager::Find("Canvas/Progress")->GetComponent<Slider>()->value();
    }
    static int logCount(const std::string& line) {
        const auto& recent = Log::Recent();  // libc++ 13 (the browser build's) has no ranges::count
        return static_cast<int>(std::count(recent.begin(), recent.end(), line));
    }
};
}  // namespace

TEST_F(LoadingTest, TablesLoadOnePerFrameThenTheSceneTakesOverWhenTheBarIsFull) {
    Loading* loading = boot();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->uiProgress);
    EXPECT_EQ(bar(), 0.0f);
    EXPECT_THAT(Log::Recent(), testing::Each(testing::Not(LineWith("Boot.json"))));

    const GCSVManager& tables = CsvManager::Inst()->csvMgr();
    for (int step = 1; step <= 5; ++step) {
        Frame();
        SCOPED_TRACE(step);
        EXPECT_EQ(label(), "level data loading");
        int loaded = 0;
        for (const auto& t : tables.listLoad()) loaded += t.csv->isLoaded() ? 1 : 0;
        EXPECT_EQ(loaded, step);
    }
    // Timer 1/60, 2/60, ... 5/60 s: the bar creeps, far from 0.2.
    EXPECT_NEAR(bar(), 0.0455f, 0.0005f);
    EXPECT_EQ(logCount(kTrackingLine), 0);
    Frame();  // no table left
    EXPECT_EQ(logCount(kTrackingLine), 1);
    EXPECT_EQ(label(), "level data loading");
    Frame();
    EXPECT_EQ(label(), "loading..");

    // The bar follows the load and then fills; the frame it is full the scene is let in.
    float last = bar();
    int frames = 0;
    while (SceneManager::Find("Loading") && frames < 200) {
        if (SceneManager::Find("Canvas")) last = bar();
        Frame();
        ++frames;
    }
    EXPECT_TRUE(math::Approximately(last, 1.0f)) << last;
    EXPECT_LT(frames, 120);  // 0.5 s of load, then at most 1 s to fill
    EXPECT_EQ(SceneManager::Active().name(), "InGame");
    EXPECT_NE(SceneManager::Find("InGameRoot"), nullptr);
    EXPECT_EQ(SceneManager::Find("Canvas"), nullptr);
    // The managers woken at boot carry over.
    EXPECT_TRUE(CsvManager::IsValid());
    EXPECT_TRUE(RewardedAdManager::IsValid());
    EXPECT_TRUE(AnalyticsManager::IsValid());
    EXPECT_EQ(logCount(kTrackingLine), 1);
}

TEST_F(LoadingTest, FrameRateAndTrackingConsentByPlatform) {
    struct Case {
        PlatformKind kind;
        int frameRate;
        bool logged;  // the tracking line; iOS shows the consent screen instead
    } cases[] = {{PlatformKind::Desktop, -1, true},
                 {PlatformKind::Android, 60, true},
                 {PlatformKind::IOS, 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(PlatformInfo::Name(c.kind));
        ResetEngine();
        PlatformInfo::SetKind(c.kind);
        boot();
        EXPECT_EQ(PlatformInfo::TargetFrameRate(), c.frameRate);
        Frames(7);
        EXPECT_EQ(logCount(kTrackingLine), c.logged ? 1 : 0);
        EXPECT_EQ(SceneManager::Find("Loading/TrackingConsent") != nullptr, !c.logged);
    }
}

TEST_F(LoadingTest, ThePoolGateOpensWhenEveryPreloadHasReported) {
    Loading gate;
    gate.prelaodCnt(0);  // the value it has: nothing happens
    EXPECT_FALSE(gate.isPreloaded());
    gate.prelaodCnt(2);
    EXPECT_FALSE(gate.isPreloaded());
    gate.prelaodCnt(3);
    EXPECT_TRUE(gate.isPreloaded());
    EXPECT_EQ(gate.prelaodCnt(), 3);
}

TEST_F(LoadingTest, SceneLoadManagerLogsWhileLoadingAndLetsTheSceneInOnceReady) {
    SceneManager::ReplaceWith("Boot").CreateObject("BootOnly");
    SceneLoadManager* m = SceneLoadManager::Inst();
    m->StartSequence(m->LoadScene("InGame"));
    ASSERT_TRUE(m->async_operation);
    EXPECT_FALSE(m->async_operation->allowSceneActivation);
    Frame();
    EXPECT_EQ(Log::Recent().back(), "loading");
    Advance(1.0);
    EXPECT_TRUE(m->async_operation->isDone());
    EXPECT_NE(SceneManager::Find("InGameRoot"), nullptr);
    EXPECT_EQ(SceneManager::Find("BootOnly"), nullptr);
    EXPECT_NEAR(m->timeElapsed, 0.5f, 0.05f);
    EXPECT_EQ(SceneLoadManager::Inst(), m);  // survived the switch
}

TEST_F(LoadingTest, ABarAheadOfTheLoadMovesDownInSmallSteps) {
    SceneLoader::SetPacing(60.0);  // a slow load: its progress stays below the bar
    boot();
    Frames(7);  // five tables, the gate, the first load step
    ASSERT_EQ(label(), "loading..");
    float before = bar();
    for (int i = 0; i < 30; ++i) {
        Frame();
        float now = bar();
        EXPECT_LT(now, before);
        EXPECT_LT(before - now, 0.002f);  // the timer starts again from 0 every frame
        before = now;
    }
    EXPECT_GT(bar(), 0.01f);
}
