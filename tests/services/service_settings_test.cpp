// The service settings file: the shipped values, and one line naming the file and the entry
// for each problem, with the rest still read.
#include "services/service_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/asset_root.h"
#include "platform/device/log.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Loads the settings once from the shipped assets and otherwise from small files written under the
// test's data home, and compares the values as well as the whole log. useText writes the file and
// moves the asset root to it, so it has to run before Load. It also keeps the path in `file`,
// because the expected log lines begin with it.
class ServiceSettingsTest : public EngineFixture {
  protected:
    std::filesystem::path file;
    void useText(const std::string& text) {
        std::filesystem::path root = dataHome() / "assets";
        std::filesystem::create_directories(root / "config");
        file = root / "config" / "services.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(file) << text;
        AssetRoot::Set(root);
    }
};
}  // namespace

TEST_F(ServiceSettingsTest, ShippedFileHasEverySetting) {
    ServiceSettings s = ServiceSettings::Load();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log::Recent().empty()) << Log::Recent().front();
    for (const std::string* v :
         {&s.banner_aOS, &s.interstitial_aOS, &s.banner_iOS, &s.interstitial_iOS, &s.rewardedGameId,
          &s.rewardedPlacement, &s.analyticsGameKey, &s.analyticsSecretKey})
        EXPECT_FALSE(v->empty());
    EXPECT_EQ(s.testDevices.size(), 2u);
    EXPECT_EQ(s.rewardedPlacement, "Rewarded_Android");
}

TEST_F(ServiceSettingsTest, ProblemsNameTheFileAndTheEntry) {
    // Holds one problem of each kind: a number for a text, an array with one wrong element, absent
    // entries, and no analytics section at all.
    useText(R"({"ads": {"banner_aOS": 5, "interstitial_aOS": "i", "testDevices": ["a", 2]},
               "rewarded": {"gameId": "g"}})");
    ServiceSettings s = ServiceSettings::Load();
    const ServiceSettings defaults;
    EXPECT_EQ(s.interstitial_aOS, "i");
    EXPECT_EQ(s.rewardedGameId, "g");
    EXPECT_EQ(s.banner_aOS, defaults.banner_aOS) << "a wrong entry keeps its default";
    EXPECT_EQ(s.banner_iOS, defaults.banner_iOS) << "so does a missing one";
    // One wrong element rejects the whole array: the valid "a" is not kept.
    EXPECT_EQ(s.testDevices, defaults.testDevices);
    const std::string f = file.string();
    // The full list is compared in order, so a line about a valid entry would fail too. An absent
    // section is reported once for each of its keys, as analytics shows.
    EXPECT_EQ(Log::Recent(),
              (std::vector<std::string>{
                  f + ": ads.banner_aOS: expected a text, found 5",
                  f + ": ads: missing \"banner_iOS\"",
                  f + ": ads: missing \"interstitial_iOS\"",
                  f + ": ads.testDevices: expected an array of texts, found [\"a\",2]",
                  f + ": rewarded: missing \"placement\"",
                  f + ": analytics: missing \"gameKey\"",
                  f + ": analytics: missing \"secretKey\"",
              }));
}

// Each of the three services reads the file as it starts: a problem is still one line.
TEST_F(ServiceSettingsTest, AMalformedOrMissingFileIsOneLineAndTheDefaultsAreUsed) {
    const ServiceSettings defaults;
    useText("{\"ads\": {\n  \"banner_aOS\": }\n}");
    for (int service = 0; service < 3; ++service) ServiceSettings::Load();
    ASSERT_EQ(Log::Recent().size(), 1u);
    // rfind with position 0 tests for a prefix; the column and the parser's own wording are left
    // open.
    EXPECT_EQ(Log::Recent()[0].rfind(file.string() + ": line 2, column", 0), 0u)
        << Log::Recent()[0];

    std::filesystem::remove(file);
    // Empties the log so that the comparison below sees just the missing file's line, which three
    // loads must again write once.
    Log::ClearRecent();
    for (int service = 0; service < 3; ++service) {
        ServiceSettings s = ServiceSettings::Load();
        EXPECT_EQ(s.banner_aOS, defaults.banner_aOS);
        EXPECT_EQ(s.rewardedPlacement, "Rewarded_Android");
        EXPECT_EQ(s.analyticsGameKey, defaults.analyticsGameKey);
    }
    EXPECT_EQ(Log::Recent(),
              std::vector<std::string>{
                  file.string() +
                  ": cannot read the file; the ad and analytics services use their defaults"});

    // Put back, the file is read again.
    useText(R"({"ads": {"banner_aOS": "b"}})");
    EXPECT_EQ(ServiceSettings::Load().banner_aOS, "b");
}
