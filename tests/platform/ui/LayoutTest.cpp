/*
 * Checks where layout groups put their children and how large fitted elements become. NewGroup()
 * creates a group with plain children, the test sets the options, and Frame() runs the layout
 * before Rects() reads the results. The options must therefore be set before Frame(). Expected
 * values are screen rectangles with y growing downwards, worked out from a group of 300 x 400 at
 * the upper-left corner. The grid table reuses the same fixture with one row for each corner, axis
 * or constraint under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

class LayoutTest : public UITest {
protected:
    // A 300 x 400 group at the screen's upper-left corner, with children of the given sizes.
    template <class Group>
    Group& NewGroup(const std::vector<Vector2>& sizes) {
        Engine::Node& node =
            Place(NewCanvas("Canvas").GetNode(), "Group", {0, 0, 300, 400}).GetNode();
        Group& group = node.AddComponent<Group>();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            RectTransform& child = RectTransform::Of(node.CreateChild("Child" + std::to_string(i)));
            child.SetSizeDelta(sizes[i]);
            // Borrowed pointers in creation order, so that tests can add components to a child by
            // index and compare results in the same order.
            children.push_back(&child);
        }
        return group;
    }
    std::vector<Render::Rect> Rects() {
        std::vector<Render::Rect> rects;
        for (RectTransform* child : children) rects.push_back(child->ScreenRect());
        return rects;
    }
    std::vector<RectTransform*> children;
};

// Padding is given as left, right, top, bottom. Each child starts below the previous one plus the
// spacing: 5, then 5 + 40 + 8 = 53, then 53 + 60 + 8 = 121. The preferred height adds up all
// children, while the preferred width takes only the widest, 80.
TEST_F(LayoutTest, StacksChildrenDownAVerticalGroup) {
    auto& group = NewGroup<VerticalLayoutGroup>({{50, 40}, {80, 60}, {70, 20}});
    group.SetPadding({10, 20, 5, 0});
    group.SetSpacing(8);
    group.SetChildControlSize(false, false);
    group.SetChildForceExpand(false, false);
    Frame();
    EXPECT_EQ(Rects(),
              (std::vector<Render::Rect>{{10, 5, 50, 40}, {10, 53, 80, 60}, {10, 121, 70, 20}}));
    EXPECT_EQ(group.PreferredHeight(), 5 + 40 + 8 + 60 + 8 + 20);
    EXPECT_EQ(group.PreferredWidth(), 10 + 80 + 20);
}

// The two children form a block 100 high, which at the bottom of 400 starts at 300. Across, each
// child is centred by its own width: (300 - 100) / 2 = 100 and (300 - 200) / 2 = 50.
TEST_F(LayoutTest, AlignsTheBlockAndEachChildAcross) {
    auto& group = NewGroup<VerticalLayoutGroup>({{100, 50}, {200, 50}});
    group.SetChildControlSize(false, false);
    group.SetChildForceExpand(false, false);
    group.SetChildAlignment(ChildAlignment::LowerCenter);
    Frame();
    EXPECT_EQ(Rects(), (std::vector<Render::Rect>{{100, 300, 100, 50}, {50, 350, 200, 50}}));
}

TEST_F(LayoutTest, GivesSpareSpaceToFlexibleChildren) {
    auto& group = NewGroup<HorizontalLayoutGroup>({{0, 0}, {0, 0}, {0, 0}});
    group.SetChildControlSize(true, true);
    // Without forced expansion in width, only children with a flexible width share the spare
    // space, and the first stays at 40. Forced expansion in height stretches all three to 400.
    group.SetChildForceExpand(false, true);
    group.SetSpacing(10);
    auto& fixed = children[0]->GetNode().AddComponent<LayoutElement>();
    fixed.preferredWidth = 40;
    auto& flexible = children[1]->GetNode().AddComponent<LayoutElement>();
    flexible.preferredWidth = 20;
    flexible.flexibleWidth = 1;
    auto& twice = children[2]->GetNode().AddComponent<LayoutElement>();
    twice.preferredWidth = 20;
    twice.flexibleWidth = 2;
    Frame();
    // 300 - 80 preferred - 20 spacing = 200 spare: 1/3 and 2/3 of it.
    const std::vector<Render::Rect> rects = Rects();
    EXPECT_EQ(rects[0], (Render::Rect{0, 0, 40, 400}));
    EXPECT_FLOAT_EQ(rects[1].x, 50);
    EXPECT_FLOAT_EQ(rects[1].width, 20 + 200.0f / 3.0f);
    // The last child starts at 50 + 86.67 + 10 = 146.67 and is 20 + 133.33 wide, so the row ends
    // exactly at the group's edge.
    EXPECT_FLOAT_EQ(rects[2].Right(), 300);
}

// The remaining child lands at the very top, so the skipped ones take up neither height nor
// spacing.
TEST_F(LayoutTest, LeavesOutIgnoredAndInactiveChildren) {
    auto& group = NewGroup<VerticalLayoutGroup>({{10, 10}, {10, 10}, {10, 10}});
    group.SetChildControlSize(false, false);
    group.SetChildForceExpand(false, false);
    children[0]->GetNode().AddComponent<LayoutElement>().ignoreLayout = true;
    children[1]->GetNode().SetActive(false);
    Frame();
    EXPECT_EQ(children[2]->ScreenRect(), (Render::Rect{0, 0, 10, 10}));
}

TEST_F(LayoutTest, GrowsContentToItsEntriesWithASizeFitter) {
    auto& group = NewGroup<VerticalLayoutGroup>({{300, 30}, {300, 30}, {300, 30}, {300, 30}});
    // The group sets the children's width but leaves their height alone, so each entry keeps its
    // 30.
    group.SetChildControlSize(true, false);
    group.SetChildForceExpand(true, false);
    group.SetPadding({0, 0, 12, 4});
    group.SetSpacing(6);
    group.GetNode().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    Frame();
    // 12 + 120 + 18 + 4 = 154, so the fitter shrinks the group from its initial 400. The top edge
    // stays in place, and each entry begins 30 + 6 = 36 below the one before.
    EXPECT_EQ(group.GetRectTransform().Size(), (Vector2{300, 12 + 4 * 30 + 3 * 6 + 4}));
    EXPECT_EQ(children[3]->ScreenRect(), (Render::Rect{0, 12 + 3 * 36, 300, 30}));
}

// The tags take no room: only "Gold 12" is measured, 7 * 10 = 70. Both fits replace the 10 x 10
// that the node started with.
TEST_F(LayoutTest, SizesALabelToItsText) {
    Engine::Node& node = Place(NewCanvas("Canvas").GetNode(), "Label", {0, 0, 10, 10}).GetNode();
    Label& label = node.AddComponent<Label>();
    label.SetFontSize(20);
    label.SetText("<color=red>Gold</color> 12");  // 7 characters of 10 units with the test font
    auto& fitter = node.AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(FitMode::PreferredSize);
    fitter.SetVerticalFit(FitMode::PreferredSize);
    Frame();
    EXPECT_EQ(label.GetRectTransform().Size(), (Vector2{70, 25}));
}

// A grid of 300 x 400 with cells of 80 x 50 and spacing 10: the cell positions of `count`
// children by corner, axis and constraint.
struct GridCase {
    const char* name;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::StartAxis axis;
    GridLayoutGroup::Constraint constraint;
    // Counts only for the fixed constraints: the flexible rows pass 1 and still get three columns.
    int constraintCount;
    ChildAlignment alignment;
    std::vector<Vector2> positions;  // top-left corners on the screen
};

class GridPlacement : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridPlacement, PlacesCellsInLines) {
    const GridCase& c = GetParam();
    // The children get default sizes, since the grid sets each one to the cell size, as the width
    // and height checks below confirm.
    auto& grid = NewGroup<GridLayoutGroup>(std::vector<Vector2>(static_cast<std::size_t>(c.count)));
    grid.SetCellSize({80, 50});
    grid.SetSpacing({10, 10});
    grid.SetStartCorner(c.corner);
    grid.SetStartAxis(c.axis);
    grid.SetConstraint(c.constraint);
    grid.SetConstraintCount(c.constraintCount);
    grid.SetChildAlignment(c.alignment);
    Frame();
    std::vector<Vector2> positions;
    for (const Render::Rect& rect : Rects()) {
        EXPECT_EQ(rect.width, 80);
        EXPECT_EQ(rect.height, 50);
        positions.push_back({rect.x, rect.y});
    }
    EXPECT_EQ(positions, c.positions);
}

using Corner = GridLayoutGroup::Corner;
using StartAxis = GridLayoutGroup::StartAxis;
using Constraint = GridLayoutGroup::Constraint;

// Three columns take 3 * 80 + 2 * 10 = 260, and a fourth would need 350. The start corner changes
// the filling order inside the block and not the block's place: from the upper right the first
// cell is at x 180, not at 220. Two centred columns are 170 wide and two rows 110 high, so the
// block starts at (300 - 170) / 2 = 65 and (400 - 110) / 2 = 145. The third cell stays in the
// first column of its unfinished row.
INSTANTIATE_TEST_SUITE_P(Table, GridPlacement,
                         ::testing::Values(
                             // 300 wide fits 3 columns of 80 + 10.
                             GridCase{"FlexibleRows",
                                      4,
                                      Corner::UpperLeft,
                                      StartAxis::Horizontal,
                                      Constraint::Flexible,
                                      1,
                                      ChildAlignment::UpperLeft,
                                      {{0, 0}, {90, 0}, {180, 0}, {0, 60}}},
                             GridCase{"UpperRightCorner",
                                      4,
                                      Corner::UpperRight,
                                      StartAxis::Horizontal,
                                      Constraint::Flexible,
                                      1,
                                      ChildAlignment::UpperLeft,
                                      {{180, 0}, {90, 0}, {0, 0}, {180, 60}}},
                             GridCase{"LowerLeftCorner",
                                      4,
                                      Corner::LowerLeft,
                                      StartAxis::Horizontal,
                                      Constraint::Flexible,
                                      1,
                                      ChildAlignment::UpperLeft,
                                      {{0, 60}, {90, 60}, {180, 60}, {0, 0}}},
                             GridCase{"VerticalAxisFixedRows",
                                      3,
                                      Corner::UpperLeft,
                                      StartAxis::Vertical,
                                      Constraint::FixedRowCount,
                                      2,
                                      ChildAlignment::UpperLeft,
                                      {{0, 0}, {0, 60}, {90, 0}}},
                             GridCase{"FixedColumnsCentred",
                                      3,
                                      Corner::UpperLeft,
                                      StartAxis::Horizontal,
                                      Constraint::FixedColumnCount,
                                      2,
                                      ChildAlignment::MiddleCenter,
                                      {{65, 145}, {155, 145}, {65, 205}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform::UI
