// AnalyticsManager: the service initialised once at creation with its keys, and events
// forwarded unchanged.
#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Creates the manager, sends one event through each of its calls and variants, and compares
// everything that reached the analytics service. The events are read back from the captured trace
// in the order they were sent, so the expected list fixes both their content and their sequence.
class AnalyticsManagerTest : public EngineFixture {
  protected:
    static std::vector<nlohmann::json> sent() {
        std::vector<nlohmann::json> out;
        for (const auto& e : Trace::Captured())
            if (e["e"] == "analytics") {
                // The copy is a plain json object, so the order of keys does not matter in the
                // comparison. Time, frame and event kind are removed to leave only the payload.
                nlohmann::json j(e);
                j.erase("t");
                j.erase("f");
                j.erase("e");
                out.push_back(j);
            }
        return out;
    }
};
}  // namespace

TEST_F(AnalyticsManagerTest, InitialisesAtCreationAndForwardsEveryEvent) {
    AnalyticsManager* a = AnalyticsManager::Inst();
    EXPECT_TRUE(Analytics::IsInitialized());
    AnalyticsManager::Inst();  // the same one: initialised once
    a->SetDesignEvent("shop:open");
    a->SetDesignEvent("coins", 2.5f);
    a->OnProgressLvStart(7);
    a->OnProgressLvFail(3);
    // Level numbers are sent as text and without a range check, so -1 arrives as "-1".
    a->OnProgressLvClear(-1);
    a->OnTwoProgress(ProgressionStatus::Complete, "world 1", "level 02");
    std::vector<nlohmann::json> want = {
        {{"event", "initialize"}, {"gameKey", "test-game-key-0000"}},
        {{"event", "design"}, {"id", "shop:open"}},
        {{"event", "design"}, {"id", "coins"}, {"value", 2.5}},
        {{"event", "progression"}, {"status", "start"}, {"statusValue", 1}, {"levels", {"7"}}},
        {{"event", "progression"}, {"status", "fail"}, {"statusValue", 3}, {"levels", {"3"}}},
        {{"event", "progression"}, {"status", "complete"}, {"statusValue", 2}, {"levels", {"-1"}}},
        {{"event", "progression"},
         {"status", "complete"},
         {"statusValue", 2},
         {"levels", {"world 1", "level 02"}}},
    };
    EXPECT_EQ(sent(), want);
    // Seven entries were traced but the count is 6, because the initialisation is not counted as
    // an event.
    EXPECT_EQ(Analytics::EventCount(), 6);
}
