// Reads the `ad` events of the captured trace, for the ad service tests.
#pragma once

#include <string>
#include <vector>

#include "platform/device/trace.h"

inline std::vector<std::string> AdEvents(const char* service) {
    std::vector<std::string> out;
    for (const auto& e : engine::Trace::Captured())
        if (e["e"] == "ad" && e["service"] == service)
            out.push_back(e["event"].get<std::string>() + "@" +
                          std::to_string(e["f"].get<int64_t>()));
    return out;
}
