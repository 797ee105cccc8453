// Sequences and delayed calls: start inline, wait by time and frame, die with their owner.
#include "platform/time/sequence.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/device/log.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {
// Coroutines on a test component append a label and the current frame number to one list, and the
// tests read that list to see when each body ran and where it stopped. The fixture steps the
// engine by hand, so frame numbers are exact. A sequence runs up to its first wait inside
// StartSequence; after that it moves only when the test steps frames. How it ends depends on the
// owner's object, not on the component's enabled flag.
class Runner : public Component {
  public:
    std::vector<std::pair<std::string, int64_t>> marks;
    void mark(const std::string& what) { marks.emplace_back(what, Time::frameCount()); }

    Sequence Waits() {
        mark("start");
        co_await Wait(0.5f);
        mark("half");
        co_await NextFrame();
        mark("next");
    }
    Sequence Throws() {
        mark("before");
        co_await NextFrame();
        throw std::runtime_error("broken link");
    }
    Sequence Forever() {
        for (;;) {
            mark("tick");
            // The wait is what lets the loop give control back; the body has no exit, so it ends
            // only when something outside stops it.
            co_await NextFrame();
        }
    }
    Sequence HidesItself() {
        mark("hide");
        object().SetActive(false);
        co_await NextFrame();
        mark("after-hide");
    }
};

class SequenceTest : public EngineFixture {
  protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // Uses up frame 0, so a sequence started by a test marks 0 and a 0.5 s wait ends on frame
        // 30.
        Frame();  // frame 0
        runner = SceneManager::Active().CreateObject("R")->AddComponent<Runner>();
    }
};
}  // namespace

TEST_F(SequenceTest, RunsInlineThenResumesOnTheFrameItsWaitEnds) {
    runner->StartSequence(runner->Waits());
    ASSERT_EQ(runner->marks.size(), 1u);
    EXPECT_EQ(runner->marks[0].second, 0);  // inside the caller
    Advance(1.0);
    ASSERT_EQ(runner->marks.size(), 3u);
    EXPECT_EQ(runner->marks[1].second, 30);  // 0.5 s at 60 frames per second
    EXPECT_EQ(runner->marks[2].second, 31);
}

TEST_F(SequenceTest, ExceptionIsLoggedWithComponentNameAndEndsOnlyThatSequence) {
    runner->StartSequence(runner->Throws());
    runner->StartSequence(runner->Forever());
    Frames(3);
    EXPECT_THAT(Log::Recent(), testing::Contains(LineWith("Runner", "broken link")));
    // Forever is the one left. Throws got past its wait on the next frame, threw, and was removed
    // without disturbing its neighbour.
    EXPECT_EQ(Scheduler::Count(), 1u);
}

TEST_F(SequenceTest, StopsWhenOwnerHiddenOrDestroyedButNotWhenOnlyDisabled) {
    auto h = runner->StartSequence(runner->Forever());
    runner->setEnabled(false);
    Frame();
    EXPECT_TRUE(h.running());
    runner->object().SetActive(false);
    // No frame is stepped between hiding and this check, so hiding must end the sequence at once.
    EXPECT_FALSE(h.running());
    runner->object().SetActive(true);
    auto h2 = runner->StartSequence(runner->Forever());
    Destroy(&runner->object());
    Frame();
    EXPECT_FALSE(h2.running());
    h2.stop();  // harmless
}

TEST_F(SequenceTest, HidingItsOwnObjectEndsTheSequenceAtItsNextWait) {
    // The body hides its own object while it is still running, so it carries on to the co_await
    // and is dropped there; "after-hide" is not marked in the three frames that follow.
    runner->StartSequence(runner->HidesItself());
    Frames(3);
    ASSERT_EQ(runner->marks.size(), 1u);
}

TEST_F(SequenceTest, DelayedCallSurvivesHidingButNotDestroy) {
    int calls = 0;
    runner->CallLater(0.25f, [&] { ++calls; });
    runner->object().SetActive(false);
    Advance(0.3);
    EXPECT_EQ(calls, 1);
    runner->object().SetActive(true);
    // Same delay as the call that ran while hidden, so the unchanged count can only come from the
    // object being destroyed.
    runner->CallLater(0.25f, [&] { ++calls; });
    Destroy(&runner->object());
    Advance(0.5);
    EXPECT_EQ(calls, 1);
}
