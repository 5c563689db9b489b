#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Slider.h"
#include "platform/world/SpriteShape.h"
#include "project/Domain/Game/IGameUnitHealthController.h"

namespace Qor::Falvenor::Game::Presentation {

// Shows a unit's health: every slider of HealthSliders (the user interface's) and the fill phase
// of every bar of HealthBars (world shapes drawn in the bar fill mode) follow
// CurrentHealthFraction; every node of ActiveIfNotFullHealth is active exactly while the
// fraction is below 1 (a unit at full health shows no bar). Subscriptions end with the model.
class GameUnitHealthPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                          std::shared_ptr<IGameUnitHealthController>> {
public:
    // Scene data.
    std::vector<Platform::Engine::WeakRef<Platform::UI::Slider>>& HealthSliders() noexcept {
        return healthSliders;
    }
    std::vector<Platform::Engine::WeakRef<Platform::World::SpriteShape>>& HealthBars() noexcept {
        return healthBars;
    }
    std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>>&
    ActiveIfNotFullHealth() noexcept {
        return activeIfNotFullHealth;
    }

protected:
    void OnModelChanged(const std::shared_ptr<IGameUnitHealthController>& model) override;

private:
    void Show(float fraction);

    std::vector<Platform::Engine::WeakRef<Platform::UI::Slider>> healthSliders;
    std::vector<Platform::Engine::WeakRef<Platform::World::SpriteShape>> healthBars;
    std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>> activeIfNotFullHealth;
};

}  // namespace Qor::Falvenor::Game::Presentation
