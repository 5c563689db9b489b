#pragma once
#include "platform/core/Color.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// Two linear colours laid over the graphics of its node: each graphic's colour is multiplied by
// Color1 at one edge of the element's rectangle and Color2 at the opposite one, mixed linearly in
// between (Vertical: from the top edge down; Horizontal: from the left edge to the right). The
// children are not affected. Changes show at the next recording (the kit records every frame).
class UIGradient final : public UIComponent {
public:
    enum class Direction { Vertical, Horizontal };

    const Color& Color1() const noexcept { return color1; }
    const Color& Color2() const noexcept { return color2; }
    void SetColor1(const Color& value) noexcept { color1 = value; }
    void SetColor2(const Color& value) noexcept { color2 = value; }
    Direction GetDirection() const noexcept { return direction; }
    void SetDirection(Direction value) noexcept { direction = value; }

private:
    Color color1 = Color::White;
    Color color2 = Color::White;
    Direction direction = Direction::Vertical;
};

}  // namespace Qor::Platform::UI
