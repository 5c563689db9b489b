#pragma once
#include "platform/ui/GridLayoutGroup.h"

namespace Qor::UI {

// A grid whose last line, when it is not full, is placed by the child alignment as a block of its
// own: under a centred alignment, 7 cells in rows of 3 give two full rows and a seventh cell
// centred beneath them. Everything else is the grid layout's: the cell counts, the start corner
// and axis, and the full lines at the offset of the whole block.
class CenterAlignedGridLayout final : public Platform::UI::GridLayoutGroup {
public:
    void SetLayoutVertical() override;
};

}  // namespace Qor::UI
