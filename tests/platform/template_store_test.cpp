// Templates: parsing errors name the file and position, copies are deep and trace a `copy`,
// references inside a tree resolve after the copy, and a missing key yields nothing.
#include "platform/assets/template_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_root.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/log.h"
#include "platform/device/trace.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {

class Pointing : public Component {
  public:
    Ref<SceneObject> target;
    int hits = 0;
    void LoadFields(Fields& f) override {
        f.read("hits", hits);
        f.readRef("target", target);
    }
};
TALKISLE_COMPONENT(Pointing);

class TemplateStoreTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root_ = dataHome() / "assets";
        std::filesystem::create_directories(root_ / "templates/Folder");
        AssetRoot::Set(root_);
        TemplateStore::ClearCache();
    }
    void TearDown() override {
        TemplateStore::ClearCache();
        EngineFixture::TearDown();
    }
    void Write(const std::string& key, const std::string& text) {
        std::ofstream(root_ / "templates" / (key + ".json")) << text;
    }
    std::filesystem::path root_;
};

TEST(TemplateJson, ErrorsNameTheFileAndPlace) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{ \"name\": \"A\",\n  \"children\": [ }", "t.json: line 2, column 17: syntax error"},
        {"", "t.json: line 1, column 1"},
        {"{ \"name\": \"A\" } trailing", "t.json: line 1, column 19: syntax error"},
        // Too large for any number type: once a crash, now an error like the others.
        {"{ \"components\": [1e99999] }", "t.json: "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(TemplateStore::ParseJson(c.text, "t.json", error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " -> " << error;
    }
}

TEST_F(TemplateStoreTest, CopyIsDeepAndTraced) {
    Write("Folder/Thing", R"({ "name": "Thing", "tag": "Npc", "layer": 8,
        "children": [ { "name": "Child", "pos": [1, 2, 3] } ] })");
    SceneObject* a = TemplateStore::Copy("Folder/Thing");
    SceneObject* b = TemplateStore::Copy("Folder/Thing");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->tag, "Npc");
    EXPECT_EQ(a->layer, 8);
    SceneObject* child = a->FindChild("Child");
    ASSERT_TRUE(child);
    EXPECT_FLOAT_EQ(child->transform.localPosition.y, 2.0f);
    child->transform.localPosition.y = 9.0f;
    EXPECT_FLOAT_EQ(b->FindChild("Child")->transform.localPosition.y, 2.0f);

    int copies = 0;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "copy" && e["key"] == "Folder/Thing") ++copies;
    EXPECT_EQ(copies, 2);
}

TEST_F(TemplateStoreTest, ReferencesResolveInsideTheCopy) {
    Write("Ref", R"({ "name": "Root",
        "components": [ { "type": "Pointing", "hits": 3, "target": "@Arm/Hand" } ],
        "children": [ { "name": "Arm", "children": [ { "name": "Hand" } ] } ] })");
    SceneObject* o = TemplateStore::Copy("Ref");
    ASSERT_TRUE(o);
    auto* p = o->GetComponent<Pointing>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->hits, 3);
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target.get(), o->FindChild("Arm/Hand"));
}

TEST_F(TemplateStoreTest, MissingAndMalformedYieldNothingWithOneLine) {
    Write("Broken", "{ \"name\": ");
    Log::ClearRecent();
    EXPECT_EQ(TemplateStore::Copy("Nope"), nullptr);
    EXPECT_EQ(TemplateStore::Copy("Broken"), nullptr);
    EXPECT_EQ(TemplateStore::Copy("Broken"), nullptr);  // reported once, remembered
    int brokenLines = 0;
    for (const auto& line : Log::Recent())
        if (line.find("Broken.json") != std::string::npos) {
            ++brokenLines;
            EXPECT_NE(line.find("line 1"), std::string::npos) << line;
        }
    EXPECT_EQ(brokenLines, 1);
}

TEST_F(TemplateStoreTest, AMissingKeyIsOneLinePerKeyHoweverItIsAskedFor) {
    Log::ClearRecent();
    // A lookup of a template only some levels have says nothing.
    EXPECT_FALSE(TemplateStore::Has("Nope"));
    EXPECT_TRUE(Log::Recent().empty());
    EXPECT_EQ(TemplateStore::Copy("Nope"), nullptr);
    EXPECT_EQ(TemplateStore::Load("Nope"), nullptr);
    EXPECT_EQ(TemplateStore::Copy("Folder/Nope"), nullptr);
    EXPECT_EQ(Log::Recent(), (std::vector<std::string>{
                                 "templates/Nope.json: template not found",
                                 "templates/Folder/Nope.json: template not found",
                             }));
    Write("Here", "{ \"name\": \"Here\" }");
    EXPECT_TRUE(TemplateStore::Has("Here"));
}

}  // namespace
