// The load list: one table per Load(), on-demand Load(csv), missing resources, failures.
#include <gtest/gtest.h>

#include "core/g_csv_manager.h"
#include "platform/assets/asset_root.h"
#include "platform/device/log.h"
#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

namespace {

class GCSVManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::AssetRoot::Set(dir.path());
        dir.Write("A.csv", "n\n1\n");
        dir.Write("B.csv", "n\n2\n3\n");
        dir.Write("C.txt", "n\n4\n");
    }
    TempDir dir;
    GCSVParser a, b, c;
    GCSVManager manager;
};

TEST_F(GCSVManagerTest, LoadTakesOneUnloadedTablePerCallThenWrapsAround) {
    manager.Add(a, "A");
    manager.Add(b, "B");
    manager.Add(c, "C");
    a.LoadString("n\n0\n");  // already loaded: skipped

    EXPECT_TRUE(manager.Load());
    EXPECT_TRUE(b.isLoaded());
    EXPECT_FALSE(c.isLoaded());
    EXPECT_EQ(b.file(), "B");
    EXPECT_EQ(b.listData().size(), 2u);
    EXPECT_TRUE(manager.Load());
    EXPECT_TRUE(c.isLoaded());  // found as .txt
    EXPECT_FALSE(manager.Load());
    EXPECT_EQ(manager.selLoad(), 0);
    EXPECT_EQ(a.listData().size(), 1u);  // never reloaded
    EXPECT_FALSE(manager.Load());
}

TEST_F(GCSVManagerTest, LoadOneTableOnDemandLeavesTheCursorAlone) {
    manager.Add(a, "A");
    manager.Add(b, "B");
    EXPECT_TRUE(manager.Load(b));
    EXPECT_TRUE(b.isLoaded());
    EXPECT_EQ(manager.selLoad(), 0);
    EXPECT_FALSE(manager.Load(b));  // loaded already
    EXPECT_FALSE(manager.Load(c));  // never registered
    EXPECT_FALSE(c.isLoaded());
    EXPECT_TRUE(manager.Load());   // a
    EXPECT_FALSE(manager.Load());  // b was skipped
    EXPECT_EQ(b.listData().size(), 2u);
}

TEST_F(GCSVManagerTest, TheLatestRegistrationOfATableIsUsed) {
    manager.Add(a, "A");
    manager.Add(a, "B");
    EXPECT_TRUE(manager.Load(a));
    EXPECT_EQ(a.file(), "B");
    EXPECT_EQ(a.listData().size(), 2u);
}

TEST_F(GCSVManagerTest, AMissingResourceLeavesTheTableEmptyAndIsTriedAgainLater) {
    manager.Add(a, "Missing");
    manager.Add(b, "B");
    EXPECT_TRUE(manager.Load());
    EXPECT_FALSE(a.isLoaded());
    EXPECT_TRUE(a.listData().empty());
    EXPECT_EQ(a.file(), "Missing");
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_NE(engine::Log::Recent().back().find("Missing"), std::string::npos);
    EXPECT_TRUE(manager.Load());
    EXPECT_FALSE(manager.Load());
    // Every lookup tries again, but the missing file is said once.
    const size_t lines = engine::Log::Recent().size();
    for (int i = 0; i < 5; ++i) manager.Load(a);
    EXPECT_EQ(engine::Log::Recent().size(), lines);

    dir.Write("Missing.csv", "n\n5\n");
    EXPECT_TRUE(manager.Load());
    EXPECT_TRUE(a.isLoaded());
    EXPECT_FALSE(manager.Load());
}

TEST_F(GCSVManagerTest, AColumnNamedTwiceIsLoggedAndTheTableIsNotTriedAgain) {
    dir.Write("Twice.csv", "n,m,n\n1,2\n1,2,3\n");
    manager.Add(a, "Twice");
    manager.Add(b, "B");
    EXPECT_TRUE(manager.Load());  // the load was made, and failed
    EXPECT_FALSE(a.isLoaded());
    EXPECT_EQ(manager.listLoad()[0].failedLine, 3);
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_EQ(
        engine::Log::Recent().back(),
        "Twice: line 3: column \"n\" is named twice in the header; the table stays incomplete");
    EXPECT_EQ(a.listData().size(), 1u);  // the row before the failure

    EXPECT_TRUE(manager.Load());
    EXPECT_TRUE(b.isLoaded());
    EXPECT_FALSE(manager.Load());
    // Neither a later pass nor an on-demand load parses it again (its first row would repeat).
    EXPECT_FALSE(manager.Load());
    EXPECT_FALSE(manager.Load(a));
    EXPECT_EQ(a.listData().size(), 1u);
}

}  // namespace
