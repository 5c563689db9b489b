/*
 * Lays out the children on both axes in one pass. It works out how many columns and rows are
 * really occupied, then two start offsets: one for the whole block and one for the last line
 * measured by its own cell count. Each child's index is folded into a column and row, mirrored for
 * the start corner and added to one of the two offsets.
 */
#include "common/UI/CenterAlignedGridLayout.h"

#include <algorithm>

namespace Qor::UI {

namespace {

// Rounds up for positive numbers: 7 / 3 gives 3, 6 / 3 gives 2. The divisor must not be 0, which
// perLine's minimum of 1 ensures.
int CeilDiv(int a, int b) { return a / b + (a % b > 0 ? 1 : 0); }

}  // namespace

void CenterAlignedGridLayout::SetLayoutVertical() {
    using Platform::UI::Axis;
    const auto& rects = RectChildren();
    const int n = static_cast<int>(rects.size());
    if (n == 0) return;
    int columns = 1;
    int rows = 1;
    CellCounts(n, columns, rows);
    const bool horizontal = startAxis == StartAxis::Horizontal;
    const int perLine = std::max(1, horizontal ? columns : rows);
    int actualColumns = 1;
    int actualRows = 1;
    if (horizontal) {
        // Unused cells must not widen the block: 2 children in a 5-column grid count as 2 columns.
        actualColumns = std::clamp(columns, 1, n);
        actualRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        actualRows = std::clamp(rows, 1, n);
        actualColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    // There is one gap fewer than cells: 3 cells of 100 with spacing 10 take 320.
    const auto width = [this](int cells) {
        return static_cast<float>(cells) * cellSize.x + static_cast<float>(cells - 1) * spacing.x;
    };
    const auto height = [this](int cells) {
        return static_cast<float>(cells) * cellSize.y + static_cast<float>(cells - 1) * spacing.y;
    };
    const Platform::Vector2 full{GetStartOffset(Axis::Horizontal, width(actualColumns)),
                                 GetStartOffset(Axis::Vertical, height(actualRows))};
    // A remainder of 0 means the last line is full: 7 children in lines of 3 leave 1, 6 leave 3.
    const int lastLine = n % perLine == 0 ? perLine : n % perLine;
    const Platform::Vector2 last{
        GetStartOffset(Axis::Horizontal, width(horizontal ? lastLine : actualColumns)),
        GetStartOffset(Axis::Vertical, height(horizontal ? actualRows : lastLine))};
    // The corner's low bit mirrors columns and its high bit mirrors rows, so value 3 mirrors both.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    for (int i = 0; i < n; ++i) {
        int x = horizontal ? i % perLine : i / perLine;
        int y = horizontal ? i / perLine : i % perLine;
        if (cornerX == 1) x = actualColumns - 1 - x;
        if (cornerY == 1) y = actualRows - 1 - y;
        // With 7 children and a last line of 1, only index 6 takes the last line's offset.
        const Platform::Vector2& offset = i >= n - lastLine ? last : full;
        Platform::UI::RectTransform& child = *rects[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, Axis::Horizontal,
                          offset.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(child, Axis::Vertical,
                          offset.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace Qor::UI
