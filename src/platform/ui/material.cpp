/*
 * Keeps float parameters in a short list searched by name from the front. Setting a known name
 * overwrites its value in place, and a new name is appended.
 */
#include "platform/ui/material.h"

#include "platform/device/trace.h"

namespace engine {

void Material::SetFloat(std::string_view param, float value, bool trace) {
    bool found = false;
    for (auto& [k, v] : floats_)
        if (k == param) {
            v = value;
            found = true;
            break;
        }
    if (!found) floats_.emplace_back(std::string(param), value);
    // Written on every traced call, even when the value stays the same.
    if (trace && Trace::Enabled())
        Trace::Event("param", {{"material", name}, {"name", param}, {"value", value}});
}

float Material::GetFloat(std::string_view param, float fallback) const {
    for (const auto& [k, v] : floats_)
        if (k == param) return v;
    return fallback;
}

bool Material::HasFloat(std::string_view param) const {
    for (const auto& [k, v] : floats_)
        if (k == param) return true;
    return false;
}

}  // namespace engine
