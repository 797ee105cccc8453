// Shared set-up of the fuzzers: a quiet engine reset before every input, and the size cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device/log.h"
#include "platform/time/frame_loop.h"

namespace fuzz {

// Inputs above this are skipped: the game's own files are far smaller.
constexpr size_t kMaxInput = 64 * 1024;
// The template fuzzer's cap, for trees nested past the loader's depth limit (run.sh gives it
// a matching -max_len).
constexpr size_t kMaxDeepInput = 1024 * 1024;

inline void ResetEngine() {
    engine::FrameLoop::ResetAll();
    engine::Log::SetQuiet(true);
    engine::Log::Reset();
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
