// A clean engine for each test: empty scenes, time at zero, quiet log, trace captured, and a
// data folder of its own (settings, analytics) that is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/assets/asset_root.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/device/test_reset.h"
#include "platform/device/trace.h"
#include "platform/input/pointer.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override { ResetEngine(); }
    void TearDown() override {
        engine::TestReset::All();
        engine::Trace::SetCapture(false);
        std::error_code ec;
        std::filesystem::remove_all(dataHome_, ec);
    }

    // Everything back as at the start of a test, for a test that runs several cases.
    void ResetEngine() {
        engine::TestReset::All();
        engine::Log::SetQuiet(true);
        engine::Trace::SetCapture(true);
        engine::Random::Seed(1);
        engine::AssetRoot::Set(TALKISLE_SOURCE_DIR "/assets");
        // Never the player's own folder: each test process gets a fresh one.
        dataHome_ = std::filesystem::temp_directory_path() / ("talkisle-test-" + ProcessTag());
        std::filesystem::remove_all(dataHome_);
        std::filesystem::create_directories(dataHome_);
        ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    }

    // A name of this process's own. The pid alone is not: under node every wasm process has
    // the same one, and suites run side by side there removed each other's settings.
    static const std::string& ProcessTag() {
        static const std::string tag =
            std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
        return tag;
    }

    // $XDG_DATA_HOME of this test; the game's data folder is dataHome() / "talkisle".
    const std::filesystem::path& dataHome() const { return dataHome_; }

    // Runs one frame of the fixed step.
    void Frame() { engine::FrameLoop::Step(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // One finger on the touch screen, each step followed by the frame that applies it.
    void Press(glm::vec2 at) {
        engine::Pointers::Press(engine::PointerDevice::Touch, at);
        Frame();
    }
    void Move(glm::vec2 at) {
        engine::Pointers::Move(engine::PointerDevice::Touch, at);
        Frame();
    }
    void Release(glm::vec2 at) {
        engine::Pointers::Release(engine::PointerDevice::Touch, at);
        Frame();
    }
    // Runs frames until simulated time reaches `seconds` from now.
    void Advance(double seconds) {
        double end = engine::Time::time() + seconds - 1e-9;
        while (engine::Time::time() < end) Frame();
    }

  private:
    std::filesystem::path dataHome_;
};
