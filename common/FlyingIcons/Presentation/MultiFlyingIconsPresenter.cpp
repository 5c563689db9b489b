/*
 * Shares a few presenters among many icons. A known icon returns to the presenter it was given,
 * and a new one takes the next in turn, replacing the icon remembered there. This object registers
 * itself under all its keys and forwards what it receives, leaving flight and counting to the
 * presenters.
 */
#include "common/FlyingIcons/Presentation/MultiFlyingIconsPresenter.h"

#include "common/FlyingIcons/Presentation/FlyingIconsPresenter.h"

namespace Qor::FlyingIcons::Presentation {

namespace {
bool SameSprite(const Platform::UI::Sprite& a, const Platform::UI::Sprite& b) {
    return a.texture == b.texture && a.rect == b.rect;
}
}  // namespace

void MultiFlyingIconsPresenter::SetPresenters(const std::vector<FlyingIconsPresenter*>& value) {
    presenters.clear();
    for (auto* presenter : value)
        if (presenter) presenters.emplace_back(*presenter);
    // The three lists run in parallel by index. The separate flag tells an unused slot from one
    // given an invalid icon.
    sprites.assign(presenters.size(), Platform::UI::Sprite{});
    hasSprite.assign(presenters.size(), false);
    index = 0;
}

void MultiFlyingIconsPresenter::Show(const Platform::Vector3& source, std::int32_t amount,
                                     const Platform::UI::Sprite& icon) {
    if (presenters.empty()) return;
    for (std::size_t i = 0; i < presenters.size(); ++i) {
        if (hasSprite[i] && SameSprite(sprites[i], icon)) {
            if (auto* presenter = presenters[i].Get()) presenter->Show(source, amount, icon);
            return;
        }
    }
    const std::size_t chosen = index;
    // With two presenters, icons A, B and C go to 0, 1 and 0; A then has no slot and takes 1.
    index = (index + 1) % presenters.size();
    sprites[chosen] = icon;
    hasSprite[chosen] = true;
    if (auto* presenter = presenters[chosen].Get()) presenter->Show(source, amount, icon);
}

void MultiFlyingIconsPresenter::OnModelChanged(
    const std::shared_ptr<IFlyingIconsController>& model) {
    for (const auto& key : keys) {
        if (lastModel) lastModel->RemoveConsumer(key, *this);
        model->AddConsumer(key, *this);
    }
    lastModel = model;
}

void MultiFlyingIconsPresenter::OnModelChangedToNull() {
    if (lastModel)
        for (const auto& key : keys) lastModel->RemoveConsumer(key, *this);
    lastModel.reset();
}

void MultiFlyingIconsPresenter::OnDestroy() {
    // Repeating this is harmless, as lastModel is empty after the first time.
    OnModelChangedToNull();
    ReactiveAssetReferenceComponent::OnDestroy();
}

}  // namespace Qor::FlyingIcons::Presentation
