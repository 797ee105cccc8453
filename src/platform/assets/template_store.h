// Templates: ready-built object trees stored as JSON under assets/templates/, loaded by key
// (the path without ".json", spaces included: "UI/SelectTalk", "Level/Level 1"), and copied
// into the scene on demand. Scenes (assets/scenes/NAME.json) use the same node format.
// docs/templates.md describes the format.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/scene/scene.h"

namespace engine {

struct Template {
    std::string key;
    std::string file;  // path for messages
    nlohmann::json root;
};

class TemplateStore {
  public:
    // Objects nested deeper than this in a template or scene are left out, with one log line.
    static constexpr int kMaxDepth = 256;

    // The parsed template, cached; nothing when no file has that key. A missing template is
    // reported once per key ("templates/<key>.json: template not found"), a malformed file once
    // as one log line naming the file and position; both yield nothing.
    static std::shared_ptr<const Template> Load(const std::string& key);
    // Whether the key has a template file, without reporting anything: for templates that
    // only some levels have.
    static bool Has(const std::string& key);

    // Copies a template under `parent` (nullptr: a root of the active scene). Transform values
    // in the template are local to the parent. On an active parent the create and enable steps
    // of the copy run before this returns.
    static SceneObject* Instantiate(const Template& t, SceneObject* parent = nullptr);
    // Load + Instantiate; nothing (reported by Load) when the key has no template.
    static SceneObject* Copy(const std::string& key, SceneObject* parent = nullptr);

    // Fills `scene` with the roots of assets/scenes/<name>.json; false if missing or malformed.
    static bool LoadScene(const std::string& name, Scene& scene);
    // Parses a scene file without touching the scene graph; a malformed file is logged, so a
    // loader thread uses ParseSceneFile instead.
    static std::shared_ptr<const Template> ParseScene(const std::string& name);
    static void InstantiateScene(const Template& sceneFile, Scene& scene);
    // The file of scene `name` under the asset root.
    static std::string ScenePath(const std::string& name);
    // Parses the scene file at `path` (from ScenePath) touching nothing shared: no log, no
    // cache, no asset root, so any thread may call it. On failure returns nothing and sets
    // `error` to "<file>: line L, column C: <reason>" or "<file>: cannot read the file".
    static std::shared_ptr<const Template> ParseSceneFile(const std::string& name,
                                                          const std::string& path,
                                                          std::string& error);

    // Parses JSON text; on failure returns nothing and sets `error` to "<file>: line L, column
    // C: <reason>".
    static std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& file,
                                                   std::string& error);
    static void ClearCache();
};

}  // namespace engine
