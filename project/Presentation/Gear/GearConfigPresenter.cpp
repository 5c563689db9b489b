/*
 * Pushes a gear type's name into its labels, then looks the sprite up once and gives that one
 * result to all the images; destroyed views are skipped.
 */
#include "project/Presentation/Gear/GearConfigPresenter.h"

namespace Qor::Falvenor::Gear::Presentation {

void GearConfigPresenter::OnModelChanged(const std::shared_ptr<GearConfig>& model) {
    for (const auto& text : nameTexts)
        if (auto* view = text.Get()) view->Set(model->Name, 0);
    if (!iconSprites) return;
    const Platform::UI::Sprite sprite = iconSprites(model->Icon);
    if (!sprite.IsValid()) return;
    for (const auto& icon : icons)
        if (auto* image = icon.Get()) image->SetSprite(sprite);
}

}  // namespace Qor::Falvenor::Gear::Presentation
