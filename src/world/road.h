// A road of an island: the way one parking place's car drives off. A line of points from the
// parking place across the shore and on as a bridge, far out over the sea into the haze; a
// departing car joins its nearest road where it is nearest and drives along it to the end.
// The road draws itself as a flat strip, one box per stretch.
//
// Template fields: "points" [[x, y, z], ...] (two at least, in the object's space), "width"
// (metres, default 2.4), "color". Bad points are one line naming the file and the field, and
// the road is left out (a car with no road drives straight on, as on a level without roads).
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/scene/component.h"

class Road : public engine::Component {
  public:
    std::vector<glm::vec3> points;  // in the road object's space
    float width = 2.4f;
    glm::vec4 color{0.55f, 0.56f, 0.6f, 1.0f};

    // Of the running roads, the one that passes nearest to `point` (seen from above), or none.
    static const Road* Nearest(const glm::vec3& point);

    // The way a car at `from` drives out, in the world: the point where it joins the road,
    // then the road's points after it.
    std::vector<glm::vec3> RouteFrom(const glm::vec3& from) const;
    // How far `point` lies from the road, seen from above.
    float DistanceTo(const glm::vec3& point) const;

    bool usable() const { return points.size() >= 2; }

    void LoadFields(engine::Fields& fields) override;
    void StepCreate() override;
    void StepEnable() override;
    void StepDisable() override;
    ~Road() override;

  private:
    std::vector<glm::vec3> worldPoints() const;
    // The stretch (from its first point) and the point of the road nearest to `p`.
    size_t nearestStretch(const glm::vec3& p, glm::vec3& at) const;
    // Adds one flat box per stretch under the road's object.
    void drawStrips();
    bool registered_ = false;
};
