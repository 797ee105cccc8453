// The analytics sink: one JSON line per accepted event in the file and the trace, refusals
// with one log line, and a file that cannot be written.
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/device/log.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Sends events to the analytics service and checks the places where they leave a mark: the JSON
// lines file, the captured trace, the log and the event count. Accepted events go to the file and
// the trace, while refusals go to the trace and the log only. Initialize has to come before the
// first event, or that event is refused.
class AnalyticsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Runs frame 0, so events sent at the start of a test carry frame 0 and time 0.0. After
        // one more frame they carry 1 and 0.016667, a sixtieth of a second to six decimals.
        Frame();
    }
    static std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        // Parsing throws on a broken line, so a half-written event fails the test instead of being
        // passed over.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};
}  // namespace

TEST_F(AnalyticsTest, AppendsOneLinePerEventToTheDataFolder) {
    Analytics::Initialize();
    EXPECT_EQ(Analytics::Path(), dataHome() / "talkisle" / "analytics.jsonl");
    Analytics::DesignEvent("ui:open");
    Analytics::DesignEvent("coins", 0.1f);
    Frame();
    Analytics::ProgressionEvent(ProgressionStatus::Start, "7");
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "world", "-1");
    auto got = lines(Analytics::Path());
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], nlohmann::json::parse(R"({"t":0.0,"f":0,"event":"design","id":"ui:open"})"));
    // Widened to double, 0.1f is about 0.1000000015 and would not equal 0.1. The check holds only
    // if the float is written in its short form.
    EXPECT_EQ(got[1]["value"], 0.1);  // as written, not 0.100000001
    EXPECT_EQ(got[2], nlohmann::json::parse(R"({"t":0.016667,"f":1,"event":"progression",
        "status":"start","statusValue":1,"levels":["7"]})"));
    EXPECT_EQ(got[3]["levels"], nlohmann::json({"world", "-1"}));
    EXPECT_EQ(got[3]["statusValue"], 2);
    EXPECT_EQ(Analytics::EventCount(), 4);

    int traced = 0;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "analytics") ++traced;
    EXPECT_EQ(traced, 5);  // the initialisation and the four events

    // A later run appends.
    Analytics::Reset();
    Analytics::Initialize();
    Analytics::ProgressionEvent(ProgressionStatus::Fail, "2");
    // The four earlier lines plus the new one. Initialising again neither empties the file nor
    // adds a line to it.
    EXPECT_EQ(lines(Analytics::Path()).size(), 5u);
}

TEST_F(AnalyticsTest, RefusesWhatTheServiceWouldRefuse) {
    // The cases share state and must run in this order: the first needs the service not yet
    // initialised, and the second initialises it for itself and the third.
    struct Case {
        std::function<void()> send;
        const char* log;
    } cases[] = {
        {[] { Analytics::DesignEvent("early"); },
         "analytics design event \"early\" refused: the analytics service is not initialized"},
        {[] {
             Analytics::Initialize();
             Analytics::DesignEvent("", 1.0f);
         },
         "analytics design event refused: empty name"},
        {[] { Analytics::ProgressionEvent(ProgressionStatus::Undefined, "3"); },
         "analytics progression event \"3\" refused: undefined status 0"},
    };
    for (const Case& c : cases) {
        c.send();
        ASSERT_FALSE(Log::Recent().empty());
        EXPECT_EQ(Log::Recent().back(), c.log);
    }
    EXPECT_EQ(Analytics::EventCount(), 0);
    // Neither initialising nor a refused event creates the file.
    EXPECT_FALSE(std::filesystem::exists(Analytics::Path()));
    int refused = 0;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "analytics" && e["event"] == "refused") ++refused;
    EXPECT_EQ(refused, 3);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsReportedOnceAndEventsStillReachTheTrace) {
    std::filesystem::path blocker = dataHome() / "not-a-folder";
    // An ordinary file stands where a folder is needed, so opening a path below it fails whatever
    // rights the test runs with.
    std::ofstream(blocker) << "x";
    Analytics::SetPath(blocker / "events.jsonl");
    Analytics::Initialize();
    Log::ClearRecent();
    Analytics::DesignEvent("a");
    Analytics::DesignEvent("b");
    ASSERT_EQ(Log::Recent().size(), 1u);
    // Searching backwards from position 0 tests only for a prefix, so the rest of the message may
    // vary.
    EXPECT_EQ(Log::Recent()[0].rfind(
                  "cannot write analytics to " + (blocker / "events.jsonl").string(), 0),
              0u)
        << Log::Recent()[0];
    EXPECT_EQ(Trace::Captured().back()["id"], "b");
    // Both events count as accepted although neither could be written.
    EXPECT_EQ(Analytics::EventCount(), 2);
}
