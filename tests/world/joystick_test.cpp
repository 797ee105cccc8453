// Joystick steering: the stick created with the setting, a drag that sets the player running
// and turns it in world axes, small drags, releases, and the interview that freezes the stick.
#include <gtest/gtest.h>

#include "game/ui_manager.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/input/pointer.h"
#include "platform/scene/math.h"
#include "platform/ui/graphic.h"
#include "world/world_fixture.h"

using namespace engine;

namespace {
// Ring radius of the joystick template, in canvas units (= pixels on a 1080 x 1920 screen).
constexpr float kRadius = 170.0f;
constexpr glm::vec2 kPress{540.0f, 420.0f};

class JoystickTest : public WorldFixture {
  protected:
    Player* pc = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        UiManager::Inst();
        OpenLevel(1, /*joystick=*/true);
        Advance(1.0);
        pc = GameManager::Inst()->Pc.get();
    }
    OnScreenJoystick* stick() const { return GameManager::Inst()->joystick(); }
};
}  // namespace

TEST_F(JoystickTest, TheSettingCreatesTheStickUnderTheJoystickLayer) {
    ASSERT_NE(stick(), nullptr);
    EXPECT_EQ(stick()->object().parent(), UiManager::Inst()->tmJoystic());
    UserManager::Inst()->UseJoystick(true);
    Frame();
    EXPECT_EQ(SceneManager::FindComponents<OnScreenJoystick>().size(), 1u) << "no second stick";
    UserManager::Inst()->UseJoystick(false);
    Frame();
    EXPECT_EQ(stick(), nullptr);
}

TEST_F(JoystickTest, StickRightRunsTheWayOfWorldXWhateverTheCameraShows) {
    // An open stretch of the first island, looking along +z like the camera.
    pc->transform().setPosition({-4.0f, 0.5f, -0.5f});
    pc->transform().setRotation(math::Yaw(0.0f));
    const glm::vec3 start = pc->transform().position();
    Press(kPress);
    EXPECT_EQ(pc->state(), Player::eState::Idle) << "the press alone is a drag of length 0";
    Move(kPress + glm::vec2(kRadius * 0.8f, 0));
    EXPECT_EQ(pc->state(), Player::eState::Move);
    EXPECT_NEAR(stick()->Horizontal(), 0.8f, 0.05f);
    Advance(1.0);
    EXPECT_GT(glm::dot(pc->transform().forward(), math::kRight), 0.99f);
    EXPECT_GT(pc->transform().position().x - start.x, 1.0f);

    Release(kPress + glm::vec2(kRadius * 0.8f, 0));
    EXPECT_EQ(pc->state(), Player::eState::Idle);
    EXPECT_EQ(stick()->Horizontal(), 0.0f);
}

TEST_F(JoystickTest, ADragOfATenthOrLessDoesNotStartARun) {
    Press(kPress);
    Move(kPress + glm::vec2(0, kRadius * 0.09f));
    EXPECT_EQ(pc->state(), Player::eState::Idle);
    Move(kPress + glm::vec2(0, kRadius * 0.3f));
    EXPECT_EQ(pc->state(), Player::eState::Move);
}

TEST_F(JoystickTest, DuringAnInterviewTheStickIgnoresTheFinger) {
    pc->state(Player::eState::Interview);
    Frame();
    auto* pressArea = stick()->object().GetComponent<Graphic>();
    EXPECT_FALSE(pressArea->raycastTarget) << "presses reach the windows above the world";
    // Even a drag that reaches the stick leaves it and the player alone.
    pressArea->raycastTarget = true;
    Press(kPress);
    Move(kPress + glm::vec2(kRadius, 0));
    EXPECT_EQ(stick()->Horizontal(), 0.0f);
    Release(kPress + glm::vec2(kRadius, 0));
    EXPECT_EQ(pc->state(), Player::eState::Interview);

    pc->state(Player::eState::Idle);
    Frame();
    EXPECT_TRUE(pressArea->raycastTarget);
}

TEST_F(JoystickTest, MeetingAPersonReleasesTheStickAndStopsSteering) {
    Npc* npc = GameManager::Inst()->Level()->npcList()[0].get();
    // Stand right before the person, facing it, and push the stick forward.
    pc->transform().setPosition(npc->transform().position() + npc->transform().forward() * 2.0f);
    pc->transform().setRotation(math::LookRotation(-npc->transform().forward()));
    const glm::vec3 dir = -npc->transform().forward();
    Press(kPress);
    Move(kPress + glm::vec2(dir.x, dir.z) * kRadius);
    for (int i = 0; i < 120 && !pc->isContact(); ++i) Frame();
    ASSERT_TRUE(pc->isContact());
    EXPECT_EQ(pc->state(), Player::eState::Interview);
    EXPECT_EQ(stick()->Horizontal(), 0.0f) << "released by code";
    EXPECT_EQ(stick()->Vertical(), 0.0f);
}
