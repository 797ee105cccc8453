// Scenes and the scene manager: which object trees are loaded, and queries over them.
//
// Objects marked to survive scene loads move to a persistent scene that is never unloaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_object.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }

    // Creates an empty root object (active) and returns it.
    SceneObject* CreateObject(std::string name);
    // Takes ownership of a root; runs activation steps when `activate` is set.
    SceneObject* AddRoot(std::unique_ptr<SceneObject> o, bool activate = true);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* o);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    SceneObject* FindRoot(std::string_view name) const;

  private:
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

class SceneManager {
  public:
    // The scene new objects go to by default; created empty ("Untitled") on first use.
    static Scene& Active();
    static Scene& Persistent();
    static const std::vector<std::unique_ptr<Scene>>& Loaded();

    // Creates an empty scene, makes it the active one and unloads every other non-persistent
    // scene (their objects are destroyed with their disable steps).
    static Scene& ReplaceWith(std::string name);
    // Moves a root object to the persistent scene (it survives later scene loads).
    static void MarkPersistent(SceneObject& o);

    // Active object by name or slash path ("Canvas/HUD") in the loaded scenes.
    static SceneObject* Find(std::string_view path);
    // First component of type T on an active object of the loaded scenes (enabled or not).
    template <class T>
    static T* FindComponent();
    template <class T>
    static std::vector<T*> FindComponents();

    // Every loaded root, persistent scene first.
    static std::vector<SceneObject*> AllRoots();
    static void Reset();
};

template <class T>
T* SceneManager::FindComponent() {
    for (SceneObject* root : AllRoots())
        if (T* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneManager::FindComponents() {
    std::vector<T*> out;
    for (SceneObject* root : AllRoots()) {
        auto v = root->GetComponentsInChildren<T>(false);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

}  // namespace engine
