#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Falvenor::Inventory::Presentation {

// One item's amount in the player's inventory, as the top bar counts it: while it has an
// inventory, every label of AmountTexts shows in slot 0 the amount of ItemId floored to a whole
// number (0 and below as 0) and abbreviated from 10000 on ("12.3k") in monospaced digits,
// following every change.
class InventoryAmountPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<Items::IInventory>> {
public:
    static constexpr float AmountMonoSpace = 0.56f;

    // --- scene data ---
    std::string itemId;
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>>& AmountTexts() noexcept {
        return amountTexts;
    }

    // The text shown for an amount.
    static std::string AmountText(const BigDouble& amount);

protected:
    void OnModelChanged(const std::shared_ptr<Items::IInventory>& model) override;

private:
    std::vector<Platform::Engine::WeakRef<Qor::UI::TextView>> amountTexts;
};

}  // namespace Qor::Falvenor::Inventory::Presentation
