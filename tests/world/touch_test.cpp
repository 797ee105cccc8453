// Touch steering: a tap on the ground sends the player running to the point under a marker;
// taps during an interview, on the sea, or twice in a row; meeting a person on the way; and
// a tap on a person nearer the camera than the player; switching touch steering off and on.
#include <gtest/gtest.h>

#include "game/guide.h"
#include "platform/camera/camera.h"
#include "platform/input/pointer.h"
#include "platform/physics/physics.h"
#include "platform/scene/math.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "world/input_manager.h"
#include "world/touch_point.h"
#include "world/world_fixture.h"

using namespace engine;

namespace {
// The tests send pointer events at screen positions computed from world points and then look at
// three results: the state of the player, the number of markers and the recorded vibrations. A
// vibration shows that a tap reached the steering even when no run follows.
class TouchTest : public WorldFixture {
  protected:
    Player* pc = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        // Haptics must be on, as the tests count vibrations to see whether a tap was taken.
        UserManager::Inst()->AvailableHaptic(true);
        InputManager::Inst();
        OpenLevel(1);
        Advance(1.0);  // everyone spawned, the camera settled on the player
        // The level's guide takes the first tap; these taps are for the ground.
        if (Guide* guide = Guide::Inst()) guide->OnClose();
        Frame();
        pc = GameManager::Inst()->Pc.get();
    }
    // The screen point that shows `world`.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        // The result holds for the current camera position only. After the player has been moved,
        // the camera needs time to follow before a point is converted.
        const glm::vec3 s = GameManager::Inst()->mainCam()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Tap(glm::vec2 at) {
        // Press and release get a frame each, so the game has moved on by two frames when a tap
        // returns.
        Pointers::Press(PointerDevice::Touch, at);
        Frame();
        Pointers::Release(PointerDevice::Touch, at);
        Frame();
    }
    void TapGround(glm::vec3 world) { Tap(ScreenOf(world)); }
    size_t Markers() const { return SceneManager::FindComponents<TouchPoint>().size(); }
    static size_t CountVibrate() {
        // Counts from the start of the capture. No test here clears it, so an expected 0 or 1
        // covers the whole test so far.
        size_t n = 0;
        for (const auto& e : Trace::Captured())
            if (e["e"] == "vibrate") ++n;
        return n;
    }
};
}  // namespace

TEST_F(TouchTest, ThePlayerRunsToATappedPointUnderAMarker) {
    const glm::vec3 target{-4.0f, 0.5f, -1.0f};
    TapGround(target);
    EXPECT_EQ(CountVibrate(), 1u);
    EXPECT_EQ(pc->state(), Player::eState::Move);
    ASSERT_NE(pc->touchPoint(), nullptr);
    EXPECT_LT(math::Distance(pc->touchPoint()->transform().position(), target), 0.05f)
        << "the marker stands where the ray met the ground";
    // A Ref turns false once its object is destroyed, which a plain pointer could not show. The
    // last check depends on it.
    Ref<TouchPoint> marker(pc->touchPoint());
    for (int i = 0; i < 300 && pc->state() == Player::eState::Move; ++i) Frame();
    EXPECT_EQ(pc->state(), Player::eState::Idle);
    // The run ends within 0.3 of the target; the added 4 / 60, about 0.07, allows for the step of
    // a single frame.
    EXPECT_LT(math::Distance(pc->transform().position(), target), 0.3f + 4.0f / 60.0f);
    EXPECT_FALSE(marker) << "the player walked into it";
}

TEST_F(TouchTest, ASecondTapReplacesTheMarkerAndKeepsRunning) {
    TapGround({-5.0f, 0.5f, -2.0f});
    Ref<TouchPoint> first(pc->touchPoint());
    Advance(0.3);
    TapGround({5.0f, 0.5f, -1.0f});
    // Gives the replaced marker a frame to disappear before the markers are counted.
    Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(Markers(), 1u);
    EXPECT_EQ(pc->state(), Player::eState::Move);
    size_t runs = 0;
    for (const auto& e : Trace::Captured())
        if (e["e"] == "anim" && e["object"] == pc->object().path() && e["state"] == "Run") ++runs;
    // The player is still in Move when the second tap comes, and setting the same state again
    // plays no animation. Only the destination changes.
    EXPECT_EQ(runs, 1u) << "Run is not restarted";
}

TEST_F(TouchTest, ATapNextToThePlayerEndsTheRunAtOnce) {
    // The point is about 0.14 away, well inside the stopping distance of 0.3, so the player has
    // arrived as soon as the run starts.
    const glm::vec3 at = pc->transform().position() + glm::vec3(0.1f, 0, 0.1f);
    Pointers::Press(PointerDevice::Touch, ScreenOf(at));
    Frame();
    EXPECT_EQ(Traced("copy", "key", "TouchPoint").size(), 1u) << "the marker still comes";
    EXPECT_EQ(pc->state(), Player::eState::Idle);
    const auto runs = Traced("anim", "state", "Run");
    ASSERT_EQ(runs.size(), 1u);
    // A frame lasts about 0.017 seconds, so a tolerance of 0.0001 accepts only a Run recorded in
    // the current frame, the same one in which the state is found to be Idle.
    EXPECT_NEAR(runs[0].first, Time::time(), 1e-4) << "Run and back to Idle within the tap's frame";
}

TEST_F(TouchTest, APressOnTheUiNeitherWalksNorPlacesTheMarker) {
    const glm::vec2 at = ScreenOf(pc->transform().position() + glm::vec3(0, 0, 2));
    // A button right over open ground, on the game's canvas.
    auto o = std::make_unique<SceneObject>("Button over ground");
    // Taken before the move below, which hands the object to the canvas and leaves the unique_ptr
    // empty.
    SceneObject* raw = o.get();
    SceneManager::Find("Canvas")->adoptChild(std::move(o));
    auto* rect = raw->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    // With both anchors in the lower left corner, the position counts from there in canvas units,
    // so the screen point is divided by the scale: at a scale of 2, pixel 800 becomes 400. The
    // object must already be under the canvas for the lookup to find it.
    rect->anchoredPosition = at / raw->GetComponentInParent<Canvas>()->scaleFactor();
    rect->sizeDelta = {200, 200};
    raw->AddComponent<Image>();
    int clicks = 0;
    raw->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    Frame();
    for (PointerDevice device : {PointerDevice::Touch, PointerDevice::Mouse}) {
        Pointers::Press(device, at);
        Frame();
        Pointers::Release(device, at);
        Frame();
    }
    EXPECT_EQ(clicks, 2) << "the button got both";
    EXPECT_EQ(CountVibrate(), 0u);
    EXPECT_EQ(pc->state(), Player::eState::Idle);
    EXPECT_EQ(Markers(), 0u);

    // Without the button the same tap walks: the press was the UI's, not the ground's.
    Destroy(raw);
    Frame();
    // This is the control for the zeros above: the same point does start a run once the button is
    // gone, so it was the button that held the presses back.
    Tap(at);
    EXPECT_EQ(pc->state(), Player::eState::Move);
}

TEST_F(TouchTest, ATapOnTheSeaOnlyVibrates) {
    TapGround({0.0f, 0.5f, 40.0f});
    // The vibration shows that the tap was taken; it just leads to no run and no marker. During an
    // interview even the vibration is missing.
    EXPECT_EQ(CountVibrate(), 1u);
    EXPECT_EQ(pc->state(), Player::eState::Idle);
    EXPECT_EQ(Markers(), 0u);
}

TEST_F(TouchTest, ATapDuringAnInterviewDoesNothingAtAll) {
    pc->state(Player::eState::Interview);
    TapGround({-4.0f, 0.5f, -1.0f});
    EXPECT_EQ(CountVibrate(), 0u);
    EXPECT_EQ(pc->state(), Player::eState::Interview);
    EXPECT_EQ(Markers(), 0u);
}

TEST_F(TouchTest, MeetingAPersonOnTheWayStopsTheRunButLeavesTheMarker) {
    Npc* npc = GameManager::Inst()->Level()->npcList()[2].get();  // at (0, -3.5)
    // The player starts 3 units in front of the person on the z axis and the target lies 3 units
    // behind, so the straight way leads through the person.
    const glm::vec3 beyond = npc->transform().position() + glm::vec3(0, 0, -3.0f);
    pc->transform().setPosition(npc->transform().position() + glm::vec3(0, 0, 3.0f));
    Advance(1.0);  // the camera follows to where the player now stands
    TapGround(beyond);
    Ref<TouchPoint> marker(pc->touchPoint());
    for (int i = 0; i < 200 && !pc->isContact(); ++i) Frame();
    ASSERT_TRUE(pc->isContact());
    EXPECT_EQ(pc->state(), Player::eState::Interview);
    const glm::vec3 stopped = pc->transform().position();
    Frames(10);
    EXPECT_TRUE(marker) << "left to expire";
    // Heights are dropped, so only movement across the ground counts as running on.
    EXPECT_LT(math::Distance(math::Flatten(pc->transform().position()), math::Flatten(stopped)),
              0.01f);
    // Nobody walks into this marker any more, so it has to vanish by itself within these two
    // seconds.
    Advance(2.0);
    EXPECT_FALSE(marker);
}

// The person stands between the camera and the player, so the ray through their chest meets the
// ground behind them, short of the player: the run goes to them instead, unless they were met.
TEST_F(TouchTest, ATapOnAPersonNearerTheCameraWalksIntoThemUnlessMetAlready) {
    for (const bool met : {false, true}) {
        SCOPED_TRACE(met ? "met already" : "still to be met");
        if (met) SetUp();  // a fresh level
        Npc* npc = GameManager::Inst()->Level()->npcList()[2].get();
        if (met) npc->OnEnd_Interview();
        const glm::vec3 feet = npc->transform().position();
        const glm::vec3 away = math::Normalize(
            math::Flatten(GameManager::Inst()->mainCam()->object().transform.forward()));
        pc->transform().setPosition(feet + away * 3.0f);
        Advance(1.0);  // the camera follows to where the player now stands
        const glm::vec3 chest = feet + glm::vec3(0, 1.2f, 0);
        const RaycastHit ground =
            Physics::RaycastFromScreen(*GameManager::Inst()->mainCam(), ScreenOf(chest),
                                       Physics::kUnlimited, Player::kGroundMask);
        ASSERT_TRUE(ground);
        ASSERT_GT(math::Distance(math::Flatten(ground.point), math::Flatten(feet)), 0.5f)
            << "the fixture needs the ground behind the person";

        TapGround(chest);
        ASSERT_NE(pc->touchPoint(), nullptr);
        const glm::vec3 marker = pc->touchPoint()->transform().position();
        if (met) {
            EXPECT_LT(math::Distance(marker, ground.point), 0.05f) << "the ground behind them";
            continue;
        }
        EXPECT_LT(math::Distance(marker, feet), 0.05f) << "the marker stands at their feet";
        for (int i = 0; i < 300 && !pc->isContact(); ++i) Frame();
        ASSERT_TRUE(pc->isContact());
        EXPECT_EQ(pc->targetNpc(), npc);
        EXPECT_EQ(pc->state(), Player::eState::Interview);
    }
}

TEST_F(TouchTest, TouchSteeringOffAndOnAgain) {
    pc->OnDisable_moveTouch();
    // Switching off twice must do no harm, and a single OnSet_moveTouch must be enough to undo
    // both calls: they are not counted against each other.
    pc->OnDisable_moveTouch();
    TapGround({-4.0f, 0.5f, -1.0f});
    EXPECT_EQ(pc->state(), Player::eState::Idle);
    EXPECT_EQ(CountVibrate(), 0u);
    pc->OnSet_moveTouch();
    TapGround({-4.0f, 0.5f, -1.0f});
    EXPECT_EQ(pc->state(), Player::eState::Move);
}

TEST_F(TouchTest, WithJoystickSteeringATapReachesNobody) {
    // The level is already open here, so the setting has to take effect on a running game. The
    // missing vibration shows that the tap was not even received, as opposed to a tap on the sea.
    UserManager::Inst()->UseJoystick(true);
    TapGround({-4.0f, 0.5f, -1.0f});
    EXPECT_EQ(pc->state(), Player::eState::Idle);
    EXPECT_EQ(CountVibrate(), 0u);
}
