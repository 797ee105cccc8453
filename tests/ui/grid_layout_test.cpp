// Grid layouts: cell placement by corner, axis, constraint and alignment; who takes part.
#include <gtest/gtest.h>

#include "platform/ui/grid_layout_group.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// Five children start at (999, 999) with size 1 × 1, values no layout here produces, so a child
// the grid skipped is easy to tell from one it placed.
class GridTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        gridRect = MakeRect(&canvas->object(), "Grid", {0, 0}, {340, 400});
        grid = gridRect->object().AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        for (int i = 0; i < 5; ++i)
            cells.push_back(MakeRect(&gridRect->object(), "Cell", {999, 999}, {1, 1}));
    }
    // The cell (column, row) each child landed in, from its anchored position.
    std::vector<glm::ivec2> Cells(glm::vec2 start = {0, 0}) const {
        // Reverses the grid's arithmetic. A child's position is its cell's centre, measured from
        // the parent's top left with y up, and cells repeat every 100 + 10 across and 50 + 20
        // down. For example (270, -95) gives (270 - 50) / 110 = 2 and (95 - 25) / 70 = 1. The
        // start argument is the offset of the whole block.
        std::vector<glm::ivec2> out;
        for (RectTransform* c : cells) {
            EXPECT_EQ(c->anchorMin, glm::vec2(0, 1));
            EXPECT_EQ(c->anchorMax, glm::vec2(0, 1));
            EXPECT_EQ(c->sizeDelta, glm::vec2(100, 50));
            const float col = (c->anchoredPosition.x - 50 - start.x) / 110;
            const float row = (-c->anchoredPosition.y - 25 - start.y) / 70;
            // Without this check, rounding would hide a child that sits slightly off the grid.
            EXPECT_FLOAT_EQ(col, std::round(col));
            EXPECT_FLOAT_EQ(row, std::round(row));
            out.emplace_back(static_cast<int>(std::round(col)), static_cast<int>(std::round(row)));
        }
        return out;
    }

    Canvas* canvas = nullptr;
    RectTransform* gridRect = nullptr;
    GridLayoutGroup* grid = nullptr;
    // These pointers do not own the children. A test that destroys a child must remove its entry
    // before calling Cells().
    std::vector<RectTransform*> cells;
};

using V = std::vector<glm::ivec2>;

TEST_F(GridTest, CornerAxisAndConstraint) {
    // The start corner mirrors the order within the rows and columns in use, not within all that
    // would fit. From the lower left, the first cell is in row 1 because five cells fill two rows,
    // although six rows would fit.
    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::StartAxis axis;
        GridLayoutGroup::Constraint constraint;
        V cells;
    } cases[] = {
        // 340 wide fits 3 columns of 100 with 10 between; 5 cells make 2 rows.
        {"upper left, rows", GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal, GridLayoutGroup::Constraint::Flexible,
         V{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"upper right", GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::StartAxis::Horizontal,
         GridLayoutGroup::Constraint::Flexible, V{{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
        {"lower left", GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::StartAxis::Horizontal,
         GridLayoutGroup::Constraint::Flexible, V{{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}}},
        // 400 high fits 6 rows of 50 with 20 between: one column holds all five.
        {"columns first", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::StartAxis::Vertical,
         GridLayoutGroup::Constraint::Flexible, V{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"two columns", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::StartAxis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount, V{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"two rows, columns first", GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Vertical, GridLayoutGroup::Constraint::FixedRowCount,
         V{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        // The count is 2 in the flexible cases as well, which shows that they ignore it: they
        // still get three columns. All cases share one grid, so every setting that varies is
        // assigned again before the frame.
        grid->constraintCount = 2;
        Frame();
        EXPECT_EQ(Cells(), c.cells) << c.name;
    }
}

TEST_F(GridTest, AlignmentAndPaddingMoveTheBlock) {
    // The expected offset is half the free space: (340 - 320) / 2 = 10 and (400 - 120) / 2 = 140.
    grid->childAlignment = GridLayoutGroup::Alignment::MiddleCenter;
    Frame();
    // The block is 320 x 120 inside 340 x 400.
    EXPECT_EQ(Cells({10, 140}), (V{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}));
    grid->childAlignment = GridLayoutGroup::Alignment::UpperLeft;
    // The padding leaves 333 units of width, still enough for the 320 that three columns need, so
    // the block moves without reflowing.
    grid->paddingLeft = 7;
    grid->paddingTop = 3;
    Frame();
    EXPECT_EQ(Cells({7, 3}), (V{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}));
}

TEST_F(GridTest, HiddenAndDestroyedChildrenTakeNoCell) {
    cells[1]->object().SetActive(false);
    Destroy(&cells[2]->object());
    Frame();  // the destroyed one goes at the end of this frame
    // Must be read before the erase below, which drops the hidden child's pointer along with the
    // destroyed one's.
    const glm::vec2 hiddenPos = cells[1]->anchoredPosition;
    // Removes entries 1 and 2 without dereferencing them, since the destroyed child is already
    // gone. The three left must close up into columns 0 to 2.
    cells.erase(cells.begin() + 1, cells.begin() + 3);
    EXPECT_EQ(Cells(), (V{{0, 0}, {1, 0}, {2, 0}}));
    Frame();
    // Four children remain because the hidden one still belongs to the parent; it only loses its
    // cell.
    EXPECT_EQ(cells[0]->object().parent()->childCount(), 4u);
    EXPECT_EQ(hiddenPos, glm::vec2(999, 999)) << "a hidden child is left where it was";
}

TEST_F(GridTest, AConversationColumnStacksDownFromTheTop) {
    // The conversation log's shape: one full-width column, bubbles 80 high, 10 apart.
    grid->cellSize = {1080, 80};
    grid->spacing = {0, 10};
    grid->paddingTop = 10;
    // The width holds exactly one 1080-unit cell, so the flexible constraint gives a single
    // column.
    gridRect->sizeDelta = {1080, 450};
    Frame();
    // The sixth bubble's centre sits at 10 + 5 × 90 + 40 = 500 below the top.
    EXPECT_FLOAT_EQ(cells[4]->anchoredPosition.y, -(10 + 4 * 90 + 40));
    RectTransform* sixth = MakeRect(&gridRect->object(), "Sixth", {0, 0}, {1, 1});
    Frame();
    EXPECT_FLOAT_EQ(sixth->anchoredPosition.y, -500);
    // The bubble's lower edge is at 500 + 40 = 540, which is 90 past the grid's height of 450. The
    // grid keeps adding rows beyond its rectangle instead of squeezing them in.
    EXPECT_FLOAT_EQ(std::abs(sixth->anchoredPosition.y - 0.5f * sixth->size().y), 540);
}

TEST_F(GridTest, TemplateFields) {
    SceneObject* o = FromJson(R"({"name": "G", "rect": {"size": [500, 500]}, "components": [
        {"type": "GridLayoutGroup", "cellSize": [200, 80], "spacing": [0, 10], "startCorner": "lowerRight",
         "startAxis": "vertical", "constraint": "fixedColumnCount", "constraintCount": 1,
         "childAlignment": "upperCenter", "padding": [1, 2, 3, 4]}]})",
                              &canvas->object());
    auto* g = o->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(g->cellSize, glm::vec2(200, 80));
    EXPECT_FLOAT_EQ(g->spacing.y, 10);
    EXPECT_EQ(g->startCorner, GridLayoutGroup::Corner::LowerRight);
    EXPECT_EQ(g->startAxis, GridLayoutGroup::StartAxis::Vertical);
    EXPECT_EQ(g->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(g->constraintCount, 1);
    EXPECT_EQ(g->childAlignment, GridLayoutGroup::Alignment::UpperCenter);
    // Padding is an array that starts with left and ends with bottom. Four different numbers make
    // a swapped order visible.
    EXPECT_FLOAT_EQ(g->paddingLeft, 1);
    EXPECT_FLOAT_EQ(g->paddingBottom, 4);
}
}  // namespace
