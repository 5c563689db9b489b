#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIGradient.h"
#include "project/Presentation/ColorPalettes/ButtonColorPalette.h"

namespace Qor::Falvenor::ColorPalettes {

// Colours one button from its model palette, whenever the model changes to a palette (and in the
// editor's validation while it has one and is enabled): the base graphics take the palette's
// Base, the content graphics its Content, the bevel graphics its Bevel, and every gradient runs
// from Base (its first colour) to Gradient (its second). Absent graphics and gradients are
// skipped; a colour without a palette asset is white. A switcher (ButtonColorPaletteSwitcher)
// sets the model, which is then a local value of the component, not an asset.
class ApplyButtonColorPalette final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<ButtonColorPalette>> {
public:
    // --- scene data ---
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> baseGraphics;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> contentGraphics;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> bevelGraphics;
    std::vector<Platform::Engine::WeakRef<Platform::UI::UIGradient>> gradients;

    void Apply(const ButtonColorPalette& palette);

protected:
    bool ApplyInEditorValidation() const override { return IsActiveAndEnabled(); }
    void OnModelChanged(const std::shared_ptr<ButtonColorPalette>& model) override;
};

}  // namespace Qor::Falvenor::ColorPalettes
