// The order of component steps: creation, enable, first frame, disable, deferred destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/log.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {
// One list for all recorders, so the order between different components shows as well as the order
// within one.
std::vector<std::string> g_events;

class Recorder : public Component {
  public:
    // Read each time a step runs, so events from before it is set carry no name.
    std::string id;
    void StepCreate() override { g_events.push_back(id + ":create"); }
    void StepEnable() override { g_events.push_back(id + ":enable"); }
    void StepDisable() override { g_events.push_back(id + ":disable"); }
    void StepFirstFrame() override { g_events.push_back(id + ":first"); }
    void StepDestroy() override { g_events.push_back(id + ":destroy"); }
};

// Names the recorder before handing it over, so that each step it hears is recorded under its
// name. The object then owns the component, and the returned pointer is only for looking at it.
Recorder* addRecorder(SceneObject* o, const std::string& id) {
    auto r = std::make_unique<Recorder>();
    r->id = id;
    return static_cast<Recorder*>(o->AttachComponent(std::move(r)));
}

class LifecycleTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, AddingToActiveObjectCreatesAndEnablesBeforeReturning) {
    SceneObject* o = SceneManager::Active().CreateObject("A");
    auto r = std::make_unique<Recorder>();
    r->id = "a";
    o->AddComponent(std::move(r));
    // Both steps have run by the time the call returns, while the first-frame step waits for the
    // next frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create", "a:enable"}));
    Frame();
    EXPECT_EQ(g_events.back(), "a:first");
}

TEST_F(LifecycleTest, ActivationWalksDepthFirstParentBeforeChildren) {
    auto root = std::make_unique<SceneObject>("root");
    addRecorder(root.get(), "r1");
    addRecorder(root.get(), "r2");
    auto child = std::make_unique<SceneObject>("child");
    addRecorder(child.get(), "c");
    auto grand = std::make_unique<SceneObject>("grand");
    addRecorder(grand.get(), "g");
    auto hidden = std::make_unique<SceneObject>("hidden");
    addRecorder(hidden.get(), "h");
    // Hidden before it joins the tree, so the activation passes it by and not even its create step
    // runs.
    hidden->SetActive(false);
    child->adoptChild(std::move(grand));
    root->adoptChild(std::move(child));
    root->adoptChild(std::move(hidden));
    // The unique pointer gives the tree away, so the returned raw pointer is what the test uses
    // from here on.
    SceneObject* raw = SceneManager::Active().AddRoot(std::move(root));
    // Each component is created and enabled before its neighbour is created: r2's create comes
    // after r1's enable. The walk then goes down to c and g.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"r1:create", "r1:enable", "r2:create", "r2:enable",
                                        "c:create", "c:enable", "g:create", "g:enable"}));
    g_events.clear();
    raw->FindChild("hidden")->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"h:create", "h:enable"}));
}

TEST_F(LifecycleTest, HideAndShowRunDisableAndEnableButNotCreateOrFirstFrameAgain) {
    SceneObject* o = SceneManager::Active().CreateObject("A");
    addRecorder(o, "a");
    o->SetActive(false);
    o->SetActive(true);
    Frame();
    // Creation, the first toggle and the first frame are behind us, so the list below shows only
    // what a later toggle causes.
    g_events.clear();
    o->SetActive(false);
    o->SetActive(true);
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:disable", "a:enable"}));
}

// Until the frame ends, both references still find their targets. Afterwards they read as empty,
// while the raw pointers must no longer be used.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* o = SceneManager::Active().CreateObject("A");
    auto* r = static_cast<Recorder*>(o->AddComponent(std::make_unique<Recorder>()));
    // Set after the component was added, so only the later events carry the name; the checks look
    // at the last two.
    r->id = "a";
    Ref<SceneObject> ref(o);
    Ref<Recorder> cref(r);
    Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(cref);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(g_events.back(), "a:destroy");
    // An enabled component is disabled just before it is destroyed.
    EXPECT_EQ(g_events[g_events.size() - 2], "a:disable");
}

TEST_F(LifecycleTest, SettingTheEnabledFlagToItsValueDoesNothing) {
    SceneObject* o = SceneManager::Active().CreateObject("A");
    auto* r = static_cast<Recorder*>(o->AddComponent(std::make_unique<Recorder>()));
    g_events.clear();
    r->setEnabled(true);
    EXPECT_TRUE(g_events.empty());
    r->setEnabled(false);
    r->setEnabled(false);
    // Two calls give one event, since the second changes nothing. The recorder was never named,
    // hence the bare ":disable".
    EXPECT_EQ(g_events, (std::vector<std::string>{":disable"}));
}

// Switching the flag on a component without an object runs no steps, and only its final value
// matters on attaching. While it is off, the first-frame step is held back as well; it runs in the
// frame after the component is switched on.
TEST_F(LifecycleTest, AComponentSwitchedOffBeforeItIsAttachedIsCreatedButNotEnabled) {
    auto r = std::make_unique<Recorder>();
    r->id = "a";
    r->setEnabled(false);
    r->setEnabled(true);
    r->setEnabled(false);
    EXPECT_TRUE(g_events.empty());
    SceneObject* o = SceneManager::Active().CreateObject("A");
    Recorder* attached = static_cast<Recorder*>(o->AddComponent(std::move(r)));
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create"}));
    attached->setEnabled(true);
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create", "a:enable", "a:first"}));
}
