// GridLayoutGroup: lays out the active children of its object in a grid of equal cells, once
// per frame in the layout pass. Each child is anchored at the top-left corner of the grid's
// rectangle, sized to the cell, and placed by start corner, start axis, padding, spacing and
// child alignment, as the usual anchored-grid rules go. Game code reads `spacing`.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"

namespace engine {

class GridLayoutGroup : public Component {
  public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    // Where the block of cells sits when the rectangle has room to spare.
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Alignment childAlignment = Alignment::UpperLeft;
    // Padding inside the rectangle: left, right, top, bottom.
    float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f, paddingBottom = 0.0f;

    // Places the children for a grid rectangle of `size` (the layout pass calls this).
    void Arrange(glm::vec2 size);

    void LoadFields(Fields& fields) override;
};

}  // namespace engine
