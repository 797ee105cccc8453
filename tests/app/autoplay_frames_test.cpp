// The bot inside the game's own process, on the frames a window or a page gives rather than
// the headless run's even ones: steps of uneven length, and a layout that moves under the
// finger between a press and its release (the banner arriving, a phone's safe area changing).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/session.h"
#include "game/select_talk.h"
#include "platform/device/backend.h"
#include "platform/device/screen.h"
#include "test_support/engine_fixture.h"

namespace {

using talkisle::app::Autoplay;
using talkisle::app::AutoplayMode;

size_t TouchPresses() {
    size_t n = 0;
    for (const auto& e : engine::Trace::Captured())
        n += e.value("e", "") == "touch" && e.value("phase", "") == "press";
    return n;
}

class AutoplayFrames : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The browser test's phone, from fresh settings, as `--seed 3 --window 390x844`.
        engine::BackendOptions phone;
        phone.width = 390;
        phone.height = 844;
        backend_ = engine::CreateHeadlessBackend(phone);
        engine::Random::Seed(3);
        std::string error;
        ASSERT_TRUE(talkisle::app::StartGame(error)) << error;
        bot_ = std::make_unique<Autoplay>(AutoplayMode::Smart, transcript_);
    }
    void TearDown() override {
        bot_.reset();
        engine::Screen::SetSafeInsets({});
        engine::Screen::SetSize(1080, 1920);
        EngineFixture::TearDown();
    }

    // Steps frames of the given lengths, in turn, until `done` or `seconds` of game time.
    template <class Done>
    bool PlayUntil(Done done, double seconds, const std::vector<float>& deltas) {
        for (size_t i = 0; engine::Time::time() < seconds; ++i) {
            engine::FrameLoop::Step(deltas[i % deltas.size()]);
            if (done()) return true;
        }
        return false;
    }
    int Count(const std::string& prefix) const {
        std::istringstream in(transcript_.str());
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.starts_with(prefix);
        return n;
    }

    std::unique_ptr<engine::Backend> backend_;
    std::ostringstream transcript_;
    std::unique_ptr<Autoplay> bot_;
};

// Frame lengths from 1/90 to 1/15 s in a fixed pseudo-random order, as a window on a busy
// machine steps; `seed` picks the order.
std::vector<float> FrameLengths(unsigned seed) {
    std::vector<float> deltas;
    unsigned x = seed * 2654435761u + 1u;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1664525u + 1013904223u;
        const float unit = static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
        deltas.push_back(1.0f / 90 + (1.0f / 15 - 1.0f / 90) * unit);
    }
    return deltas;
}

// Orders in which the banner once arrived between the press and the release of a picker's tap:
// the tap was lost, and the bot waited for ever.
class UnevenFrames : public AutoplayFrames, public ::testing::WithParamInterface<unsigned> {};

TEST_P(UnevenFrames, OfABusyMachineStillFinishTheFirstIsland) {
    EXPECT_TRUE(PlayUntil([&] { return Count("result: ") == 3; }, 120.0, FrameLengths(GetParam())))
        << transcript_.str();
}

INSTANTIATE_TEST_SUITE_P(Orders, UnevenFrames, ::testing::Values(6u, 10u, 30u, 44u));

// Within a frame, after the input: moves the UI up from under a finger that has just pressed
// on the first line picker, as the banner arriving does when it shrinks the free area from below.
struct LayoutShiftUnderTheFinger : engine::FrameSystem {
    size_t pressesBefore = 0;
    double shiftedAt = -1.0;
    void Run(engine::Phase) override {
        if (shiftedAt >= 0.0) return;
        const size_t presses = TouchPresses();
        if (!SelectTalk::Inst() || presses == pressesBefore) {
            pressesBefore = presses;
            return;
        }
        engine::Screen::SetSafeInsets({0.0f, 0.0f, 0.0f, 200.0f});
        shiftedAt = engine::Time::time();
    }
};

TEST_F(AutoplayFrames, APickerTapTheLayoutMovedAwayFromIsTappedAgain) {
    LayoutShiftUnderTheFinger shift;
    engine::FrameLoop::Add(engine::Phase::Physics, &shift);
    const bool said = PlayUntil([&] { return Count("you: ") == 1; }, 30.0, {kStep});
    engine::FrameLoop::Remove(&shift);
    ASSERT_GE(shift.shiftedAt, 0.0) << "no picker was pressed";
    ASSERT_TRUE(said) << "the lost tap was never made again:\n" << transcript_.str();
    EXPECT_EQ(TouchPresses(), shift.pressesBefore + 2) << "the lost tap and one again";
}

}  // namespace
