// Fuzzes the template and scene loader: any bytes as a template file, parsed, copied into the
// scene with every registered component's fields read, run for two frames and destroyed.
#include "fuzz_support.h"
#include "platform/assets/template_store.h"
#include "platform/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Deep nesting needs room: 30,000 levels of {"children":[ is over 400 KB.
    if (size > fuzz::kMaxDeepInput) return -1;
    fuzz::ResetEngine();
    std::string error;
    auto json = engine::TemplateStore::ParseJson(fuzz::Text(data, size), "fuzz.json", error);
    if (!json) return 0;
    engine::Template t;
    t.key = "fuzz";
    t.root = std::move(*json);
    if (t.root.is_object() && t.root.contains("roots")) {
        engine::TemplateStore::InstantiateScene(t, engine::SceneManager::Active());
    } else {
        engine::TemplateStore::Instantiate(t);
    }
    engine::FrameLoop::Step(1.0f / 60.0f);
    engine::FrameLoop::Step(1.0f / 60.0f);
    fuzz::ResetEngine();
    return 0;
}
