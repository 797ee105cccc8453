// Virtual cameras and the brain: which camera is live, cuts and eased blends over time, the
// follow camera's offset and aim, and the orbit camera's rigs and horizontal axis.
#include <gtest/gtest.h>

#include <vector>

#include "camera/camera_fixture.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/follow_camera.h"
#include "platform/camera/orbit_camera.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/occluder_fade.h"
#include "platform/scene/math.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One real camera carries the brain, and the virtual cameras the tests create only supply poses
// and lenses. After a frame the result can be read from `camera`, which the brain has moved.
class VirtualCameraTest : public CameraFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first because the objects below are created in the scene it
        // prepares.
        CameraFixture::SetUp();
        camera = MakeCamera("Main Camera", {0, 0, 0}, glm::quat(1, 0, 0, 0));
        brain = camera->object().AddComponent<CameraBrain>();
        player = MakeObject("Player", {0, 0, 0});
        npc = MakeObject("Npc", {0, 0, 5});
    }
    // A follow camera standing still at `pos` (no targets), with a lens of `fov`.
    FollowCamera* Fixed(const std::string& name, glm::vec3 pos, int priority, float fov = 60.0f) {
        // The component is already switched on when its priority and lens are set. That works
        // because the brain makes its choice when the next frame runs, so call Frame() before
        // checking anything.
        auto* v = MakeObject(name, pos)->AddComponent<FollowCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    glm::vec3 CameraPos() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    SceneObject *player = nullptr, *npc = nullptr;
};

TEST_F(VirtualCameraTest, LiveCameraIsHighestPriorityThenLatestSwitchedOn) {
    FollowCamera* low = Fixed("Low", {1, 0, 0}, 10);
    FollowCamera* high = Fixed("High", {2, 0, 0}, 20);
    // With a cut, the camera stands at its new place after a single frame, so positions can be
    // compared directly.
    brain->defaultBlend.style = CameraBrain::BlendStyle::Cut;
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    ExpectNear(CameraPos(), {2, 0, 0});
    // Equal in priority to "High", so the one switched on later has to win.
    FollowCamera* same = Fixed("Same", {3, 0, 0}, 20);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), same);
    // One camera goes off by its component and the other by its object; both ways must take it out
    // of the choice and leave "Low".
    same->setEnabled(false);
    high->object().SetActive(false);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), low);
    ExpectNear(CameraPos(), {1, 0, 0});
    low->setEnabled(false);
    Frame();
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    ExpectNear(CameraPos(), {1, 0, 0});  // stays where it was
}

TEST_F(VirtualCameraTest, EaseInOutGlidesOverTheBlendTimeAndCutJumps) {
    Fixed("Walk", {0, 0, 0}, 10, 60.0f);
    Frame();  // the first camera is shown at once
    ExpectNear(CameraPos(), {0, 0, 0});
    brain->defaultBlend = {CameraBrain::BlendStyle::EaseInOut, 1.0f};
    FollowCamera* talk = Fixed("Talk", {10, 0, 0}, 20, 40.0f);
    Frame();  // the switch: the blend starts from what was shown
    EXPECT_TRUE(brain->isBlending());
    struct Step {
        // The table follows the ease curve: at t = 0.25 it is 3 * 0.0625 - 2 * 0.015625 = 0.15625,
        // times the 10 units between the cameras.
        double at;  // seconds after the switch
        float x;    // 10 * (3t^2 - 2t^3)
    } steps[] = {{0.25, 1.5625f}, {0.5, 5.0f}, {0.75, 8.4375f}};
    // Taken after the frame that began the blend, so the times in the table count from the blend's
    // start.
    const double switchedAt = Time::time();
    for (const Step& s : steps) {
        // Advances to an absolute time and not by a fixed 0.25 s, so an overshoot in one pass is
        // taken off the next instead of adding up.
        Advance(switchedAt + s.at - Time::time());
        EXPECT_NEAR(CameraPos().x, s.x, 0.02f) << "at " << s.at;
    }
    // The last step left the blend at t = 0.75, where the curve stands at 0.84375, so the lens is
    // at 60 - 20 * 0.84375 = 43.125 degrees.
    EXPECT_NEAR(camera->fieldOfView, 60.0f - 20.0f * 0.84375f, 0.05f) << "the lens blends too";
    // This takes the time to 1.05 s after the switch, just past the blend's one second.
    Advance(0.3);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(CameraPos(), {10, 0, 0});
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);

    brain->defaultBlend.style = CameraBrain::BlendStyle::Cut;
    talk->setEnabled(false);
    Frame();
    ExpectNear(CameraPos(), {0, 0, 0});
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(VirtualCameraTest, BlendChosenLaterInTheSameFrameStillApplies) {
    Fixed("Walk", {0, 0, 0}, 10);
    Frame();
    // The game switches the interview camera on and then asks for a cut, in one frame.
    FollowCamera* talk = Fixed("Talk", {10, 0, 0}, 20);
    // Set after the camera was switched on but before the frame runs. The brain must read the
    // blend during the frame; reading it at the moment of the switch would use the old one.
    brain->defaultBlend.style = CameraBrain::BlendStyle::Cut;
    Frame();
    ExpectNear(CameraPos(), {10, 0, 0});
    // Back with an ease, switched off first and the blend set after.
    talk->setEnabled(false);
    brain->defaultBlend = {CameraBrain::BlendStyle::EaseInOut, 2.0f};
    Frame();
    EXPECT_TRUE(brain->isBlending());
    // The ease has only just begun, so the picture is still almost at x 10; a cut would already
    // show 0.
    EXPECT_GT(CameraPos().x, 9.9f);
}

TEST_F(VirtualCameraTest, SwitchDuringABlendStartsFromWhatIsShown) {
    Fixed("A", {0, 0, 0}, 10);
    Frame();
    brain->defaultBlend = {CameraBrain::BlendStyle::EaseInOut, 1.0f};
    FollowCamera* b = Fixed("B", {10, 0, 0}, 20);
    Frame();
    // Half the blend time puts the picture near x 5, the middle of the curve. The checks use the
    // position actually read, so the exact value does not matter.
    Advance(0.5);
    const float midway = CameraPos().x;
    EXPECT_GT(midway, 3.0f);
    b->setEnabled(false);  // back to A from midway, no jump
    Frame();
    EXPECT_NEAR(CameraPos().x, midway, 0.05f);
    // Longer than the one second blend, so the way back to "A" must be complete.
    Advance(1.1);
    ExpectNear(CameraPos(), {0, 0, 0});
}

TEST_F(VirtualCameraTest, FollowCameraKeepsItsOffsetAndLooksAtItsTarget) {
    auto* follow = MakeObject("Follow", {0, 0, 0})->AddComponent<FollowCamera>();
    follow->followOffset = {0, 8, -10};
    follow->follow = Ref<SceneObject>(player);
    follow->lookAt = Ref<SceneObject>(player);
    Frame();
    ExpectNear(CameraPos(), {0, 8, -10});
    player->transform.setLocalPosition({4, 0, 3});
    Frame();
    ExpectNear(CameraPos(), {4, 8, -7});
    const glm::vec3 screen = camera->WorldToScreenPoint(player->transform.position());
    EXPECT_NEAR(screen.x, 540.0f, 0.05f);
    EXPECT_NEAR(screen.y, 960.0f, 0.05f);

    // Locked to the target's heading: turned with the player.
    follow->binding = CameraBinding::LockToTarget;
    player->transform.setLocalRotation(math::Yaw(90));
    Frame();
    ExpectNear(CameraPos(), {4 - 10, 8, 3});
}

TEST_F(VirtualCameraTest, DampedFollowLagsThenSettlesTheSameAtAnyFrameRate) {
    auto run = [&](float step, double seconds) {
        player->transform.setLocalPosition({0, 0, 0});
        auto* follow = MakeObject("Follow", {0, 0, 0})->AddComponent<FollowCamera>();
        follow->followOffset = {0, 0, -5};
        follow->damping = 1.0f;
        follow->follow = Ref<SceneObject>(player);
        FrameLoop::Step(step);
        player->transform.setLocalPosition({10, 0, 0});
        for (double t = 0; t < seconds - 1e-6; t += step) FrameLoop::Step(step);
        const float x = follow->pose().position.x;
        Destroy(&follow->object());
        FrameLoop::Step(step);
        return x;
    };
    const float at60 = run(1.0f / 60.0f, 0.5);
    const float at20 = run(1.0f / 20.0f, 0.5);
    EXPECT_GT(at60, 5.0f);
    EXPECT_LT(at60, 9.5f);
    EXPECT_NEAR(at60, at20, 0.05f);
    EXPECT_NEAR(run(1.0f / 60.0f, 3.0), 10.0f, 0.01f);
}

TEST_F(VirtualCameraTest, OrbitRigsAxisAndPerRigLookAt) {
    SceneObject* orbitObject = MakeObject("Interview Cam", {0, 0, 0});
    orbitObject->SetParent(player);
    auto* orbit = orbitObject->AddComponent<OrbitCamera>();
    orbit->follow = Ref<SceneObject>(player);
    orbit->rigs = {{{6, 2, {}}, {2, 4, {}}, {0.5f, 1, {}}}};
    player->transform.setLocalRotation(math::Yaw(90));  // facing +x
    Frame();
    ExpectNear(CameraPos(), {-4, 2, 0});  // middle rig, behind the player
    struct Case {
        float y;
        glm::vec3 pos;
    } cases[] = {
        {1.0f, {-2, 6, 0}}, {0.75f, {-3, 4, 0}}, {0.0f, {-1, 0.5f, 0}}, {0.25f, {-2.5f, 1.25f, 0}}};
    for (const Case& c : cases) {
        orbit->yAxisValue = c.y;
        Frame();
        ExpectNear(CameraPos(), c.pos);
    }
    orbit->yAxisValue = 0.5f;
    orbit->xAxisValue = 90.0f;  // a quarter turn to the right around the player
    Frame();
    ExpectNear(CameraPos(), {0, 2, 4});
    // Aims at the player until rig 1 gets its own target.
    EXPECT_NEAR(camera->WorldToViewportPoint(player->transform.position()).x, 0.5f, 1e-4f);
    orbit->GetRig(1).lookAt = Ref<SceneObject>(npc);
    Frame();
    const glm::vec3 v = camera->WorldToViewportPoint(npc->transform.position());
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    orbit->GetRig(1).lookAt.reset();
    Frame();
    EXPECT_NEAR(camera->WorldToViewportPoint(player->transform.position()).x, 0.5f, 1e-4f);
    orbit->lookAtOffset = {0, 1.5f, 0};  // aims at the head, not the feet
    Frame();
    EXPECT_NEAR(
        camera->WorldToViewportPoint(player->transform.position() + glm::vec3(0, 1.5f, 0)).y, 0.5f,
        1e-4f);
    EXPECT_THROW(orbit->GetRig(3), std::out_of_range);
}

TEST_F(VirtualCameraTest, VirtualCamerasLoadFromTemplatesAndTraceSwitches) {
    brain->setEnabled(false);
    FromJson(R"({ "name": "Cameras", "children": [
        { "name": "Follow", "components": [ { "type": "FollowCamera", "priority": 5,
              "followOffset": [0, 3, -4], "damping": 0.5, "binding": "lockToTarget", "follow": "@Target",
              "nearestToAim": 2.5 } ] },
        { "name": "Orbit", "components": [ { "type": "OrbitCamera", "priority": 30, "xAxis": 15, "yAxis": 1,
              "rigs": [ { "height": 7, "radius": 1 }, { "height": 3, "radius": 5 }, { "height": 1, "radius": 2 } ] } ] },
        { "name": "Target" } ] })");
    auto* follow = SceneManager::Find("Cameras/Follow")->GetComponent<FollowCamera>();
    auto* orbit = SceneManager::Find("Cameras/Orbit")->GetComponent<OrbitCamera>();
    EXPECT_EQ(follow->priority, 5);
    ExpectNear(follow->followOffset, {0, 3, -4});
    EXPECT_FLOAT_EQ(follow->damping, 0.5f);
    EXPECT_EQ(follow->binding, CameraBinding::LockToTarget);
    EXPECT_EQ(follow->follow.get(), SceneManager::Find("Cameras/Target"));
    EXPECT_FLOAT_EQ(follow->nearestToAim, 2.5f);
    EXPECT_FLOAT_EQ(orbit->xAxisValue, 15.0f);
    EXPECT_FLOAT_EQ(orbit->yAxisValue, 1.0f);
    EXPECT_FLOAT_EQ(orbit->rigs[0].height, 7.0f);
    EXPECT_FLOAT_EQ(orbit->rigs[1].radius, 5.0f);

    Trace::ClearCaptured();
    orbit->setEnabled(false);
    orbit->setEnabled(true);
    EXPECT_EQ(CameraEvents(), (std::vector<std::string>{"Orbit:false", "Orbit:true"}));

    Log::ClearRecent();
    FromJson(
        R"({ "name": "Bad", "components": [ { "type": "OrbitCamera", "rigs": [ { "height": 1 } ],
                  "binding": "sideways", "nearestToAim": -1 },
                { "type": "CameraBrain", "defaultBlend": "wipe" } ] })");
    EXPECT_TRUE(LogHas("test.json") && LogHas("rigs"));
    EXPECT_TRUE(LogHas("nearestToAim"));
    EXPECT_TRUE(LogHas("sideways"));
    EXPECT_TRUE(LogHas("wipe"));
}

}  // namespace

namespace {

// A solid box of the scenery at `pos`, `size` big; `movable` gives it a rigid body.
SceneObject* Wall(glm::vec3 pos, glm::vec3 size, bool movable = false) {
    SceneObject* o = SceneManager::Active().CreateObject(movable ? "Car" : "Wall");
    o->transform.setLocalPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    if (movable) o->AddComponent<Rigidbody>()->isKinematic = true;
    return o;
}

TEST_F(VirtualCameraTest, AWallBehindTheCameraPullsItInAlongItsLineAndItEasesBackOut) {
    auto* follow = MakeObject("Follow", {0, 0, 0})->AddComponent<FollowCamera>();
    follow->followOffset = {0, 0, -10};
    follow->follow = follow->lookAt = Ref<SceneObject>(player);
    follow->avoidWalls = true;
    Frame();
    ExpectNear(CameraPos(), {0, 0, -10});

    // A car in the way is passed through; a wall at z -12..-5 that the camera stands in is not.
    SceneObject* car = Wall({0, 0, -3}, {2, 2, 2}, true);
    SceneObject* wall = Wall({0, 0, -8.5f}, {4, 4, 7});
    Frame();
    ExpectNear(CameraPos(), {0, 0, -5 + VirtualCamera::kWallMargin});
    EXPECT_NEAR(follow->wantedPose().position.z, -10.0f, 1e-3f) << "where it would stand";
    const glm::vec3 screen = camera->WorldToScreenPoint(player->transform.position());
    EXPECT_NEAR(screen.x, 540.0f, 0.05f) << "still aimed at the target";

    Destroy(wall);
    Frame();  // gone at the end of this frame
    Frame();
    const float out = VirtualCamera::kEaseOutSpeed * kStep;
    EXPECT_NEAR(CameraPos().z, -5 + VirtualCamera::kWallMargin - out, 1e-3f) << "eases out";
    Advance(2.0);
    ExpectNear(CameraPos(), {0, 0, -10});
    Destroy(car);
}

// Scenery on the camera's line is a wall only where the camera itself would stand in it or
// against it; a hut the line merely passes through, the camera clear beyond it, leaves the
// camera where it is (the hut is faded instead). Seen once on the second island: the follow
// camera in the player's back because of the hut between them.
TEST_F(VirtualCameraTest, OnlyAWallAtTheCameraPullsItInNotOneBetweenItAndTheTarget) {
    auto* follow = MakeObject("Follow", {0, 0, 0})->AddComponent<FollowCamera>();
    follow->followOffset = {0, 0, -10};
    follow->follow = follow->lookAt = Ref<SceneObject>(player);
    follow->avoidWalls = true;
    struct Box {
        glm::vec3 at, size;
    };
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        float z;  // where the camera stands
    } cases[] = {
        {"a hut between", {{{0, 0, -5.5f}, {4, 4, 1}}}, -10.0f},
        {"a hut just clear of the lens", {{{0, 0, -9.0f}, {4, 4, 1.2f}}}, -10.0f},
        {"the camera inside a wall",
         {{{0, 0, -9.0f}, {4, 4, 3}}},
         -7.5f + VirtualCamera::kWallMargin},
        {"a wall's face within the margin of the lens",
         {{{0, 0, -10.1f}, {4, 4, 0.3f}}},
         -9.95f + VirtualCamera::kWallMargin},
        {"a hut between and a wall at the camera",
         {{{0, 0, -3}, {4, 4, 1}}, {{0, 0, -10}, {4, 4, 3}}},
         -8.5f + VirtualCamera::kWallMargin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> walls;
        for (const Box& b : c.boxes) walls.push_back(Wall(b.at, b.size));
        Frame();
        EXPECT_NEAR(CameraPos().z, c.z, 1e-3f);
        for (SceneObject* w : walls) Destroy(w);
        Advance(3.0);  // clear again: back out
        EXPECT_NEAR(CameraPos().z, -10.0f, 1e-3f);
    }
}

// The follow camera of the game with the fade on the main camera: a hut between the camera
// and the player leaves the camera at its distance and is drawn faded until it is clear.
TEST_F(VirtualCameraTest, AHutBetweenTheCameraAndThePlayerFadesAndTheCameraKeepsItsDistance) {
    auto* follow = MakeObject("Follow", {0, 0, 0})->AddComponent<FollowCamera>();
    follow->followOffset = {0, 9, -11};
    follow->lookAtOffset = {0, 1, 0};
    follow->follow = follow->lookAt = Ref<SceneObject>(player);
    follow->avoidWalls = true;
    follow->nearestToAim = 3.0f;
    auto* fade = camera->object().AddComponent<OccluderFade>();
    fade->subjects = {Ref<SceneObject>(player)};
    SceneObject* hut = Wall({0, 1.5f, -3.5f}, {4, 3, 3});
    auto* walls = hut->AddComponent<MeshRenderer>();
    walls->size = {4, 3, 3};
    Advance(fade->fadeTime + 0.05);
    const glm::vec3 aim = player->transform.position() + follow->lookAtOffset;
    EXPECT_NEAR(glm::distance(CameraPos(), aim), glm::length(glm::vec3(0, 8, -11)), 1e-3f);
    EXPECT_FLOAT_EQ(walls->fade, fade->fadedAlpha);

    player->transform.setLocalPosition({8, 0, 0});  // the player walks out from behind it
    Advance(fade->fadeTime + 0.05);
    EXPECT_FLOAT_EQ(walls->fade, 1.0f);
}

// The in-game follow camera's line: high behind the player, aimed at the chest. A wall that
// the camera stands in, beginning just behind the player, once pulled the camera in to a metre
// from the aim point, into the player's back, with the feet and the ground off the view.
TEST_F(VirtualCameraTest, AWallCloseBehindTheTargetPullsTheCameraNoNearerThanNearestToAim) {
    auto* follow = MakeObject("Follow", {0, 0, 0})->AddComponent<FollowCamera>();
    follow->fieldOfView = 40.0f;
    follow->followOffset = {0, 9, -11};
    follow->lookAtOffset = {0, 1, 0};
    follow->follow = follow->lookAt = Ref<SceneObject>(player);
    follow->avoidWalls = true;
    follow->nearestToAim = 3.0f;
    const glm::vec3 aim(0, 1, 0);
    SceneObject* near = Wall({0, 5, -6.5f}, {4, 10, 11});  // its face 1 m behind the player
    Frame();
    EXPECT_NEAR(glm::distance(CameraPos(), aim), 3.0f, 1e-3f) << "stops at nearestToAim";
    const glm::vec3 feet = camera->WorldToViewportPoint(player->transform.position());
    EXPECT_GT(feet.y, 0.0f) << "the feet stay on the view";
    EXPECT_LT(feet.y, 0.5f);

    // A wall further back pulls it in to just before the wall, as before.
    Destroy(near);
    SceneObject* far = Wall({0, 8, -9}, {4, 6, 6});
    Advance(3.0);
    const float reach = glm::distance(CameraPos(), aim);
    EXPECT_GT(reach, 3.0f);
    EXPECT_LT(reach, glm::distance(follow->wantedPose().position, aim) - 1.0f);
    Destroy(far);
}

// A camera switched on before it has anything to follow (the in-game camera before the level
// has its player) cuts to its follow distance once given a target, and again for each new
// one: it used to open every level a metre from the player and ease out from there.
TEST_F(VirtualCameraTest, ANewTargetIsCutToAtTheFollowDistance) {
    auto* follow = MakeObject("Follow", {0, 9, -11})->AddComponent<FollowCamera>();
    follow->followOffset = {0, 9, -11};
    follow->lookAtOffset = {0, 1, 0};
    follow->damping = 0.25f;
    follow->avoidWalls = true;
    follow->nearestToAim = 3.0f;
    Frame();  // running with no target
    const float distance = glm::length(follow->followOffset - follow->lookAtOffset);
    SceneObject* next = MakeObject("Next player", {30, 0, 12});
    for (SceneObject* target : {player, next}) {
        follow->follow = follow->lookAt = Ref<SceneObject>(target);
        Frame();
        const glm::vec3 aim = target->transform.position() + follow->lookAtOffset;
        EXPECT_NEAR(glm::distance(CameraPos(), aim), distance, 1e-3f) << target->name;
        ExpectNear(CameraPos(), target->transform.position() + follow->followOffset);
    }
}

TEST_F(VirtualCameraTest, ScreenYShowsTheAimPointAtThatHeight) {
    auto* follow = MakeObject("Follow", {0, 0, 0})->AddComponent<FollowCamera>();
    follow->fieldOfView = 45.0f;
    follow->followOffset = {0, 3, -8};
    follow->follow = follow->lookAt = Ref<SceneObject>(player);
    follow->screenY = 0.7f;
    Frame();
    const glm::vec3 screen = camera->WorldToScreenPoint(player->transform.position());
    // screenY is a share of the height counted from the bottom edge, as screen y runs up: 0.7 puts
    // the target at 1344 of 1920 pixels. The horizontal position must stay centred.
    EXPECT_NEAR(screen.y / 1920.0f, 0.7f, 1e-3f);
    EXPECT_NEAR(screen.x, 540.0f, 0.05f);
}

}  // namespace
