/*
 * Turns the grid settings into an anchored position and size for each child. Arrange walks the
 * children twice: the first walk counts them, which fixes the columns, the rows and the size of
 * the occupied block; the second places each one by its index. Positions are worked out as
 * distances from the top-left corner and turned into the y-up anchored form only when written to
 * the child.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(GridLayoutGroup);

namespace {
// Anchors a child at the top-left and sets its position and size along one axis; `pos` is
// the distance of the cell's near edge from the left (x) or from the top (y).
void setAlongAxis(RectTransform& rt, int axis, float pos, float size) {
    // With both anchors on one point, sizeDelta is the size itself and anchoredPosition runs from
    // the parent's top-left corner to the child's pivot.
    rt.anchorMin = rt.anchorMax = glm::vec2(0.0f, 1.0f);
    rt.sizeDelta[axis] = size;
    // The pivot's share of the size is added because the position is the pivot's, not the edge's.
    // Down is negative: a cell 100 high, 10 from the top, with pivot 0.5 gets -10 - 50 = -60.
    rt.anchoredPosition[axis] =
        axis == 0 ? pos + size * rt.pivot[axis] : -pos - size * (1.0f - rt.pivot[axis]);
}

int fitCount(float space, float cell, float gap) {
    if (cell + gap <= 0.0f) return INT_MAX;
    // n cells have only n - 1 gaps between them, so one gap is added to the space before dividing:
    // 320 units with cells of 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps float
    // rounding from losing a cell that just fits, and at least one cell is returned however small
    // the space.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::Arrange(glm::vec2 size) {
    // Children taking part: active, not being destroyed, with a rectangle. Counted first and
    // placed in a second walk, so nothing is collected into a list.
    auto forEachChild = [&](auto&& fn) {
        // The index advances only for children that take part, so hidden ones leave no hole and
        // both walks number the children alike.
        int index = 0;
        for (const auto& child : object().children()) {
            if (!child->activeSelf() || child->destroyPending()) continue;
            if (RectTransform* rt = child->GetComponent<RectTransform>()) fn(*rt, index++);
        }
        return index;
    };
    const int count = forEachChild([](RectTransform&, int) {});
    // The clamps below need an upper bound of at least 1, which an empty grid would not give.
    if (count == 0) return;

    const float padH = paddingLeft + paddingRight, padV = paddingTop + paddingBottom;
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = std::max(1, constraintCount);
        // Rounds up so that a partly filled last row counts: 7 children in 3 columns give (7 + 2)
        // / 3 = 3 rows.
        cellsY = (count + cellsX - 1) / cellsX;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = std::max(1, constraintCount);
        cellsX = (count + cellsY - 1) / cellsY;
    } else {
        cellsX = fitCount(size.x - padH, cellSize.x, spacing.x);
        cellsY = fitCount(size.y - padV, cellSize.y, spacing.y);
    }
    // Relies on the numeric values of Corner: the remainder is 1 for the right-hand corners and
    // the quotient is 1 for the lower ones.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        // The actual counts are limited to what the children can fill, so a single child where
        // four columns fit is aligned as a block one column wide. The wrap length perMainAxis
        // stays unclamped.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, (count + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, (count + perMainAxis - 1) / perMainAxis);
    }
    const glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                             actualY * cellSize.y + (actualY - 1) * spacing.y);
    const int align = static_cast<int>(childAlignment);
    // Alignment runs row by row in threes, so the remainder picks 0, half or all of the spare
    // width and the quotient does the same for height. With width 500, a block of 320, no padding
    // and MiddleCenter (4), startX is 180 * 0.5 = 90.
    const float startX = paddingLeft + (size.x - (required.x + padH)) * ((align % 3) * 0.5f);
    const float startY = paddingTop + (size.y - (required.y + padV)) * ((align / 3) * 0.5f);

    forEachChild([&](RectTransform& rt, int i) {
        int x, y;
        if (startAxis == StartAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the column within the block, so with 3 columns the first child moves from 0 to 2
        // and a short last row fills from the right.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        setAlongAxis(rt, 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        setAlongAxis(rt, 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    });
}

void GridLayoutGroup::LoadFields(Fields& f) {
    f.read("cellSize", cellSize);
    f.read("spacing", spacing);
    ReadEnum(f, "startCorner", startCorner,
             {{"upperLeft", Corner::UpperLeft},
              {"upperRight", Corner::UpperRight},
              {"lowerLeft", Corner::LowerLeft},
              {"lowerRight", Corner::LowerRight}});
    ReadEnum(f, "startAxis", startAxis,
             {{"horizontal", StartAxis::Horizontal}, {"vertical", StartAxis::Vertical}});
    ReadEnum(f, "constraint", constraint,
             {{"flexible", Constraint::Flexible},
              {"fixedColumnCount", Constraint::FixedColumnCount},
              {"fixedRowCount", Constraint::FixedRowCount}});
    f.read("constraintCount", constraintCount);
    // Reported and then corrected, so loading goes on with a usable count. Arrange has its own
    // lower limit because the field is public.
    if (constraintCount < 1) {
        f.error("constraintCount", "must be 1 or more");
        constraintCount = 1;
    }
    ReadEnum(f, "childAlignment", childAlignment,
             {{"upperLeft", Alignment::UpperLeft},
              {"upperCenter", Alignment::UpperCenter},
              {"upperRight", Alignment::UpperRight},
              {"middleLeft", Alignment::MiddleLeft},
              {"middleCenter", Alignment::MiddleCenter},
              {"middleRight", Alignment::MiddleRight},
              {"lowerLeft", Alignment::LowerLeft},
              {"lowerCenter", Alignment::LowerCenter},
              {"lowerRight", Alignment::LowerRight}});
    // Packed as left, right, top, bottom, which is the order a template's four numbers take.
    glm::vec4 pad(paddingLeft, paddingRight, paddingTop, paddingBottom);
    f.read("padding", pad);
    paddingLeft = pad.x;
    paddingRight = pad.y;
    paddingTop = pad.z;
    paddingBottom = pad.w;
}

}  // namespace engine
