// The in-game start: the profile first, then the managers switched on in their fixed order,
// then the likes counter.
#include "game/in_game_init.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/my_likes.h"
#include "game/ui_manager.h"
#include "platform/assets/template_store.h"
#include "platform/device/stored_settings.h"
#include "platform/device/trace.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/scene/scene.h"
#include "services/ad_manager.h"
#include "test_support/engine_fixture.h"
#include "world/input_manager.h"

using namespace engine;

namespace {
// What the spies saw, in the order they saw it.
std::vector<std::string> g_steps;

// Each spy is found by its manager's Inst() and notes when its enable step runs.
class SpyUiManager : public UiManager {
  public:
    void StepEnable() override {
        // The note is taken before the base step runs, so it shows the state the step starts from:
        // the profile must already be loaded at this point.
        g_steps.push_back(UserManager::Inst()->isLoaded ? "UiManager (profile loaded)"
                                                        : "UiManager");
        UiManager::StepEnable();
    }
};
class SpyInputManager : public InputManager {
  public:
    void StepEnable() override {
        g_steps.push_back("InputManager");
        InputManager::StepEnable();
    }
};
class SpyGameManager : public GameManager {
  public:
    void StepEnable() override {
        // The popup layer is there only if UiManager's step has run before this one, so the text
        // proves the dependency as well as the order.
        g_steps.push_back(UiManager::Inst()->tmPopup() ? "GameManager (popup layer found)"
                                                       : "GameManager");
        GameManager::StepEnable();
    }
};
class SpyAdManager : public AdManager {
  public:
    void StepEnable() override {
        g_steps.push_back("AdManager");
        AdManager::StepEnable();
    }
};

// Searches the trace for a copy of the counter's template, which shows that the start made the
// counter and did not merely find one in the scene.
bool LikesCounterCopied() {
    for (const auto& e : Trace::Captured())
        if (e["e"] == "copy" && e["key"] == "UI/Likes") return true;
    return false;
}
}  // namespace

// Builds a small in-game scene by hand, with the canvas layers and four spy managers that are
// switched off. Start() then adds InGameInit, whose work fills g_steps, and the tests compare that
// list and the loaded profile with what they expect.
class InGameInitTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list is global and outlives a test, so it is emptied before and after each one.
        // Leftover steps would break the comparison of the order.
        g_steps.clear();
        // The UI root's canvas with its layers, as the in-game scene has it.
        SceneObject* canvas = SceneManager::Active().CreateObject("Canvas");
        for (const char* layer : {"HUD", "Popup", "Joystick"}) {
            SceneObject* o = SceneManager::Active().CreateObject(layer);
            o->SetParent(canvas);
        }
        // The likes counter is expected to end up under this object.
        SceneManager::Active().CreateObject("Like")->SetParent(canvas->FindChild("HUD"));
        // The managers sit in the scene switched off until the start switches them on.
        managers_ = SceneManager::Active().CreateObject("Managers");
        managers_->SetActive(false);
        // Placed in the reverse of the expected order, so a correct result cannot come from the
        // order of the components on the object.
        Place<SpyAdManager>();
        Place<SpyGameManager>();
        Place<SpyInputManager>();
        Place<SpyUiManager>();
        // Switching the object on runs no enable step, because each component was disabled on its
        // own in Place. Only the start can trigger the steps now.
        managers_->SetActive(true);
    }
    void TearDown() override {
        g_steps.clear();
        EngineFixture::TearDown();
    }

    template <class T>
    void Place() {
        // Disabled while the object is still inactive, so that adding the component does not
        // already run its enable step.
        managers_->AddComponent<T>()->setEnabled(false);
    }

    // The tests check right after this call without running a frame, so the whole start has to
    // happen while the component is being added.
    void Start() { SceneManager::Active().CreateObject("InGameInit")->AddComponent<InGameInit>(); }

    SceneObject* managers_ = nullptr;
};

TEST_F(InGameInitTest, LoadsTheProfileThenSwitchesTheManagersOnInOrderThenOpensTheLikesCounter) {
    // Stored before the start, so that reading level 4 afterwards shows the profile came from the
    // store.
    StoredSettings::SetInt("usr_level", 4);
    Start();
    const std::vector<std::string> expected = {"UiManager (profile loaded)", "InputManager",
                                               "GameManager (popup layer found)", "AdManager"};
    EXPECT_EQ(g_steps, expected);
    EXPECT_EQ(UserManager::Inst()->Level(), 4);
    EXPECT_TRUE(UserManager::Inst()->isLoaded);
    EXPECT_TRUE(LikesCounterCopied());
    ASSERT_NE(MyLikes::Inst(), nullptr);
    EXPECT_EQ(MyLikes::Inst()->object().parent()->name, "Like");
}

TEST_F(InGameInitTest, AProfileLoadedEarlierInTheRunIsNotLoadedAgain) {
    UserManager::Inst()->OnLoad();
    UserManager::Inst()->MyLikes(12);  // not saved yet
    // The store says 3 while memory holds 12. A second load would overwrite the unsaved 12, so the
    // value read below tells the two cases apart.
    StoredSettings::SetInt("usr_likes", 3);
    Start();
    EXPECT_EQ(UserManager::Inst()->MyLikes(), 12);
    EXPECT_EQ(g_steps.front(), "UiManager (profile loaded)");
}

// The real in-game scene: its start opens the stored level and the counter in the HUD.
class InGameSceneStartTest : public EngineFixture {};

TEST_F(InGameSceneStartTest, TheSceneOpensTheStoredLevelWithTheLikesCounter) {
    StoredSettings::SetInt("usr_level", 2);
    StoredSettings::SetInt("usr_likes", 7);
    Scene& scene = SceneManager::ReplaceWith("InGame");
    ASSERT_TRUE(TemplateStore::LoadScene("InGame", scene));
    Frame();
    EXPECT_EQ(GameManager::Inst()->curLv(), 2);
    ASSERT_NE(MyLikes::Inst(), nullptr);
    // Compares the object itself and not just its name, so a "Like" elsewhere in the scene would
    // not pass.
    EXPECT_EQ(MyLikes::Inst()->object().parent(), SceneManager::Find("Canvas/HUD/Like"));
    EXPECT_TRUE(InputManager::Inst()->isActiveAndEnabled());
    EXPECT_TRUE(AdManager::Inst()->isActiveAndEnabled());
}

TEST_F(InGameSceneStartTest, AStoredJoystickSettingPutsTheJoystickInItsLayer) {
    // Has to be stored before the scene loads, because the profile is read during the start.
    StoredSettings::SetString("usr_useStick", "True");
    Scene& scene = SceneManager::ReplaceWith("InGame");
    ASSERT_TRUE(TemplateStore::LoadScene("InGame", scene));
    Frame();
    OnScreenJoystick* stick = GameManager::Inst()->joystick();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(SceneManager::FindComponents<OnScreenJoystick>().size(), 1u);
    const SceneObject* layer = SceneManager::Find("Canvas/Joystick");
    bool underLayer = false;
    // Walks up the parents to the root, since the joystick may sit at any depth below its layer.
    for (const SceneObject* o = &stick->object(); o; o = o->parent())
        underLayer = underLayer || o == layer;
    EXPECT_TRUE(underLayer);
}
