/*
 * Owns the loaded scenes and their root objects, and searches them by name or path. SceneManager
 * works on the list in state(), which keeps the persistent scene in slot 0; ReplaceWith relies on
 * that slot when it drops the rest. Scenes own roots through unique_ptr, so moving a tree means
 * DetachRoot from one scene and AddRoot to another. Steps are left to Lifecycle, and freeing a
 * Scene calls none itself.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/device/trace.h"
#include "platform/scene/lifecycle.h"

namespace engine {

namespace {
struct SceneState {
    std::vector<std::unique_ptr<Scene>> loaded;  // [0] is the persistent scene
    Scene* active = nullptr;
};
SceneState& state() {
    // Never destroyed: objects left in the scenes at exit would otherwise be torn down after
    // the engine systems their components talk to (UI, physics) are already gone. Runs end
    // with FrameLoop::ResetAll, which frees them in order.
    static SceneState& s = *new SceneState;
    if (s.loaded.empty()) s.loaded.push_back(std::make_unique<Scene>("Persistent"));
    return s;
}
}  // namespace

Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

SceneObject* Scene::CreateObject(std::string name) {
    return AddRoot(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> o, bool activate) {
    // The scene is set first, so steps run by Activate can already find it through scene().
    o->setSceneRoot(this);
    roots_.push_back(std::move(o));
    // This pointer stays valid when a step adds more roots and roots_ moves its storage.
    SceneObject* raw = roots_.back().get();
    if (activate) Lifecycle::Activate(*raw);
    return raw;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* o) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [o](const auto& p) { return p.get() == o; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    owned->setSceneRoot(nullptr);
    return owned;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->name == name) return r.get();
    return nullptr;
}

Scene& SceneManager::Persistent() {
    return *state().loaded.front();
}

Scene& SceneManager::Active() {
    SceneState& s = state();
    if (!s.active) {
        s.loaded.push_back(std::make_unique<Scene>("Untitled"));
        s.active = s.loaded.back().get();
    }
    return *s.active;
}

const std::vector<std::unique_ptr<Scene>>& SceneManager::Loaded() {
    return state().loaded;
}

Scene& SceneManager::ReplaceWith(std::string name) {
    SceneState& s = state();
    // Unload every non-persistent scene: its objects get their disable and destroy steps now.
    std::vector<Scene*> old;
    for (size_t i = 1; i < s.loaded.size(); ++i) old.push_back(s.loaded[i].get());
    for (Scene* sc : old) {
        Trace::Event("scene", {{"name", sc->name()}, {"phase", "unload"}});
        // Only marks and lists each root, so roots() does not change under this loop.
        // FlushDestroyed detaches them afterwards, while the old scene is still the active one.
        for (const auto& r : sc->roots()) Lifecycle::QueueDestroy(*r);
    }
    Lifecycle::FlushDestroyed();
    // Objects that destroy steps added to the old scenes are freed here without steps.
    s.loaded.erase(s.loaded.begin() + 1, s.loaded.end());
    s.loaded.push_back(std::make_unique<Scene>(std::move(name)));
    s.active = s.loaded.back().get();
    return *s.active;
}

void SceneManager::MarkPersistent(SceneObject& o) {
    // The whole tree moves, since a scene owns only roots. Its active state does not change, so
    // AddRoot is told not to activate it.
    SceneObject* root = &o;
    while (root->parent()) root = root->parent();
    Scene* from = root->scene();
    Scene& to = Persistent();
    if (from == &to || !from) return;
    to.AddRoot(from->DetachRoot(root), false);
}

std::vector<SceneObject*> SceneManager::AllRoots() {
    std::vector<SceneObject*> out;
    for (const auto& sc : state().loaded)
        for (const auto& r : sc->roots()) out.push_back(r.get());
    return out;
}

SceneObject* SceneManager::Find(std::string_view path) {
    // "Canvas/HUD/Bar" gives first "Canvas" and rest "HUD/Bar". A trailing slash, as in "Canvas/",
    // leaves rest empty and is searched as a bare name.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* root : AllRoots()) {
        if (rest.empty()) {
            // A bare name: any active object with that name, roots first, then depth first.
            if (root->name == first && root->activeSelf()) return root;
        } else if (root->name == first && root->activeSelf()) {
            // FindChild ignores active flags, so its result is checked; if that is hidden, the
            // next root of the same name is tried.
            SceneObject* o = root->FindChild(rest);
            if (o && o->activeInHierarchy()) return o;
        }
    }
    if (!rest.empty()) return nullptr;
    // Each child is tested before its own subtree, and that before the next sibling; hidden
    // subtrees are skipped whole.
    auto walk = [&](auto& self, SceneObject& o) -> SceneObject* {
        for (const auto& c : o.children()) {
            if (!c->activeSelf()) continue;
            if (c->name == first) return c.get();
            if (SceneObject* f = self(self, *c)) return f;
        }
        return nullptr;
    };
    for (SceneObject* root : AllRoots())
        if (root->activeSelf())
            if (SceneObject* f = walk(walk, *root)) return f;
    return nullptr;
}

void SceneManager::Reset() {
    SceneState& s = state();
    // Moved out first, so destructors cannot reach a half-freed scene through state().
    auto scenes = std::move(s.loaded);
    s.loaded.clear();
    s.active = nullptr;
    // Free without running steps: this is test and shutdown teardown.
    scenes.clear();
    s.loaded.push_back(std::make_unique<Scene>("Persistent"));
}

}  // namespace engine
