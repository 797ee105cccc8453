// Reading back what a test logged (engine::Log::Recent), so no test walks the lines by hand:
//   EXPECT_THAT(Log::Recent(), Contains(LineWith("a.json", "line 3")));       some line
//   EXPECT_THAT(Log::Recent(), Contains(LineWith("a.json")).Times(2));         exactly two
//   EXPECT_THAT(Log::Recent(), Each(Not(LineWith("rror"))));                   none
//   EXPECT_TRUE(LogHas("a.json", "line 3"));  CountLines("a.json") == 2
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "platform/device/log.h"

// Matches a line that holds every one of `parts`.
template <class... Parts>
auto LineWith(const Parts&... parts) {
    return ::testing::AllOf(::testing::HasSubstr(std::string(parts))...);
}

// How many lines logged so far hold every one of `parts`.
template <class... Parts>
int CountLines(const Parts&... parts) {
    int n = 0;
    for (const std::string& line : engine::Log::Recent())
        if (((line.find(std::string_view(parts)) != std::string::npos) && ...)) ++n;
    return n;
}

// Whether some line logged so far holds every one of `parts`.
template <class... Parts>
bool LogHas(const Parts&... parts) {
    return CountLines(parts...) > 0;
}

// For a test without EngineFixture: the log kept off standard error and empty from here on,
// as the fixture has it, and heard again afterwards.
class CapturedLog {
  public:
    CapturedLog() {
        engine::Log::SetQuiet(true);
        engine::Log::Reset();
    }
    ~CapturedLog() { engine::Log::SetQuiet(false); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
};
