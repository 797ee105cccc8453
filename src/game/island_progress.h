// The HUD's progress: the island number, how many of its people are left to interview (a
// count and a row of small faces that fill as each is interviewed), and an arrow at the
// screen's edge for every person still waiting who is off screen.
#pragma once

#include <string>
#include <vector>

#include "core/tq_ui_base.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Camera;
class Image;
class Label;
class RectTransform;
class SceneObject;
}  // namespace engine

class IslandProgress : public TQUIBase<IslandProgress> {
  public:
    // Copies "UI/IslandProgress" under the HUD node "Progress".
    static IslandProgress* OnCreate();

    // "3 of 4 left", or "Everyone met!" when nobody is left.
    static std::string LeftText(int left, int total);

    void StepEnable() override;
    void StepFirstFrame() override;

    // Brings the texts, the faces and the arrows up to date with the level.
    void Refresh();

    // What is shown, for the HUD's checks.
    int shownLeft() const { return _left; }
    int shownTotal() const { return _total; }
    int arrowsShown() const;

  private:
    engine::Sequence Follow();
    void RefreshFaces(int interviewed, int total);
    void RefreshArrows();
    engine::Image* Arrow(size_t i);

    engine::Ref<engine::Label> _textIsland;
    engine::Ref<engine::Label> _textLeft;
    engine::Ref<engine::SceneObject> _faces;
    std::vector<engine::Ref<engine::Image>> _faceList;
    std::vector<engine::Ref<engine::Image>> _arrowList;
    int _left = -1;
    int _total = -1;
    int _island = -1;
};
