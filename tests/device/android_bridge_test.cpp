// The simulated Android bridge: the API level under the android platform kind, a failure
// everywhere else and for unknown fields, and class handles released either way.
#include <gtest/gtest.h>

#include "platform/device/platform_info.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
class AndroidBridgeTest : public EngineFixture {
  protected:
    static int sdkInt() {
        AndroidBridge::ClassHandle version("android.os.Build$VERSION");
        return version.GetStaticInt("SDK_INT");
    }
};
}  // namespace

TEST_F(AndroidBridgeTest, AnswersTheConfiguredApiLevelOnAndroidOnly) {
    PlatformInfo::SetKind(PlatformKind::Android);
    EXPECT_EQ(sdkInt(), 30);  // the default
    AndroidBridge::SetSimulatedApiLevel(23);
    EXPECT_EQ(sdkInt(), 23);
    for (PlatformKind k : {PlatformKind::Desktop, PlatformKind::IOS}) {
        PlatformInfo::SetKind(k);
        EXPECT_THROW(sdkInt(), AndroidBridgeError) << PlatformInfo::Name(k);
    }
    EXPECT_EQ(AndroidBridge::OpenHandles(), 0);
}

TEST_F(AndroidBridgeTest, AnUnknownFieldFailsAndTheHandleIsReleased) {
    PlatformInfo::SetKind(PlatformKind::Android);
    try {
        // Being local to the try block, the handle is destroyed before the catch body runs: the
        // count is 1 here and 0 at the end.
        AndroidBridge::ClassHandle version("android.os.Build$VERSION");
        EXPECT_EQ(AndroidBridge::OpenHandles(), 1);
        version.GetStaticInt("RELEASE_INT");
        FAIL() << "no error";
    } catch (const AndroidBridgeError& e) {
        EXPECT_STREQ(e.what(), "no static int field RELEASE_INT in android.os.Build$VERSION");
    }
    EXPECT_EQ(AndroidBridge::OpenHandles(), 0);
}
