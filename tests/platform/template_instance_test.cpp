// A scene node that places a template by key.
#include "platform/assets/template_instance.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_root.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

using namespace engine;

namespace {
// Loads a scene whose Slot node carries a TemplateInstance and checks what the component puts
// under that node. SetUp() writes the panel template, and each test then writes a scene with the
// key it wants and loads it. CopyCounter sits inside the template and counts in a static, because
// a test has no pointer to the copy until the load has already made and enabled it.
struct CopyCounter : Component {
    static inline int enables = 0;
    void StepEnable() override { ++enables; }
};
TALKISLE_COMPONENT(CopyCounter);
}  // namespace

class TemplateInstanceTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assets_.Write("templates/UI/Panel.json", R"({ "name": "Panel",
            "components": [ { "type": "CopyCounter" } ], "children": [ { "name": "Btn" } ] })");
        AssetRoot::Set(assets_.path());
        // Statics outlive a test, so counts from an earlier one would add up here.
        CopyCounter::enables = 0;
    }
    // The key is pasted into the JSON as it is, so it must hold no quotes or backslashes.
    void WriteScene(const std::string& key) {
        assets_.Write("scenes/Test.json", R"({ "roots": [ { "name": "Canvas", "children": [
            { "name": "Slot", "components": [ { "type": "TemplateInstance", "key": ")" +
                                              key + R"(" } ] } ] } ] })");
    }
    TempDir assets_;
};

TEST_F(TemplateInstanceTest, CopiesTheTemplateUnderItsObjectOnceWhenTheSceneLoads) {
    WriteScene("UI/Panel");
    ASSERT_TRUE(TemplateStore::LoadScene("Test", SceneManager::ReplaceWith("Test")));
    SceneObject* panel = SceneManager::Find("Canvas/Slot/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->FindChild("Btn"), nullptr);
    EXPECT_EQ(CopyCounter::enables, 1);
    auto* slot = SceneManager::Find("Canvas/Slot")->GetComponent<TemplateInstance>();
    EXPECT_EQ(slot->instance.get(), panel);
    // Hiding and showing the slot does not copy again.
    slot->object().SetActive(false);
    slot->object().SetActive(true);
    // A second copy would make this 2.
    EXPECT_EQ(slot->object().childCount(), 1u);
}

TEST_F(TemplateInstanceTest, AnUnknownKeyIsTheStoresOneLineNamingTheFile) {
    WriteScene("UI/Nothing");
    // The scene itself still loads: a key without a template costs only the copy, and Slot stays
    // empty.
    ASSERT_TRUE(TemplateStore::LoadScene("Test", SceneManager::ReplaceWith("Test")));
    EXPECT_EQ(SceneManager::Find("Canvas/Slot")->childCount(), 0u);
    EXPECT_EQ(Log::Recent(),
              std::vector<std::string>{"templates/UI/Nothing.json: template not found"});
}
