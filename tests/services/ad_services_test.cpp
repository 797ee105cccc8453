// The ad services' shared runtime: answers by game time on later frames, the hand-over to
// the main thread from any thread, and service threads waited for deterministically.
#include "platform/services/ad_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/device/log.h"
#include "platform/time/clock.h"
#include "test_support/engine_fixture.h"

using engine::AdServices;
using engine::Time;

namespace {
class AdServicesTest : public EngineFixture {
  protected:
    std::vector<std::pair<std::string, int64_t>> ran;  // what, frame
    std::function<void()> mark(std::string what) {
        return [this, what] { ran.emplace_back(what, Time::frameCount()); };
    }
    void SetUp() override {
        EngineFixture::SetUp();
        Frame();  // frame 0
    }
};
}  // namespace

TEST_F(AdServicesTest, AnswersComeByGameTimeInTheOrderAsked) {
    AdServices::Deliver(0.5, mark("b"));
    AdServices::Deliver(0.0, mark("a"));
    AdServices::Deliver(0.5, mark("c"));
    AdServices::Deliver(0.2, mark("d"));
    Advance(1.0);
    // 0.2 s is reached at frame 12, 0.5 s at frame 30; equal times keep the order asked.
    using R = std::vector<std::pair<std::string, int64_t>>;
    EXPECT_EQ(ran, (R{{"a", 1}, {"d", 12}, {"b", 30}, {"c", 30}}));
}

TEST_F(AdServicesTest, AnAnswerAskedForWhileAnswersRunWaitsForTheNextFrame) {
    // A listener that asks again at once (a reload on failure) must not loop inside a frame.
    int depth = 0, maxDepth = 0, calls = 0;
    std::function<void()> again = [&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        ++calls;
        if (calls < 5) AdServices::Deliver(0, again);
        --depth;
    };
    AdServices::Deliver(0, again);
    Frame();
    EXPECT_EQ(calls, 1);
    Frames(10);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(AdServicesTest, PostedWorkRunsOnTheMainThreadInTheNextFrame) {
    std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread other([&] { AdServices::Post([&] { ranOn = std::this_thread::get_id(); }); });
    other.join();
    AdServices::Post(mark("from main"));
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_EQ(ranOn, main);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].second, 1);
    // Posted while posted work runs: the frame after.
    AdServices::Post([this] { AdServices::Post(mark("nested")); });
    Frame();
    EXPECT_EQ(ran.size(), 1u);
    Frame();
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1], (std::pair<std::string, int64_t>{"nested", 3}));
}

TEST_F(AdServicesTest, AThreadsHandOverRunsInTheFirstFrameAfterItStarted) {
    // The thread takes its time; the frame waits for it, so every run sees the same frame.
    std::atomic<bool> onOtherThread{false};
    std::thread::id main = std::this_thread::get_id();
    AdServices::StartThread(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            onOtherThread = std::this_thread::get_id() != main;
            AdServices::Post(mark("handed over"));
        },
        mark("joined"));
    Frame();
#ifdef __EMSCRIPTEN__
    EXPECT_FALSE(onOtherThread);  // the browser build has no threads: the work ran on main
#else
    EXPECT_TRUE(onOtherThread);
#endif
    using R = std::vector<std::pair<std::string, int64_t>>;
    EXPECT_EQ(ran, (R{{"joined", 1}, {"handed over", 1}}));
}

TEST_F(AdServicesTest, AThreadThatThrowsIsLogged) {
    AdServices::StartThread([] { throw std::runtime_error("socket closed"); });
    Frame();
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_EQ(engine::Log::Recent().back(), "ad service thread failed: socket closed");
}

TEST_F(AdServicesTest, ResetDropsWhatIsPendingAndRestoresTheSwitches) {
    AdServices::SetOffline(true);
    AdServices::SetLoadDelay(3);
    AdServices::Deliver(0, mark("dropped"));
    AdServices::Post(mark("dropped too"));
    engine::FrameLoop::ResetAll();
    Frames(3);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(AdServices::Offline());
    EXPECT_DOUBLE_EQ(AdServices::LoadDelay(), 0.75);
    EXPECT_DOUBLE_EQ(AdServices::FailureDelay(), 0.5);
}
