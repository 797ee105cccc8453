// The short reactions the player and the people play while they talk: one of seven pleased
// states "Positive_0".."Positive_6" or one of four displeased ones "Negative_0".."Negative_3".
#pragma once

#include <fmt/format.h>

#include <string>

#include "platform/device/random.h"

inline std::string RandomReactionState(bool positive) {
    return positive ? fmt::format("Positive_{}", engine::Random::Range(0, 7))
                    : fmt::format("Negative_{}", engine::Random::Range(0, 4));
}
