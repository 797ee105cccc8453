// The UI root's camera work on the real in-game scene: the blur switch behind windows, placing
// UI over world points, and the wipe's centre on portrait, landscape and square screens.
#include <gtest/gtest.h>

#include "core/tq_ui_base.h"
#include "game/player.h"
#include "platform/assets/component_registry.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_camera.h"
#include "platform/device/log.h"
#include "platform/ui/rect_transform.h"
#include "test_support/log_lines.h"
#include "ui_root_fixture.h"

using namespace engine;

namespace {
class PlainWindow : public TQUIBase<PlainWindow> {};
TALKISLE_COMPONENT(PlainWindow);
}  // namespace

class UiRootCameraTest : public UiRootFixture {
  protected:
    // The screen point the wipe centres on: one unit above the player.
    static glm::vec3 PlayerOnScreen() {
        const glm::vec3 head = GameManager::Inst()->Pc->transform().position() + glm::vec3(0, 1, 0);
        return GameManager::Inst()->mainCam()->WorldToScreenPoint(head);
    }
    // Steps until the wipe writes its start values; returns the player's screen point as the
    // wipe saw it (the camera pose of the frame before).
    glm::vec3 RunToWipeStart() {
        for (int i = 0; i < 120; ++i) {
            const glm::vec3 s = PlayerOnScreen();
            Frame();
            if (!Params().empty()) return s;
        }
        ADD_FAILURE() << "the wipe never started";
        return {};
    }
    static glm::vec2 CanvasSize() {
        return UiManager::Inst()->tmCanvas()->GetComponent<RectTransform>()->size();
    }
};

TEST_F(UiRootCameraTest, SceneLoadsCleanlyWithTheBlurOff) {
    StartGame();
    EXPECT_THAT(Log::Recent(), testing::Each(testing::Not(testing::AnyOf(
                                   LineWith("InGame.json"), LineWith("UiManager"),
                                   LineWith("ScreenTransition"), LineWith("GameManager:")))));
    ASSERT_NE(GameManager::Inst()->blurCam(), nullptr);
    EXPECT_FALSE(GameManager::Inst()->blurCam()->enabled());
}

TEST_F(UiRootCameraTest, BlurSwitchesWithTheWindowsAndEveryCloseLeavesItOff) {
    StartGame();
    Camera* blur = GameManager::Inst()->blurCam();
    ASSERT_NE(blur, nullptr);
    Trace::ClearCaptured();
    UiManager::Inst()->OnBlurCamActive(true);
    EXPECT_TRUE(blur->enabled());
    UiManager::Inst()->OnHideHUD(false);
    EXPECT_FALSE(blur->enabled());
    UiManager::Inst()->OnHideHUD(true);
    EXPECT_TRUE(blur->enabled());

    std::string error;
    auto json = TemplateStore::ParseJson(
        R"({"name": "W", "components": [{"type": "PlainWindow"}]})", "window.json", error);
    ASSERT_TRUE(json) << error;
    const Template t{"UI/W", "window.json", *json};
    auto open = [&] {
        return TemplateStore::Instantiate(t, UiManager::Inst()->tmPopup())
            ->GetComponent<PlainWindow>();
    };
    open()->OnClose();
    EXPECT_FALSE(blur->enabled());
    open()->OnClose();  // already off: stays off, no count of open windows
    EXPECT_FALSE(blur->enabled());
    Frame();
    EXPECT_EQ(PlainWindow::Inst(), nullptr);

    int switches = 0;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "camera" && e["name"] == blur->object().name) ++switches;
    EXPECT_EQ(switches, 4);  // on, off, on, off: the repeated off changes nothing
}

TEST_F(UiRootCameraTest, PlacesAUiElementOverAWorldPointWithEitherCamera) {
    StartGame();
    SceneObject* tag = TemplateStore::Instantiate(
        Template{"Tag", "tag.json",
                 nlohmann::json::parse(R"({"name": "Tag", "rect": {"size": [50, 50]}})")},
        UiManager::Inst()->tmHud());
    const glm::vec3 world = GameManager::Inst()->Pc->transform().position() + glm::vec3(2, 0, 3);
    const glm::vec2 canvas = CanvasSize();
    for (bool main : {true, false}) {
        Camera* cam = main ? GameManager::Inst()->mainCam() : GameManager::Inst()->uiCam();
        const glm::vec3 v = cam->WorldToViewportPoint(world);
        UiManager::Inst()->OnPositionToViewPortPoint(tag, world, main);
        const glm::vec2 pos = tag->GetComponent<RectTransform>()->anchoredPosition;
        EXPECT_NEAR(pos.x, v.x * canvas.x - canvas.x * 0.5f, 1e-2f) << "main camera: " << main;
        EXPECT_NEAR(pos.y, v.y * canvas.y - canvas.y * 0.5f, 1e-2f) << "main camera: " << main;
    }
}

// Which side of the screen makes the square, and where the centre lands.
struct ScreenCase {
    int w, h;
    bool portrait;
};

class UiRootScreenTest : public UiRootCameraTest,
                         public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(UiRootScreenTest, CentreIsThePlayerOnASquareThatCoversTheScreen) {
    const ScreenCase c = GetParam();
    StartGame(c.w, c.h);
    // Aim the follow camera beside the player, so the player stands off the screen's middle.
    SceneManager::Find("Cameras/FollowCam")->GetComponent<FollowCamera>()->lookAtOffset = {2, 2, 1};
    Advance(1.0);
    Trace::ClearCaptured();
    Transition()->OnActivate(false);
    const glm::vec3 s = RunToWipeStart();
    ASSERT_GT(std::abs(s.x - c.w * 0.5f), 50.0f);
    ASSERT_GT(std::abs(s.y - c.h * 0.5f), 50.0f);
    const float side = static_cast<float>(std::max(c.w, c.h));
    const float dx = c.portrait ? (c.h - c.w) * 0.5f : 0.0f;
    const float dy = c.portrait ? 0.0f : (c.w - c.h) * 0.5f;
    EXPECT_NEAR(WipeParam("Center_X"), (s.x + dx) / side, 1e-3f);
    EXPECT_NEAR(WipeParam("Center_Y"), (s.y + dy) / side, 1e-3f);
    const float square = c.portrait ? CanvasSize().y : CanvasSize().x;
    EXPECT_EQ(Wipe()->rectTransform()->size(), glm::vec2(square, square));
}

INSTANTIATE_TEST_SUITE_P(Screens, UiRootScreenTest,
                         ::testing::Values(ScreenCase{1080, 1920, true},
                                           ScreenCase{1920, 1080, false},
                                           ScreenCase{1080, 1080, false}));

TEST_F(UiRootCameraTest, APlayerOffTheScreenGivesACentreOutsideTheImage) {
    StartGame();
    SceneManager::Find("Cameras/FollowCam")->GetComponent<FollowCamera>()->lookAtOffset = {40, 1,
                                                                                           0};
    Advance(1.0);
    Trace::ClearCaptured();
    Transition()->OnActivate(false);
    const glm::vec3 s = RunToWipeStart();
    ASSERT_TRUE(s.x < 0.0f || s.x > 1080.0f) << s.x;
    const float x = WipeParam("Center_X");
    EXPECT_TRUE(x < 0.0f || x > 1.0f) << x;  // not clamped
    EXPECT_NEAR(x, (s.x + 420.0f) / 1920.0f, 1e-3f);
}
