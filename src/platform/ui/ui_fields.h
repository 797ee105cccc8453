// Small helpers for reading UI settings from templates: enumerations by name.
#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/assets/fields.h"

namespace engine {

// Reads a text field naming one of `names`; anything else is one log line listing the choices.
template <class E>
void ReadEnum(Fields& f, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    const nlohmann::json* v = f.raw(key);
    if (!v) return;
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        for (const auto& [n, e] : names)
            if (s == n) {
                out = e;
                return;
            }
    }
    std::string choices;
    for (const auto& [n, e] : names)
        choices += fmt::format("{}\"{}\"", choices.empty() ? "" : ", ", n);
    f.error(key, fmt::format("expected one of {}, found {}", choices, v->dump()));
}

}  // namespace engine
