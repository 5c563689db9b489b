/*
 * Gives a button its layers, colours and state animations. The layers are built first, from bevel
 * to label; the palette component and the animations are then pointed at them, and the button
 * receives the animations as one composite.
 */
#include "project/Presentation/UI/GameButton.h"

#include <algorithm>

#include "common/Selectables/FadeSelectableAnimation.h"
#include "common/Selectables/OffsetSelectableAnimation.h"
#include "common/Selectables/ScaleSelectableAnimation.h"
#include "platform/ui/UIGradient.h"
#include "project/Presentation/UI/UiBuild.h"

namespace Qor::Falvenor::Presentation::Detail {

using namespace UiBuild;
using Platform::Color;
using Platform::Engine::WeakRef;
using Selectables::Presentation::FadeSelectableAnimation;
using Selectables::Presentation::OffsetSelectableAnimation;
using Selectables::Presentation::ScaleSelectableAnimation;

// The node must have its final size beforehand: the height is read once, and the corner radius and
// the shine do not follow a later resize. The plain pointers returned belong to the node's
// components.
GameButtonParts DecorateGameButton(Selectables::Presentation::CustomButton& button,
                                   const std::string& text,
                                   std::shared_ptr<ColorPalettes::ButtonColorPalette> palette,
                                   float fontSize) {
    Platform::Engine::Node& root = button.GetNode();
    Platform::UI::RectTransform& rect = Platform::UI::RectTransform::Of(root);
    const float height = rect.SizeDelta().y;
    // Half the height is the limit for a low button: 68 high gives 16, 20 high gives 10.
    const float radius = std::min(16.0f, height * 0.5f);

    // The bevel is the hit area: the whole button.
    Platform::UI::Image& bevel = AddImage(rect, Color::Gray, radius, true);
    // The bottom inset uncovers the bevel. It must match the normal offsets of the animation
    // below, or the face would jump when the animation first applies.
    Platform::UI::RectTransform& face = Stretch(root, "Face", 0.0f, GameButtonBevel, 0.0f, 0.0f);
    AddImage(face, Color::White, radius - 1.0f);
    auto& gradient = face.GetNode().AddComponent<Platform::UI::UIGradient>();
    // Anchored across the full width, so -12 means 6 less on each side. For a button 68 high the
    // shine is (68 - 6) * 0.38 = 23.56 high.
    Platform::UI::RectTransform& shine =
        Place(face.GetNode(), "Shine", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -3.0f},
              {-12.0f, (height - GameButtonBevel) * 0.38f});
    AddImage(shine, Color::White.WithAlpha(0.22f), radius - 4.0f);
    Platform::UI::RectTransform& caption = Stretch(face.GetNode(), "Label", 8.0f, 2.0f, 8.0f, 0.0f);
    Platform::UI::Label& label =
        AddLabel(caption, text, fontSize, Platform::Render::HorizontalAlignment::Center,
                 Color::White, Platform::Render::FontWeight::Bold);
    // The same size as the label's box but 2 units lower, since the insets at bottom and top are
    // swapped.
    Platform::UI::RectTransform& shadowCaption =
        Stretch(face.GetNode(), "Label Shadow", 8.0f, 0.0f, 8.0f, 2.0f);
    AddLabel(shadowCaption, text, fontSize, Platform::Render::HorizontalAlignment::Center,
             Color::Black.WithAlpha(0.22f), Platform::Render::FontWeight::Bold);
    // The shadow goes under the label.
    shadowCaption.GetNode().SetSiblingIndex(caption.GetNode().SiblingIndex());

    // The shine and the label's shadow are not listed, so they keep their fixed white and black
    // under every palette. The targets are listed before the palette is set.
    auto& apply = root.AddComponent<ColorPalettes::ApplyButtonColorPalette>();
    apply.bevelGraphics.emplace_back(bevel);
    apply.contentGraphics.emplace_back(label);
    apply.gradients.emplace_back(gradient);
    apply.Model().Set(std::move(palette));

    auto offset = std::make_shared<OffsetSelectableAnimation>();
    offset->target = WeakRef<Platform::UI::RectTransform>(face);
    offset->normal.OffsetMin = {0.0f, GameButtonBevel};
    offset->normal.OffsetMax = {0.0f, 0.0f};
    offset->highlighted = offset->normal;
    offset->selected = offset->normal;
    offset->disabled = offset->normal;
    // Both edges move down by 4 (6 to 2, and 0 to -4), so the face keeps its height and 2 units of
    // bevel stay visible.
    offset->pressed.OffsetMin = {0.0f, 2.0f};
    offset->pressed.OffsetMax = {0.0f, -4.0f};
    auto scale = std::make_shared<ScaleSelectableAnimation>();
    // Scales the root, so bevel, face and label change size together.
    scale->target = WeakRef<Platform::Engine::Node>(root);
    scale->highlighted.TargetScale = 1.03f;
    scale->pressed.TargetScale = 0.97f;
    scale->selected.SetIsEnabled(false);
    auto fade = std::make_shared<FadeSelectableAnimation>();
    // Only the label is listed, so a disabled button keeps its face and bevel at full strength.
    fade->graphics.emplace_back(label);
    fade->normal.TargetAlpha = 1.0f;
    fade->highlighted.SetIsEnabled(false);
    fade->pressed.SetIsEnabled(false);
    fade->selected.SetIsEnabled(false);
    fade->disabled.TargetAlpha = 0.55f;
    auto composite = std::make_shared<Selectables::Presentation::CompositeSelectableAnimation>();
    composite->animations = {offset, scale, fade};
    button.animation = composite;
    button.transitionDuration.SetDefaultValue(0.08f);

    return GameButtonParts{&button, &apply, &face, &label, composite};
}

}  // namespace Qor::Falvenor::Presentation::Detail
