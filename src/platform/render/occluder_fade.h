// OccluderFade: on a camera, fades out the scenery that stands between the camera and the
// subjects it must never lose (the player, the person being interviewed), and fades it back
// in once the line of sight is clear, so nothing the player needs is drawn behind a wall.
//
// Each frame, after the cameras have moved, a sight line runs from the camera to each subject
// point (the subject's position plus each of `points`). A mesh that a sight line passes
// through fades, with every other mesh of its group: the nearest object at or above it that
// carries a collider (a house's walls, roof and door together), else the mesh alone. Meshes
// of the subjects themselves never fade, and neither do flat ground shapes on their own.
// Opacity eases towards `fadedAlpha` (0 for a group within kNearLens of the camera, which
// would tint the whole view) or back to 1, a full change taking `fadeTime` seconds.
//
// People other than the subjects fade the same way when a sight line passes through them, and
// go altogether when they stand in the camera's view (on a Camera on the same object) nearer
// the lens than kBystanderReach of the way to the nearest subject point: a bystander between
// the interview camera and the pair would fill the lower half of the picture with their back.
//
//   fade->subjects = {player, person};   // the game says who must stay in view
//
// Template fields: "fadedAlpha" (0..1, default 0.25), "fadeTime" (seconds, default 0.25),
// "points" ([[x, y, z], ...] offsets from a subject's position, default a body and a head).
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace engine {

class CharacterRenderer;
class MeshRenderer;
class SceneObject;

class OccluderFade : public Component {
  public:
    std::vector<Ref<SceneObject>> subjects;
    float fadedAlpha = 0.25f;
    float fadeTime = 0.25f;
    std::vector<glm::vec3> points{{0.0f, 0.6f, 0.0f}, {0.0f, 1.5f, 0.0f}};
    static constexpr float kNearLens = 2.5f;  // metres
    static constexpr float kBystanderReach = 0.7f;
    static constexpr float kPersonWidth = 0.7f;  // metres, the box a person's sight test uses

    // Fades this frame's occluders; the frame loop calls it after the cameras (tests may too).
    void UpdateFades(float dt);
    // Whether the segment from `from` to `to` passes through the mesh's bounding box.
    static bool Blocks(const MeshRenderer& mesh, const glm::vec3& from, const glm::vec3& to);

    void LoadFields(Fields& fields) override;
    void StepEnable() override;
    void StepDisable() override;
    ~OccluderFade() override;

  private:
    // The opacity a person other than the subjects eases towards this frame.
    float personGoal(const CharacterRenderer& person, const glm::vec3& eye,
                     const std::vector<glm::vec3>& targets) const;

    bool registered_ = false;
};

}  // namespace engine
