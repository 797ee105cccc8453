#include "platform/assets/template_store.h"

#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "platform/assets/asset_root.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/assets/text_resources.h"
#include "platform/device/log.h"
#include "platform/device/trace.h"
#include "platform/scene/lifecycle.h"
#include "platform/scene/math.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const Template>>& cache() {
    static std::map<std::string, std::shared_ptr<const Template>> c;
    return c;
}

void lineAndColumn(const std::string& text, size_t byte, size_t& line, size_t& col) {
    line = 1;
    col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
}

// Reads and parses one file. Problems go to `errorOut` when given (touching nothing shared,
// so a loader thread can call it), else to the log.
std::shared_ptr<const Template> parseFile(const std::string& key, const std::string& path,
                                          std::string* errorOut = nullptr) {
    auto report = [&](std::string message) {
        if (errorOut)
            *errorOut = std::move(message);
        else
            Log::Error(message);
    };
    auto text = TextResources::ReadFile(path);
    if (!text) {
        if (errorOut) *errorOut = path + ": cannot read the file";
        return nullptr;
    }
    std::string error;
    auto json = TemplateStore::ParseJson(*text, path, error);
    if (!json) {
        report(error);
        return nullptr;
    }
    if (!json->is_object()) {
        report(fmt::format("{}: line 1, column 1: expected an object", path));
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->key = key;
    t->file = path;
    t->root = std::move(*json);
    return t;
}

// Euler angles in degrees, in the world frame's convention (math.h).
glm::quat eulerDegrees(const glm::vec3& e) {
    return math::Euler(e);
}

class Builder {
  public:
    explicit Builder(LoadContext& ctx) : ctx_(ctx) {}

    std::unique_ptr<SceneObject> build(const nlohmann::json& node, const std::string& where) {
        auto o = std::make_unique<SceneObject>();
        if (!node.is_object()) {
            Log::Error(fmt::format("{}: {}: expected an object", ctx_.file(), where));
            return o;
        }
        Fields f(node, ctx_, where);
        f.read("name", o->name);
        f.read("tag", o->tag);
        f.read("layer", o->layer);
        if (o->layer < 0 || o->layer > 31) {
            f.error("layer", "must be 0..31");
            o->layer = 0;
        }
        bool active = true;
        f.read("active", active);
        if (!active) o->SetActive(false);  // not yet in a scene: no steps run
        f.read("pos", o->transform.localPosition);
        f.read("scale", o->transform.localScale);
        glm::vec3 euler(0.0f);
        if (f.has("rot")) {
            f.read("rot", euler);
            o->transform.localRotation = eulerDegrees(euler);
        }
        if (f.has("quat")) {
            glm::vec4 q(0, 0, 0, 1);
            f.read("quat", q);
            o->transform.localRotation = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
        }
        if (const nlohmann::json* rect = f.raw("rect"))
            addComponent(*o, "RectTransform", *rect, where + ".rect");
        if (const nlohmann::json* comps = f.raw("components")) {
            if (!comps->is_array()) {
                f.error("components", "expected an array");
            } else {
                for (size_t i = 0; i < comps->size(); ++i) {
                    const auto& c = (*comps)[i];
                    std::string cwhere = fmt::format("{}.components[{}]", where, i);
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        Log::Error(fmt::format("{}: {}: expected an object with a \"type\"",
                                               ctx_.file(), cwhere));
                        continue;
                    }
                    addComponent(*o, c["type"].get<std::string>(), c, cwhere);
                }
            }
        }
        if (const nlohmann::json* kids = f.raw("children")) {
            if (!kids->is_array()) {
                f.error("children", "expected an array");
            } else {
                for (size_t i = 0; i < kids->size(); ++i) {
                    auto child = build((*kids)[i], fmt::format("{}.children[{}]", where, i));
                    o->adoptChild(std::move(child));
                }
            }
        }
        return o;
    }

  private:
    void addComponent(SceneObject& o, const std::string& type, const nlohmann::json& fields,
                      const std::string& where) {
        auto c = ComponentRegistry::Create(type);
        if (!c) {
            Log::Error(
                fmt::format("{}: {}: unknown component type \"{}\"", ctx_.file(), where, type));
            return;
        }
        Component* raw = o.AttachComponent(std::move(c));
        Fields f(fields, ctx_, where);
        try {
            raw->LoadFields(f);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("{}: {}: {}", ctx_.file(), where, e.what()));
        }
        // A component can start switched off (a camera that only some windows turn on).
        bool enabled = true;
        f.read("enabled", enabled);
        if (!enabled) raw->setEnabled(false);
    }

    LoadContext& ctx_;
};
}  // namespace

std::optional<nlohmann::json> TemplateStore::ParseJson(const std::string& text,
                                                       const std::string& file,
                                                       std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line, col;
        lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, col);
        std::string why = e.what();
        // The reader's own text repeats the position: keep only the reason after it.
        if (auto at = why.find("column "); at != std::string::npos)
            if (auto p = why.find(": ", at); p != std::string::npos) why = why.substr(p + 2);
        error = fmt::format("{}: line {}, column {}: {}", file, line, col, why);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any type ("1e99999") is reported without a position.
        std::string why = e.what();
        if (auto p = why.find("] "); p != std::string::npos) why = why.substr(p + 2);
        error = fmt::format("{}: {}", file, why);
        return std::nullopt;
    }
}

std::shared_ptr<const Template> TemplateStore::Load(const std::string& key) {
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    const std::string path = AssetRoot::Resolve("templates/" + key + ".json").string();
    auto t = parseFile(key, path);
    // A broken file was named with its place by the parse; a missing one is named here.
    if (!t && !std::filesystem::exists(path))
        Log::Error(fmt::format("templates/{}.json: template not found", key));
    c[key] = t;  // a missing or broken template is remembered too: reported once
    return t;
}

bool TemplateStore::Has(const std::string& key) {
    if (auto it = cache().find(key); it != cache().end()) return it->second != nullptr;
    return std::filesystem::exists(AssetRoot::Resolve("templates/" + key + ".json"));
}

SceneObject* TemplateStore::Instantiate(const Template& t, SceneObject* parent) {
    LoadContext ctx(t.file);
    Builder b(ctx);
    std::unique_ptr<SceneObject> tree = b.build(t.root, t.key.empty() ? "root" : "root");
    SceneObject* raw = tree.get();
    ctx.addRoot(raw);
    if (parent)
        parent->adoptChild(std::move(tree));
    else
        SceneManager::Active().AddRoot(std::move(tree), false);
    ctx.resolveAll();
    Trace::Event("copy", {{"key", t.key}});
    if (raw->activeInHierarchy()) Lifecycle::Activate(*raw);
    return raw;
}

SceneObject* TemplateStore::Copy(const std::string& key, SceneObject* parent) {
    auto t = Load(key);
    return t ? Instantiate(*t, parent) : nullptr;
}

std::shared_ptr<const Template> TemplateStore::ParseScene(const std::string& name) {
    return parseFile(name, ScenePath(name));
}

std::string TemplateStore::ScenePath(const std::string& name) {
    return AssetRoot::Resolve("scenes/" + name + ".json").string();
}

std::shared_ptr<const Template> TemplateStore::ParseSceneFile(const std::string& name,
                                                              const std::string& path,
                                                              std::string& error) {
    return parseFile(name, path, &error);
}

void TemplateStore::InstantiateScene(const Template& sceneFile, Scene& scene) {
    LoadContext ctx(sceneFile.file);
    Builder b(ctx);
    std::vector<SceneObject*> roots;
    const nlohmann::json* list =
        sceneFile.root.contains("roots") ? &sceneFile.root["roots"] : nullptr;
    if (!list || !list->is_array()) {
        Log::Error(fmt::format("{}: expected \"roots\": an array of objects", sceneFile.file));
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        auto tree = b.build((*list)[i], fmt::format("roots[{}]", i));
        SceneObject* raw = scene.AddRoot(std::move(tree), false);
        ctx.addRoot(raw);
        roots.push_back(raw);
    }
    ctx.resolveAll();
    Trace::Event("scene", {{"name", scene.name()}, {"phase", "loaded"}});
    for (SceneObject* r : roots)
        if (r->activeSelf()) Lifecycle::Activate(*r);
}

bool TemplateStore::LoadScene(const std::string& name, Scene& scene) {
    auto t = ParseScene(name);
    if (!t) {
        Log::Error(fmt::format("scene \"{}\" not found or unreadable", name));
        return false;
    }
    InstantiateScene(*t, scene);
    return true;
}

void TemplateStore::ClearCache() {
    cache().clear();
}

}  // namespace engine
