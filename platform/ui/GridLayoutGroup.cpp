/*
 * Works out a grid's size requests and places its children. The horizontal steps request a width
 * and size the children; the vertical steps turn the width then in force into a row count and set
 * every position on both axes. The flexible column count depends on the group's current width, so
 * the vertical steps need the horizontal layout done first.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Qor::Platform::UI {

namespace {

// Rounds up through the remainder instead of adding b - 1, which would overflow when FitCount
// returns INT_MAX as the divisor. CeilDiv(7, 3) is 2 + 1 = 3. The divisor must not be zero.
int CeilDiv(int a, int b) { return a / b + (a % b > 0 ? 1 : 0); }

int FitCount(float space, float cell, float gap) {
    if (cell + gap <= 0.0f) return INT_MAX;
    // The extra gap is there because n cells have only n - 1 gaps: a space of 320 with cells of
    // 100 and gaps of 10 gives 330.001 / 110, so 3. The 0.001 keeps an exact fit from rounding
    // down to one cell fewer.
    const double fit = std::floor((static_cast<double>(space) + gap + 0.001) / (cell + gap));
    // Written as a negation so that NaN also gives 1. The next line caps large values, since
    // converting a double beyond the int range is undefined.
    if (!(fit >= 1.0)) return 1;
    return fit >= INT_MAX ? INT_MAX : static_cast<int>(fit);
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(RectChildren().size());
    const int count = std::max(1, constraintCount);
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, count);
    } else {
        // A roughly square block is preferred: 10 children ask for 4 columns, while the minimum
        // stays at 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    // One spacing is taken off because the last column has none after it: 3 columns of 100 with
    // spacing 10 need 320 plus padding. The -1 gives no opinion on flexible width.
    SetLayoutInputForAxis(padding.Horizontal() +
                              (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          padding.Horizontal() +
                              (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) -
                              spacing.x,
                          -1.0f, Axis::Horizontal);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(RectChildren().size());
    const int count = std::max(1, constraintCount);
    int minRows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        const int columns = FitCount(OwnSize().x - padding.Horizontal(), cellSize.x, spacing.x);
        minRows = CeilDiv(n, columns);
    }
    const float space =
        padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, Axis::Vertical);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    for (RectTransform* child : RectChildren()) SetChildSize(*child, cellSize);
}

void GridLayoutGroup::CellCounts(int childCount, int& columns, int& rows) const {
    const int count = std::max(1, constraintCount);
    columns = 1;
    rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        if (childCount > columns) rows = CeilDiv(childCount, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        if (childCount > rows) columns = CeilDiv(childCount, rows);
    } else {
        const Vector2 size = OwnSize();
        columns = FitCount(size.x - padding.Horizontal(), cellSize.x, spacing.x);
        rows = FitCount(size.y - padding.Vertical(), cellSize.y, spacing.y);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const auto& rects = RectChildren();
    const int n = static_cast<int>(rects.size());
    // With no children the upper bounds of the clamps below would be 0, under their lower bound of
    // 1, which std::clamp does not allow.
    if (n == 0) return;
    int columns = 1;
    int rows = 1;
    CellCounts(n, columns, rows);
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;

    int perLine = 1;
    int actualColumns = 1;
    int actualRows = 1;
    if (startAxis == StartAxis::Horizontal) {
        // The line length keeps the full column count, while the block used for alignment shrinks
        // to the cells in use: 2 children in 5 columns are aligned as a block 2 wide.
        perLine = columns;
        actualColumns = std::clamp(columns, 1, n);
        actualRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        perLine = rows;
        actualRows = std::clamp(rows, 1, n);
        actualColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    const Vector2 required{static_cast<float>(actualColumns) * cellSize.x +
                               static_cast<float>(actualColumns - 1) * spacing.x,
                           static_cast<float>(actualRows) * cellSize.y +
                               static_cast<float>(actualRows - 1) * spacing.y};
    const Vector2 start{GetStartOffset(Axis::Horizontal, required.x),
                        GetStartOffset(Axis::Vertical, required.y)};

    for (int i = 0; i < n; ++i) {
        int x = startAxis == StartAxis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == StartAxis::Horizontal ? i / perLine : i % perLine;
        // Mirrors the cell inside the occupied block. With 3 columns and an upper-right start,
        // child 3 has x = 0 and y = 1, and ends up at x = 2.
        if (cornerX == 1) x = actualColumns - 1 - x;
        if (cornerY == 1) y = actualRows - 1 - y;
        RectTransform& child = *rects[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, Axis::Horizontal,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(child, Axis::Vertical,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace Qor::Platform::UI
