// The device and service switches of the command line reach the engine: platform kind and
// Android API level, offline ads, and the analytics file.
#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "platform/device/platform_info.h"
#include "platform/services/ad_services.h"
#include "platform/services/analytics.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Runs switches through the same two steps for each test, ParseOptions and then ApplyOptions, and
// reads the result back from the engine's global services. A test may apply several command lines
// in a row, so it also shows that settings from an earlier one do not carry over.
class DeviceOptionsTest : public EngineFixture {
  protected:
    bool apply(std::vector<std::string> args) {
        // This has to come before argv is filled: inserting later would move the strings that its
        // pointers refer to.
        args.insert(args.begin(), {"talkisle", "--data", TALKISLE_SOURCE_DIR "/assets"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        int code = 0;
        std::string message;
        auto o =
            talkisle::app::ParseOptions(static_cast<int>(argv.size()), argv.data(), code, message);
        EXPECT_TRUE(o) << message;
        std::string error;
        // The options are dereferenced only if parsing succeeded; a parse failure is already
        // reported above with its message.
        return o && talkisle::app::ApplyOptions(*o, argv[0], error);
    }
    static int sdkInt() {
        AndroidBridge::ClassHandle version("android.os.Build$VERSION");
        return version.GetStaticInt("SDK_INT");
    }
};
}  // namespace

TEST_F(DeviceOptionsTest, AndroidApiAnswersUnderTheAndroidPlatformOnly) {
    ASSERT_TRUE(apply({"--platform", "android", "--android-api", "27"}));
    EXPECT_EQ(sdkInt(), 27);
    // The API level is given again but the platform is not, so the lookup must throw even though
    // android was applied just before.
    ASSERT_TRUE(apply({"--android-api", "27"}));  // desktop by default
    EXPECT_THROW(sdkInt(), AndroidBridgeError);
    ASSERT_TRUE(apply({"--platform", "ios", "--android-api", "27"}));
    EXPECT_THROW(sdkInt(), AndroidBridgeError);
}

TEST_F(DeviceOptionsTest, AdsOfflineAndTheAnalyticsFile) {
    ASSERT_TRUE(apply({}));
    EXPECT_FALSE(AdServices::Offline());
    EXPECT_EQ(Analytics::Path(), Analytics::DefaultPath());
    std::string file = (dataHome() / "events.jsonl").string();
    ASSERT_TRUE(apply({"--ads", "offline", "--analytics", file}));
    EXPECT_TRUE(AdServices::Offline());
    EXPECT_EQ(Analytics::Path(), file);
    Analytics::Initialize();
    Analytics::DesignEvent("x");
    EXPECT_TRUE(std::filesystem::exists(file));
}
