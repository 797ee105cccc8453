// The trace file holds every frame that has ended, so a run that dies abnormally still leaves
// a whole trace up to its last frame.
#include "platform/device/trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

namespace {

class TraceFileTest : public EngineFixture {
  protected:
    void TearDown() override {
        engine::Trace::Close();
        EngineFixture::TearDown();
    }
    std::string OnDisk() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempDir dir;
    std::string file = (dir.path() / "trace.jsonl").string();
};

TEST_F(TraceFileTest, EachFrameIsOnDiskWhenItEnds) {
    ASSERT_TRUE(engine::Trace::Open(file));
    Frame();
    engine::Trace::Event("touch", {{"x", 1}, {"y", 2}, {"phase", "began"}});
    Frame();
    const std::string text = OnDisk();
    EXPECT_NE(text.find("\"e\":\"touch\""), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n') << "whole lines only";

    // A paused game still ends its frames.
    engine::FrameLoop::SetPaused(true);
    engine::Trace::Event("log", {{"line", "paused"}});
    Frame();
    EXPECT_NE(OnDisk().find("paused"), std::string::npos);
}

}  // namespace
