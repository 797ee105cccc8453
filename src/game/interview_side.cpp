#include "game/interview_side.h"

#include "platform/camera/view_clearance.h"
#include "platform/device/screen.h"
#include "platform/scene/math.h"

namespace interview_side {

void Put(engine::OrbitCamera& cam, const glm::vec3& home, int side) {
    if (!cam.follow) return;
    cam.follow->transform.setLocalPosition({home.x * float(side), home.y, home.z});
}

namespace {

// How much of the view from `side` solid things fill near the lens; a lens a wall would pull
// in counts as wholly covered.
float CoveredShare(engine::OrbitCamera& cam, const glm::vec3& home, int side) {
    Put(cam, home, side);
    const engine::CameraPose pose = cam.PreviewPose();
    if (cam.avoidWalls && cam.ReachClearOfWalls(pose) < glm::length(pose.position - pose.aim))
        return 1.0f;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const float aspect = w > 0 && h > 0 ? float(w) / float(h) : 1.0f;
    return engine::SolidShareNearLens(pose, aspect, kNearLens);
}

}  // namespace

int Choose(engine::OrbitCamera& cam, engine::Transform& player, const glm::vec3& personAt,
           const glm::vec3& home) {
    // Looked at as the player will stand once turned to the person.
    const glm::quat was = player.rotation();
    const glm::vec3 toPerson = engine::math::Flatten(personAt - player.position());
    if (engine::math::SqrLength(toPerson) > 1e-8f)
        player.setRotation(engine::math::LookRotation(toPerson));
    const float homeShare = CoveredShare(cam, home, kHome);
    // A clear view from the template's side is kept without looking at the other.
    const float mirroredShare = homeShare > 0.0f ? CoveredShare(cam, home, kMirrored) : 1.0f;
    player.setRotation(was);
    const int side = mirroredShare + kClearerBy <= homeShare ? kMirrored : kHome;
    Put(cam, home, side);
    return side;
}

}  // namespace interview_side
