// Background scene loads: progress below 0.9 while loading, 0.9 while held back, done only
// after activation; activation replaces the loaded scenes and keeps the persistent one.
#include "platform/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/asset_root.h"
#include "platform/device/log.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// Steps background scene loads frame by frame and checks the operation's progress and flags, the
// loaded scene roots, the trace and the log. Each test starts in a scene named Boot that holds one
// object, BootOnly, so the names inScene() looks for tell the old scene from the new. A test
// starts a load, moves time on with Frame() or Advance(), and then reads the result. The scene
// files live in the fixture's own data folder, which has to be set as the asset root before a load
// starts.
class SceneLoaderTest : public EngineFixture {
  protected:
    std::filesystem::path root;

    void SetUp() override {
        EngineFixture::SetUp();
        root = dataHome() / "assets";
        std::filesystem::create_directories(root / "scenes");
        AssetRoot::Set(root);
        write("Next", R"({"roots": [{"name": "Arrived"}, {"name": "Hidden", "active": false}]})");
        SceneManager::ReplaceWith("Boot").CreateObject("BootOnly");
        Frame();
    }
    void write(const std::string& scene, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the file is whole before a load can open it.
        std::ofstream(root / "scenes" / (scene + ".json")) << text;
    }
    static bool inScene(const std::string& name) {
        for (SceneObject* r : SceneManager::AllRoots())
            if (r->name == name) return true;
        return false;
    }
};
}  // namespace

TEST_F(SceneLoaderTest, HeldBackLoadStopsAtNineTenthsUntilActivationIsAllowed) {
    auto op = SceneLoader::LoadAsync("Next");
    // Has to be set before the first frame runs: activation is allowed by default, and the load
    // would otherwise take over by itself once ready.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    float last = 0.0f;
    int framesLoading = 0;
    // The cap of 600 frames ends the loop if a load stalls, so the test fails on the checks below
    // instead of hanging.
    while (op->progress() < 0.9f && framesLoading < 600) {
        Frame();
        EXPECT_GE(op->progress(), last);  // never goes back
        last = op->progress();
        ++framesLoading;
    }
    EXPECT_GT(framesLoading, 5);  // takes some frames, as a real load does
    EXPECT_EQ(op->progress(), 0.9f);
    Advance(2.0);  // held: stays ready, not done, the old scene stays
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(inScene("BootOnly"));
    EXPECT_FALSE(inScene("Arrived"));

    op->allowSceneActivation = true;
    EXPECT_FALSE(op->isDone());  // takes over at the next frame boundary
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(op->failed());
    EXPECT_FALSE(inScene("BootOnly"));
    EXPECT_TRUE(inScene("Arrived"));
    EXPECT_EQ(SceneManager::Active().name(), "Next");
    EXPECT_EQ(SceneLoader::Pending(), 0);
}

TEST_F(SceneLoaderTest, ActivationKeepsPersistentObjects) {
    // Made in Boot, the scene about to be replaced, so it would go the way of BootOnly if it were
    // not marked persistent.
    SceneObject* manager = SceneManager::Active().CreateObject("[Manager]");
    SceneManager::MarkPersistent(*manager);
    auto op = SceneLoader::LoadAsync("Next");
    Advance(1.0);  // activation allowed from the start: it takes over once ready
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(inScene("[Manager]"));
    EXPECT_TRUE(inScene("Arrived"));
    EXPECT_FALSE(inScene("BootOnly"));
    EXPECT_NE(SceneManager::Find("Arrived"), nullptr);
    EXPECT_EQ(SceneManager::Find("Hidden"), nullptr);  // inactive objects are not found
}

TEST_F(SceneLoaderTest, TracesEachPhase) {
    auto op = SceneLoader::LoadAsync("Next");
    op->allowSceneActivation = false;
    // One second while held back is enough to reach "ready"; the last two phases can then come
    // only from the frame after activation is allowed.
    Advance(1.0);
    op->allowSceneActivation = true;
    Frame();
    std::vector<std::string> phases;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "scene" && e["name"] == "Next") phases.push_back(e["phase"]);
    EXPECT_EQ(phases, (std::vector<std::string>{"loading", "ready", "loaded", "activated"}));
}

TEST_F(SceneLoaderTest, MissingOrMalformedScenesFailAndLeaveTheSceneAsItWas) {
    write("Broken", "{\"roots\": [\n  {\"name\": }\n]}");
    struct Case {
        const char* scene;
        const char* error;  // what the log line ends with
    } cases[] = {
        {"Nowhere", "scenes/Nowhere.json: no such scene file"},
        {"Broken", "scenes/Broken.json: line 2, column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Cleared for each case, so that the last line read below belongs to this load.
        Log::ClearRecent();
        auto op = SceneLoader::LoadAsync(c.scene);
        Advance(1.0);
        // A failed load is done as well, so code that waits for isDone() does not wait forever,
        // but it has to ask failed() before it counts on the new scene.
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_TRUE(inScene("BootOnly"));
        ASSERT_FALSE(Log::Recent().empty());
        const std::string& line = Log::Recent().back();
        EXPECT_NE(line.find(std::string("scene \"") + c.scene + "\" not loaded: "),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(c.error), std::string::npos) << line;
    }
}
