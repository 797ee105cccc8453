// The stall check every scripted run shares (headless, window and page): a bot whose game
// never gets anywhere stops the run once a minute of simulated time has passed without a new
// transcript line, and says so in one line: on standard error on the desktop, as the page's
// fatal error (state "failed") in the browser build.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay/autoplay.h"
#include "platform/device/backend.h"
#include "test_support/engine_fixture.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "app/web/page_state.h"
#endif

namespace {

using talkisle::app::Autoplay;
using talkisle::app::AutoplayStalled;

constexpr char kStallLine[] =
    "talkisle: autoplay: nothing has happened for 60 simulated seconds (at 60.0 s); stopping";

class AutoplayStall : public EngineFixture {};

// No game is started, so the bot never sees a level open: the transcript stays empty.
TEST_F(AutoplayStall, ABotThatSeesNothingHappenStopsTheRunAfterAMinuteWithOneLine) {
    auto backend = engine::CreateHeadlessBackend({});
    std::ostringstream transcript;
    const auto bot = std::make_unique<Autoplay>(talkisle::app::AutoplayMode::Smart, transcript);
    EXPECT_FALSE(AutoplayStalled(nullptr)) << "a run without the bot never stalls";
#ifdef __EMSCRIPTEN__
    emscripten_run_script(
        "globalThis.talkisle = { state: 'running', onError(line) { this.error = line; } };");
#endif
    while (engine::Time::time() < Autoplay::kStallSeconds - 0.5) {
        Frame();
        ASSERT_FALSE(AutoplayStalled(bot)) << "at " << engine::Time::time() << " s";
    }
#ifndef __EMSCRIPTEN__
    testing::internal::CaptureStderr();
#endif
    bool stalled = false;
    while (!stalled && engine::Time::time() < Autoplay::kStallSeconds + 1.0) {
        Frame();
        stalled = AutoplayStalled(bot);
    }
    ASSERT_TRUE(stalled) << "still going at " << engine::Time::time() << " s";
    EXPECT_LE(engine::Time::time(), Autoplay::kStallSeconds + 2 * kStep);
    EXPECT_EQ(transcript.str(), "");
#ifdef __EMSCRIPTEN__
    EXPECT_EQ(std::string(emscripten_run_script_string("globalThis.talkisle.error || ''")),
              kStallLine);
    EXPECT_STREQ(emscripten_run_script_string("globalThis.talkisle.state"), "failed");
    // The run's end that follows does not turn the failure into a good end.
    talkisle::app::page_state::Ended();
    EXPECT_STREQ(emscripten_run_script_string("globalThis.talkisle.state"), "failed");
#else
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kStallLine) + "\n");
#endif
}

}  // namespace
