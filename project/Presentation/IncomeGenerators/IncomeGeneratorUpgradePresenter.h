#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Button.h"
#include "project/Domain/IncomeGenerators/IIncomeGenerator.h"

namespace Qor::Falvenor::IncomeGenerators::Presentation {

// One income generator's upgrade panel. When the model is set, as model subscriptions (ended
// when the model changes):
//  - IncomeText, slot 0: the generator's income per tick (its display text);
//  - IncomeFrequencyText, slot 0: the seconds between payouts (0 while the rate is 0);
//  - UpgradeCostText, slot 0: the "soft-currency" total of the next level's cost (0 when the cost
//    holds none, and at the maximum level);
//  - LevelText, slot 0: the current level of the generator's level upgrade;
//  - every click of UpgradeButton asks the level upgrade to upgrade once (not guarded by the
//    scene's input: an unaffordable or maximum-level upgrade simply does nothing).
// A generator without a level upgrade shows its income and frequency only.
class IncomeGeneratorUpgradePresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IIncomeGenerator>> {
public:
    // --- scene data ---
    void SetIncomeText(Platform::Engine::WeakRef<Qor::UI::TextView> view) {
        incomeText = std::move(view);
    }
    void SetIncomeFrequencyText(Platform::Engine::WeakRef<Qor::UI::TextView> view) {
        incomeFrequencyText = std::move(view);
    }
    void SetUpgradeCostText(Platform::Engine::WeakRef<Qor::UI::TextView> view) {
        upgradeCostText = std::move(view);
    }
    void SetLevelText(Platform::Engine::WeakRef<Qor::UI::TextView> view) {
        levelText = std::move(view);
    }
    void SetUpgradeButton(Platform::Engine::WeakRef<Platform::UI::Button> button) {
        upgradeButton = std::move(button);
    }

protected:
    void OnModelChanged(const std::shared_ptr<IIncomeGenerator>& model) override;

private:
    Platform::Engine::WeakRef<Qor::UI::TextView> incomeText;
    Platform::Engine::WeakRef<Qor::UI::TextView> incomeFrequencyText;
    Platform::Engine::WeakRef<Qor::UI::TextView> upgradeCostText;
    Platform::Engine::WeakRef<Qor::UI::TextView> levelText;
    Platform::Engine::WeakRef<Platform::UI::Button> upgradeButton;
};

}  // namespace Qor::Falvenor::IncomeGenerators::Presentation
