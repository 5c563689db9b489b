#pragma once
#include <memory>
#include <string>

#include "common/Selectables/CompositeSelectableAnimation.h"
#include "common/Selectables/CustomButton.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "project/Presentation/ColorPalettes/ApplyButtonColorPalette.h"
#include "project/Presentation/ColorPalettes/ButtonColorPalette.h"

namespace Qor::Falvenor::Presentation {

// The parts of a game button, for presenters to reach.
struct GameButtonParts {
    Selectables::Presentation::CustomButton* button = nullptr;
    ColorPalettes::ApplyButtonColorPalette* palette = nullptr;
    Platform::UI::RectTransform* face = nullptr;
    Platform::UI::Label* label = nullptr;
    std::shared_ptr<Selectables::Presentation::CompositeSelectableAnimation> animation;
};

// The game's button: a rounded face with a vertical gradient and a shine, over a darker bevel
// that shows under it, and a bold label, all coloured by a button palette (the face's gradient
// from Base to Gradient, the bevel Bevel, the label Content). Its states are animated: it grows
// a little when highlighted, and when pressed its face sinks onto the bevel and it shrinks a
// little; disabled, its label fades. The button is `size` large and placed by the caller
// (PlaceTopLeft and so on on the returned rectangle). B is CustomButton or a button derived
// from it (HoldableCustomButton).
template <class B = Selectables::Presentation::CustomButton>
GameButtonParts BuildGameButton(Platform::Engine::Node& node, const std::string& text,
                                std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                                float fontSize = 24.0f);

// The bevel's height under the face, in canvas units.
inline constexpr float GameButtonBevel = 6.0f;

namespace Detail {
GameButtonParts DecorateGameButton(Selectables::Presentation::CustomButton& button,
                                   const std::string& text,
                                   std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                                   float fontSize);
}  // namespace Detail

template <class B>
GameButtonParts BuildGameButton(Platform::Engine::Node& node, const std::string& text,
                                std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                                float fontSize) {
    return Detail::DecorateGameButton(node.AddComponent<B>(), text, std::move(palette), fontSize);
}

}  // namespace Qor::Falvenor::Presentation
