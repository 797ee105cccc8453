// Cameras: projection to screen and viewport, rays through screen points, the camera stack
// and main camera from templates, switch trace events, and rays cast into the physics.
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include "camera/camera_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/math.h"

using namespace engine;

namespace {

// Checks the mapping between world and screen both ways: points are projected, rays are sent back
// out, and the two must agree. The template tests build objects from JSON and look at the outcome
// through Camera::main(), the trace events and the log. The raycast test joins camera and physics,
// and calls Frame() between placing its collider and casting. The class adds nothing to
// CameraFixture, whose helpers create their objects in the active scene.
class CameraTest : public CameraFixture {};

TEST_F(CameraTest, ProjectsWithOriginBottomLeftAndDepthAhead) {
    // glm::quat takes w first, so this is no rotation and the camera looks along +z. A point
    // straight ahead lands mid-screen, at half of 1080 x 1920, with its distance ahead as z.
    Camera* cam = MakeCamera("Main", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    const glm::vec3 ahead = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 540.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 960.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    const glm::vec3 rightUp = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(rightUp.x, 540.0f);  // +x is right on screen
    EXPECT_GT(rightUp.y, 960.0f);  // +y is up, screen y runs up
    // The top edge of the view lies at half the vertical field of view.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    // The camera keeps its default field of 60 degrees, so the edge is 10 * tan(30), about 5.77
    // up, and viewport y is 1 there.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, top, 10}).y, 1.0f, 1e-4f);
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0.0f);  // behind
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 10}).x, 0.5f, 1e-5f);
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneAndProjectBackToTheirPoint) {
    // Above the ground, turned right and looking down.
    Camera* cam = MakeCamera("Main", {3, 12, -8}, math::Euler({40, 25, 0}));
    cam->nearClipPlane = 0.5f;
    const glm::vec2 points[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {900, 300}};
    for (const glm::vec2& p : points) {
        const Ray r = cam->ScreenPointToRay(p);
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        // Measured along the view direction, not as a distance: a ray through a corner starts
        // further than 0.5 from the camera, yet on the same plane.
        const float depth =
            glm::dot(r.origin - cam->transform().position(), cam->transform().forward());
        EXPECT_NEAR(depth, 0.5f, 1e-4f);
        // Distance along the ray; 0 tests the near plane itself.
        for (float d : {0.0f, 7.0f, 40.0f}) {
            const glm::vec3 s = cam->WorldToScreenPoint(r.GetPoint(d));
            EXPECT_NEAR(s.x, p.x, 0.05f) << "at " << d;
            EXPECT_NEAR(s.y, p.y, 0.05f) << "at " << d;
        }
        // The z given here is the depth ahead of the camera, the same measure that
        // WorldToScreenPoint returns.
        const glm::vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 9.0f});
        EXPECT_NEAR(cam->WorldToScreenPoint(w).z, 9.0f, 1e-3f);
    }
}

TEST_F(CameraTest, TemplateBuildsStackAndMainCameraAndTracesSwitches) {
    // The stack names children that come later in the text, so its references can only be resolved
    // once the whole tree is built.
    SceneObject* root = FromJson(R"({ "name": "Main Camera", "tag": "MainCamera",
        "components": [ { "type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 300,
                          "cameraStack": ["@Blur Camera", "@UI Camera"] } ],
        "children": [
          { "name": "Blur Camera", "components": [ { "type": "Camera", "draws": "blur" } ] },
          { "name": "UI Camera", "components": [ { "type": "Camera", "draws": "ui" } ] } ] })");
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&main->object(), root);
    EXPECT_FLOAT_EQ(main->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(main->farClipPlane, 300.0f);
    ASSERT_EQ(main->cameraStack.size(), 2u);
    Camera* blur = main->cameraStack[0].get();
    EXPECT_EQ(blur->object().name, "Blur Camera");
    EXPECT_EQ(blur->draws, Camera::Draws::Blur);
    EXPECT_EQ(main->cameraStack[1]->draws, Camera::Draws::Ui);

    // Drops the events of building the cameras, so that the list below holds the switches alone.
    Trace::ClearCaptured();
    blur->setEnabled(false);
    blur->setEnabled(false);  // already off: nothing
    blur->setEnabled(true);
    EXPECT_EQ(CameraEvents(), (std::vector<std::string>{"Blur Camera:false", "Blur Camera:true"}));
}

TEST_F(CameraTest, BadTemplateFieldsAreReportedAndKeepDefaults) {
    Log::ClearRecent();
    FromJson(
        R"({ "name": "Cam", "components": [ { "type": "Camera", "fieldOfView": 0, "draws": "x-ray",
                    "cameraStack": ["@Nowhere"] } ] })");
    // This camera has no tag, so it is found as one that draws the world, which also shows that
    // "x-ray" left `draws` at its default.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
    // A name that is not found leaves no empty entry behind in the stack.
    EXPECT_TRUE(cam->cameraStack.empty());
    EXPECT_TRUE(LogHas("test.json") && LogHas("fieldOfView"));
    EXPECT_TRUE(LogHas("x-ray"));
    EXPECT_TRUE(LogHas("Nowhere"));
}

TEST_F(CameraTest, MainCameraPrefersTheTagAndSkipsCamerasThatAreOff) {
    Camera* other = MakeCamera("Other", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Camera* tagged = MakeCamera("Tagged", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Camera::main(), other);  // no tag yet: the first that draws the world
    // The tag is a plain field, set without telling the camera, so main() has to look at it anew
    // on each call.
    tagged->object().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->object().SetActive(false);
    EXPECT_EQ(Camera::main(), other);
}

TEST_F(CameraTest, RaycastFromScreenHitsTheGroundOnTheMaskOnly) {
    // Looks down at 45 degrees, so the ray through the middle of the screen meets height 0 at the
    // origin.
    Camera* cam = MakeCamera("Main", {0, 10, -10}, math::LookRotation(glm::vec3(0, -10, 10)));
    SceneObject* ground = SceneManager::Active().CreateObject("Ground");
    ground->layer = Physics::kWalkableLayer;
    ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    // The box is 1 thick, so sinking it by half puts its top at y = 0.
    ground->transform.setLocalPosition({0, -0.5f, 0});
    Frame();
    // The last argument is a mask of layers: 256 takes in the ground's layer, while 1 in the check
    // below leaves it out, so the same ray misses.
    const RaycastHit hit = Physics::RaycastFromScreen(*cam, {540, 960}, Physics::kUnlimited, 256);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.collider.get(), ground->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-3f);
    EXPECT_FALSE(Physics::RaycastFromScreen(*cam, {540, 960}, Physics::kUnlimited, 1).hit);
    // The top of the view is 30 degrees above the middle, still 15 below level. That ray would
    // come down to height 0 about 37 ahead of the camera, near z = 27, but the ground ends at z =
    // 20. A larger ground box would be hit.
    EXPECT_FALSE(
        Physics::RaycastFromScreen(*cam, {540, 1919}, Physics::kUnlimited, 256).hit);  // sky
}

}  // namespace
