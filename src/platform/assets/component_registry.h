// Component types by name, so templates can say {"type": "SelectTalk", ...}.
//
// Each component's source registers it once:   TALKISLE_COMPONENT(SelectTalk)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace engine {

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& name, Factory factory);
    // A new component of that type, or nothing for an unknown name.
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine

#define TALKISLE_COMPONENT(Type)                                    \
    [[maybe_unused]] static const bool talkisle_registered_##Type = \
        ::engine::ComponentRegistry::Register(#Type, [] { return std::make_unique<Type>(); })
