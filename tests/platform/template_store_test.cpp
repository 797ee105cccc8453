// Templates: parsing errors name the file and position, copies are deep and trace a `copy`,
// references inside a tree resolve after the copy, a missing key yields nothing, and a node
// can be an instance of another template with its own keys laid over.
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
#include "test_support/log_lines.h"

using namespace engine;

namespace {

// Each test writes small JSON templates into its own assets folder, copies them into scene objects
// and inspects the resulting tree, with the recent log lines as the second output to check. This
// component gives the templates a number to lay over and a reference to resolve. Files must be
// written before the key is first asked for, because TemplateStore remembers what it has read,
// failures included. The fixture therefore clears that cache on both sides of a test, and log
// checks clear the recent lines first.
class Pointing : public Component {
  public:
    Ref<SceneObject> target;
    int hits = 0;
    void LoadFields(Fields& f) override {
        f.read("hits", hits);
        // The reference is written as "@" and a path of child names, so it can name an object that
        // appears later in the file than this component.
        f.readRef("target", target);
    }
};
// The JSON below creates this component through "type": "Pointing".
TALKISLE_COMPONENT(Pointing);

class TemplateStoreTest : public EngineFixture {
  protected:
    void SetUp() override {
        // Must come first: dataHome() belongs to the base fixture.
        EngineFixture::SetUp();
        root_ = dataHome() / "assets";
        std::filesystem::create_directories(root_ / "templates/Folder");
        AssetRoot::Set(root_);
        // Several tests write different or equal text under the same key, such as "Post"; without
        // this a copy could come from an earlier test's file.
        TemplateStore::ClearCache();
    }
    void TearDown() override {
        TemplateStore::ClearCache();
        EngineFixture::TearDown();
    }
    void Write(const std::string& key, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a Copy on the next line reads the full text. It creates no folders: a key may use only
        // "Folder/", which SetUp makes.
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
        // rfind with position 0 can match only at the start, so this is a prefix test; the
        // parser's own wording after the prefix is left free.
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
    EXPECT_FLOAT_EQ(child->transform.localPosition().y, 2.0f);
    // This is a local copy, so changing y moves nothing until it is set back. After that a's child
    // is at 9 and b's must still be at 2, which fails if the two copies share a child.
    glm::vec3 moved = child->transform.localPosition();
    moved.y = 9.0f;
    child->transform.setLocalPosition(moved);
    EXPECT_FLOAT_EQ(b->FindChild("Child")->transform.localPosition().y, 2.0f);

    // Two Copy calls must leave two events, even though the second can use the template already
    // read.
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
    // Compared by address with the Hand of this very copy; a match by name alone would also accept
    // an object from elsewhere.
    EXPECT_EQ(p->target.get(), o->FindChild("Arm/Hand"));
}

TEST_F(TemplateStoreTest, MissingAndMalformedYieldNothingWithOneLine) {
    Write("Broken", "{ \"name\": ");
    Log::ClearRecent();
    EXPECT_EQ(TemplateStore::Copy("Nope"), nullptr);
    EXPECT_EQ(TemplateStore::Copy("Broken"), nullptr);
    EXPECT_EQ(TemplateStore::Copy("Broken"), nullptr);  // reported once, remembered
    // Two copies of the broken file give one line, so the failure itself is kept and not only
    // successful reads.
    EXPECT_THAT(Log::Recent(), testing::Contains(LineWith("Broken.json")).Times(1));
    EXPECT_THAT(Log::Recent(), testing::Contains(LineWith("Broken.json", "line 1")));
}

TEST_F(TemplateStoreTest, AMissingKeyIsOneLinePerKeyHoweverItIsAskedFor) {
    Log::ClearRecent();
    // A lookup of a template only some levels have says nothing.
    EXPECT_FALSE(TemplateStore::Has("Nope"));
    // The whole log is compared here and below, so any extra line fails the test.
    EXPECT_TRUE(Log::Recent().empty());
    EXPECT_EQ(TemplateStore::Copy("Nope"), nullptr);
    EXPECT_EQ(TemplateStore::Load("Nope"), nullptr);
    // A different key has its own line, even though its last part is also "Nope".
    EXPECT_EQ(TemplateStore::Copy("Folder/Nope"), nullptr);
    EXPECT_EQ(Log::Recent(), (std::vector<std::string>{
                                 "templates/Nope.json: template not found",
                                 "templates/Folder/Nope.json: template not found",
                             }));
    // This key was not asked for before its file existed, so no remembered miss stands in the way.
    Write("Here", "{ \"name\": \"Here\" }");
    EXPECT_TRUE(TemplateStore::Has("Here"));
}

// A damaged file nesting 30,000 levels once ran the builder out of stack: the tree stops at the
// depth limit with one line, and what is kept is whole and usable.
TEST_F(TemplateStoreTest, NestingDeeperThanTheLimitIsCutWithOneLine) {
    const int levels = 30000;
    std::string text;
    // Opens one object and one children list per level; the loop after the innermost "{}" closes
    // them in matching pairs, so the text is valid JSON and only its depth is unusual.
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    Write("Deep", text);
    Log::ClearRecent();
    SceneObject* copy = TemplateStore::Copy("Deep");
    ASSERT_NE(copy, nullptr);
    // Starts at 1 because the root counts as a level. With a limit of 256 the walk below takes 255
    // steps.
    int depth = 1;
    SceneObject* leaf = copy;
    while (leaf->childCount() > 0) {
        leaf = leaf->child(0);
        ++depth;
    }
    EXPECT_EQ(depth, TemplateStore::kMaxDepth);
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_NE(Log::Recent()[0].find("Deep.json"), std::string::npos) << Log::Recent()[0];
    EXPECT_NE(Log::Recent()[0].find("nested deeper than 256 levels"), std::string::npos)
        << Log::Recent()[0];

    // The deepest object's active state follows its ancestors at once, without a walk.
    EXPECT_TRUE(leaf->activeInHierarchy());
    // Only the root's flag changes, yet the leaf 255 levels down must report inactive.
    copy->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Away from the hidden root the leaf is active again, which shows that its own flag was not
    // touched by hiding the ancestor.
    leaf->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // Now the leaf's own flag is off when it joins a hidden tree. Showing the root then activates
    // child(0) but not the leaf; both its own flag and its ancestors' must be on.
    leaf->SetActive(false);
    leaf->SetParent(copy->child(0));
    copy->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(copy->child(0)->activeInHierarchy());
    leaf->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(TemplateStoreTest, KeysThatLeaveTheDataFolderAreRefused) {
    // A file the keys below would reach if they were followed.
    std::ofstream(root_ / "outside.json") << R"({"name": "Outside"})";
    Write("Folder/Inside", R"({"name": "Inside"})");
    // Keys are taken from the templates folder, so "../outside" would reach the file written
    // above. The second key leads to the same place from inside a real folder, so looking only at
    // how a key begins would miss it. An absolute path and an empty key are refused with the same
    // message.
    for (const char* key : {"../outside", "Folder/../../outside", "/etc/passwd", ""}) {
        Log::ClearRecent();
        EXPECT_EQ(TemplateStore::Load(key), nullptr) << key;
        ASSERT_EQ(Log::Recent().size(), 1u) << key;
        EXPECT_NE(Log::Recent()[0].find("leaves the data folder"), std::string::npos)
            << Log::Recent()[0];
    }
    // A plain subfolder key still loads, so a slash alone is not a reason to refuse.
    EXPECT_NE(TemplateStore::Load("Folder/Inside"), nullptr);
    EXPECT_TRUE(AssetRoot::StaysInside("Level/Level 1"));
    EXPECT_FALSE(AssetRoot::StaysInside(".."));
}

}  // namespace

namespace {
// A node's template, used by the instance tests: a root with two components and two children.
constexpr const char* kPost = R"({ "name": "Post", "pos": [9, 9, 9],
    "components": [ { "type": "Pointing", "hits": 1, "target": "@Top" },
                    { "type": "Pointing", "hits": 2 } ],
    "children": [ { "name": "Top", "pos": [0, 2, 0] }, { "name": "Base", "layer": 8 } ] })";

// The hits of the i-th Pointing of `o`, or -1.
int Hits(SceneObject* o, size_t i) {
    // The index is counted down only for components that are a Pointing, because && skips i-- for
    // the others. With i = 1 the first Pointing lowers it to 0 and the second is returned.
    for (const auto& c : o->components())
        if (auto* p = dynamic_cast<Pointing*>(c.get()); p && i-- == 0) return p->hits;
    return -1;
}
}  // namespace

TEST_F(TemplateStoreTest, AnInstanceIsItsTemplateWithItsOwnKeysLaidOver) {
    Write("Post", kPost);
    // The first child gives no keys of its own and so keeps the name and position of the template;
    // the second overrides some of each kind.
    Write("Yard", R"({ "name": "Yard", "children": [
        { "template": "Post" },
        { "name": "Tall", "template": "Post", "pos": [1, 0, 0],
          "components": [ { "type": "Pointing", "hits": 5 }, { "type": "Pointing", "hits": 6 },
                          { "type": "Pointing", "hits": 7 } ],
          "children": [ { "name": "Top", "pos": [0, 4, 0] }, { "name": "Flag" } ] } ] })");
    SceneObject* yard = TemplateStore::Copy("Yard");
    ASSERT_TRUE(yard);
    // Found under "Post" because the instance sets no name.
    SceneObject* plain = yard->FindChild("Post");
    SceneObject* tall = yard->FindChild("Tall");
    ASSERT_TRUE(plain && tall);
    EXPECT_FLOAT_EQ(plain->transform.localPosition().x, 9.0f);
    EXPECT_FLOAT_EQ(tall->transform.localPosition().x, 1.0f);
    // Components merge in order with the template's of the same type; one more is added.
    EXPECT_EQ(Hits(plain, 0), 1);
    // The template holds hits 1 and 2, the instance 5, 6 and 7: 5 replaces 1, 6 replaces 2, and 7
    // has no partner and becomes a third component.
    EXPECT_EQ(Hits(tall, 0), 5);
    EXPECT_EQ(Hits(tall, 1), 6);
    EXPECT_EQ(Hits(tall, 2), 7);
    // Children merge by name, keeping what the instance does not say; new ones come last.
    EXPECT_FLOAT_EQ(tall->FindChild("Top")->transform.localPosition().y, 4.0f);
    EXPECT_EQ(tall->FindChild("Base")->layer, 8);
    // Top and Base from the template plus Flag; a second Top would make it 4.
    ASSERT_EQ(tall->childCount(), 3u);
    EXPECT_NE(tall->FindChild("Flag"), nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log::Recent().empty()) << Log::Recent().front();
}

TEST_F(TemplateStoreTest, AnInstancesReferencesStartAtItsOwnRoot) {
    Write("Post", kPost);
    Write("Pair", R"({ "name": "Pair", "children": [
        { "name": "A", "template": "Post" }, { "name": "B", "template": "Post" } ] })");
    SceneObject* pair = TemplateStore::Copy("Pair");
    ASSERT_TRUE(pair);
    for (const char* name : {"A", "B"}) {
        SceneObject* post = pair->FindChild(name);
        auto* p = post->GetComponent<Pointing>();
        ASSERT_TRUE(p && p->target) << name;
        // Both instances carry the same "@Top". Read from the root of Pair the path finds nothing,
        // since Top lies one level further down, and a shared result would fail for one of the two
        // names.
        EXPECT_EQ(p->target.get(), post->FindChild("Top")) << name;
    }
}

TEST_F(TemplateStoreTest, ATemplateCanInstanceAnother) {
    Write("Post", kPost);
    Write("Red Post", R"({ "template": "Post", "name": "Red Post",
        "children": [ { "name": "Base", "layer": 3 } ] })");
    // Three layers meet here, and the outermost one that has a key decides. Position x is 9 in
    // Post, unset in Red Post and 2 in Row, so 2. Base's layer is 8 in Post and 3 in Red Post, so
    // 3. The second Pointing is set only in Post and keeps 2.
    Write("Row",
          R"({ "name": "Row", "children": [ { "template": "Red Post", "pos": [2, 0, 0] } ] })");
    SceneObject* row = TemplateStore::Copy("Row");
    ASSERT_TRUE(row);
    SceneObject* post = row->FindChild("Red Post");
    ASSERT_TRUE(post);
    EXPECT_FLOAT_EQ(post->transform.localPosition().x, 2.0f);
    EXPECT_EQ(post->FindChild("Base")->layer, 3);
    EXPECT_EQ(Hits(post, 1), 2);
}

TEST_F(TemplateStoreTest, AnInstanceThatCannotBeHadIsItsOwnKeysWithOneLine) {
    // Three ways to fail: a template inside itself, a key without a file, and a value that is not
    // text. A bad value or a loop is reported with the place of the node, a lost file with the
    // path that was looked for.
    const struct {
        const char* name;
        const char* text;
        const char* line;
    } cases[] = {
        {"Loop", R"({ "name": "Loop", "children": [ { "name": "Me", "template": "Loop" } ] })",
         "Loop.json: root.children[0].template: template \"Loop\" instances itself"},
        {"Lost", R"({ "name": "Lost", "children": [ { "name": "Me", "template": "Nowhere" } ] })",
         "templates/Nowhere.json: template not found"},
        {"Odd", R"({ "name": "Odd", "children": [ { "name": "Me", "template": 4 } ] })",
         "Odd.json: root.children[0].template: expected a non-empty text, found 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        Log::ClearRecent();
        SceneObject* o = TemplateStore::Copy(c.name);
        ASSERT_TRUE(o);
        SceneObject* me = o->FindChild("Me");
        ASSERT_TRUE(me);
        // The node survives with its own name but nothing from a template. For Loop this also
        // shows that no further level was built.
        EXPECT_EQ(me->childCount(), 0u);
        ASSERT_EQ(Log::Recent().size(), 1u);
        const std::string& line = Log::Recent().front();
        // Compares only the end of the line, so whatever precedes the expected text, such as a
        // folder, does not matter.
        EXPECT_EQ(line.substr(line.size() - std::string(c.line).size()), c.line);
    }
}
