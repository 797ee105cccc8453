#pragma once
// A template written inside a test, keyed and named as if it were read from Test/NAME.json, so
// the messages it causes name that file.

#include <string>

#include "platform/assets/template_store.h"

inline engine::Template InlineTemplate(const std::string& name, const char* json) {
    engine::Template t;
    t.key = "Test/" + name;
    t.file = t.key + ".json";
    t.root = nlohmann::json::parse(json);
    return t;
}
