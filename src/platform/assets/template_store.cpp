#include "platform/assets/template_store.h"

#include <algorithm>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "platform/assets/asset_root.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/assets/json_reader.h"
#include "platform/assets/text_resources.h"
#include "platform/device/log.h"
#include "platform/device/log_excerpt.h"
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

constexpr const char* kTemplateKey = "template";

// Lays the instance's own keys over its template's root: members of objects merge, the
// "components" entries merge with the template's first unmatched one of the same "type" and the
// "children" with its child of the same "name"; any other value, and an entry with no match
// (added at the end), comes from the instance.
void overlay(nlohmann::json& base, const nlohmann::json& over);

void overlayList(nlohmann::json& base, const nlohmann::json& over, const char* matchBy) {
    if (!base.is_array() || !over.is_array()) {
        base = over;
        return;
    }
    std::vector<bool> taken(base.size(), false);
    for (const nlohmann::json& entry : over) {
        const nlohmann::json* id = JsonReader::find(entry, matchBy);
        size_t i = 0;
        while (id && i < taken.size() &&
               (taken[i] || JsonReader::find(base[i], matchBy) == nullptr ||
                *JsonReader::find(base[i], matchBy) != *id))
            ++i;
        if (id && i < taken.size()) {
            overlay(base[i], entry);
            taken[i] = true;
        } else {
            base.push_back(entry);
        }
    }
}

void overlay(nlohmann::json& base, const nlohmann::json& over) {
    if (!base.is_object() || !over.is_object()) {
        base = over;
        return;
    }
    for (auto it = over.begin(); it != over.end(); ++it) {
        if (it.key() == kTemplateKey) continue;
        nlohmann::json& target = base[it.key()];
        if (it.key() == "components")
            overlayList(target, *it, "type");
        else if (it.key() == "children")
            overlayList(target, *it, "name");
        else if (target.is_object() && it->is_object())
            overlay(target, *it);
        else
            target = *it;
    }
}

// Euler angles in degrees, in the world frame's convention (math.h).
glm::quat eulerDegrees(const glm::vec3& e) {
    return math::Euler(e);
}

class Builder {
  public:
    // `key`: the template being copied, which none of its nodes may instance.
    Builder(LoadContext& ctx, const std::string& key) : ctx_(ctx) {
        if (!key.empty()) expanding_.push_back(key);
    }

    std::unique_ptr<SceneObject> build(const nlohmann::json& node, const std::string& where) {
        if (node.is_object() && node.contains(kTemplateKey)) {
            nlohmann::json expanded;
            std::string key;
            if (expand(node, where, expanded, key)) {
                // While its tree is built the key is in use, so a child cannot instance it.
                expanding_.push_back(key);
                auto o = buildNode(expanded, where, true);
                expanding_.pop_back();
                return o;
            }
        }
        return buildNode(node, where, false);
    }

  private:
    // `node`'s template with `node`'s own keys laid over it, the template expanded first when
    // it is an instance itself; false (after one log line, or the store's) when the template
    // cannot be had or would instance itself.
    bool expand(const nlohmann::json& node, const std::string& where, nlohmann::json& out,
                std::string& key) {
        const JsonReader reader(ctx_.file(), JsonReader::OnProblem::LogAndKeepDefault);
        const std::string keyWhere = JsonMember(where, kTemplateKey);
        if (!reader.readName(node[kTemplateKey], keyWhere, key)) return false;
        if (std::find(expanding_.begin(), expanding_.end(), key) != expanding_.end())
            return reader.problem(keyWhere, fmt::format("template \"{}\" instances itself", key));
        auto t = TemplateStore::Load(key);
        if (!t) return false;
        nlohmann::json base = t->root;
        if (base.is_object() && base.contains(kTemplateKey)) {
            expanding_.push_back(key);
            std::string innerKey;
            const bool ok = expand(t->root, "root", base, innerKey);
            expanding_.pop_back();
            if (!ok) return false;
        }
        overlay(base, node);
        if (base.is_object()) base.erase(kTemplateKey);
        out = std::move(base);
        return true;
    }

    // One node; an instance's references are paths from its own root.
    std::unique_ptr<SceneObject> buildNode(const nlohmann::json& node, const std::string& where,
                                           bool instanceRoot) {
        auto o = std::make_unique<SceneObject>();
        if (!node.is_object()) {
            Log::Error(fmt::format("{}: {}: expected an object", ctx_.file(), where));
            return o;
        }
        SceneObject* outerRefRoot = refRoot_;
        if (instanceRoot) refRoot_ = o.get();
        Fields f(node, ctx_, where, refRoot_);
        readObject(f, *o);
        if (const nlohmann::json* rect = f.raw("rect"))
            addComponent(*o, "RectTransform", *rect, where + ".rect");
        if (const nlohmann::json* comps = f.raw("components")) addComponents(f, *comps, *o, where);
        if (const nlohmann::json* kids = f.raw("children")) addChildren(f, *kids, *o, where);
        refRoot_ = outerRefRoot;
        return o;
    }

    // Name, tag, layer, active flag and transform.
    void readObject(Fields& f, SceneObject& o) {
        f.read("name", o.name);
        f.read("tag", o.tag);
        f.read("layer", o.layer);
        if (o.layer < 0 || o.layer > 31) {
            f.error("layer", "must be 0..31");
            o.layer = 0;
        }
        bool active = true;
        f.read("active", active);
        if (!active) o.SetActive(false);  // not yet in a scene: no steps run
        glm::vec3 pos = o.transform.localPosition(), scale = o.transform.localScale();
        f.read("pos", pos);
        f.read("scale", scale);
        o.transform.setLocalPosition(pos);
        o.transform.setLocalScale(scale);
        glm::vec3 euler(0.0f);
        if (f.has("rot")) {
            f.read("rot", euler);
            o.transform.setLocalRotation(eulerDegrees(euler));
        }
        if (f.has("quat")) {
            glm::vec4 q(0, 0, 0, 1);
            f.read("quat", q);
            o.transform.setLocalRotation(glm::normalize(glm::quat(q.w, q.x, q.y, q.z)));
        }
    }

    void addComponents(Fields& f, const nlohmann::json& comps, SceneObject& o,
                       const std::string& where) {
        if (!comps.is_array()) {
            f.error("components", "expected an array");
            return;
        }
        for (size_t i = 0; i < comps.size(); ++i) {
            const auto& c = comps[i];
            std::string cwhere = fmt::format("{}.components[{}]", where, i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Log::Error(
                    fmt::format("{}: {}: expected an object with a \"type\"", ctx_.file(), cwhere));
                continue;
            }
            addComponent(o, c["type"].get<std::string>(), c, cwhere);
        }
    }

    void addChildren(Fields& f, const nlohmann::json& kids, SceneObject& o,
                     const std::string& where) {
        if (!kids.is_array()) {
            f.error("children", "expected an array");
            return;
        }
        if (depth_ >= TemplateStore::kMaxDepth && !kids.empty()) {
            // Deeper trees would only come from a damaged file, and would run the builder and
            // every walk of the tree out of stack.
            f.error("children", fmt::format("nested deeper than {} levels; the objects below are "
                                            "left out",
                                            TemplateStore::kMaxDepth));
            return;
        }
        ++depth_;
        for (size_t i = 0; i < kids.size(); ++i)
            o.adoptChild(build(kids[i], fmt::format("{}.children[{}]", where, i)));
        --depth_;
    }

    void addComponent(SceneObject& o, const std::string& type, const nlohmann::json& fields,
                      const std::string& where) {
        auto c = ComponentRegistry::Create(type);
        if (!c) {
            Log::Error(
                fmt::format("{}: {}: unknown component type \"{}\"", ctx_.file(), where, type));
            return;
        }
        Component* raw = o.AttachComponent(std::move(c));
        Fields f(fields, ctx_, where, refRoot_);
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
    int depth_ = 1;  // of the object whose children are being built
    // The root of the instance being built, which its references start from; none outside one.
    SceneObject* refRoot_ = nullptr;
    // The templates whose instances are being built, innermost last.
    std::vector<std::string> expanding_;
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
        // The reader quotes what it last read, which in a damaged file is raw bytes, possibly
        // a whole long string: a short escaped excerpt of it instead.
        constexpr std::string_view kLastRead = "last read: '";
        if (auto at = why.find(kLastRead); at != std::string::npos) {
            std::string_view read = std::string_view(why).substr(at + kLastRead.size());
            if (!read.empty() && read.back() == '\'') read.remove_suffix(1);
            why = fmt::format("{}{}{}'", why.substr(0, at), kLastRead, LogExcerpt(read));
        }
        error = fmt::format("{}: line {}, column {}: {}", file, line, col, LogExcerpt(why, 512));
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any type ("1e99999") is reported without a position.
        std::string why = e.what();
        if (auto p = why.find("] "); p != std::string::npos) why = why.substr(p + 2);
        error = fmt::format("{}: {}", file, LogExcerpt(why, 512));
        return std::nullopt;
    }
}

std::shared_ptr<const Template> TemplateStore::Load(const std::string& key) {
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    if (!AssetRoot::StaysInside(key)) {
        Log::Error(fmt::format("template key \"{}\" leaves the data folder; not loaded", key));
        c[key] = nullptr;
        return nullptr;
    }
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
    Builder b(ctx, t.key);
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
    Builder b(ctx, "");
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
