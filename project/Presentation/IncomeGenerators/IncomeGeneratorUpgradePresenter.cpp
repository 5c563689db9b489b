/*
 * Binds an income generator to its labels and upgrade button. Income and tick time come from the
 * generator itself, while cost, level and the button depend on its level upgrade and are bound
 * only if it has one. The bindings are model subscriptions, so the labels follow later values
 * without this presenter storing any.
 */
#include "project/Presentation/IncomeGenerators/IncomeGeneratorUpgradePresenter.h"

#include <cstdint>

#include "platform/rx/Operators.h"
#include "platform/rx/Unit.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/IncomeGenerators/IIncomeGeneratorExtensions.h"
#include "project/Domain/LevelUpgrades/ILevelUpgradeExtensions.h"

namespace Qor::Falvenor::IncomeGenerators::Presentation {

namespace {

using Amount = Platform::Rx::IReadOnlyReactiveProperty<BigDouble>;
using Level = Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>;

// The "soft-currency" total of a cost.
BigDouble SoftCurrencyOf(const Items::SerializableInventoryItemCollection& cost) {
    // A cost with soft-currency entries of 50 and 20 and another item of 3 gives 70; an empty
    // cost, or one without soft currency, gives zero.
    BigDouble total = BigDouble::Zero;
    for (const auto& item : cost)
        if (item.UniqueId() == ItemIds::Currencies::SoftCurrency) total += item.Amount();
    return total;
}

}  // namespace

void IncomeGeneratorUpgradePresenter::OnModelChanged(
    const std::shared_ptr<IIncomeGenerator>& model) {
    // The pointer handed to the observable refers to the property but shares ownership of the
    // generator, so the property stays valid for as long as the observable holds it.
    if (auto* view = incomeText.Get())
        ModelSubscriptions().Add(
            view->Set(Platform::Rx::Observable<BigDouble>(
                          std::shared_ptr<Amount>(model, &model->IncomePerTick())),
                      0));
    if (auto* view = incomeFrequencyText.Get())
        ModelSubscriptions().Add(
            view->Set(IIncomeGeneratorExtensions::GetTimeBetweenIncomeTicks(model), 0));
    const std::shared_ptr<LevelUpgrades::ILevelUpgrade>& upgrade = model->LevelUpgrade();
    if (!upgrade) return;
    if (auto* view = upgradeCostText.Get())
        ModelSubscriptions().Add(
            view->Set(Platform::Rx::Select(
                          LevelUpgrades::ILevelUpgradeExtensions::GetCostForNextLevel(upgrade),
                          &SoftCurrencyOf),
                      0));
    // The level property belongs to the upgrade, so here the shared ownership is the upgrade's and
    // not the generator's.
    if (auto* view = levelText.Get())
        ModelSubscriptions().Add(
            view->Set(Platform::Rx::Observable<std::int32_t>(
                          std::shared_ptr<Level>(upgrade, &upgrade->CurrentLevel())),
                      0));
    if (auto* button = upgradeButton.Get()) {
        // Held weakly so the click subscription does not keep the upgrade alive; a click after it
        // is gone does nothing.
        const std::weak_ptr<LevelUpgrades::ILevelUpgrade> weak = upgrade;
        ModelSubscriptions().Add(button->OnClick().Subscribe([weak](const Platform::Rx::Unit&) {
            if (const auto live = weak.lock()) live->TryUpgrade();
        }));
    }
}

}  // namespace Qor::Falvenor::IncomeGenerators::Presentation
