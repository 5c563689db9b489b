#pragma once
#include "platform/ui/LayoutGroup.h"

namespace Qor::Platform::UI {

// Children in a grid of equal cells.
//
// Cell counts: with a fixed column count c, c columns and ceil(n / c) rows (1 row when c >= n);
// with a fixed row count r likewise; flexible, as many columns as fit the width:
// floor((width - horizontal padding + spacing.x + 0.001) / (cell.x + spacing.x)), at least 1
// (the largest integer when cell.x + spacing.x <= 0), and as many rows as fit the height.
// Children fill lines along the start axis (rows for Horizontal) from the start corner; the block
// of cells is placed by the child alignment. Every child is anchored at the upper-left corner and
// sized to the cell.
//
// The steps are virtual so a derived grid can place its cells otherwise (a last row of its own).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 CellSize() const noexcept { return cellSize; }
    void SetCellSize(Vector2 value) noexcept { cellSize = value; }
    Vector2 Spacing() const noexcept { return spacing; }
    void SetSpacing(Vector2 value) noexcept { spacing = value; }
    Corner StartCorner() const noexcept { return startCorner; }
    void SetStartCorner(Corner value) noexcept { startCorner = value; }
    StartAxis GetStartAxis() const noexcept { return startAxis; }
    void SetStartAxis(StartAxis value) noexcept { startAxis = value; }
    Constraint GetConstraint() const noexcept { return constraint; }
    void SetConstraint(Constraint value) noexcept { constraint = value; }
    // At least 1 when used.
    int ConstraintCount() const noexcept { return constraintCount; }
    void SetConstraintCount(int value) noexcept { constraintCount = value; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    // The column and row counts for the group's current size and `childCount` children.
    void CellCounts(int childCount, int& columns, int& rows) const;

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

}  // namespace Qor::Platform::UI
