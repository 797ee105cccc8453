// Base of every manager: one instance per type, found in the loaded scenes or created on first
// use, kept across scene loads.
//
//   class UserManager : public GSingletonMono<UserManager> { ... };
//   UserManager::Inst()->OnLoad();
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"

template <class T>
class GSingletonMono : public engine::Component {
  public:
    // The cached instance; else one found on an active object of the loaded scenes; else a new
    // object "[T]" carrying a new T. Never none.
    static T* Inst() {
        if (g_Instance) return g_Instance.get();
        g_Instance = engine::Ref<T>(engine::SceneManager::FindComponent<T>());
        if (!g_Instance) {
            // Appended, not "[" + ClassName() + "]": g++ 12 at -O3 reports a false overlap there.
            std::string name = "[";
            name += ClassName();
            name += ']';
            engine::SceneObject* o = engine::SceneManager::Active().CreateObject(name);
            // Adding the component runs its create step, which makes the object survive loads.
            g_Instance = engine::Ref<T>(o->AddComponent<T>());
        }
        return g_Instance.get();
    }

    // True when the cache holds a live instance; neither searches nor creates.
    static bool IsValid() { return static_cast<bool>(g_Instance); }

    static inline engine::Ref<T> g_Instance;

    // Managers with their own create step call this one first.
    void StepCreate() override { engine::SceneManager::MarkPersistent(object()); }

  private:
    static std::string ClassName() {
        // typeName() of a live instance is not available before one exists; derive it here.
        std::string n = __PRETTY_FUNCTION__;
        auto start = n.find("T = ");
        if (start == std::string::npos) return "Manager";
        start += 4;
        auto end = n.find_first_of(";]", start);
        std::string full = n.substr(start, end - start);
        // Only the class's own name, without namespaces.
        if (auto colons = full.rfind("::"); colons != std::string::npos)
            full = full.substr(colons + 2);
        return full;
    }
};
