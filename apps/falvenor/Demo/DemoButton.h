#pragma once
#include "platform/core/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/SelectionState.h"

namespace Qor::Falvenor::App::Demo {

// The colours a DemoButton shows in each selection state.
struct ButtonColors {
    Platform::Color normal = Platform::Color::FromBytes(62, 112, 214);
    Platform::Color highlighted = Platform::Color::FromBytes(86, 138, 238);
    Platform::Color pressed = Platform::Color::FromBytes(40, 78, 160);
    Platform::Color selected = Platform::Color::FromBytes(72, 124, 226);
    Platform::Color disabled = Platform::Color::FromBytes(70, 74, 90);

    const Platform::Color& For(Platform::UI::SelectionState state) const noexcept;
};

// A button that shows its selection state by tinting the Image on its node (the first one, when
// there is one) with the colour of that state.
class DemoButton final : public Platform::UI::Button {
public:
    explicit DemoButton(ButtonColors colors = {}) : colors(colors) {}

    const ButtonColors& Colors() const noexcept { return colors; }

protected:
    void DoStateTransition(Platform::UI::SelectionState next, bool instant) override;

private:
    ButtonColors colors;
};

}  // namespace Qor::Falvenor::App::Demo
