// Reading a component's settings from its template entry.
//
// Each read leaves the target untouched when the key is missing; a value of the wrong type is
// reported as one log line naming the file and the field, and the default stays. References
// to objects or components of the same tree are written "@path" and resolved once the whole
// tree has been copied ("@" alone is the template's root, "@Canvas/Progress" a path from the
// root, or from the scene's roots in a scene file).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/json_reader.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace engine {

// Collects the reference look-ups of one copy; run after the tree exists.
class LoadContext {
  public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    void addRoot(SceneObject* r) { roots_.push_back(r); }
    void defer(std::function<void()> f) { deferred_.push_back(std::move(f)); }
    void resolveAll();
    SceneObject* findPath(const std::string& path) const;
    // The object at `path` below `base` ("" is `base` itself), or findPath without one.
    SceneObject* findPath(const std::string& path, SceneObject* base) const;

  private:
    std::string file_;
    std::vector<SceneObject*> roots_;
    std::vector<std::function<void()>> deferred_;
};

class Fields {
  public:
    // `refRoot`: the object references start from (an instanced template's root), else the
    // copy's roots.
    Fields(const nlohmann::json& entry, LoadContext& ctx, std::string where,
           SceneObject* refRoot = nullptr)
        : entry_(entry), ctx_(ctx), where_(std::move(where)), refRoot_(refRoot) {}

    bool has(const char* key) const { return entry_.contains(key); }
    const nlohmann::json* raw(const char* key) const;
    const std::string& file() const { return ctx_.file(); }

    void read(const char* key, bool& out);
    void read(const char* key, int& out);
    void read(const char* key, float& out);
    void read(const char* key, double& out);
    void read(const char* key, std::string& out);
    void read(const char* key, glm::vec2& out);
    void read(const char* key, glm::vec3& out);
    void read(const char* key, glm::vec4& out);
    void read(const char* key, std::vector<std::string>& out);
    void read(const char* key, std::vector<float>& out);

    // "@path" to an object of the same tree.
    void readRef(const char* key, Ref<SceneObject>& out);
    template <class T>
    void readRef(const char* key, Ref<T>& out) {
        std::string path;
        if (!refPath(key, path)) return;
        LoadContext* ctx = &ctx_;
        Ref<T>* target = &out;
        std::string where = where_ + "." + key;
        SceneObject* base = refRoot_;
        ctx_.defer([ctx, target, path, where, base] {
            SceneObject* o = ctx->findPath(path, base);
            T* c = o ? o->GetComponent<T>() : nullptr;
            if (!c) reportMissing(*ctx, where, path);
            *target = Ref<T>(c);
        });
    }

    // A list of "@path" entries, each naming an object of the same tree with a T on it. The
    // list is replaced once resolved; entries that do not resolve are reported and left out.
    template <class T>
    void readRefs(const char* key, std::vector<Ref<T>>& out) {
        const nlohmann::json* v = raw(key);
        if (!v) return;
        std::vector<std::string> paths;
        for (size_t i = 0; v->is_array() && i < v->size(); ++i) {
            const nlohmann::json& e = (*v)[i];
            if (!e.is_string() || e.get<std::string>().empty() || e.get<std::string>()[0] != '@')
                break;
            paths.push_back(e.get<std::string>().substr(1));
        }
        if (!v->is_array() || paths.size() != v->size()) {
            error(key, fmt::format("expected a list of references [\"@path\", ...], found {}",
                                   v->dump()));
            return;
        }
        LoadContext* ctx = &ctx_;
        std::vector<Ref<T>>* target = &out;
        std::string where = where_ + "." + key;
        SceneObject* base = refRoot_;
        ctx_.defer([ctx, target, paths, where, base] {
            target->clear();
            for (const std::string& path : paths) {
                SceneObject* o = ctx->findPath(path, base);
                T* c = o ? o->GetComponent<T>() : nullptr;
                if (c)
                    target->push_back(Ref<T>(c));
                else
                    reportMissing(*ctx, where, path);
            }
        });
    }

    // One log line: "<file>: <where>.<key>: <message>".
    void error(const char* key, const std::string& message) const;

  private:
    // A logging reader of this entry's file, and the JSON path of one of its keys.
    JsonReader reader() const;
    std::string path(const char* key) const;
    template <class T>
    void readValue(const char* key, T& out);
    bool refPath(const char* key, std::string& path);
    static void reportMissing(const LoadContext& ctx, const std::string& where,
                              const std::string& path);
    const nlohmann::json& entry_;
    LoadContext& ctx_;
    std::string where_;
    SceneObject* refRoot_;
};

}  // namespace engine
