/*
 * Keeps one map from type name to factory, filled by static initialisers and read when components
 * are created.
 */
#include "platform/assets/component_registry.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory>& factories() {
    // Built on first use, so registrations work whatever order the sources are initialised in.
    static std::map<std::string, ComponentRegistry::Factory> m;
    return m;
}
}  // namespace

bool ComponentRegistry::Register(const std::string& name, Factory factory) {
    // A repeated name replaces the earlier factory.
    factories()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = factories().find(name);
    return it == factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) {
    return factories().count(name) != 0;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : factories()) out.push_back(k);
    return out;
}

}  // namespace engine
