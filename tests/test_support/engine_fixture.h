// A clean engine for each test: empty scenes, time at zero, quiet log, trace captured.
#pragma once

#include <gtest/gtest.h>

#include "platform/assets/asset_root.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/device/trace.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        engine::FrameLoop::ResetAll();
        engine::Log::SetQuiet(true);
        engine::Log::Reset();
        engine::Trace::SetCapture(true);
        engine::Trace::ClearCaptured();
        engine::Random::Seed(1);
        engine::Random::OverrideValue(nullptr);
        engine::Random::OverrideRange(nullptr);
        engine::AssetRoot::Set(TALKISLE_SOURCE_DIR "/assets");
    }
    void TearDown() override {
        engine::FrameLoop::ResetAll();
        engine::Trace::SetCapture(false);
    }

    // Runs one frame of the fixed step.
    void Frame() { engine::FrameLoop::Step(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until simulated time reaches `seconds` from now.
    void Advance(double seconds) {
        double end = engine::Time::time() + seconds - 1e-9;
        while (engine::Time::time() < end) Frame();
    }
};
