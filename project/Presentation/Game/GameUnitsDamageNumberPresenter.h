#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/services/IRandom.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Presentation/FloatingNumbers/FloatingTextsPresenter.h"

namespace Qor::Falvenor::Game::Presentation {

// Writes the damage each enemy takes over it: for every OnDamageUnit event of the damage service
// whose target is on the Enemy side (the player's unit shows none), the floating texts show the
// event's Damage at (x + offset, y + 0.5, 0), (x, y) the target's Position and offset a uniform
// draw in [−MaxXOffset, MaxXOffset], in white at scale 1. Without a random source or floating
// texts nothing is shown.
class GameUnitsDamageNumberPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameDamageService>> {
public:
    // --- scene data ---
    void SetFloatingTexts(
        std::shared_ptr<FloatingNumbers::Presentation::FloatingTextsPresenterReactiveAsset> value) {
        floatingTextsPresenter = std::move(value);
    }
    void SetRandom(std::shared_ptr<Platform::Services::IRandom> value) {
        random = std::move(value);
    }
    float maxXOffset = 1.0f;

protected:
    void OnModelChanged(const std::shared_ptr<IGameDamageService>& model) override;

private:
    std::shared_ptr<FloatingNumbers::Presentation::FloatingTextsPresenterReactiveAsset>
        floatingTextsPresenter;
    std::shared_ptr<Platform::Services::IRandom> random;
};

}  // namespace Qor::Falvenor::Game::Presentation
