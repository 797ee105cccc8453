// The banner/interstitial service's global calls: configuration, initialisation whose
// callback arrives on another thread, the main-thread executor, and banner sizes.
#include "platform/services/mobile_ads.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/device/screen.h"
#include "platform/time/clock.h"
#include "services/ad_trace.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Checks the ad service's global calls and its small value types, reading results back through
// getters, through thread ids and frame numbers noted in callbacks, and through the captured
// trace. The fixture runs one frame first, numbered 0, so work handed over in a test body is due
// at frame 1. The callbacks write to locals of the test by reference, so each test runs the frame
// that calls them before it returns.
class MobileAdsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Frame();
    }
};
}  // namespace

TEST_F(MobileAdsTest, KeepsAndTracesTheRequestConfiguration) {
    MobileAds::SetiOSAppPauseOnBackground(true);
    RequestConfiguration c;
    c.testDeviceIds = {"SIMULATOR", "A1", "B2"};
    MobileAds::SetRequestConfiguration(c);
    EXPECT_TRUE(MobileAds::iOSAppPauseOnBackground());
    EXPECT_EQ(MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment,
              TagForChildDirectedTreatment::Unspecified);
    EXPECT_EQ(static_cast<int>(TagForChildDirectedTreatment::Unspecified), -1);
    EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds, c.testDeviceIds);
    // Reads the newest event, so nothing that traces may come between SetRequestConfiguration and
    // this line.
    const auto& e = Trace::Captured().back();
    EXPECT_EQ(e["event"], "configure");
    EXPECT_EQ(e["childDirected"], "unspecified");
    // Three plain strings in braces make a JSON array, and the comparison includes their order.
    EXPECT_EQ(e["testDevices"], nlohmann::ordered_json({"SIMULATOR", "A1", "B2"}));
}

TEST_F(MobileAdsTest, InitialisationCallsBackOnAnotherThreadAndTheExecutorRunsOnMain) {
    std::thread::id main = std::this_thread::get_id();
    std::thread::id callbackThread, actionThread;
    // Frame numbers start at 0, so -1 can only mean that the action has not run.
    int64_t actionFrame = -1;
    MobileAds::Initialize([&](const InitializationStatus& status) {
        callbackThread = std::this_thread::get_id();
        EXPECT_FALSE(status.adapters.empty());
        MobileAds::RunOnMainThread([&] {
            actionThread = std::this_thread::get_id();
            actionFrame = Time::frameCount();
        });
    });
    EXPECT_EQ(actionFrame, -1);  // nothing inside the call
    Frame();
    // A default id belongs to no thread. Without this check a callback that never ran would pass
    // the next one, since an empty id also differs from main's.
    EXPECT_NE(callbackThread, std::thread::id());
    EXPECT_NE(callbackThread, main);
    EXPECT_EQ(actionThread, main);
    EXPECT_EQ(actionFrame, 1);
    EXPECT_TRUE(MobileAds::IsInitialized());
    EXPECT_EQ(AdEvents("mobile ads"),
              (std::vector<std::string>{"initialize@0", "initialized@1", "main thread@1"}));
}

TEST_F(MobileAdsTest, ActionsHandedOverOnTheMainThreadWaitForTheNextFrame) {
    int64_t ranAt = -1;
    MobileAds::RunOnMainThread([&] { ranAt = Time::frameCount(); });
    EXPECT_EQ(ranAt, -1);
    Frame();
    EXPECT_EQ(ranAt, 1);
}

TEST_F(MobileAdsTest, RequestsCarryKeywordsAndExtras) {
    AdRequest r;
    r.AddKeyword("Planets").AddExtra("npa", "1");
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"Planets"});
    EXPECT_EQ(r.extras().at("npa"), "1");
}

TEST_F(MobileAdsTest, BannerSizesFollowTheScreen) {
    // sw and sh are the screen, w and h the expected banner, all in pixels. For 600x1000 one dp is
    // 600/360 = 1.67 px, the screen is 600 dp tall, and 50 dp comes to 83.3, cut to 83. The fixed
    // banner in the last row does not stretch: at 3 px per dp its 960 px are 320 dp, on a screen
    // 360 dp wide.
    struct Case {
        int sw, sh;
        AdSize size;
        int w, h;
    };
    // One device pixel is a 360th of the shorter side; up to 400 dp tall a banner is 32 dp,
    // up to 720 dp 50 dp, above that 90 dp.
    for (Case c : {Case{1080, 1920, AdSize::SmartBanner(), 1080, 150},  // 640 dp tall
                   Case{720, 1280, AdSize::SmartBanner(), 720, 100},
                   Case{1080, 2600, AdSize::SmartBanner(), 1080, 270},  // 867 dp tall
                   Case{1920, 1080, AdSize::SmartBanner(), 1920, 96},   // landscape, 360 dp
                   Case{600, 1000, AdSize::SmartBanner(), 600, 83},
                   Case{1080, 1920, AdSize::Banner(), 960, 150}}) {
        Screen::SetSize(c.sw, c.sh);
        int w = 0, h = 0;
        c.size.PixelSize(w, h);
        EXPECT_EQ(w, c.w) << c.sw << "x" << c.sh;
        EXPECT_EQ(h, c.h) << c.sw << "x" << c.sh;
    }
}
